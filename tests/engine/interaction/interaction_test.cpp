// Interactions as a learner meets them: typed answers judged against text responses, clicks on hot spots,
// conditional and tries-limit responses, the continue branch, and perpetual responses that outlive their
// Interaction and a session.
#include <gtest/gtest.h>

#include <vector>

#include "engine/display/engine_objects.h"
#include "engine/display/erasing.h"
#include "engine/icons/branch_data.h"
#include "engine/interaction/entry_field.h"
#include "engine/interaction/input_event.h"
#include "engine/interaction/interaction_icon.h"
#include "engine/interaction/judging.h"
#include "engine/interaction/perpetual_responses.h"
#include "engine/interaction/response_areas.h"
#include "engine/interaction/responses.h"
#include "engine/interaction/text_matching.h"
#include "engine/kernel/jumps.h"
#include "engine/kernel/kernel.h"
#include "engine/session/response_statistics.h"
#include "engine/triggers/triggers.h"
#include "language/variable_store.h"
#include "presentation/pictures/picture_stream.h"
#include "support/hex.h"
#include "support/player.h"

namespace qs::test {
namespace {

// Pieces are built in memory, run by a Player until the kernel waits, then fed answers that go
// through the engine's own judging. An answer travels from an input event to judging, which names
// a response; running the player then enters that response and follows its branch. The checks read
// the outcome from the engine itself: the current icon and state, the tries, the log of entered
// icons, the stage objects and the session. The ex_ functions take no player, so these helpers
// look at whichever piece is running, and a piece has to be complete before its Player is built.
IconId icon(IconNumber number) { return icon_id(1, number); }

// These values go into a response's branch. Try again ends up waiting in the same Interaction,
// exit leaves it, continue offers the same event to the later responses, and return goes back to
// the place the response was called from.
constexpr uint32_t try_again = 0;
constexpr uint32_t exit_branch = 1;
constexpr uint32_t continue_branch = 2;
constexpr uint32_t return_branch = 3;

// The title of a text response is also the answer it anticipates, so "Paris" is both its name and
// its pattern, and "*" takes whatever was typed.
IconSpec text(std::string anticipated, uint32_t branch) {
    return response(ResponseType::text_entry, std::move(anticipated)).branching(branch);
}

// The spots made here share one area, so several in one Interaction compete for the same click:
// (20, 20) hits them all and (100, 100) misses them all.
IconSpec hot_spot(std::string title, uint32_t branch) {
    return response(ResponseType::hot_spot, std::move(title)).branching(branch).with_area(10, 10, 50, 50);
}

// The icons entered since the log was switched on, oldest first; the log starts with the icon current then.
std::vector<IconNumber> entered() {
    std::vector<IconNumber> icons;
    // Index 0 is the newest entry, so counting down from the last index yields the oldest first.
    for (int32_t back = ex_kernel_icon_log_size() - 1; back >= 0; --back) {
        // Slots not yet filled read as 0 and are skipped; a log of size 100 holding four icons
        // gives a list of four.
        if (const IconId logged = ex_kernel_icon_log_get(back); logged != 0) icons.push_back(number_of(logged));
    }
    // The icon that was current when logging began was not entered by the steps under test.
    // Switched on while 7 waits, a log of 7 and 9 gives {9}; switched on before the first run, the
    // list starts with 1 and 7.
    if (!icons.empty()) icons.erase(icons.begin());
    return icons;
}

// Both halves are needed: the current icon alone does not tell a waiting kernel from one that is
// still moving or has reached the end.
bool waiting_in(IconNumber number) {
    return ex_kernel_current_icon() == icon(number) && ex_kernel_state() == KernelState::waiting;
}

InputEvent click_at(int32_t x, int32_t y) { return {.kind = input_kind::click, .click = {x, y}}; }

// Clicks and runs what the click chose; whether a response matched.
bool click(Player& player, int32_t x, int32_t y) {
    JudgeResult result;
    // Without a match nothing is run and the result is not read, so a missed click leaves the
    // kernel where it was.
    if (!ex_judge_event(click_at(x, y), result)) return false;
    // Judging has merely named the response; this plans the move to it, and the run that follows
    // enters it and takes its branch.
    ex_ques_go_to_response(result.response, true);
    player.run();
    return true;
}

// The entry as the learner leaves it in the field, judged.
bool type(Player& player, std::string_view entry) {
    // The entry belongs to the current icon, so an Interaction must be waiting when this is
    // called.
    ex_textq_set_text(ex_kernel_current_icon(), entry);
    // Unlike a judged click, a judged entry needs no separate call to go to the response. The run
    // follows even when nothing matched, which lets the Interaction settle back into waiting.
    const bool matched = ex_judge_text_entry(entry);
    player.run();
    return matched;
}

TEST(Interaction, TriesCountEachAnswerAndTheRightOneLeaves) {
    PieceBuilder piece;
    auto quiz = piece.root().add(interaction("Capital?"));  // 7
    quiz.add(text("Paris", exit_branch).with(selector::response::judged_status, judged::correct));
    // The wildcard stands last because responses are tried in order: placed before "Paris" it
    // would take the right answer as well.
    quiz.add(text("*", try_again).with(selector::response::judged_status, judged::wrong));
    Player player{piece};
    player.run();
    ASSERT_TRUE(waiting_in(7));

    EXPECT_TRUE(type(player, "Rome"));
    EXPECT_TRUE(waiting_in(7));
    EXPECT_EQ(ex_brdata_get_tries(icon(7)), 1);
    EXPECT_TRUE(type(player, "Paris"));
    EXPECT_TRUE(ex_kernel_at_end());
    // The matching answer counts too: "Rome" made it 1 and "Paris" makes it 2.
    EXPECT_EQ(ex_brdata_get_tries(icon(7)), 2);
    // One of the two judged answers was correct, 1 of 2, hence 50. The judged status given to the
    // responses above is what the score is built from.
    EXPECT_EQ(ex_score_get_var(score_variable::percent_correct), 50);
    // The entry can still be read by the Interaction's title after the Interaction has been left.
    EXPECT_EQ(player.eval("EntryText@\"Capital?\""), "Paris");
}

TEST(Interaction, ItsDisplayShowsWhileItWaitsAndLeavesWithIt) {
    PieceBuilder piece;
    const Rect box{0, 0, 40, 40};
    const RecordNumber picture = piece.add_record(PigWriter(box).rectangle(box).finish());
    auto quiz = piece.root().add(interaction("Capital?").with_graphics(picture));  // 7
    quiz.add(text("Paris", exit_branch));
    // The Wait stops the flowline just past the Interaction, so that the display is looked for
    // while the piece is still running and its absence is due to leaving 7.
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run();
    ASSERT_TRUE(waiting_in(7));
    EXPECT_TRUE(ex_obj_exists(icon(7), object_kind::display));

    EXPECT_TRUE(type(player, "Paris"));
    EXPECT_TRUE(waiting_in(9));
    EXPECT_FALSE(ex_obj_exists(icon(7), object_kind::display)) << "erase option 0 erases the display on leaving";
}

TEST(Interaction, AnAlternativeTiedToTheSecondAttemptCountsThisAttempt) {
    PieceBuilder piece;
    auto quiz = piece.root().add(interaction("Sure?"));  // 7
    // The bar separates alternatives, and "#2" ties the second one to the second attempt. The
    // first "maybe" is attempt 1, so 8 refuses it and the wildcard 9 takes it; at the second
    // "maybe" one try is on record and this one makes two, so 8 matches and exits.
    quiz.add(text("yes|#2maybe", exit_branch));          // 8
    quiz.add(text("*", try_again));                      // 9
    Player player{piece};
    ex_kernel_set_icon_log_size(100);
    player.run();
    EXPECT_TRUE(type(player, "maybe"));
    EXPECT_TRUE(type(player, "maybe"));
    EXPECT_TRUE(ex_kernel_at_end());
    EXPECT_EQ(entered(), (std::vector<IconNumber>{1, 7, 9, 8}));
}

TEST(Interaction, AnUnmatchedEntryCountsATryAndWaitsOn) {
    PieceBuilder piece;
    // Adding to what add returned puts the response inside the Interaction rather than beside it
    // on the flowline.
    piece.root().add(interaction("Capital?")).add(text("Paris", exit_branch));
    Player player{piece};
    player.run();
    EXPECT_FALSE(type(player, "Rome"));
    EXPECT_TRUE(waiting_in(7));
    // A try is counted per judged entry, not per match, so "Rome" counts although no response took
    // it and no branch was followed.
    EXPECT_EQ(ex_brdata_get_tries(icon(7)), 1);
}

TEST(Interaction, AConditionalBeforeAHotSpotAnswersOnlyAClickOnTheSpot) {
    PieceBuilder piece;
    auto quiz = piece.root().add(interaction("Where?"));  // 7
    // The condition is the constant 1, true at any time, so whatever keeps this response from
    // matching must come from the event and not from the condition.
    quiz.add(response(ResponseType::conditional, "Always").with_property(tag::expression::condition, constant(1)));
    quiz.add(hot_spot("Spot", exit_branch));  // 9
    Player player{piece};
    player.run();

    JudgeResult result;
    // The click misses the spot, and a true condition by itself does not answer it.
    EXPECT_FALSE(ex_judge_event(click_at(100, 100), result));
    ASSERT_TRUE(ex_judge_event(click_at(20, 20), result));
    // The spot would take this click, which lets the conditional be considered, and the
    // conditional wins because it stands first: 8, not 9.
    EXPECT_EQ(result.response, icon(8));
}

TEST(Interaction, ContinueGoesOnToTheNextResponseThatTakesTheSameClick) {
    PieceBuilder piece;
    auto quiz = piece.root().add(interaction("Where?"));  // 7
    quiz.add(hot_spot("First", continue_branch));         // 8
    // This spot lies between two that match, so going on after 8 has to skip a response that
    // refuses the click instead of stopping there.
    quiz.add(response(ResponseType::hot_spot, "Elsewhere").with_area(200, 200, 220, 220));
    quiz.add(hot_spot("Second", try_again));  // 10
    quiz.add(hot_spot("Third", exit_branch));
    Player player{piece};
    ex_kernel_set_icon_log_size(100);
    player.run();

    // The one click enters 8, whose continue branch passes over 9 at (200, 200) and reaches 10;
    // try again then ends the search before 11.
    EXPECT_TRUE(click(player, 20, 20));
    // The second takes the click too, but tries again: the third is never reached.
    EXPECT_EQ(entered(), (std::vector<IconNumber>{1, 7, 8, 10}));
    EXPECT_TRUE(waiting_in(7));
    // Two responses were entered, but they answered a single click, so one try is counted.
    EXPECT_EQ(ex_brdata_get_tries(icon(7)), 1);
}

TEST(Interaction, ATriesLimitAfterTheWrongAnswerEndsTheInteraction) {
    PieceBuilder piece;
    auto quiz = piece.root().add(interaction("Capital?"));  // 7
    quiz.add(text("Paris", exit_branch));
    quiz.add(text("*", try_again));  // 9
    // The limit stands after a wildcard that takes the wrong entries and tries again, so it gets
    // its turn once that feedback is done. After "Rome" the tries are 1, below 2, and the
    // Interaction waits; after "Oslo" they are 2 and the limit exits.
    quiz.add(response(ResponseType::tries_limit, "Enough")
                 .branching(exit_branch)
                 .with_property(tag::expression::tries_limit, constant(2)));  // 10
    Player player{piece};
    ex_kernel_set_icon_log_size(100);
    player.run();

    EXPECT_TRUE(type(player, "Rome"));
    EXPECT_TRUE(waiting_in(7));
    EXPECT_TRUE(type(player, "Oslo"));
    EXPECT_TRUE(ex_kernel_at_end());
    // Icon 7 appears once: trying again resumes the wait without logging the Interaction as
    // entered anew. The second 9 comes before 10, so the wrong answer's feedback is not lost to
    // the limit.
    EXPECT_EQ(entered(), (std::vector<IconNumber>{1, 7, 9, 9, 10}));
}

TEST(Interaction, KeypressResponsesTakeTheirOptionalKeys) {
    PieceBuilder piece;
    auto quiz = piece.root().add(interaction("Press"));                            // 7
    quiz.add(response(ResponseType::keypress, "a|Enter").branching(exit_branch));  // 8
    // The backslash makes the bar a key of its own; unescaped, it would separate two alternatives
    // as in the response above.
    quiz.add(response(ResponseType::keypress, R"(\|)").branching(exit_branch));    // 9
    // The question mark takes any key and therefore comes last, where it gets just what 8 and 9
    // refused.
    quiz.add(response(ResponseType::keypress, "?").branching(exit_branch));        // 10
    Player player{piece};
    player.run();

    // This judges without going to the response, so the exit branches are not followed and one
    // waiting Interaction serves all four keys. A key that matches nothing yields 0, which equals
    // none of the expected numbers.
    const auto judged_by = [](KeyCode key) {
        JudgeResult result;
        return ex_judge_event(InputEvent{.kind = input_kind::key, .key = key}, result) ? number_of(result.response)
                                                                                       : IconNumber{0};
    };
    EXPECT_EQ(judged_by('a'), 8);
    EXPECT_EQ(judged_by('\r'), 8);
    EXPECT_EQ(judged_by('|'), 9);
    EXPECT_EQ(judged_by('z'), 10);
}

TEST(Interaction, APerpetualReturnResponseRunsFromALaterInteractionAndReturnsToItAfterAResume) {
    PieceBuilder piece;
    // The piece must be marked as resuming, or reopening it would not bring the learner back to
    // Second.
    piece.setting(selector::piece::resumes, 1);
    auto first = piece.root().add(interaction("First"));  // 7
    first.add(
        response(ResponseType::button, "Help").branching(return_branch).with(selector::response::perpetual, 1));  // 8
    first.add(text("go", exit_branch));                                                                           // 9
    auto second = piece.root().add(interaction("Second"));                                                        // 10
    second.add(text("done", exit_branch));
    Player player{piece};
    player.run();
    EXPECT_TRUE(type(player, "go"));
    ASSERT_TRUE(waiting_in(10));
    // First has been left, yet its button stays available. Response 9 is not perpetual and is
    // absent from the set.
    EXPECT_EQ(ex_answer_perpetual_set().items, std::vector<uint16_t>{8});

    ASSERT_EQ(player.reopen(), Error::none);
    player.run();
    ASSERT_TRUE(waiting_in(10));
    // The set has to come back with the session: after reopening, the flowline stands at 10 and
    // does not pass First again to fill it.
    EXPECT_EQ(ex_answer_perpetual_set().items, std::vector<uint16_t>{8});

    ex_kernel_set_icon_log_size(100);
    JudgeResult result;
    // A button event names the chosen icon instead of a position. Response 8 belongs to First,
    // while the kernel waits in Second, so judging must look beyond the current Interaction's own
    // responses.
    ASSERT_TRUE(ex_judge_event(InputEvent{.kind = input_kind::button, .chosen = icon(8)}, result));
    EXPECT_EQ(result.response, icon(8));
    ex_ques_go_to_response(result.response, true);
    player.run();
    // Coming back to Second does not count as entering it: 10 is missing from the log although the
    // kernel waits there again.
    EXPECT_EQ(entered(), std::vector<IconNumber>{8});
    EXPECT_TRUE(waiting_in(10));
    // Going to a returning response from another Interaction is a call. Zero shows that the call
    // was closed on return and not left behind.
    EXPECT_EQ(ex_kernel_call_depth(), 0);
}

// Help, called from Second, shows a tip that stays until its container is left, and waits; a jump from there to a
// response of Second leaves the tip to Second, which takes it from the stage when it is left.
TEST(Interaction, AReturningResponseLeftByAJumpLeavesItsFeedbackToTheInteractionJumpedInto) {
    PieceBuilder piece;
    const Rect box{0, 0, 40, 40};
    const RecordNumber picture = piece.add_record(PigWriter(box).rectangle(box).finish());
    auto first = piece.root().add(interaction("First"));  // 7
    // The erase option is what keeps the tip on the stage after the flowline has moved on from it,
    // so the test depends on it as much as on the return branch.
    auto help = first.add(response(ResponseType::button, "Help")
                              .branching(return_branch)
                              .with(selector::response::perpetual, 1)
                              .with(selector::response::erase_option, erase_level_leaving));  // 8
    help.add(display("Tip").with_graphics(picture));                                          // 9
    help.add(wait("Read").with(selector::wait::ends_on_key, 1));                              // 10
    first.add(text("go", exit_branch));                                                       // 11
    auto second = piece.root().add(interaction("Second"));                                    // 12
    second.add(text("again", try_again));                                                     // 13
    second.add(text("done", exit_branch));                                                    // 14
    // Gives the flowline a place to stop after Second, so that the tip can be looked for once
    // Second is left and before the piece ends.
    piece.root().add(wait("Hold").with(selector::wait::ends_on_key, 1));                      // 15
    Player player{piece};
    player.run();
    ASSERT_TRUE(type(player, "go"));
    ASSERT_TRUE(waiting_in(12));
    ex_ques_choose_response(icon(8));
    player.run();
    ASSERT_TRUE(waiting_in(10));
    // An object can exist without being shown, so the flag is checked as well as the lookup.
    const auto tip_shown = [] {
        const EngineObject* tip = ex_obj_find(icon(9), object_kind::display);
        return tip != nullptr && tip->has(object_flag::shown);
    };
    ASSERT_TRUE(tip_shown());

    // The jump goes straight to a response inside Second instead of letting Help finish, so the
    // pending return is never used.
    ex_kernel_plan_jump(icon(13), jump_kind::ordinary);
    player.run();
    // Response 13 tries again, so the kernel ends up waiting in 12 as if the learner had typed
    // "again".
    ASSERT_TRUE(waiting_in(12));
    // The abandoned call must be dropped; otherwise a later return would lead back into a place
    // already left.
    EXPECT_EQ(ex_kernel_call_depth(), 0);
    EXPECT_TRUE(tip_shown()) << "the tip now belongs with Second";
    EXPECT_TRUE(type(player, "done"));
    ASSERT_TRUE(waiting_in(15));
    // Second has been left by way of 14, and that took the tip along although its icon lies under
    // a response of First.
    EXPECT_FALSE(tip_shown());
}

// A jump from one response to another of the same Interaction forgets what was typed: the continue branch of the
// response jumped to finds no later response to take it.
TEST(Interaction, AJumpWithinTheInteractionForgetsTheEventAContinueWouldUse) {
    PieceBuilder piece;
    auto quiz = piece.root().add(interaction("Word?"));                                           // 7
    // The Wait sits inside response 8 and holds its feedback open, so the jump can be made before
    // the continue branch of 8 is taken.
    quiz.add(text("a", continue_branch)).add(wait("Look").with(selector::wait::ends_on_key, 1));  // 8, 9
    quiz.add(text("zzz", continue_branch));                                                       // 10
    quiz.add(text("a", exit_branch));                                                             // 11
    Player player{piece};
    player.run();
    ASSERT_TRUE(type(player, "a"));
    ASSERT_TRUE(waiting_in(9));
    // While the feedback of 8 runs, the entry is kept, because its continue branch will have to
    // offer it to the later responses.
    ASSERT_TRUE(ex_judge_recall_event(icon(7)).has_value());

    ex_kernel_set_icon_log_size(100);
    // Response 10 would never match "a"; the jump enters it unjudged. With "a" still remembered,
    // its continue branch would go on to 11, which takes "a" and exits. With the entry forgotten,
    // the Interaction waits in 7 again.
    ex_kernel_plan_jump(icon(10), jump_kind::ordinary);
    player.run();
    EXPECT_EQ(entered(), std::vector<IconNumber>{10});
    EXPECT_TRUE(waiting_in(7));
}

TEST(Interaction, AContinuedClickIsRememberedAcrossASession) {
    PieceBuilder piece;
    piece.setting(selector::piece::resumes, 1);
    auto quiz = piece.root().add(interaction("Where?"));  // 7
    quiz.add(hot_spot("First", continue_branch));
    Player player{piece};
    player.run();
    JudgeResult result;
    // The Interaction is judged directly and the response is never run, so the click is still
    // pending when the session is reopened. The unequal coordinates (20, 30) would reveal a swap
    // on the way through the session.
    ASSERT_TRUE(ex_judge_interaction(icon(7), click_at(20, 30), result));
    ASSERT_EQ(player.reopen(), Error::none);
    const std::optional<InputEvent> kept = ex_judge_recall_event(icon(7));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->kind, input_kind::click);
    EXPECT_EQ(kept->click, (Point{20, 30}));
}

TEST(Interaction, AConditionThatTurnsTrueWhileTheInteractionWaitsChoosesItsResponse) {
    PieceBuilder piece;
    piece.variable("Ready");
    Bytes condition;
    {
        Player compiler{piece};
        // Compiling needs a player in which the variable already exists. The block ends that
        // player before the piece is finished and the player under test is built.
        condition = compiler.compiled("Ready = 1");
    }
    // The entry pairs the kind of event with the variable it concerns, as the layer test below
    // does with system_variable::layer. It is stored beside the condition so that the engine knows
    // which change calls for judging again.
    const Bytes depends_on_ready = stored_dependencies(0, {{TriggerEvent::variable_changed, 1}});
    auto quiz = piece.root().add(interaction("Waiting"));  // 7
    quiz.add(text("skip", exit_branch));
    quiz.add(response(ResponseType::conditional, "When ready")
                 .branching(exit_branch)
                 .with(selector::response::conditional_matching, static_cast<uint32_t>(ConditionalMatching::on_change))
                 .with_property(tag::expression::condition, condition)
                 .with_property(dependency_tag(tag::expression::condition), depends_on_ready));  // 9
    Player player{piece};
    ex_kernel_set_icon_log_size(100);
    player.run();
    ASSERT_TRUE(waiting_in(7));
    // The assignment concerns the variable the condition depends on, but the condition stays
    // false: being judged again is not the same as matching.
    player.eval("Ready := 0");
    player.run();
    EXPECT_TRUE(waiting_in(7));
    player.eval("Ready := 1");
    // Nobody types or clicks: the change is noted by the assignment, and the run acts on it by
    // entering 9 and exiting.
    player.run();
    EXPECT_TRUE(ex_kernel_at_end());
    EXPECT_EQ(entered(), (std::vector<IconNumber>{1, 7, 9}));
}

TEST(Interaction, AConditionOnALayerIsJudgedAgainWhenTheDisplayIsRestacked) {
    PieceBuilder piece;
    const RecordNumber picture = piece.add_record(PigWriter({20, 20, 60, 60}).rectangle({20, 20, 60, 60}).finish());
    piece.root().add(display("Box").with_graphics(picture));  // 7
    auto quiz = piece.root().add(interaction("Waiting"));     // 8
    Bytes condition;
    {
        Player compiler{piece};
        condition = compiler.compiled("Layer@\"Box\" = 5");
    }
    // The layer is a system variable that the piece never assigns itself, so restacking the
    // display has to report it as changed.
    const Bytes depends_on_layer = stored_dependencies(0, {{TriggerEvent::variable_changed, system_variable::layer}});
    quiz.add(text("skip", exit_branch));
    quiz.add(response(ResponseType::conditional, "When on top")
                 .branching(exit_branch)
                 .with(selector::response::conditional_matching, static_cast<uint32_t>(ConditionalMatching::on_change))
                 .with_property(tag::expression::condition, condition)
                 .with_property(dependency_tag(tag::expression::condition), depends_on_layer));  // 10
    Player player{piece};
    player.run();
    ASSERT_TRUE(waiting_in(8));
    // The call takes the full icon id, not the bare number 7. An empty answer means that it ran
    // without an error.
    EXPECT_EQ(player.calculate("LayerDisplay(5, " + std::to_string(icon(7)) + ")"), "");
    player.run();
    EXPECT_TRUE(ex_kernel_at_end()) << "the response heard that the layer changed";
}

TEST(Interaction, WordMatchesAndRememberedEventsOfAnyIconNumbersKeepApartInTheSession) {
    PieceBuilder piece;
    piece.setting(selector::piece::resumes, 1);
    piece.root().add(interaction("Colours")).add(text("red green", exit_branch));  // 7, 8
    Player player{piece};
    player.run();
    // Both values are stored directly under chosen icons, without judging anything, so the test
    // controls the numbers. 7 + 16384 is 16391, a number that no icon in this piece has.
    Set16 words;
    words.items = {mt_word_mark(1, 1)};
    ex_judge_save_word_matches(icon(8), words);
    // An Interaction numbered 16384 above it once shared the tag of these word matches.
    const InputEvent event{.kind = input_kind::click, .click = {5, 6}};
    ex_judge_remember_event(icon(7 + 16384), &event);

    ASSERT_EQ(player.reopen(), Error::none);
    // Checking both values after the resume matters: with a shared tag, the one saved later would
    // replace the other.
    EXPECT_EQ(ex_judge_load_word_matches(icon(8)).items, words.items);
    const std::optional<InputEvent> kept = ex_judge_recall_event(icon(7 + 16384));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->click, (Point{5, 6}));
}

