// Writes the sample course, a short tour of what a piece can show, with the same builder the tests use:
//
//     sample_course OUTPUT.qpp
//
// Each page is a Display icon drawn over the whole stage, followed by a Wait for a key or a click; on the page of
// motion a ball travels along a curved path and a calculation draws under it, and on the page of movies a frame
// movie plays. Then a movie file written beside the course (CHIMES.AVI) plays with its sound, a page comes in through
// the transition of the plug-in in the ADDONS folder beside the course, and a Framework's pages answer the hot words
// of a sentence, before the quiz (quiz.cpp). What every page is made of is in course_pages.cpp.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chime_movie.h"
#include "course_pages.h"
#include "engine/display/engine_objects.h"
#include "engine/motion/motion_icon.h"
#include "engine/motion/paths.h"
#include "engine/navigation/navigation.h"
#include "media/movies/frame_movie.h"
#include "presentation/buttons/button_table.h"
#include "presentation/drawing/draw_attributes.h"
#include "presentation/pictures/picture_stream.h"
#include "presentation/stage/cursors.h"
#include "presentation/stage/stage_window.h"
#include "presentation/text/packed_text.h"
#include "presentation/transitions/transitions.h"
#include "quiz.h"
#include "support/frame_movies.h"
#include "support/piece_builder.h"
#include "support/styled_text.h"

