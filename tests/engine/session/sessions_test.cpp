// Sessions of a piece on the player: what the session record holds, resuming where the learner left off, starting
// afresh when the records no longer fit the piece, and what a failed save or a quit leaves behind.
#include "engine/session/session.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/main_window.h"
#include "engine/icons/icon_types.h"
#include "engine/kernel/kernel.h"
#include "engine/session/engine_alerts.h"
#include "engine/session/quitting.h"
#include "engine/session/session_timing.h"
#include "foundation/containers/tagged_group.h"
#include "foundation/flowline/selectors.h"
#include "foundation/store/record_files.h"
#include "foundation/utilities/checksum.h"
#include "platform/os/file_faults.h"
#include "platform/os/programs.h"
#include "platform/ui/windows.h"
#include "presentation/text/scroll_bar.h"
#include "support/hex.h"
#include "support/player.h"

namespace qs::test {
namespace {

// A piece that keeps its learners' place: a calculation, then a Wait that a key ends.
PieceBuilder resuming_piece(int calcs = 1) {
    PieceBuilder piece;
    piece.setting(selector::piece::resumes, 1);
    // The first icon added gets number 7, so with one calculation the Wait is icon 8, the number
    // the tests look for. A second calculation moves it to 9 and makes a different build of the
    // piece.
    for (int i = 0; i < calcs; ++i) piece.root().add(calc("Setup"));
    piece.root().add(wait("Press a key").with(selector::wait::ends_on_key, 1));
    return piece;
}

// Splits a tagged group into its items by tag. The walk needs a memory handle, so the bytes are
// copied into one and each item is copied out again before the handle is freed.
std::map<uint16_t, Bytes> items_of(const Bytes& group) {
    std::map<uint16_t, Bytes> items;
    const MemHandle copy = mem_alloc_copy(group);
    (void)mg_for_each(copy, [&](uint16_t tag, MutableByteSpan data, bool&) {
        items[tag] = Bytes(data.begin(), data.end());
        return true;
    });
    mg_free(copy);
    return items;
}

Bytes le32(uint32_t value) {
    ByteWriter out;
    out.u32(value);
    return out.take();
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Both ends of the filter are WM_CLOSE, so other messages waiting for the main window do not
// count. A quit leaves this message in the queue, and the tests end the session themselves.
bool close_requested() {
    ui::Message waiting;
    return ui::peek_message(waiting, app_main_window(), ui::WM_CLOSE, ui::WM_CLOSE);
}

TEST(Sessions, TheSessionRecordHoldsEveryModulesBlockAndTheHeader) {
    Player player{resuming_piece()};
    ASSERT_EQ(player.opened(), Error::none);
    player.run();
    ASSERT_EQ(ex_kernel_current_icon(), icon_id(1, 8));
    ASSERT_EQ(ex_session_save(false), Error::none);
    const std::map<uint16_t, Bytes> items = items_of(*ex_rec_read_chunk_bytes(session_chunk));

    // One item for each of the 22 module slots, and the header under tag 10000.
    ASSERT_EQ(items.size(), 23u);
    // Slots 14 and 15 are not listed; they are the ones expected to hold a single byte.
    const std::map<uint16_t, size_t> sizes{{1, 86},  {2, 38},  {3, 2},   {4, 14},  {5, 6},   {6, 6},   {7, 10},
                                           {8, 48},  {9, 12},  {10, 12}, {11, 12}, {12, 22}, {13, 10}, {16, 12},
                                           {17, 24}, {18, 16}, {19, 22}, {20, 22}, {21, 70}, {22, 50}};
    for (uint16_t slot = 1; slot <= 22; ++slot) {
        const auto size = sizes.find(slot);
        // A slot without a module of its own keeps a one-byte block.
        EXPECT_EQ(items.at(slot).size(), size == sizes.end() ? 1u : size->second) << slot;
    }
    // The kernel waits in icon 8, the Wait; its call stack is chunk 2, and the piece resumes.
    EXPECT_EQ(items.at(1), hex("00000000  00000000 00000000 00000000 00000000  0000 0000 00000000 0000  00000000 0200"
                               "01000000 00000000 00000000 0000  00000000 00000000 00000000"
                               "08000100 0700 02000000 0000 00000000 00000000 00000000"));
    const Bytes& kernel = items.at(1);
    // The header opens with the used end of the piece's file and a checksum of the kernel's block.
    // With these a resume can notice another build of the piece or an altered kernel block, two of
    // the cases tested further down.
    EXPECT_EQ(items.at(10000),
              join({le32(static_cast<uint32_t>(rm_get_used_end(1))),
                    le32(ut_checksum(kernel, static_cast<uint16_t>(kernel.size()))), hex("00000000 3801")}));
    EXPECT_EQ(*ex_rec_read_chunk_bytes(ChunkNumber{2}), hex("0000"));
}

TEST(Sessions, ALearnerResumesWhereTheyLeftOff) {
    Player player{resuming_piece()};
    player.run();
    ASSERT_EQ(ex_kernel_state(), KernelState::waiting);
    // These 7000 milliseconds come back as the 7 total seconds below, so the time of the closed
    // session is carried in the records along with the place.
    player.advance(7000);
    player.close();
    ASSERT_NE(player.records(), "<missing>");

    ASSERT_EQ(player.reopen(), Error::none);
    EXPECT_EQ(ex_kernel_current_icon(), icon_id(1, 8));
    EXPECT_EQ(ex_kernel_state(), KernelState::waiting);
    EXPECT_FALSE(ex_kernel_paused());
    const SessionTiming timing = ex_perm_get_state();
    // The reopened session counts itself: one from the records and one for the resume.
    EXPECT_EQ(timing.sessions, 2);
    EXPECT_EQ(ex_perm_total_seconds(), 7);
}

// Each case runs to the Wait, spoils one thing and reopens. A fresh start shows in the root icon,
// the enter state and a session count of 1, and the learner is told nothing. The cases that edit
// the records close the player first, since they open the same store themselves.
TEST(Sessions, RecordsThatNoLongerFitThePieceStartAfresh) {
    const auto kernel_tag = static_cast<uint16_t>(ModuleSlot::kernel);
    const auto answers_tag = static_cast<uint16_t>(ModuleSlot::answers);
    struct Case {
        const char* what;
        std::function<void(Player&)> spoil;
    };
    const Case cases[] = {
        {"another build of the piece", [](Player& player) { player.rewrite(resuming_piece(2)); }},
        {"a changed kernel block",
         [&](Player& player) {
             player.close();
             const FileSpec file{Player::records_path};
             ASSERT_EQ(ex_rec_open_store(&file), Error::none);
             // The read copies into the space it is given, so the buffer has the block's full size
             // beforehand.
             Bytes block(kernel_block_size);
             (void)ex_rec_get_field(session_chunk, kernel_tag, block);
             // Offset 62 is the low byte of the current icon, 08 in the block spelled out above.
             // Icon 7 is the calculation and does exist in the piece, so the number alone would
             // not look wrong; the header's checksum no longer agrees with the block.
             block[62] = 7;  // another current icon
             ASSERT_EQ(ex_rec_set_field(session_chunk, kernel_tag, block), Error::none);
             ASSERT_EQ(ex_rec_save_store(), Error::none);
             ex_rec_close_store();
         }},
        {"a module's block missing",
         [&](Player& player) {
             player.close();
             const FileSpec file{Player::records_path};
             ASSERT_EQ(ex_rec_open_store(&file), Error::none);
             // Setting a field to no bytes removes the item, so the group lacks the slot
             // altogether instead of holding an empty block.
             ASSERT_EQ(ex_rec_set_field(session_chunk, answers_tag, {}), Error::none);
             ASSERT_EQ(ex_rec_save_store(), Error::none);
             ex_rec_close_store();
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Player player{resuming_piece()};
        player.run();
        test.spoil(player);
        ASSERT_EQ(player.reopen(), Error::none);
        EXPECT_EQ(ex_kernel_current_icon(), icon_id(1, icon_number::root));
        EXPECT_EQ(ex_kernel_state(), KernelState::enter);
        // The timing is dropped with the rest: a count of 2 would mean that part of the old
        // records had been kept.
        EXPECT_EQ(ex_perm_get_state().sessions, 1);
        EXPECT_TRUE(player.alerts.empty());
    }
}

TEST(Sessions, DamagedRecordsStartAfreshAndNeverTalkOfMemory) {
    // A question answered by typing, so that the stage holds a text of its own among the saved objects.
    PieceBuilder piece;
    piece.setting(selector::piece::resumes, 1);
    piece.root().add(calc("Setup"));
    piece.root().add(interaction("Ask")).add(response(ResponseType::text_entry, "yes"));
    // Changes one module's block of the closed session's records, or the session record itself.
    const auto spoil = [](const std::function<void(Bytes&)>& change, ModuleSlot slot) {
        const FileSpec file{Player::records_path};
        ASSERT_EQ(ex_rec_open_store(&file), Error::none);
        const auto tag = static_cast<uint16_t>(slot);
        // The buffer starts at the largest size a block may have and is cut to what was read. The
        // change then sees the block's real length, and the block goes back at the same size.
        Bytes block(module_block_capacity);
        block.resize(ex_rec_get_field(session_chunk, tag, block));
        change(block);
        ASSERT_EQ(ex_rec_set_field(session_chunk, tag, block), Error::none);
        ASSERT_EQ(ex_rec_save_store(), Error::none);
        ex_rec_close_store();
    };
    // Block fields name chunks by a 16-bit number, low byte first: 02 00 is chunk 2.
    const auto chunk_of = [](const Bytes& block, size_t at) {
        return ChunkNumber{static_cast<uint16_t>(block[at] | block[at + 1] << 8)};
    };
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    // None of these touches the kernel's block or the header, so the kernel's checksum still
    // agrees and the damage lies elsewhere. The first case makes the chunk number 0x7F7F.
    const Case cases[] = {
        {"the icon flags' chunk number names no chunk",
         [&] { spoil([](Bytes& block) { block[0] = block[1] = 0x7F; }, ModuleSlot::icon_flags); }},
        {"the entry's saved text no longer decodes",
         [&] {
             spoil(
                 [&](Bytes& block) {
                     // Bytes 2 and 3 of the window's block name the chunk that holds the saved
                     // text.
                     const ChunkNumber data = chunk_of(block, 2);
                     // The zeros keep the chunk's length, so it is still found and has the size it
                     // had; only its contents make no sense.
                     Bytes zeros(ex_rec_read_chunk_bytes(data).value_or(Bytes{}).size());
                     // A chunk that could not be read would give no bytes, and the case would then
                     // damage nothing.
                     ASSERT_FALSE(zeros.empty());
                     ASSERT_EQ(ex_rec_write_chunk(data, zeros), Error::none);
                 },
                 ModuleSlot::window);
         }},
        {"an item under a tag that names no module",
         [&] {
             const FileSpec file{Player::records_path};
             ASSERT_EQ(ex_rec_open_store(&file), Error::none);
             // Tag 30 lies above the 22 module slots and is not the header's 10000.
             ASSERT_EQ(ex_rec_set_field(session_chunk, 30, hex("01")), Error::none);
             ASSERT_EQ(ex_rec_save_store(), Error::none);
             ex_rec_close_store();
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Player player{piece};
        player.run();
        player.close();
        test.damage();
        // Taken after the damage and before reopening, so the last check of the loop compares the
        // file with its damaged state and not with the one first saved.
        const std::string damaged = player.records();
        ASSERT_EQ(player.reopen(), Error::none);
        EXPECT_EQ(ex_perm_get_state().sessions, 1);
        EXPECT_TRUE(player.alerts.empty());
        // The damaged records gave way to the fresh session's.
        EXPECT_NE(player.records(), damaged);
    }
}

TEST(Sessions, APieceThatDoesNotResumeStillCountsSessionsAfterAForcedSave) {
    PieceBuilder piece;
    piece.root().add(wait("Press a key").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    player.run();
    // The player's first session ends here so that the next can be begun directly on the records
    // file, with control over how it is saved.
    ex_session_end();
    const FileSpec records{Player::records_path};
    ASSERT_EQ(ex_session_begin(&records), Error::none);
    player.advance(3000).run();
    EXPECT_EQ(ex_session_save(false), Error::none);
    // The piece does not ask to resume, so the argument true is what makes the save happen
    // regardless. The resume below reads its 3 seconds and its session count.
    ASSERT_EQ(ex_session_save(true), Error::none);
    ex_session_end();

    ASSERT_EQ(ex_session_resume(records, false), Error::none);
    EXPECT_TRUE(ex_session_open());
    EXPECT_EQ(ex_perm_get_state().sessions, 2);
    EXPECT_EQ(ex_perm_total_seconds(), 3);
    // Only the timing carries over: the flowline starts from its beginning.
    EXPECT_EQ(ex_kernel_state(), KernelState::enter);
    EXPECT_EQ(ex_kernel_current_icon(), icon_id(1, icon_number::root));
}

TEST(Sessions, ASaveThatFailsSaysSoAndLeavesTheLastGoodRecords) {
    Player player{resuming_piece()};
    player.run();
    ASSERT_EQ(ex_session_save(false), Error::none);
    const std::string kept = player.records();
    // Fails each file operation on a path that contains Piece.rec with a full disk and lets the
    // others through.
    os::set_file_fault([](os::FileOperation, std::string_view path) {
        return path.find("Piece.rec") != std::string_view::npos ? Error::disk_full : Error::none;
    });
    EXPECT_EQ(ex_session_save(false), Error::disk_full);
    // The fault must be gone before the reopening below, which needs the same file.
    os::set_file_fault({});
    ASSERT_EQ(player.alerts.size(), 1u);
    EXPECT_NE(player.alerts[0].find("Records for this session will not be saved."), std::string::npos);
    EXPECT_EQ(player.records(), kept);

    ex_session_end();
    ASSERT_EQ(player.reopen(), Error::none);
    // The place comes from the first save, which the failed one left whole.
    EXPECT_EQ(ex_kernel_current_icon(), icon_id(1, 8));
}

TEST(Sessions, AfterTheFirstSystemProblemNoOtherIsToldAndNothingIsSaved) {
    Player player{resuming_piece()};
    player.run();
    const std::string before = player.records();
    // Both reports have the same alert number and differ in their text, so the quoted "first"
    // shows which one was told.
    ex_report_error_once(engine_alert::records_problem, "first");
    ex_report_error_once(engine_alert::records_problem, "second");
    ASSERT_EQ(player.alerts.size(), 1u);
    EXPECT_NE(player.alerts[0].find("\"first\""), std::string::npos);
    // The alert's first button, which nobody answering takes, asks to quit.
    EXPECT_TRUE(ex_kernel_request_pending());
    // Even a forced save returns no error here but leaves the file as it was, so success from this
    // call does not prove that records were written.
    EXPECT_EQ(ex_session_save(true), Error::none);
    EXPECT_EQ(player.records(), before);
}

TEST(Sessions, QuittingClosesThePlayerAndWithRestartDiscardsThePlace) {
    Player player{resuming_piece()};
    player.run();
    // The request is only noted here; the step below carries it out and leaves the close message.
    // The argument true asks for the restart, so although the session is closed in the usual way,
    // the next one begins at the root.
    ex_request_quit(QuitKind::close, true);
    player.step();
    EXPECT_TRUE(close_requested());
    player.close();
    ASSERT_EQ(player.reopen(), Error::none);
    EXPECT_EQ(ex_kernel_current_icon(), icon_id(1, icon_number::root));
    EXPECT_EQ(ex_kernel_state(), KernelState::enter);
}

TEST(Sessions, RestartingThePieceBringsBackTheCurrentLookOfScrollBars) {
    Player player{resuming_piece()};
    player.run();
    (void)player.eval("OldStyleScrollBars()");
    EXPECT_TRUE(sb_get_old_style());
    EXPECT_EQ(player.calculate("Restart()"), "");
    // The call only places a request, and the old look stays until the next run acts on it.
    EXPECT_TRUE(ex_kernel_request_pending());
    player.run();
    EXPECT_FALSE(sb_get_old_style());
}

TEST(Sessions, QuittingToRestartTheMachineKeepsThePlaceAndTouchesNoMachine) {
    Player player{resuming_piece()};
    player.run();
    // Guards the computer the test runs on: if programs were allowed to change its power state,
    // the test would stop here, before asking for a restart.
    ASSERT_FALSE(os::may_change_power());
    // With false no restart of the piece is asked for, so the place survives, unlike in the test
    // of closing above.
    ex_request_quit(QuitKind::restart_machine, false);
    player.step();
    EXPECT_TRUE(close_requested());
    // Saved before the window goes, so that nothing is lost when the machine goes down.
    EXPECT_NE(player.records(), "<missing>");
    ex_session_end();
    ASSERT_EQ(player.reopen(), Error::none);
    EXPECT_EQ(ex_kernel_current_icon(), icon_id(1, 8));
}

}  // namespace
}  // namespace qs::test
