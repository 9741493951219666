/*
 * Follows an alert from its numbered template to the button that was chosen. Sub-texts are
 * expanded first, the remaining arguments fill in the values, and the labels become ordered
 * buttons in an AlertBox that goes to the presenter. The Alerts fixture installs its own
 * presenter, which records boxes and plays back prepared answers. Further tests check button
 * layout as plain arithmetic and labelling on simulated windows.
 */
#include "foundation/messages/alerts.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "foundation/messages/fatal_error.h"
#include "platform/ui/ui_fixture.h"

namespace qs::test {
namespace {

// Answers every alert with one button and keeps what it was shown.
class Alerts : public ::testing::Test {
protected:
    void SetUp() override {
        // Answers are used up in order, and once they run out the default button is taken. An
        // empty optional stands for a box that could not be shown.
        msg_set_alert_presenter([this](const AlertBox& box) -> std::optional<int> {
            shown.push_back(box);
            if (answers.empty()) return box.default_button();
            const std::optional<int> answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
    }
    // The presenter holds a pointer to this fixture, so it has to be removed before the fixture
    // goes away.
    void TearDown() override { msg_set_alert_presenter(nullptr); }

    std::vector<AlertBox> shown;
    std::vector<std::optional<int>> answers;
};

std::vector<std::string> labels_of(const AlertBox& box) {
    std::vector<std::string> labels;
    for (const AlertButton& button : box.buttons()) labels.push_back(button.label);
    return labels;
}

TEST(AlertTemplates, ShippedSourcesAreWellFormed) {
    EXPECT_EQ(msg_template_problems(), std::vector<std::string>{});
    const AlertTemplate* missing = msg_find_template(alert::missing_alert);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->icon, AlertIcon::stop);
    EXPECT_EQ(missing->labels[1], "&Quit");
    EXPECT_EQ(missing->text, "A serious error has occurred: Could not load message resource #%d.  ");
    EXPECT_EQ(msg_find_template(AlertNumber{9999}), nullptr);
}

TEST_F(Alerts, ShowsTheChosenSubTextWithItsValues) {
    answers = {1};
    ::testing::internal::CaptureStderr();
    // The 8 picks the sub-text and is used up by that, which leaves the path for the %s inside it.
    EXPECT_EQ(msg_alert(alert::file_problem, 8, "C:\\COURSES\\INTRO.QPP"), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Quillscape: File \"C:\\COURSES\\INTRO.QPP\" does not exist.\n");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption(), "Quillscape");
    EXPECT_EQ(shown[0].icon(), AlertIcon::stop);
    EXPECT_EQ(shown[0].text(), "File \"C:\\COURSES\\INTRO.QPP\" does not exist.");
    EXPECT_EQ(labels_of(shown[0]), std::vector<std::string>{"Cancel"});
}

TEST(AlertText, SubTextsNestAndTakeTheLeadingArguments) {
    const AlertTemplate alert{.text = "Begin %m; %%m stays; %m end", .subtexts = {"one(%m)", "two", "%s three"}};
    // The 1 picks "one(%m)", whose own %m takes the 3 before the outer text goes on with the 2.
    // Three arguments are used, and "value" is left for the %s that the expansion brought in.
    const FormatArgument arguments[] = {1u, 3u, 2u, "value"};
    const ExpandedText expanded = msg_expand_subtexts(alert, alert.text, arguments);
    EXPECT_EQ(expanded.text, "Begin one(%s three); %%m stays; two end");
    EXPECT_EQ(expanded.used, 3u);

    // Numbers that name no sub-text, or run out, give nothing; the room cuts the text.
    const FormatArgument wrong[] = {0u, 7u};
    EXPECT_EQ(msg_expand_subtexts(alert, "[%m|%m|%m]", wrong).text, "[||]");
    const FormatArgument first[] = {2u};
    // Room for 6 gives 5 characters, as one place is kept for the terminator.
    EXPECT_EQ(msg_expand_subtexts(alert, "%m and more", first, 6).text, "two a");
}

TEST(AlertBoxes, ADigitPlacesAButtonAndEscNeedsTheSecond) {
    // The id follows the position in the label list and the leading digit sets the place in the
    // row. "1Continue" is second in the list, so it has id 2 but stands first and becomes the
    // default.
    const AlertBox reordered{"Quillscape", AlertIcon::exclamation, {"2&Quit", "1Continue", ""}, "text"};
    EXPECT_EQ(labels_of(reordered), (std::vector<std::string>{"Continue", "&Quit"}));
    EXPECT_EQ(reordered.buttons()[0].id, 2);
    EXPECT_EQ(reordered.default_button(), 2);
    EXPECT_EQ(reordered.command(2), 2);  // Esc
    EXPECT_EQ(reordered.command(1), 1);

    const AlertBox single{"Quillscape", AlertIcon::stop, {"Cancel", "", ""}, "text"};
    // With no button of id 2, Esc has nothing to choose and the box gives no answer.
    EXPECT_EQ(single.command(2), std::nullopt);
    EXPECT_EQ(single.command(1), 1);
    EXPECT_EQ(single.default_button(), 1);

    // Empty labels make no button but still count: the third label keeps id 3 and place 2, counted
    // from zero.
    const AlertBox third{"Quillscape", AlertIcon::stop, {"", "", "Retry"}, "text"};
    EXPECT_EQ(third.buttons()[0].place, 2u);
    EXPECT_EQ(third.command(3), 3);
}

TEST_F(Alerts, AMissingTemplateIsReportedByAlert207) {
    answers = {1};
    // The alert number that was not found becomes the value in the replacement text, and the
    // caller's own argument 4 is not used. The answer to the replacement box is returned as if it
    // were the answer to the alert asked for.
    EXPECT_EQ(msg_alert(AlertNumber{9999}, 4), 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text(), "A serious error has occurred: Could not load message resource #9999.  ");
    EXPECT_EQ(labels_of(shown[0]), (std::vector<std::string>{"Continue", "&Quit"}));

    // Button 2 is Quit on this box, and choosing it ends in a FatalError instead of a return
    // value.
    answers = {2};
    EXPECT_THROW(msg_alert(AlertNumber{9999}), FatalError);
}

TEST_F(Alerts, AnAlertThatCannotBeShownEndsInAFatalError) {
    // The first two boxes fail to appear. The third is the fatal error's own box, which is
    // answered with 1 before the exception leaves msg_alert.
    answers = {std::nullopt, std::nullopt, 1};
    try {
        msg_alert(alert::file_problem, 8, "x");
        FAIL() << "no fatal error";
    } catch (const FatalError& error) {
        EXPECT_STREQ(error.what(), "message, 272");
    }
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].caption(), "Internal Error");
    EXPECT_EQ(shown[2].text(), "message, 272");
}