namespace qs::sample {
namespace {

constexpr ChimeLook chime_look{.paper = white, .bars = band, .lit = accent, .ink = ink};

Bytes welcome() {
    PigWriter picture = page("Welcome to Quillscape", {40, 130, 600, 300},
                             "This short tour is a piece like any other: a flowline of icons, each showing its "
                             "picture on the stage and waiting for you before the next one comes.");
    hint(picture);
    return picture.finish();
}

Bytes shapes() {
    PigWriter picture = page("Shapes and colours");
    picture.pen(true).pen_color(ink).pen_size({2, 2});
    picture.fill_color(rgb(120, 180, 220)).oval({60, 150, 220, 310});
    picture.fill_color(rgb(240, 200, 90)).round_rect({250, 150, 400, 310}, {24, 24});
    picture.fill_color(rgb(200, 90, 80)).rectangle({430, 150, 580, 310});
    picture.fill(false).pen_size({3, 3}).arrowheads(2).line({80, 360}, {560, 360});
    const Rect caption{40, 380, 600, 420};
    picture.embedded(pig_op::text_object, caption,
                     text("Every shape is drawn by the player's own rasteriser, edge for edge as authored.", caption));
    hint(picture);
    return picture.finish();
}

// The pages of the little library, each titled and with a paragraph; the piece's word index holds their words.
struct LibraryPage {
    std::string_view title;
    std::string_view body;
};
constexpr LibraryPage library_pages[] = {
    {"Rivers", "A river runs from its spring to the sea, carrying water, sand and stone."},
    {"Mountains", "Mountains rise where the plates of the earth meet, and rivers run down their sides."},
    {"Deserts", "Deserts get little rain; a river running through one is a ribbon of green."},
};

Bytes library_page(const LibraryPage& content) {
    PigWriter picture = page(content.title, {40, 130, 600, 300}, content.body);
    const Rect note{40, 400, 600, 460};
    picture.embedded(pig_op::text_object, note,
                     text("Type a word in the Find window to find the pages that use it; Recent Pages lists the "
                          "pages you have seen. Press a key or click for the next page.",
                          note, note_style));
    return picture.finish();
}

Bytes movie_page() {
    PigWriter picture =
        page("A frame movie", {40, 130, 600, 200},
             "A movie stored in the piece plays frame after frame by the clock, while the course goes on.");
    hint(picture);
    return picture.finish();
}

Bytes choices() {
    PigWriter picture = page("Buttons and marks", {40, 120, 600, 200},
                             "Tick the box, click the orange square until its box shows a tick, then press Done.");
    picture.pen(false).fill(true).fill_color(accent).rectangle({300, 260, 360, 320});
    return picture.finish();
}

Bytes motion_page() {
    PigWriter picture = page("Things that move", {40, 120, 600, 170},
                             "A Motion icon carries the ball along a path whose middle point is smooth, so that it "
                             "turns into an arc; a calculation then draws the boxes below.");
    hint(picture);
    return picture.finish();
}

// A ball bouncing along a band, 32 frames: the first whole, every other one as its difference to the one before.
constexpr uint16_t ball_width = 240;
constexpr uint16_t ball_height = 140;
constexpr int ball_frames = 32;
constexpr int ball_radius = 18;

test::FrameMovieSpec bouncing_ball() {
    test::FrameMovieSpec spec;
    spec.width = ball_width;
    spec.height = ball_height;
    std::vector<ColorRef> table(256, paper);
    table[1] = accent;
    table[2] = band;
    table[3] = ink;
    spec.color_tables.push_back(table);
    for (int n = 0; n < ball_frames; ++n) {
        std::vector<uint8_t> pixels(size_t{ball_width} * ball_height, 0);
        const double phase = n / static_cast<double>(ball_frames);
        const int cx = ball_radius + static_cast<int>(phase * (ball_width - 2 * ball_radius));
        const int cy =
            ball_height - 20 - ball_radius - static_cast<int>(std::fabs(std::sin(phase * 6.2831853 * 2)) * 80);
        for (int y = 0; y < ball_height; ++y) {
            for (int x = 0; x < ball_width; ++x) {
                const int dx = x - cx;
                const int dy = y - cy;
                uint8_t colour = y >= ball_height - 20 ? 2 : 0;
                if (dx * dx + dy * dy <= ball_radius * ball_radius) colour = 1;
                if (dx * dx + dy * dy <= 25 && dx < 0 && dy < 0) colour = 3;
                pixels[static_cast<size_t>(y) * ball_width + static_cast<size_t>(x)] = colour;
            }
        }
        spec.frames.push_back({.pixels = std::move(pixels), .key = n == 0});
    }
    return spec;
}

constexpr Rect ball_area{80, 300, 120, 340};

Bytes ball() {
    PigWriter picture(ball_area);
    picture.pen(true).pen_color(ink).pen_size({2, 2}).fill(true).fill_color(accent).oval(ball_area);
    return picture.finish();
}

// From the ball's place over the top of an arc to the right of the stage.
Bytes ball_path() {
    Path path;
    crv_insert_point(path, 0, 100, 320, false);
    crv_insert_point(path, 1, 320, 230, true);
    crv_insert_point(path, 2, 540, 320, false);
    return crv_copy_points(path);
}

Bytes farewell() {
    PigWriter picture = page("That is all for now", {40, 130, 600, 300},
                             "Your place in a course is kept between sessions: close the player now and it starts "
                             "again where you left off.");
    return picture.finish();
}

Bytes erase_item(IconNumber icon) {
    ByteWriter out;
    out.u16(icon).u16(0);
    return out.take();
}

// The page of movies: a ball bouncing along a band, played over and over (until a stop condition that never
// comes) beside the flowline, and the Erase icon that stops it.
test::IconSpec add_movie_page(test::PieceBuilder& piece) {
    const Bytes first = compiled(piece, "1");
    const Bytes last = compiled(piece, std::to_string(ball_frames));
    const Bytes rate = compiled(piece, "16");
    piece.root().add(test::display("Movies").with_graphics(piece.add_record(movie_page())));
    const auto movie = piece.root().add(test::frame_movie(piece, "Bouncing ball", bouncing_ball(), 3, 1)
                                            .with(selector::movie::play_mode, 2)
                                            .with_property(tag::icon::offset, test::stage_point({200, 240}))
                                            .with_property(tag::expression::first_frame, first)
                                            .with_property(tag::expression::last_frame, last)
                                            .with_property(tag::expression::frame_rate, rate));
    return test::icon_of(IconKind::erase, "Stop the ball")
        .with_property(tag::icon::erase_list, erase_item(movie.number()));
}

// The page of motion, and the Erase icon that clears what lies above the next page's layer.
test::IconSpec add_motion_page(test::PieceBuilder& piece) {
    const Bytes rate = compiled(piece, "3");
    const Bytes drawing = compiled(piece,
                                   "SetFill(1, RGB(38, 70, 120))\rSetFrame(0)\r"
                                   "Box(1, 100, 380, 200, 400)\rBox(1, 270, 380, 370, 400)\rBox(1, 440, 380, 540, 400)",
                                   ScanMode::script);
    piece.root().add(test::display("Motion").with_graphics(piece.add_record(motion_page())));
    const auto ball_icon = piece.root().add(test::display("Ball").with_graphics(piece.add_record(ball())));
    ByteWriter moved;
    moved.i16(static_cast<int16_t>(ball_icon.number())).i16(object_kind::display).i16(0).i16(0);
    piece.root().add(test::icon_of(IconKind::motion, "Roll the ball")
                         .with(selector::motion::motion_type, static_cast<uint32_t>(MotionType::to_path_end))
                         .with_property(tag::icon::motion_object, moved.take())
                         .with_property(tag::icon::path, ball_path())
                         .with_property(tag::expression::motion_rate, rate));
    const auto boxes = piece.root().add(test::calc("Boxes").calculation(drawing));
    ByteWriter erased;
    erased.u16(ball_icon.number()).u16(object_kind::display).u16(boxes.number()).u16(object_kind::function_picture);
    return test::icon_of(IconKind::erase, "Clear the motion").with_property(tag::icon::erase_list, erased.take());
}

// The page of a movie with sound: a movie file beside the course, a xylophone playing its five notes, then the same
// file again at twice its rate, the sound rising with it.
Bytes chimes_page() {
    PigWriter picture = page("A movie with sound", {40, 120, 600, 200},
                             "A movie file beside the course plays with its own sound track. Listen: the xylophone "
                             "rings its five notes, then plays them again twice as fast, its sound keeping up.");
    picture.pen(true).pen_color(ink).pen_size({2, 2}).fill(true).fill_color(white);
    picture.rectangle({196, 236, 444, 364});
    hint(picture);
    return picture.finish();
}

constexpr std::string_view chimes_file = "C:\\TOUR\\CHIMES.AVI";

Bytes chimes_data() {
    ByteWriter out;
    out.u16(MovieData::driver_movie_type).u32(0).i16(0).i16(chime_width).i16(chime_height).u8(0);
    out.zeros(7);
    return out.take();
}

test::IconSpec chimes(const test::PieceBuilder& piece, std::string title, std::string_view rate) {
    return test::icon_of(IconKind::movie, std::move(title))
        .with(selector::movie::play_mode, 1)
        .with(selector::movie::concurrency, 0)
        .with(selector::movie::plays_sound, 1)
        .with_property(tag::expression::frame_rate, compiled(piece, rate))
        .with_property(tag::icon::driver_movie, chimes_data())
        .with_property(tag::icon::movie_file, test::stored_file_reference(chimes_file))
        .with_property(tag::icon::offset, test::stage_point({200, 240}));
}

void add_chimes_page(test::PieceBuilder& piece, test::IconSpec wait) {
    piece.root().add(test::display("A movie with sound").with_graphics(piece.add_record(chimes_page())));
    const auto once = piece.root().add(chimes(piece, "Chimes", std::to_string(chime_frame_rate)));
    const auto twice = piece.root().add(chimes(piece, "Chimes, twice as fast", std::to_string(2 * chime_frame_rate)));
    piece.root().add(std::move(wait));
    ByteWriter erased;
    erased.u16(once.number()).u16(object_kind::display).u16(twice.number()).u16(object_kind::display);
    piece.root().add(
        test::icon_of(IconKind::erase, "Stop the chimes").with_property(tag::icon::erase_list, erased.take()));
}

// The page that comes in through a transition of a plug-in, the wipe from the left in the ADDONS folder beside the
// course. Its cards are what a learner sees sweep in over the page before.
constexpr ColorRef card_colours[] = {rgb(120, 180, 220), rgb(240, 200, 90), rgb(200, 90, 80), rgb(90, 160, 100),
                                     rgb(140, 110, 180)};

Bytes plugin_page() {
    PigWriter picture = page("A way in of its own", {40, 120, 600, 210},
                             "This page came in from the left. The player has no such transition of its own: a "
                             "plug-in brings it, a small module in the ADDONS folder beside the course that the player "
                             "finds when the course opens.");
    picture.pen(true).pen_color(ink).pen_size({2, 2}).fill(true);
    int32_t left = 60;
    for (const ColorRef colour : card_colours) {
        picture.fill_color(colour).round_rect({left, 240, left + 96, 400}, {16, 16});
        left += 106;
    }
    hint(picture);
    return picture.finish();
}

test::IconSpec plugin_display(test::PieceBuilder& piece) {
    constexpr std::string_view wipe = "Wipe";
    return test::display("A way in of its own")
        .with_graphics(piece.add_record(plugin_page()))
        .with(selector::display::transition, transition_code::first_plugin)
        .with(selector::display::whole_stage_transition, 1)
        .with_property(tag::icon::transition_name, test::stored_text(wipe))
        .with_property(tag::icon::transition_name + 1, test::stored_text(wipe))
        .with_property(tag::expression::transition_duration, compiled(piece, "2"))
        .with_property(tag::expression::transition_smoothness, compiled(piece, "64"));
}

// The pages of hot words: a sentence whose coloured words lead to pages of their own, which show the sentence again
// with the word's meaning in the box below it; the blue words when clicked, the orange one as soon as the pointer
// is over it.
struct HotWord {
    std::string_view word;
    StyleNumber style;
    std::string_view meaning;
};
constexpr std::string_view river_sentence =
    "A river rises at its source, runs down its valley and meets the sea at its mouth, where it may spread out "
    "into a delta.";
constexpr HotWord river_words[] = {
    {"source", clicked_word_style, "The source is where a river begins: a spring, a lake or a melting glacier."},
    {"valley", clicked_word_style, "A valley is the low land between hills that a river wears away over the ages."},
    {"mouth", clicked_word_style, "The mouth is where a river ends, flowing into the sea or into a lake."},
    {"delta", pointed_word_style,
     "A delta is the fan of land that a river builds at its mouth from the sand it carries."},
};
constexpr Rect river_text_area{40, 120, 600, 200};
constexpr Rect meaning_box{40, 240, 600, 340};
constexpr Rect meaning_area{56, 254, 584, 330};

// The sentence, each hot word a link to its page.
Bytes river_text(const std::vector<IconNumber>& pages) {
    PackedText packed;
    packed.layout = packed.view = river_text_area;
    packed.display_mode = static_cast<int16_t>(DrawMode::matte);
    packed.chars = river_sentence;
    packed.runs = {TextRun{.first = 0, .style = text_default_style}};
    for (size_t n = 0; n < std::size(river_words); ++n) {
        const HotWord& hot = river_words[n];
        const auto from = static_cast<int16_t>(river_sentence.find(hot.word));
        const auto to = static_cast<int16_t>(from + hot.word.size());
        packed.runs.push_back(TextRun{.first = from, .style = hot.style});
        packed.runs.push_back(TextRun{.first = to, .style = text_default_style});
        packed.items.push_back({from, to, hot.style, TextItemKind::hot_text, 0});
        packed.items.push_back({from, to, pages[n], TextItemKind::link_target, 0});
    }
    return packed.encode();
}

Bytes river_page(const std::vector<IconNumber>& pages, std::string_view meaning) {
    PigWriter picture = page("Words that answer");
    picture.embedded(pig_op::text_object, river_text_area, river_text(pages));
    picture.pen(true).pen_color(accent).pen_size({2, 2}).fill(true).fill_color(white).rectangle(meaning_box);
    picture.embedded(pig_op::text_object, meaning_area, text(meaning, meaning_area));
    const Rect note{40, 400, 600, 460};
    picture.embedded(pig_op::text_object, note,
                     text("Words in colour are hot text, as a course may link its words to pages of their own. "
                          "Press a key when you have seen enough.",
                          note, note_style));
    return picture.finish();
}

void add_river_words(test::PieceBuilder& piece) {
    const auto words = piece.root().add(test::framework("River words"));
    std::vector<test::PieceBuilder::Icon> shelves{words.add(test::map("The river"))};
    std::vector<IconNumber> pages;
    for (const HotWord& hot : river_words) {
        shelves.push_back(words.add(test::map(std::string(hot.word))));
        pages.push_back(shelves.back().number());
    }
    for (size_t n = 0; n < shelves.size(); ++n) {
        const std::string_view meaning =
            n == 0 ? "Click a blue word, or point at the orange one, and its meaning shows here."
                   : river_words[n - 1].meaning;
        shelves[n].add(test::display("River words").with_graphics(piece.add_record(river_page(pages, meaning))));
        shelves[n].add(test::wait().with(selector::wait::ends_on_key, 1));
        shelves[n].add(test::navigate("On to the quiz")
                           .with(selector::navigate::nav_kind, static_cast<uint32_t>(NavKind::exit_framework)));
    }
}

test::PieceBuilder course() {
    test::PieceBuilder piece;
    // A stage of its own size, so that the title and menu bars come on top of it rather than out of it.
    piece.setting(selector::piece::window_size, static_cast<uint32_t>(StageKind::stored));
    piece.root().property(tag::piece::stage_rect, test::stage_rect(stage));
    piece.setting(selector::piece::title_bar, 1);
    piece.setting(selector::piece::resumes, 1);
    piece.setting(selector::piece::menu_bar, 1);
    piece.setting(selector::piece::highlight_found_words, 1);
    piece.root().property(tag::piece::title, test::stored_text("A Tour of Quillscape"));
    piece.styles(test::style_table(styles()));
    const auto wait_for_learner = [] {
        return test::wait().with(selector::wait::ends_on_key, 1).with(selector::wait::ends_on_click, 1);
    };
    piece.root().add(test::display("Welcome").with_graphics(piece.add_record(welcome())));
    piece.root().add(wait_for_learner());
    piece.root().add(test::display("Shapes").with_graphics(piece.add_record(shapes())));
    piece.root().add(wait_for_learner());
    auto quiz = piece.root().add(test::interaction("Buttons and marks").with_graphics(piece.add_record(choices())));
    quiz.add(test::response(ResponseType::button, "Remember my place")
                 .with(selector::response::button, system_button::windows95_check_box)
                 .with_area(40, 220, 240, 244));
    quiz.add(test::response(ResponseType::hot_spot, "Square")
                 .with(selector::response::mark_when_matched, 1)
                 .with(selector::response::highlight_when_matched, 1)
                 .with(selector::response::cursor, cursor_kind::hand)
                 .with_area(300, 260, 360, 320));
    quiz.add(test::response(ResponseType::button, "Done")
                 .branching(1)
                 .with(selector::response::default_button, 1)
                 .with_area(480, 380, 600, 410));
    test::IconSpec clear_motion = add_motion_page(piece);
    piece.root().add(wait_for_learner());
    piece.root().add(std::move(clear_motion));
    test::IconSpec stop_movie = add_movie_page(piece);
    piece.root().add(wait_for_learner());
    piece.root().add(std::move(stop_movie));
    add_chimes_page(piece, wait_for_learner());
    piece.root().add(plugin_display(piece));
    piece.root().add(wait_for_learner());
    add_river_words(piece);
    add_quiz(piece);
    const auto library = piece.root().add(test::framework("Library"));
    library.add_entry(
        test::navigate("Find").with(selector::navigate::nav_kind, static_cast<uint32_t>(NavKind::find_window)));
    library.add_entry(test::navigate("Recent Pages")
                          .with(selector::navigate::nav_kind, static_cast<uint32_t>(NavKind::recent_pages_window)));
    for (size_t i = 0; i < std::size(library_pages); ++i) {
        const LibraryPage& content = library_pages[i];
        const auto shelf = library.add(test::map(std::string(content.title)));
        const auto shown = shelf.add(
            test::display(std::string(content.title) + " page").with_graphics(piece.add_record(library_page(content))));
        piece.indexed_text(shown.number(), std::string(content.title) + " " + std::string(content.body));
        shelf.add(wait_for_learner());
        const bool last = i + 1 == std::size(library_pages);
        shelf.add(test::navigate(last ? "Leave the library" : "Next page")
                      .with(selector::navigate::nav_kind,
                            static_cast<uint32_t>(last ? NavKind::exit_framework : NavKind::next_page)));
    }
    piece.root().add(test::display("Farewell").with_graphics(piece.add_record(farewell())));
    return piece;
}

}  // namespace
}  // namespace qs::sample

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sample_course OUTPUT\n");
        return 2;
    }
    // The course's movie file lies beside it, where the player looks for a movie whose folder is not there.
    const std::filesystem::path course_path{argv[1]};
    const qs::Bytes movie = qs::sample::chime_movie(qs::sample::chime_look);
    std::ofstream movie_out(course_path.parent_path() / "CHIMES.AVI", std::ios::binary);
    movie_out.write(reinterpret_cast<const char*>(movie.data()), static_cast<std::streamsize>(movie.size()));
    const qs::Bytes file = qs::sample::course().file();
    std::ofstream out(course_path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return out.good() && movie_out.good() ? 0 : 1;
}
