// Writes the sample course, a short tour of what a piece can show, with the same builder the tests use:
//
//     sample_course OUTPUT.qpp
//
// Each page is a Display icon drawn over the whole stage, followed by a Wait for a key or a click; on the page of
// motion a ball travels along a curved path and a calculation draws under it, and on the page of movies a frame
// movie plays. Then a movie file written beside the course (CHIMES.AVI) plays with its sound, a page comes in through
// the transition of the plug-in in the ADDONS folder beside the course, and a Framework's pages answer the hot words
// of a sentence, before the quiz.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chime_movie.h"
#include "engine/display/engine_objects.h"
#include "engine/motion/motion_icon.h"
#include "engine/motion/paths.h"
#include "engine/navigation/navigation.h"
#include "engine/session/response_statistics.h"
#include "foundation/files/file_ref_set.h"
#include "foundation/files/file_spec.h"
#include "media/movies/frame_movie.h"
#include "presentation/buttons/button_table.h"
#include "presentation/drawing/draw_attributes.h"
#include "presentation/pictures/picture_stream.h"
#include "presentation/stage/cursors.h"
#include "presentation/stage/stage_window.h"
#include "presentation/text/packed_text.h"
#include "presentation/transitions/transitions.h"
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

// Style 1 is plain; 2, the default, is the body; 3 the headings; 4 the small print; 5 and 6 the hot words of the
// body, the one answering a click and the other the pointer passing over it.
constexpr StyleNumber heading_style = 3;
constexpr StyleNumber note_style = 4;
constexpr StyleNumber clicked_word_style = 5;
constexpr StyleNumber pointed_word_style = 6;
constexpr ColorRef clicked_word_colour = rgb(30, 110, 200);
constexpr ColorRef pointed_word_colour = rgb(200, 100, 20);

// A word answers with the hand cursor over it; one answering a click shows inverted while the button is down.
test::StyleSpec hot_word(ColorRef colour, HotTrigger trigger) {
    test::StyleSpec word = test::plain().sized(20).styled(style_font::underline).hot();
    word.colour = static_cast<int32_t>(colour);
    word.hot_trigger = static_cast<uint8_t>(trigger);
    word.extra_mask |= style_attr::cursor;
    if (trigger != HotTrigger::pointer_over) word.extra_mask |= style_attr::highlight;
    word.cursor = static_cast<int16_t>(cursor_kind::hand);
    return word;
}