TEST(AlertsUnanswered, TakeTheirDefaultButton) {
    ::testing::internal::CaptureStderr();
    // No presenter is installed here, so the text goes to the standard error stream and the
    // default button is returned.
    EXPECT_EQ(msg_alert(AlertNumber{9999}), 1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("resource #9999."), std::string::npos);
}

TEST_F(Alerts, NobodyAnswersOnADisplayNobodySees) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // A presenter is installed, but with the dummy video driver it is not called and the default
    // answer comes back at once.
    EXPECT_EQ(msg_alert(alert::file_problem, 8, "x"), 1);
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_TRUE(shown.empty());
}

TEST(AlertButtons, LayOutTheRow) {
    // Each place is 50 wide, given as left, top, right and bottom.
    const std::array<Rect, 3> places{Rect{10, 80, 60, 100}, Rect{70, 80, 120, 100}, Rect{130, 80, 180, 100}};
    const AlertBox one{"", AlertIcon::stop, {"Cancel", "", ""}, ""};
    const AlertBox two{"", AlertIcon::stop, {"2&Quit", "1Continue", ""}, ""};
    const AlertBox three{"", AlertIcon::stop, {"a", "b", "c"}, ""};
    struct Case {
        const AlertBox& box;
        int32_t client_width;
        std::array<int32_t, 3> labels;
        std::vector<std::pair<int, Rect>> expected;
        int32_t widen_by;
    };
    // In a width of 200 a single button starts at (200 - 50) / 2 = 75. At 300 the two buttons are
    // centred on 100 and 200. At 150 thirds would make them touch at 75, so they are set 9 apart
    // around the middle instead.
    const Case cases[] = {
        // One button is centred; two share the width by thirds, or meet in the middle when that is too narrow.
        {one, 200, {30, 0, 0}, {{1, {75, 80, 125, 100}}}, 0},
        {two, 300, {20, 30, 0}, {{2, {75, 80, 125, 100}}, {1, {175, 80, 225, 100}}}, 0},
        {two, 150, {20, 30, 0}, {{2, {20, 80, 70, 100}}, {1, {79, 80, 129, 100}}}, 0},
        // A label that does not fit lays the row out afresh, widening the box when the row is wider.
        {three, 200, {40, 10, 10}, {{1, {34, 80, 92, 100}}, {2, {101, 80, 155, 100}}, {3, {164, 80, 218, 100}}}, 0},
        {three, 100, {40, 10, 10}, {{1, {9, 80, 67, 100}}, {2, {76, 80, 130, 100}}, {3, {139, 80, 193, 100}}}, 50},
    };
    for (const Case& c : cases) {
        const ButtonRow row = msg_layout_buttons({6, c.client_width, places, c.labels}, c.box.buttons());
        // The pairs hold the button id and its rectangle in row order, so the two-button box lists
        // id 2 first.
        EXPECT_EQ(row.buttons, c.expected) << c.client_width;
        EXPECT_EQ(row.widen_by, c.widen_by) << c.client_width;
    }
}

class AlertBoxWindow : public ui::test::UiTest {};

TEST_F(AlertBoxWindow, LabelsItsButtonsAndHidesTheUnused) {
    const WindowId box = top();
    for (int id = 1; id <= 3; ++id) child(box, {10 * id, 10, 10 * id + 8, 18}, 0, id);
    const std::array<std::string, 3> labels{"2&Quit", "1Continue", ""};
    // The leading digit is not shown as part of the label. An empty label hides its button and
    // returns false.
    EXPECT_TRUE(msg_set_button_label(box, 1, labels));
    EXPECT_TRUE(msg_set_button_label(box, 2, labels));
    EXPECT_FALSE(msg_set_button_label(box, 3, labels));
    EXPECT_EQ(ui::window_text(ui::child_by_id(box, 1)), "&Quit");
    EXPECT_EQ(ui::window_text(ui::child_by_id(box, 2)), "Continue");
    EXPECT_FALSE(ui::is_visible(ui::child_by_id(box, 3)));
    EXPECT_TRUE(ui::is_visible(ui::child_by_id(box, 1)));
}

}  // namespace
}  // namespace qs::test
