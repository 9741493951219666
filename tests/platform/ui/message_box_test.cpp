/*
 * Answers message boxes with scripted keys and checks the button id each call returns. The calls
 * block until the box is answered, so a test first arms then_keys, and the keys arrive from inside
 * the box's own loop. The last test arms none and expects an answer all the same.
 */
#include <cstdlib>

#include "platform/os/virtual_keys.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/message_box.h"
#include "ui_fixture.h"

namespace qs::ui::test {
namespace {

using namespace qs::os;
using qs::test::UiSession;

class MessageBox : public UiTest {
protected:
    // Keys for the box once it is up: a modal loop never starves while timers run, so a timer brings them.
    void then_keys(const std::vector<std::pair<uint8_t, uint8_t>>& keys) {
        // Takes a copy of the keys, because the callback runs after then_keys has returned and the
        // caller's braced list is gone.
        UiSession::then([this, keys](WindowId box) {
            shown_text = window_text(box);
            for (const auto& [virtual_key, character] : keys) {
                host.key_down(host_window_of(box), virtual_key, character);
                host.key_up(host_window_of(box), virtual_key);
            }
        });
    }
    WindowId owner = top({0, 0, 400, 300}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    std::string shown_text;
};

TEST_F(MessageBox, EnterAnswersTheDefaultButtonAndEscapeAnswersCancel) {
    then_keys({{VK_RETURN, '\r'}});
    // The buttons are Yes, No and Cancel, so the second as default makes Enter answer IDNO.
    EXPECT_EQ(message_box(owner, "Save?", "Piece", MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(shown_text, "Piece");
    then_keys({{VK_ESCAPE, 0x1B}});
    EXPECT_EQ(message_box(owner, "Save?", "Piece", MB_YESNOCANCEL), IDCANCEL);
    // With OK as the sole button, Escape answers IDOK although there is no Cancel.
    then_keys({{VK_ESCAPE, 0x1B}});
    EXPECT_EQ(message_box(owner, "Done.", "Piece", MB_OK), IDOK);
    EXPECT_TRUE(is_enabled(owner));
}

TEST_F(MessageBox, WithoutCancelEscapeDoesNothingButMnemonicsAnswer) {
    // Escape must leave the box up, or the N after it would have nothing to answer.
    then_keys({{VK_ESCAPE, 0x1B}, {'N', 'n'}});
    EXPECT_EQ(message_box(owner, "Quit?", "Piece", MB_YESNO), IDNO);
    // Focus starts on Abort, so one Tab brings it to Retry.
    then_keys({{VK_TAB, '\t'}, {VK_RETURN, '\r'}});
    EXPECT_EQ(message_box(owner, "Try again?", "Piece", MB_ABORTRETRYIGNORE), IDRETRY);
}

TEST_F(MessageBox, ButtonsOfTheCallersOwnAnswerTheirIds) {
    const ButtonBox box{.caption = "Alert",
                        .text = "The file cannot be opened.",
                        .icon = 32513,
                        .buttons = {{"&Continue", 1}, {"&Quit", 2}},
                        .default_button = 0,
                        .escape_id = 0};
    then_keys({{'Q', 'q'}});
    EXPECT_EQ(button_box(owner, box), 2);
}

TEST_F(MessageBox, NobodyToAnswerTakesTheDefaultButton) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_FALSE(dialogs_can_be_answered());
    // The third button is Cancel, and it is answered without a key.
    EXPECT_EQ(message_box(owner, "Save?", "Piece", MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
    EXPECT_EQ(message_box(owner, "Done.", "Piece", MB_OK), IDOK);
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace qs::ui::test
