// Writes the sample course, a short tour of what a piece can show, with the same builder the tests use:
//
//     sample_course OUTPUT.qpp
//
// Each page is a Display icon drawn over the whole stage, followed by a Wait for a key or a click; on the page of
// motion a ball travels along a curved path and a calculation draws under it, and on the page of movies a frame
// movie plays.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/display/engine_objects.h"
#include "engine/motion/motion_icon.h"
#include "engine/motion/paths.h"
#include "engine/navigation/navigation.h"
#include "presentation/buttons/button_table.h"
#include "presentation/drawing/draw_attributes.h"
#include "presentation/pictures/picture_stream.h"
#include "presentation/stage/cursors.h"
#include "presentation/stage/stage_window.h"
#include "presentation/text/packed_text.h"
#include "support/flowline_session.h"
#include "support/frame_movies.h"
#include "support/piece_builder.h"
#include "support/piece_calculations.h"
#include "support/styled_text.h"

namespace qs::sample {
namespace {

constexpr Rect stage{0, 0, 640, 480};
constexpr ColorRef ink = rgb(32, 40, 56);
constexpr ColorRef paper = rgb(250, 247, 240);
constexpr ColorRef band = rgb(38, 70, 120);
constexpr ColorRef accent = rgb(232, 150, 48);

// Style 1 is plain; 2, the default, is the body; 3 the headings; 4 the small print.
constexpr StyleNumber heading_style = 3;
constexpr StyleNumber note_style = 4;

std::vector<test::StyleSpec> styles() {
    test::StyleSpec body = test::plain().sized(20);
    body.colour = static_cast<int32_t>(ink);
    test::StyleSpec heading = test::plain().sized(36).styled(style_font::bold);
    heading.colour = static_cast<int32_t>(rgb(255, 255, 255));
    test::StyleSpec note = test::plain().sized(15).styled(style_font::italic);
    note.colour = static_cast<int32_t>(rgb(96, 96, 96));
    return {test::plain(), body, heading, note};
}

// A text drawn over the page, not in a box of its own.
Bytes text(std::string_view characters, const Rect& area, StyleNumber style = text_default_style) {
    PackedText packed;
    packed.layout = packed.view = area;
    packed.display_mode = static_cast<int16_t>(DrawMode::matte);
    packed.runs = {TextRun{.first = 0, .style = style}};
    packed.chars = characters;
    return packed.encode();
}

// A page: the paper, the heading band with its title, and whatever the page draws on it.
PigWriter page(std::string_view title) {
    PigWriter picture(stage);
    picture.pen(false).fill(true).fill_color(paper).rectangle(stage);
    picture.fill_color(band).rectangle({0, 0, 640, 96});
    picture.fill_color(accent).rectangle({0, 96, 640, 102});
    const Rect title_area{40, 24, 600, 80};
    picture.embedded(pig_op::text_object, title_area, text(title, title_area, heading_style));
    return picture;
}

void hint(PigWriter& picture) {
    const Rect area{40, 432, 600, 460};
    picture.embedded(pig_op::text_object, area, text("Press a key or click to go on.", area, note_style));
}

Bytes welcome() {
    PigWriter picture = page("Welcome to Quillscape");
    const Rect body{40, 130, 600, 300};
    picture.embedded(pig_op::text_object, body,
                     text("This short tour is a piece like any other: a flowline of icons, each showing its "
                          "picture on the stage and waiting for you before the next one comes.",
                          body));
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
    PigWriter picture = page(content.title);
    const Rect body{40, 130, 600, 300};
    picture.embedded(pig_op::text_object, body, text(content.body, body));
    const Rect note{40, 400, 600, 460};
    picture.embedded(pig_op::text_object, note,
                     text("Type a word in the Find window to find the pages that use it; Recent Pages lists the "
                          "pages you have seen. Press a key or click for the next page.",
                          note, note_style));
    return picture.finish();
}

Bytes movie_page() {
    PigWriter picture = page("A frame movie");
    const Rect body{40, 130, 600, 200};
    picture.embedded(
        pig_op::text_object, body,
        text("A movie stored in the piece plays frame after frame by the clock, while the course goes on.", body));
    hint(picture);
    return picture.finish();
}

Bytes choices() {
    PigWriter picture = page("Buttons and marks");
    const Rect body{40, 120, 600, 200};
    picture.embedded(pig_op::text_object, body,
                     text("Tick the box, click the orange square until its box shows a tick, then press Done.", body));
    picture.pen(false).fill(true).fill_color(accent).rectangle({300, 260, 360, 320});
    return picture.finish();
}

Bytes motion_page() {
    PigWriter picture = page("Things that move");
    const Rect body{40, 120, 600, 170};
    picture.embedded(pig_op::text_object, body,
                     text("A Motion icon carries the ball along a path whose middle point is smooth, so that it "
                          "turns into an arc; a calculation then draws the boxes below.",
                          body));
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
    PigWriter picture = page("That is all for now");
    const Rect body{40, 130, 600, 300};
    picture.embedded(pig_op::text_object, body,
                     text("Your place in a course is kept between sessions: close the player now and it starts "
                          "again where you left off.",
                          body));
    return picture.finish();
}

Bytes offset_item(Point by) {
    ByteWriter out;
    out.i16(static_cast<int16_t>(by.x)).i16(static_cast<int16_t>(by.y));
    return out.take();
}

Bytes erase_item(IconNumber icon) {
    ByteWriter out;
    out.u16(icon).u16(0);
    return out.take();
}

// The page of movies: a ball bouncing along a band, played over and over (until a stop condition that never
// comes) beside the flowline, and the Erase icon that stops it.
test::IconSpec add_movie_page(test::PieceBuilder& piece) {
    Bytes first;
    Bytes last;
    Bytes rate;
    {
        test::FlowlineSession flowline;
        test::CalculationCompiler compiler{flowline, 20, piece};
        first = compiler.compile("1", ScanMode::expression);
        last = compiler.compile(std::to_string(ball_frames), ScanMode::expression);
        rate = compiler.compile("16", ScanMode::expression);
    }
    piece.root().add(test::display("Movies").with_graphics(piece.add_record(movie_page())));
    const auto movie = piece.root().add(test::frame_movie(piece, "Bouncing ball", bouncing_ball(), 3, 1)
                                            .with(selector::movie::play_mode, 2)
                                            .with_property(tag::icon::offset, offset_item({200, 240}))
                                            .with_property(tag::expression::first_frame, first)
                                            .with_property(tag::expression::last_frame, last)
                                            .with_property(tag::expression::frame_rate, rate));
    return test::icon_of(IconKind::erase, "Stop the ball")
        .with_property(tag::icon::erase_list, erase_item(movie.number()));
}

// The page of motion, and the Erase icon that clears what lies above the next page's layer.
test::IconSpec add_motion_page(test::PieceBuilder& piece) {
    Bytes rate;
    Bytes drawing;
    {
        test::FlowlineSession flowline;
        test::CalculationCompiler compiler{flowline, 20, piece};
        rate = compiler.compile("3", ScanMode::expression);
        drawing = compiler.compile(
            "SetFill(1, RGB(38, 70, 120))\rSetFrame(0)\r"
            "Box(1, 100, 380, 200, 400)\rBox(1, 270, 380, 370, 400)\rBox(1, 440, 380, 540, 400)");
    }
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

test::PieceBuilder course() {
    test::PieceBuilder piece;
    piece.setting(selector::piece::window_size, static_cast<uint32_t>(StageKind::vga));
    piece.setting(selector::piece::title_bar, 1);
    piece.setting(selector::piece::resumes, 1);
    piece.setting(selector::piece::highlight_found_words, 1);
    const std::string_view title = "A Tour of Quillscape";
    Bytes title_item{title.begin(), title.end()};
    title_item.push_back(0);
    piece.root().property(tag::piece::title, title_item);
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
    const qs::Bytes file = qs::sample::course().file();
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return out.good() ? 0 : 1;
}