TEST(Interaction, ACalculatedAreaIsHeldToItsLimits) {
    PieceBuilder piece;
    auto quiz = piece.root().add(interaction("Where?"));
    quiz.add(response(ResponseType::hot_spot, "Calculated")
                 .with(selector::response::hot_area_calculated, 1)
                 .with_area(10, 10, 50, 50)
                 .with_property(tag::expression::area_left, constant(1990))
                 .with_property(tag::expression::area_width, constant(-20))
                 .with_property(tag::expression::area_height, constant(100)));
    Player player{piece};
    player.run();
    // The width of -20 is raised to 0, so the right edge equals the left one, 1990 + 0. The bottom
    // is 10 + 100 = 110, measured from the stored top.
    EXPECT_EQ(ex_answer_area_rect(icon(8)), (Rect{1990, 10, 1990, 110}));
}

TEST(InputEvent, TheStoredFormLeavesTheTextOut) {
    // The fields hold distinct values so that a swapped pair would show. The key 0x10041 needs
    // more than 16 bits, and the drop position has a negative coordinate, so a narrower or
    // unsigned field would not survive.
    const InputEvent event{.kind = input_kind::drop,
                           .chosen = 0x01000008,
                           .click = {1, 2},
                           .double_click = true,
                           .key = 0x10041,
                           .drop = {-1, 3},
                           .object = 0x01000009,
                           .object_kind = 4,
                           .text = "typed"};
    ByteWriter out;
    event.encode(out);
    EXPECT_EQ(Bytes(out.view().begin(), out.view().end()),
              hex("04000000 08000001 00000000 01000000 02000000 01000000 41000100 ffffffff 03000000"
                  "09000001 0400 0000 0000 0000"));
    ByteReader in{out.view()};
    // Decoding starts from the encoder's own bytes. The text was never written, so it comes back
    // empty rather than as "typed", and whoever needs the text of an old entry must get it
    // elsewhere.
    const std::optional<InputEvent> back = InputEvent::decode(in);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->drop, event.drop);
    EXPECT_EQ(back->object_kind, 4);
    EXPECT_TRUE(back->text.empty());
}

}  // namespace
}  // namespace qs::test
