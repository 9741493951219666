// Keys as a learner types them on the stage: Waits that end on a key, keys typed ahead while the flowline is busy,
// the optional keys of responses, and Ctrl+Q.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/interaction/key_queue.h"
#include "engine/kernel/kernel.h"
#include "engine/session/quitting.h"
#include "learner_steps.h"
#include "platform/os/virtual_keys.h"
#include "support/player.h"

namespace qs::test {
namespace {

// Keys enter as the host delivers them, go into the engine's key queue and are taken from there by
// a Wait or an Interaction when the player runs. The tests watch both ends of that path: the count
// of queued events, and the icons that taken keys caused to be entered. One typed character makes
// up to three events, a key-down, the character and a key-up, and many of the checks are there to
// show that one keystroke has one effect. The log is switched on once the piece already waits, so
// the icon current at that moment is left out of the lists.
constexpr uint32_t try_again = 0;
constexpr uint32_t exit_branch = 1;

TEST(Keys, AWaitThatEndsOnAKeyEndsOnTheKeyDownAlone) {
    PieceBuilder piece;
    // Two Waits in a row make a leak visible: if the character or the release of "x" also ended a
    // Wait, the piece would run on past 8.
    piece.root().add(wait("First").with(selector::wait::ends_on_key, 1));   // 7
    piece.root().add(wait("Second").with(selector::wait::ends_on_key, 1));  // 8
    Player player{piece};
    player.run();
    ASSERT_TRUE(waiting_in(7));
    player.type("x");
    EXPECT_TRUE(waiting_in(8)) << "the character and the release that follow the key-down end nothing";
    // A function key types no character, so its key-down must be what ends the Wait.
    player.key(os::VK_F(5));
    EXPECT_TRUE(ex_kernel_at_end());
    // The events that ended nothing are consumed as well and do not stay behind for whatever comes
    // next.
    EXPECT_EQ(ex_key_queued(), 0u);
}

TEST(Keys, KeyAndKeyNumNameTheLastKeyTakenAndModifiersAloneChangeNeither) {
    struct Case {
        const char* title;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*press)(Player& player);
        const char* name;
        const char* number;
    };
    // For a character the number is its character code, 120 for "x"; for other keys it is the
    // virtual key code, 116 for F5. Ctrl changes the name but not the number. In the last case
    // Shift follows Home and leaves both values as Home set them.
    const Case cases[] = {
        {"a character", [](Player& p) { p.type("x"); }, "x", "120"},
        {"a function key", [](Player& p) { p.key(os::VK_F(5)); }, "F5", "116"},
        {"with Ctrl", [](Player& p) { p.key(os::VK_F(5), host::modifier::control); }, "CtrlF5", "116"},
        {"Shift alone after a key", [](Player& p) { p.key(os::VK_HOME).key(os::VK_SHIFT); }, "Home", "36"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A new piece and player for each case keep the last key of one case from answering for
        // the next. The Interaction has no responses, so a key is recorded as taken even though
        // nothing matches it.
        PieceBuilder piece;
        piece.root().add(interaction("Waiting"));
        Player player{piece};
        player.run();
        c.press(player);
        EXPECT_EQ(player.eval("Key"), c.name);
        EXPECT_EQ(player.eval("KeyNum"), c.number);
    }
}

TEST(Keys, KeysTypedWhileASoundHoldsTheFlowlineWaitForTheNextWaitAndTheQueueKeepsTwentyEvents) {
    PieceBuilder piece;
    Bytes second_of_sound(11025, 0x80);
    // With this concurrency the flowline goes on while the sound plays. It then meets the second
    // sound, which has to wait for the first, and that is what holds it in waiting_media.
    piece.root().add(piece.sound("First", pcm_header(), second_of_sound).with(selector::sound::concurrency, 1));
    piece.root().add(piece
                         .sound("Second", pcm_header(), Bytes(100, 0x80))  // 8: waits for the first
                         .with(selector::sound::concurrency, 1)
                         .with(selector::sound::waits_for_previous, 1));
    piece.root().add(wait("Key").with(selector::wait::ends_on_key, 1));        // 9
    auto choose = piece.root().add(interaction("Choose"));                     // 10
    choose.add(response(ResponseType::keypress, "2").branching(exit_branch));  // 11
    choose.add(response(ResponseType::keypress, "?").branching(try_again));    // 12
    Player player{piece};
    player.run();
    ASSERT_EQ(ex_kernel_state(), KernelState::waiting_media);
    // Icon 8 is current here, so the list read later starts with the Wait, 9.
    ex_kernel_set_icon_log_size(100);

    // A digit is a key-down and its character; its key-up is not kept. So 25 digits fill the queue with the
    // first ten of them.
    player.type("1234567890123456789012345");
    EXPECT_EQ(ex_key_queued(), key_queue_capacity);
    EXPECT_EQ(ex_kernel_state(), KernelState::waiting_media);

    // Time moves in 30 steps of 50 ms with a run after each, since the kernel notices the end of a
    // sound and takes queued keys while it runs. The 1500 ms must outlast both sounds.
    for (int t = 0; t < 1500; t += 50) player.advance(50).run();
    // "1" ended the Wait, "2" chose its response, and the rest was typed past the end of the flowline.
    EXPECT_EQ(entered(), (std::vector<IconNumber>{9, 10, 11}));
    EXPECT_TRUE(ex_kernel_at_end());
    // Eight digits were still queued when 11 exited; reaching the end uses them up instead of
    // leaving the queue full.
    EXPECT_EQ(ex_key_queued(), 0u);
}

TEST(Keys, OptionalKeysTakeTheirLetterEnterTheBarAndAnyOtherKey) {
    PieceBuilder piece;
    auto press = piece.root().add(interaction("Press"));                          // 7
    // All three responses try again, so the piece is back in 7 after each key and the loop can go
    // on with the same player.
    press.add(response(ResponseType::keypress, "a|Enter").branching(try_again));  // 8
    press.add(response(ResponseType::keypress, R"(\|)").branching(try_again));    // 9
    press.add(response(ResponseType::keypress, "?").branching(try_again));        // 10
    Player player{piece};
    player.run();
    ASSERT_TRUE(waiting_in(7));

    // A case gives either text to type or, with typed left null, a virtual key to press, for keys
    // such as Enter and F6.
    struct Case {
        const char* typed;
        uint8_t key;
        IconNumber chosen;
    };
    // F6 has no character, yet 10 takes it: the question mark stands for any key and not just for
    // any character.
    for (const Case& c : {Case{"a", 0, 8}, Case{nullptr, os::VK_RETURN, 8}, Case{"|", 0, 9}, Case{"z", 0, 10},
                          Case{nullptr, os::VK_F(6), 10}}) {
        // Setting the size to 0 first discards what earlier cases logged; the new log starts with
        // the waiting 7, so the list holds this case's response alone.
        ex_kernel_set_icon_log_size(0);
        ex_kernel_set_icon_log_size(100);
        if (c.typed != nullptr) {
            player.type(c.typed);
        } else {
            player.key(c.key);
        }
        EXPECT_EQ(entered(), std::vector<IconNumber>{c.chosen}) << (c.typed ? c.typed : "key") << " " << int{c.key};
        EXPECT_TRUE(waiting_in(7));
    }
}

TEST(Keys, TypingIntoTheEntryFieldAndEnterJudgesTheEntry) {
    PieceBuilder piece;
    auto quiz = piece.root().add(interaction("Capital?"));                         // 7
    quiz.add(response(ResponseType::text_entry, "Paris").branching(exit_branch));  // 8
    quiz.add(response(ResponseType::text_entry, "*").branching(try_again));        // 9
    Player player{piece};
    player.run();
    ASSERT_TRUE(waiting_in(7));
    ex_kernel_set_icon_log_size(100);
    // The carriage return presses Enter. The four letters go into the entry field without choosing
    // anything, and Enter hands the whole entry to judging, so one response is entered and not one
    // per letter.
    player.type("Rome\r");
    EXPECT_EQ(entered(), std::vector<IconNumber>{9});
    EXPECT_EQ(player.eval("EntryText"), "Rome");
    player.type("Paris\r");
    // The log was not restarted, so it shows both entries in order: "Rome" taken by the wildcard
    // 9, "Paris" by 8.
    EXPECT_EQ(entered(), (std::vector<IconNumber>{9, 8}));
    EXPECT_TRUE(ex_kernel_at_end());
    EXPECT_EQ(ex_key_queued(), 0u);
}

TEST(Keys, AButtonChosenByItsKeyIsChosenOnceAndCountsOneTry) {
    PieceBuilder piece;
    auto quiz = piece.root().add(interaction("Quiz"));  // 7
    // The key comes from the stored optional keys, not from the title "Check".
    quiz.add(response(ResponseType::button, "Check")
                 .branching(try_again)
                 .with_area(10, 10, 90, 34)
                 .with_property(tag::icon::optional_keys, stored_text("c")));  // 8
    Player player{piece};
    player.run();
    ASSERT_TRUE(waiting_in(7));
    ex_kernel_set_icon_log_size(100);
    player.type("c");
    EXPECT_EQ(entered(), std::vector<IconNumber>{8});
    // The keystroke brings several events, and a second one choosing the button would make this 2.
    EXPECT_EQ(player.eval("Tries"), "1");
    EXPECT_TRUE(waiting_in(7));
}

TEST(Keys, EnterPressesTheDefaultButtonBeforeAnyResponseKeyAndCountsOneTry) {
    PieceBuilder piece;
    auto quiz = piece.root().add(interaction("Which?"));  // 7
    // The two responses branch differently so that the end state tells which one had Enter: the
    // button exits, while the keypress response would return to waiting in 7.
    quiz.add(response(ResponseType::button, "First")
                 .branching(exit_branch)
                 .with(selector::response::default_button, 1)
                 .with_area(10, 10, 100, 40));                                 // 8
    quiz.add(response(ResponseType::keypress, "Enter").branching(try_again));  // 9
    Player player{piece};
    player.run();
    ASSERT_TRUE(waiting_in(7));
    ex_kernel_set_icon_log_size(100);
    player.key(os::VK_RETURN);
    EXPECT_EQ(entered(), std::vector<IconNumber>{8});
    EXPECT_TRUE(ex_kernel_at_end());
    // The press is also recorded as one match of the button, so the key-down and the character of
    // Enter are not counted separately.
    EXPECT_EQ(player.eval("TimesMatched@\"First\""), "1");
}

TEST(Keys, PressKeyQueuesANamedKeyAndFlushKeysEmptiesTheQueue) {
    PieceBuilder piece;
    auto press = piece.root().add(interaction("Press"));                        // 7
    press.add(response(ResponseType::keypress, "CtrlA").branching(try_again));  // 8
    Player player{piece};
    player.run();
    ASSERT_TRUE(waiting_in(7));
    ex_kernel_set_icon_log_size(100);
    // An unknown key name is answered with 0 and leaves the queue untouched.
    EXPECT_EQ(player.eval("PressKey(\"NoSuchKey\")"), "0");
    EXPECT_EQ(ex_key_queued(), 0u);
    (void)player.eval("PressKey(\"CtrlA\")");
    EXPECT_EQ(ex_key_queued(), 2u) << "a key-down and a key-up: Ctrl+A types no character";
    player.run();
    EXPECT_EQ(entered(), std::vector<IconNumber>{8});

    // Before the idle step takes them, the key's down, character and up are all there to drop.
    (void)player.eval("PressKey(\"x\")");
    // Exactly 3 also shows that the run above took both events of Ctrl+A and left none.
    EXPECT_EQ(ex_key_queued(), 3u);
    (void)player.eval("FlushKeys()");
    EXPECT_EQ(ex_key_queued(), 0u);
    player.run();
    EXPECT_EQ(entered(), std::vector<IconNumber>{8});
}

TEST(Keys, CtrlQQuitsThePiece) {
    PieceBuilder piece;
    // The Wait ends on a click, so a key cannot end it and Ctrl+Q has to be recognised apart from
    // the flowline.
    piece.root().add(wait("Key").with(selector::wait::ends_on_click, 1));
    Player player{piece};
    bool closed = false;
    // The shell's close function is replaced by one that sets a flag, so a request to quit can be
    // observed while the test keeps running.
    ex_set_shell({.close_player = [&closed] { closed = true; }});
    player.run();
    player.key('Q', host::modifier::control);
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace qs::test