std::vector<test::StyleSpec> styles() {
    test::StyleSpec body = test::plain().sized(20);
    body.colour = static_cast<int32_t>(ink);
    test::StyleSpec heading = test::plain().sized(36).styled(style_font::bold);
    heading.colour = static_cast<int32_t>(rgb(255, 255, 255));
    test::StyleSpec note = test::plain().sized(15).styled(style_font::italic);
    note.colour = static_cast<int32_t>(rgb(96, 96, 96));
    return {test::plain(),
            body,
            heading,
            note,
            hot_word(clicked_word_colour, HotTrigger::single_click),
            hot_word(pointed_word_colour, HotTrigger::pointer_over)};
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

// A page with a paragraph over the area.
PigWriter page(std::string_view title, const Rect& body, std::string_view words) {
    PigWriter picture = page(title);
    picture.embedded(pig_op::text_object, body, text(words, body));
    return picture;
}

void hint(PigWriter& picture) {
    const Rect area{40, 432, 600, 460};
    picture.embedded(pig_op::text_object, area, text("Press a key or click to go on.", area, note_style));
}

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

// The quiz: a page for each question, each taking its answer in a way of its own, then the results.

constexpr uint32_t try_again = 0;
constexpr uint32_t exit_branch = 1;
constexpr ColorRef right_colour = rgb(200, 236, 200);
constexpr ColorRef wrong_colour = rgb(248, 214, 200);
constexpr ColorRef white = rgb(255, 255, 255);
constexpr ChimeLook chime_look{.paper = white, .bars = band, .lit = accent, .ink = ink};

// A text with places for values: each {expression} in `characters` becomes a place that shows the expression's
// value, numbered as the icon's expression properties from `first_place` on.
struct TextWithValues {
    Bytes packed;
    std::vector<std::string> expressions;
};

TextWithValues text_with_values(std::string_view characters, const Rect& area, PropertyTag first_place) {
    PackedText packed;
    packed.layout = packed.view = area;
    packed.display_mode = static_cast<int16_t>(DrawMode::matte);
    packed.runs = {TextRun{.first = 0, .style = text_default_style}};
    TextWithValues made;
    for (size_t at = 0; at < characters.size();) {
        const size_t open = characters.find('{', at);
        const size_t close = open == std::string_view::npos ? open : characters.find('}', open);
        if (close == std::string_view::npos) {
            packed.chars += characters.substr(at);
            break;
        }
        packed.chars += characters.substr(at, open - at);
        const auto place = static_cast<int16_t>(packed.chars.size());
        packed.chars += '0';
        packed.items.push_back({place, static_cast<int16_t>(place + 1),
                                static_cast<int32_t>(first_place + made.expressions.size()),
                                TextItemKind::embedded_value, 0});
        made.expressions.emplace_back(characters.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    made.packed = packed.encode();
    return made;
}

// A question's page: its heading, and what it asks and how to answer.
PigWriter question(std::string_view title, std::string_view asks) { return page(title, {40, 116, 600, 180}, asks); }

// What a learner is told after an answer, in a box along the foot of the page.
Bytes feedback(std::string_view said, ColorRef colour) {
    const Rect box{40, 376, 600, 452};
    PigWriter picture(box);
    picture.pen(true).pen_color(ink).pen_size({2, 2}).fill(true).fill_color(colour).round_rect(box, {16, 16});
    const Rect words{box.left + 16, box.top + 10, box.right - 16, box.bottom - 4};
    picture.embedded(pig_op::text_object, words, text(said, words));
    return picture.finish();
}

enum class Verdict { right, wrong, unjudged };

// A question and the means of adding its answers, each with what the learner is told when it is chosen.
class Question {
public:
    Question(test::PieceBuilder& piece, test::PieceBuilder::Icon icon) : piece_(piece), icon_(icon) {}
    test::PieceBuilder::Icon icon() const { return icon_; }

    // An answer that leaves the question shows its feedback until a key or a click; one that tries again shows
    // it until the next try.
    test::PieceBuilder::Icon answer(test::IconSpec response, Verdict verdict, bool leaves, std::string said) {
        response.branching(leaves ? exit_branch : try_again);
        if (verdict != Verdict::unjudged) {
            response.with(selector::response::judged_status,
                          verdict == Verdict::right ? judged::correct : judged::wrong);
        }
        const test::PieceBuilder::Icon added = icon_.add(std::move(response));
        if (said.empty()) return added;
        if (leaves) said += "  Press a key or click to go on.";
        const ColorRef colour = verdict == Verdict::wrong ? wrong_colour : right_colour;
        added.add(test::display("Feedback").with_graphics(piece_.add_record(feedback(said, colour))));
        if (leaves) {
            added.add(test::wait().with(selector::wait::ends_on_key, 1).with(selector::wait::ends_on_click, 1));
        }
        return added;
    }

private:
    test::PieceBuilder& piece_;
    test::PieceBuilder::Icon icon_;
};

// Clears the stage and shows a question's page; what the question shows besides follows, then its Interaction.
void show_page(test::PieceBuilder& piece, PigWriter picture) {
    piece.root().add(test::icon_of(IconKind::erase, "Clear the stage").with(selector::erase::mode, 2));
    piece.root().add(test::display("Question").with_graphics(piece.add_record(picture.finish())));
}

Question ask(test::PieceBuilder& piece, std::string title, test::IconSpec interaction = test::interaction({})) {
    interaction.title = std::move(title);
    return {piece, piece.root().add(std::move(interaction))};
}

Bytes compiled(const test::PieceBuilder& piece, std::string_view source, ScanMode mode = ScanMode::expression) {
    test::FlowlineSession flowline;
    test::CalculationCompiler compiler{flowline, 20, piece};
    return compiler.compile(source, mode);
}

Bytes rect_item(const Rect& rect) {
    ByteWriter out;
    out.i16(static_cast<int16_t>(rect.left)).i16(static_cast<int16_t>(rect.top));
    out.i16(static_cast<int16_t>(rect.right)).i16(static_cast<int16_t>(rect.bottom));
    return out.take();
}

// An Interaction whose typed answers go in a field of the body's style over the area.
test::IconSpec typed_answers(const Rect& area) {
    PackedText style;
    style.layout = style.view = area;
    style.runs = {TextRun{.first = 0, .style = text_default_style}};
    style.chars = " ";
    return test::interaction({})
        .with_property(tag::icon::entry_field_rect, rect_item(area))
        .with_property(tag::icon::entry_text_style, style.encode());
}

test::IconSpec area_response(ResponseType type, std::string title, const Rect& area) {
    return test::response(type, std::move(title))
        .with_area(static_cast<int16_t>(area.left), static_cast<int16_t>(area.top), static_cast<int16_t>(area.right),
                   static_cast<int16_t>(area.bottom));
}

// Typed text, with a limit on the tries.
constexpr Rect colour_entry{60, 220, 300, 244};

void ask_colours(test::PieceBuilder& piece) {
    PigWriter picture = question("Question 1: Colours",
                                 "Which colour do you get when you mix blue and yellow paint? Type it and press "
                                 "Enter. You have three tries.");
    picture.pen(true).pen_color(ink).pen_size({1, 1}).fill(true).fill_color(white);
    picture.rectangle({colour_entry.left - 6, colour_entry.top - 4, colour_entry.right + 6, colour_entry.bottom + 4});
    picture.pen(false).fill_color(rgb(40, 90, 220)).oval({380, 200, 460, 280});
    picture.fill_color(rgb(245, 215, 40)).oval({480, 200, 560, 280});
    show_page(piece, std::move(picture));
    Question quiz = ask(piece, "Colours", typed_answers(colour_entry));
    quiz.answer(test::response(ResponseType::text_entry, "green"), Verdict::right, true,
                "Right: blue and yellow make green.");
    quiz.answer(test::response(ResponseType::text_entry, "*"), Verdict::wrong, false, "Not quite. Try again.");
    quiz.answer(test::response(ResponseType::tries_limit, "Three tries")
                    .with_property(tag::expression::tries_limit, compiled(piece, "3")),
                Verdict::unjudged, true, "Blue and yellow make green.");
}

// A key.
void ask_keys(test::PieceBuilder& piece) {
    PigWriter picture = question("Question 2: Stars", "Is the Sun a star? Press Y for yes or N for no.");
    picture.pen(false).fill(true).fill_color(rgb(250, 200, 40)).oval({260, 210, 380, 330});
    show_page(piece, std::move(picture));
    Question quiz = ask(piece, "Stars");
    quiz.answer(test::response(ResponseType::keypress, "y|Y"), Verdict::right, true,
                "Yes: the Sun is the star nearest to us.");
    quiz.answer(test::response(ResponseType::keypress, "n|N"), Verdict::wrong, true,
                "It is: the Sun is the star nearest to us.");
}

// Objects on the stage, each a display of its own.
constexpr Rect circle_area{80, 220, 200, 340};
constexpr Rect square_area{260, 220, 380, 340};
constexpr Rect triangle_area{440, 220, 560, 340};

test::PieceBuilder::Icon add_shape(test::PieceBuilder& piece, std::string title, PigWriter picture) {
    return piece.root().add(test::display(std::move(title)).with_graphics(piece.add_record(picture.finish())));
}

void ask_shapes(test::PieceBuilder& piece) {
    show_page(piece, question("Question 3: Shapes", "Which of these shapes has no corners? Click it."));
    const auto outlined = [](const Rect& area) {
        PigWriter picture(area);
        picture.pen(true).pen_color(ink).pen_size({2, 2}).fill(true);
        return picture;
    };
    PigWriter circle = outlined(circle_area);
    circle.fill_color(rgb(120, 180, 220)).oval(circle_area);
    PigWriter square = outlined(square_area);
    square.fill_color(rgb(200, 90, 80)).rectangle(square_area);
    PigWriter triangle = outlined(triangle_area);
    const Point corners[] = {{500, 220}, {560, 340}, {440, 340}, {500, 220}};
    triangle.fill_color(rgb(240, 200, 90)).polygon(triangle_area, corners);
    const IconNumber round = add_shape(piece, "Circle", std::move(circle)).number();
    const IconNumber four = add_shape(piece, "Square", std::move(square)).number();
    const IconNumber three = add_shape(piece, "Triangle", std::move(triangle)).number();
    Question quiz = ask(piece, "Shapes");
    quiz.answer(test::response(ResponseType::hot_object, "The circle")
                    .with(selector::response::cursor, cursor_kind::hand)
                    .with_property(tag::icon::hot_objects, test::display_objects({round})),
                Verdict::right, true, "Right: a circle has no corners at all.");
    quiz.answer(test::response(ResponseType::hot_object, "A shape with corners")
                    .with(selector::response::cursor, cursor_kind::hand)
                    .with_property(tag::icon::hot_objects, test::display_objects({four, three})),
                Verdict::wrong, false, "That one has corners. Try again.");
}

// Dragging an object onto a target, after a motion has brought it in.
constexpr Rect dragged_ball{60, 300, 100, 340};
constexpr Rect basket{420, 250, 560, 360};

Bytes path_between(Point from, Point to) {
    Path path;
    crv_insert_point(path, 0, from.x, from.y, false);
    crv_insert_point(path, 1, to.x, to.y, false);
    return crv_copy_points(path);
}

void ask_drag(test::PieceBuilder& piece) {
    PigWriter picture = question("Question 4: Tidy up", "The ball belongs in the basket. Drag it there.");
    picture.pen(true).pen_color(ink).pen_size({3, 3}).fill(true).fill_color(rgb(190, 150, 100));
    picture.round_rect(basket, {20, 20});
    show_page(piece, std::move(picture));
    PigWriter ball_picture(dragged_ball);
    ball_picture.pen(true).pen_color(ink).pen_size({2, 2}).fill(true).fill_color(accent).oval(dragged_ball);
    const auto ball_icon = piece.root().add(test::display("Loose ball")
                                                .with_graphics(piece.add_record(ball_picture.finish()))
                                                .with(selector::display::movable, 1));
    ByteWriter moved;
    moved.i16(static_cast<int16_t>(ball_icon.number())).i16(object_kind::display).i16(0).i16(0);
    piece.root().add(test::icon_of(IconKind::motion, "Roll it in")
                         .with(selector::motion::motion_type, static_cast<uint32_t>(MotionType::to_path_end))
                         .with_property(tag::icon::motion_object, moved.take())
                         .with_property(tag::icon::path, path_between({80, 320}, {220, 320}))
                         .with_property(tag::expression::motion_rate, compiled(piece, "1")));
    Question quiz = ask(piece, "Tidy up");
    quiz.answer(area_response(ResponseType::target_area, "Basket", basket)
                    .with(selector::response::target_drop_placement, 2)
                    .with_property(tag::icon::target_objects, test::display_objects({ball_icon.number()})),
                Verdict::right, true, "Thank you: the ball is in its basket.");
}

// A pull-down menu of the menu bar, named after its Interaction.
void ask_menu(test::PieceBuilder& piece) {
    PigWriter picture = question("Question 5: Planets",
                                 "Which planet is nearest to the Sun? Choose it from the Planets menu at the top of "
                                 "the window.");
    picture.pen(false).fill(true).fill_color(rgb(250, 200, 40)).oval({200, 220, 320, 340});
    picture.fill(false).pen(true).pen_color(rgb(180, 180, 180)).pen_size({1, 1});
    for (const int32_t reach : {70, 110, 150, 190})
        picture.oval({260 - reach, 280 - reach / 3, 260 + reach, 280 + reach / 3});
    picture.pen(false).fill(true);
    picture.fill_color(rgb(150, 140, 130)).oval({324, 290, 336, 302});
    picture.fill_color(rgb(230, 190, 120)).oval({360, 300, 378, 318});
    picture.fill_color(rgb(60, 120, 200)).oval({400, 282, 420, 302});
    picture.fill_color(rgb(200, 90, 60)).oval({442, 260, 458, 276});
    show_page(piece, std::move(picture));
    Question quiz = ask(piece, "Planets");
    quiz.answer(test::response(ResponseType::pull_down, "Mercury"), Verdict::right, true,
                "Right: Mercury goes round the Sun closest of all.");
    for (const char* planet : {"Venus", "Earth", "Mars"}) {
        quiz.answer(test::response(ResponseType::pull_down, planet), Verdict::wrong, false,
                    "That one is further out. Try again.");
    }
}

// Check boxes, and a condition on them that answers as soon as it holds.
void ask_fruit(test::PieceBuilder& piece) {
    PigWriter picture = question("Question 6: Fruit",
                                 "Tick the two fruits in this list. The question ends by itself "
                                 "when exactly those are ticked.");
    picture.pen(true)
        .pen_color(ink)
        .pen_size({2, 2})
        .fill(true)
        .fill_color(rgb(200, 50, 50))
        .oval({400, 210, 500, 310});
    picture.fill_color(rgb(90, 150, 60)).oval({440, 196, 470, 214});
    show_page(piece, std::move(picture));
    Question quiz = ask(piece, "Fruit");
    int16_t top = 220;
    for (const char* food : {"Apple", "Carrot", "Pear"}) {
        quiz.answer(area_response(ResponseType::button, food, {80, top, 280, static_cast<int16_t>(top + 24)})
                        .with(selector::response::button, system_button::windows95_check_box),
                    Verdict::unjudged, false, {});
        top = static_cast<int16_t>(top + 40);
    }
    quiz.answer(test::response(ResponseType::conditional, "Both fruits")
                    .with(selector::response::conditional_matching, 1)
                    .with_property(tag::expression::condition,
                                   compiled(piece, "Checked@\"Apple\" & Checked@\"Pear\" & ~Checked@\"Carrot\"")),
                Verdict::right, true, "Right: apples and pears are fruit, a carrot is a root.");
}

// Typing against the clock.
constexpr Rect sum_entry{60, 220, 200, 244};

void ask_sum(test::PieceBuilder& piece) {
    PigWriter picture = question("Question 7: Quick sums",
                                 "What is 7 \xD7 8? Type the answer and press Enter before the clock runs out.");
    picture.pen(true).pen_color(ink).pen_size({1, 1}).fill(true).fill_color(white);
    picture.rectangle({sum_entry.left - 6, sum_entry.top - 4, sum_entry.right + 6, sum_entry.bottom + 4});
    show_page(piece, std::move(picture));
    Question quiz = ask(piece, "Quick sums", typed_answers(sum_entry));
    quiz.answer(test::response(ResponseType::text_entry, "56"), Verdict::right, true, "Right: 7 \xD7 8 = 56.");
    quiz.answer(test::response(ResponseType::time_limit, "Twenty seconds")
                    .with(selector::response::time_limit_shown, 1)
                    .with_property(tag::expression::time_limit, compiled(piece, "20"))
                    .with_property(tag::icon::clock_position, offset_item({420, 232})),
                Verdict::wrong, true, "The time is up: 7 \xD7 8 = 56.");
    quiz.answer(test::response(ResponseType::text_entry, "*"), Verdict::wrong, false, "Not quite. Try again.");
}

// The results: shown through values in the page's text, and written where a teacher collects them.
constexpr PropertyTag first_result_place = 1100;

void show_results(test::PieceBuilder& piece) {
    PigWriter picture = page("Your results");
    const Rect body{40, 130, 600, 250};
    const TextWithValues score = text_with_values(
        "You gave {TotalCorrect} right answers and {TotalWrong} wrong ones: {PercentCorrect}% of your answers were "
        "right.",
        body, first_result_place);
    picture.embedded(pig_op::text_object, body, score.packed);
    const Rect note{40, 260, 600, 340};
    picture.embedded(pig_op::text_object, note,
                     text("Your results are kept in quiz-results.txt in your records folder. Your place in a course "
                          "is kept between sessions too: close the player at any time and it goes on where you left "
                          "off.",
                          note, note_style));
    piece.root().add(test::icon_of(IconKind::erase, "Clear the stage").with(selector::erase::mode, 2));
    test::IconSpec results = test::display("Results").with_graphics(piece.add_record(picture.finish()));
    for (size_t n = 0; n < score.expressions.size(); ++n) {
        results.with_property(static_cast<PropertyTag>(first_result_place + n), compiled(piece, score.expressions[n]));
    }
    piece.root().add(std::move(results));
    piece.root().add(test::calc("Keep the results")
                         .calculation(compiled(piece,
                                               "WriteExtFile(RecordsLocation ^ \"quiz-results.txt\", "
                                               "\"Right: \" ^ TotalCorrect ^ \"\\rWrong: \" ^ TotalWrong ^ "
                                               "\"\\rPercent right: \" ^ PercentCorrect ^ \"\\r\")",
                                               ScanMode::script)));
    ask(piece, "The end")
        .icon()
        .add(test::response(ResponseType::button, "On to the library")
                 .branching(exit_branch)
                 .with(selector::response::default_button, 1)
                 .with_area(420, 400, 600, 430));
}

void add_quiz(test::PieceBuilder& piece) {
    ask_colours(piece);
    ask_keys(piece);
    ask_shapes(piece);
    ask_drag(piece);
    ask_menu(piece);
    ask_fruit(piece);
    ask_sum(piece);
    show_results(piece);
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

Bytes chimes_reference() {
    FileRefSet set;
    if (failed(set.SetFromSpec(FileSpec{std::string(chimes_file)}))) return {};
    ByteWriter out;
    set.Write(out);
    return out.take();
}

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
        .with_property(tag::icon::movie_file, chimes_reference())
        .with_property(tag::icon::offset, offset_item({200, 240}));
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

Bytes name_item(std::string_view name) {
    Bytes item(name.begin(), name.end());
    item.push_back(0);
    return item;
}

test::IconSpec plugin_display(test::PieceBuilder& piece) {
    constexpr std::string_view wipe = "Wipe";
    return test::display("A way in of its own")
        .with_graphics(piece.add_record(plugin_page()))
        .with(selector::display::transition, transition_code::first_plugin)
        .with(selector::display::whole_stage_transition, 1)
        .with_property(tag::icon::transition_name, name_item(wipe))
        .with_property(tag::icon::transition_name + 1, name_item(wipe))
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
    piece.root().property(tag::piece::stage_rect, rect_item(stage));
    piece.setting(selector::piece::title_bar, 1);
    piece.setting(selector::piece::resumes, 1);
    piece.setting(selector::piece::menu_bar, 1);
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
