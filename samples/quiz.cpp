/*
 * Adds a quiz of seven questions and a results page to the root of a piece, as icons that run in
 * the order they are added. A question usually first clears the stage and shows its page, then
 * adds the objects it needs, and last an Interaction whose responses are the possible answers.
 * Question::answer gives each response its branch, its judgement and its feedback. The numbers of
 * icons added earlier link responses and motions to objects on the stage, so the order of the
 * calls within a question matters. The results page reads the totals through expressions compiled
 * into properties of its display icon.
 */
#include "quiz.h"

#include <string>
#include <vector>

#include "course_pages.h"
#include "engine/display/engine_objects.h"
#include "engine/display/erasing.h"
#include "engine/interaction/responses.h"
#include "engine/motion/motion_icon.h"
#include "engine/motion/paths.h"
#include "engine/session/response_statistics.h"
#include "presentation/buttons/button_table.h"
#include "presentation/drawing/draw_attributes.h"
#include "presentation/stage/cursors.h"
#include "presentation/text/packed_text.h"

namespace qs::sample {
namespace {

constexpr uint32_t try_again = 0;
constexpr uint32_t exit_branch = 1;
constexpr ColorRef right_colour = rgb(200, 236, 200);
constexpr ColorRef wrong_colour = rgb(248, 214, 200);

// A text with places for values: each {expression} in `characters` becomes a place that shows the expression's
// value, numbered as the icon's expression properties from `first_place` on.
struct TextWithValues {
    Bytes packed;
    // Expression n belongs to property first_place + n, and whoever shows the packed text must put
    // them on the same icon, as show_results() does.
    std::vector<std::string> expressions;
};

// For example, "You gave {TotalCorrect} right" becomes "You gave 0 right", with an item over
// characters 9 to 10 that points to property first_place, and "TotalCorrect" as the first
// expression.
TextWithValues text_with_values(std::string_view characters, const Rect& area, PropertyTag first_place) {
    PackedText packed;
    packed.layout = packed.view = area;
    packed.display_mode = static_cast<int16_t>(DrawMode::matte);
    packed.runs = {TextRun{.first = 0, .style = text_default_style}};
    TextWithValues made;
    for (size_t at = 0; at < characters.size();) {
        const size_t open = characters.find('{', at);
        const size_t close = open == std::string_view::npos ? open : characters.find('}', open);
        // Without a further complete pair of braces the rest is plain text, a lone opening brace
        // included.
        if (close == std::string_view::npos) {
            packed.chars += characters.substr(at);
            break;
        }
        packed.chars += characters.substr(at, open - at);
        const auto place = static_cast<int16_t>(packed.chars.size());
        // One character holds the place, and the item covers just that character. Positions are
        // kept in 16 bits, which limits the length of the text.
        packed.chars += '0';
        packed.items.push_back({place, static_cast<int16_t>(place + 1),
                                static_cast<int32_t>(first_place + made.expressions.size()),
                                TextItemKind::embedded_value, 0});
        // Added after the item, because the number of expressions so far is what numbers the item:
        // the first gets first_place itself.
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
    // The questions keep their drawings and fields above row 376, so the box covers none of them.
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
    // The piece is held by reference and must outlive the Question, which adds the feedback
    // pictures to it.
    Question(test::PieceBuilder& piece, test::PieceBuilder::Icon icon) : piece_(piece), icon_(icon) {}
    test::PieceBuilder::Icon icon() const { return icon_; }

    // An answer that leaves the question shows its feedback until a key or a click; one that tries again shows
    // it until the next try.
    test::PieceBuilder::Icon answer(test::IconSpec response, Verdict verdict, bool leaves, std::string said) {
        response.branching(leaves ? exit_branch : try_again);
        // An unjudged answer leaves the status as the response came, so it is marked neither right
        // nor wrong here.
        if (verdict != Verdict::unjudged) {
            response.with(selector::response::judged_status,
                          verdict == Verdict::right ? judged::correct : judged::wrong);
        }
        const test::PieceBuilder::Icon added = icon_.add(std::move(response));
        // With nothing to say, the response gets no icons under it. The check boxes use this,
        // since a tick alone calls for no comment.
        if (said.empty()) return added;
        if (leaves) said += "  Press a key or click to go on.";
        // Only a wrong answer gets the reddish box; an unjudged one, such as the limit on tries,
        // is shown in the colour of the right ones.
        const ColorRef colour = verdict == Verdict::wrong ? wrong_colour : right_colour;
        added.add(test::display("Feedback").with_graphics(piece_.add_record(feedback(said, colour))));
        if (leaves) {
            // The wait comes after the feedback display. Without it the course would go straight
            // on to the next page, whose Erase icon clears the stage before the learner has read
            // the box.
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
    piece.root().add(
        test::icon_of(IconKind::erase, "Clear the stage").with(selector::erase::mode, erase_mode::everything));
    piece.root().add(test::display("Question").with_graphics(piece.add_record(picture.finish())));
}

// The title goes on the Interaction, where it can matter to the learner too: the pull-down menu of
// the planets question takes its name from it.
Question ask(test::PieceBuilder& piece, std::string title, test::IconSpec interaction = test::interaction({})) {
    interaction.title = std::move(title);
    return {piece, piece.root().add(std::move(interaction))};
}

// An Interaction whose typed answers go in a field of the body's style over the area.
test::IconSpec typed_answers(const Rect& area) {
    PackedText style;
    style.layout = style.view = area;
    // The field's style travels as a packed text, here a single space with one run in the body's
    // style.
    style.runs = {TextRun{.first = 0, .style = text_default_style}};
    style.chars = " ";
    return test::interaction({})
        .with_property(tag::icon::entry_field_rect, test::stage_rect(area))
        .with_property(tag::icon::entry_text_style, style.encode());
}

// Rect coordinates are cut to 16 bits for the response, which the 640 by 480 stage stays well
// within.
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
    // The white box is drawn around the entry field with a margin of 6 pixels at the sides and 4
    // above and below: 54, 216 to 306, 248. It is only a picture, and shares colour_entry with the
    // field so that the two stay together.
    picture.rectangle({colour_entry.left - 6, colour_entry.top - 4, colour_entry.right + 6, colour_entry.bottom + 4});
    picture.pen(false).fill_color(rgb(40, 90, 220)).oval({380, 200, 460, 280});
    picture.fill_color(rgb(245, 215, 40)).oval({480, 200, 560, 280});
    show_page(piece, std::move(picture));
    Question quiz = ask(piece, "Colours", typed_answers(colour_entry));
    quiz.answer(test::response(ResponseType::text_entry, "green"), Verdict::right, true,
                "Right: blue and yellow make green.");
    // The asterisk stands for whatever else is typed. This answer stays in the question, so the
    // learner can type again until the limit below is reached.
    quiz.answer(test::response(ResponseType::text_entry, "*"), Verdict::wrong, false, "Not quite. Try again.");
    // The limit is an expression and has to be compiled, even for a plain number; it must agree
    // with the three tries that the page promises. It is unjudged because the wrong entries that
    // led to it have been judged already.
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
    // The bar separates alternatives, so the small and the capital letter both count.
    quiz.answer(test::response(ResponseType::keypress, "y|Y"), Verdict::right, true,
                "Yes: the Sun is the star nearest to us.");
    // Both keys leave the question, so there is one try only, and the wrong answer's feedback has
    // to give the solution.
    quiz.answer(test::response(ResponseType::keypress, "n|N"), Verdict::wrong, true,
                "It is: the Sun is the star nearest to us.");
}

// Objects on the stage, each a display of its own.
constexpr Rect circle_area{80, 220, 200, 340};
constexpr Rect square_area{260, 220, 380, 340};
constexpr Rect triangle_area{440, 220, 560, 340};

// Gives a shape an icon of its own, whose number a hot object response can then name. A shape
// painted into the page's picture would have no such number.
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
    // The top corner is halfway along the area's upper edge, (440 + 560) / 2 = 500, and is
    // repeated at the end to close the outline.
    const Point corners[] = {{500, 220}, {560, 340}, {440, 340}, {500, 220}};
    triangle.fill_color(rgb(240, 200, 90)).polygon(triangle_area, corners);
    // The shapes are added before the Interaction, both to be on the stage when it starts and
    // because the responses need their numbers.
    const IconNumber round = add_shape(piece, "Circle", std::move(circle)).number();
    const IconNumber four = add_shape(piece, "Square", std::move(square)).number();
    const IconNumber three = add_shape(piece, "Triangle", std::move(triangle)).number();
    Question quiz = ask(piece, "Shapes");
    quiz.answer(test::response(ResponseType::hot_object, "The circle")
                    .with(selector::response::cursor, cursor_kind::hand)
                    .with_property(tag::icon::hot_objects, test::display_objects({round})),
                Verdict::right, true, "Right: a circle has no corners at all.");
    // One response covers both shapes with corners, so they share a judgement and a feedback text.
    quiz.answer(test::response(ResponseType::hot_object, "A shape with corners")
                    .with(selector::response::cursor, cursor_kind::hand)
                    .with_property(tag::icon::hot_objects, test::display_objects({four, three})),
                Verdict::wrong, false, "That one has corners. Try again.");
}

// Dragging an object onto a target, after a motion has brought it in.
constexpr Rect dragged_ball{60, 300, 100, 340};
// The basket is painted into the page and is no object. The same rectangle is used for the picture
// and for the target area, which keeps the drop zone on what the learner sees.
constexpr Rect basket{420, 250, 560, 360};

// The points are inserted in the order of travel, the start at index 0 and the end at index 1.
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
    // The ball is a display of its own and not part of the page, so that it can be moved by the
    // motion and then by the learner.
    const auto ball_icon = piece.root().add(test::display("Loose ball")
                                                .with_graphics(piece.add_record(ball_picture.finish()))
                                                .with(selector::display::movable, 1));
    ByteWriter moved;
    // Names the object to move by its icon number, so the ball must have been added by now.
    moved.i16(static_cast<int16_t>(ball_icon.number())).i16(object_kind::display).i16(0).i16(0);
    piece.root().add(test::icon_of(IconKind::motion, "Roll it in")
                         .with(selector::motion::motion_type, static_cast<uint32_t>(MotionType::to_path_end))
                         .with_property(tag::icon::motion_object, moved.take())
                         .with_property(tag::icon::path, path_between({80, 320}, {220, 320}))
                         .with_property(tag::expression::motion_rate, compiled(piece, "1")));
    Question quiz = ask(piece, "Tidy up");
    quiz.answer(area_response(ResponseType::target_area, "Basket", basket)
                    .with(selector::response::target_drop_placement, static_cast<uint32_t>(DropPlacement::centre))
                    .with_property(tag::icon::target_objects, test::display_objects({ball_icon.number()})),
                Verdict::right, true, "Thank you: the ball is in its basket.");
}

// A pull-down menu of the menu bar, named after its Interaction.
void ask_menu(test::PieceBuilder& piece) {
    PigWriter picture = question("Question 5: Planets",
                                 "Which planet is nearest to the Sun? Choose it from the Planets menu at the top of "
                                 "the window.");
    picture.pen(false).fill(true).fill_color(rgb(250, 200, 40)).oval({200, 220, 320, 340});
    // The fill is switched off for the orbits, which are drawn over the Sun; filled, they would
    // hide it and each other.
    picture.fill(false).pen(true).pen_color(rgb(180, 180, 180)).pen_size({1, 1});
    for (const int32_t reach : {70, 110, 150, 190})
        picture.oval({260 - reach, 280 - reach / 3, 260 + reach, 280 + reach / 3});
    picture.pen(false).fill(true);
    picture.fill_color(rgb(150, 140, 130)).oval({324, 290, 336, 302});
    picture.fill_color(rgb(230, 190, 120)).oval({360, 300, 378, 318});
    picture.fill_color(rgb(60, 120, 200)).oval({400, 282, 420, 302});
    picture.fill_color(rgb(200, 90, 60)).oval({442, 260, 458, 276});
    show_page(piece, std::move(picture));
    // This title becomes the name of the menu, so it has to match the "Planets menu" that the page
    // tells the learner to use.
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
        // The boxes stand at rows 220, 260 and 300. Each only stays in the question, without
        // judgement or feedback, so that ticking one does not end or score anything; the condition
        // below does that.
        quiz.answer(area_response(ResponseType::button, food, {80, top, 280, static_cast<int16_t>(top + 24)})
                        .with(selector::response::button, system_button::windows95_check_box),
                    Verdict::unjudged, false, {});
        top = static_cast<int16_t>(top + 40);
    }
    // Matches as soon as the ticks are right, without a button to confirm them.
    quiz.answer(
        test::response(ResponseType::conditional, "Both fruits")
            .with(selector::response::conditional_matching, static_cast<uint32_t>(ConditionalMatching::while_true))
            .with_property(tag::expression::condition,
                           compiled(piece, "Checked@\"Apple\" & Checked@\"Pear\" & ~Checked@\"Carrot\"")),
        Verdict::right, true, "Right: apples and pears are fruit, a carrot is a root.");
}

// Typing against the clock.
constexpr Rect sum_entry{60, 220, 200, 244};

void ask_sum(test::PieceBuilder& piece) {
    // The escape is a single byte, the multiplication sign in the Latin-1 and Windows Western
    // character sets. The space after it is needed: a hexadecimal escape takes in as many hex
    // digits as follow, so an 8 directly behind it would become part of it.
    PigWriter picture = question("Question 7: Quick sums",
                                 "What is 7 \xD7 8? Type the answer and press Enter before the clock runs out.");
    picture.pen(true).pen_color(ink).pen_size({1, 1}).fill(true).fill_color(white);
    picture.rectangle({sum_entry.left - 6, sum_entry.top - 4, sum_entry.right + 6, sum_entry.bottom + 4});
    show_page(piece, std::move(picture));
    Question quiz = ask(piece, "Quick sums", typed_answers(sum_entry));
    quiz.answer(test::response(ResponseType::text_entry, "56"), Verdict::right, true, "Right: 7 \xD7 8 = 56.");
    // The time limit leaves the question and is judged wrong, so its feedback gives the answer.
    // The clock is put at (420, 232), to the right of the field and level with its middle, as (220
    // + 244) / 2 = 232.
    quiz.answer(test::response(ResponseType::time_limit, "Twenty seconds")
                    .with(selector::response::time_limit_shown, 1)
                    .with_property(tag::expression::time_limit, compiled(piece, "20"))
                    .with_property(tag::icon::clock_position, test::stage_point({420, 232})),
                Verdict::wrong, true, "The time is up: 7 \xD7 8 = 56.");
    // Wrong entries stay in the question and no limit is set on tries, so the learner can go on
    // typing until the time is up.
    quiz.answer(test::response(ResponseType::text_entry, "*"), Verdict::wrong, false, "Not quite. Try again.");
}

// The results: shown through values in the page's text, and written where a teacher collects them.
constexpr PropertyTag first_result_place = 1100;

void show_results(test::PieceBuilder& piece) {
    PigWriter picture = page("Your results");
    const Rect body{40, 130, 600, 250};
    // The result is used in two halves: the packed text goes into the picture here, and the
    // expressions go on the display icon further down, where the places look for them.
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
    // The icons are added here and not through show_page(), because the display needs the
    // expression properties before it goes into the piece.
    piece.root().add(
        test::icon_of(IconKind::erase, "Clear the stage").with(selector::erase::mode, erase_mode::everything));
    test::IconSpec results = test::display("Results").with_graphics(piece.add_record(picture.finish()));
    for (size_t n = 0; n < score.expressions.size(); ++n) {
        // Uses the numbering of text_with_values() again; a different start or order would show
        // the values in the wrong places.
        results.with_property(static_cast<PropertyTag>(first_result_place + n), compiled(piece, score.expressions[n]));
    }
    piece.root().add(std::move(results));
    // This is a statement and not a value, so it is compiled as a script. The doubled backslashes
    // leave the "\\r" for the script's own strings to interpret, and the file name must match the
    // one in the note on the page.
    piece.root().add(test::calc("Keep the results")
                         .calculation(compiled(piece,
                                               "WriteExtFile(RecordsLocation ^ \"quiz-results.txt\", "
                                               "\"Right: \" ^ TotalCorrect ^ \"\\rWrong: \" ^ TotalWrong ^ "
                                               "\"\\rPercent right: \" ^ PercentCorrect ^ \"\\r\")",
                                               ScanMode::script)));
    // The button goes straight on the Interaction instead of through answer(), as it has no
    // judgement and no feedback; it only leaves the page.
    ask(piece, "The end")
        .icon()
        .add(test::response(ResponseType::button, "On to the library")
                 .branching(exit_branch)
                 .with(selector::response::default_button, 1)
                 .with_area(420, 400, 600, 430));
}

}  // namespace

// The order of these calls is the order in the course. The results have to come last, since their
// totals should take in the answers to all seven questions.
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

}  // namespace qs::sample
