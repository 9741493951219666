/*
 * Tests the variable store through a whole session: a piece is opened in a world slot, a session
 * begins from its initial values, source text reads and assigns variables, and the session is
 * saved, ended and restored. The saved form is a block of chunk numbers that lead to chunks of
 * values, run-time variables, entry texts and array slots. Both the block and the chunks are
 * needed to resume. The store, the name tables and the installed evaluator hooks live outside the
 * fixture, so the order of setting up and tearing down matters.
 */
#include "language/variable_store.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "language/evaluator.h"
#include "language/value_record.h"
#include "language/variable_chunks.h"
#include "language/variable_names.h"
#include "support/flowline_session.h"
#include "support/hex.h"
#include "support/language_world.h"
#include "support/memory_chunks.h"

namespace qs {
namespace {

// These ids serve the fixture's own language world. In the system table 31011 belongs to sqrt, so
// that table must not be loaded here as well.
constexpr FunctionId array_get_id = 31010;
constexpr FunctionId array_set_id = 31011;

// Works for numbers, inline texts and record references. A text of eight or more characters lies
// in a block, which encode refuses, and the expectation then fails.
Bytes stored(const Value& value) {
    ByteWriter out;
    EXPECT_TRUE(ValueRecord::encode(value, out));
    return out.take();
}

// A piece with Score, Name and a text kept in one of its records; the store runs its session, and source text
// compiled for the piece's root reaches the store through the language.
class VariableStoreTest : public testing::Test {
protected:
    // Variables are numbered from 1 in the order they are added: Score 1, Name 2, the deleted one
    // 3 and Greeting 4. The expected bytes further down rely on this order.
    VariableStoreTest() {
        score = piece.variable("Score", stored(Value::of_int(5)));
        name = piece.variable("Name");
        gone = piece.variable("%");
        greeting = piece.variable("Greeting");
        (void)gone;
        language.add_function("ArrayGet", array_get_id, {1, {ValueType::integer}},
                              [](std::span<Value> arguments, Value& result) { sf_ArrayGet(arguments, result); });
        language.add_function("ArraySet", array_set_id, {2, {ValueType::integer, ValueType::any}},
                              [](std::span<Value> arguments, Value& result) { sf_ArraySet(arguments, result); });
        // The evaluator reaches the store and the functions through these pointers, so they must
        // be withdrawn before the fixture's members are destroyed.
        ev_install({&var_access(), &language, &language});
    }
    // Runs while the chunks and the language still exist. The session goes first, as it deletes
    // its chunks, then the name tables of the two slots that open() is used with, and last the
    // hooks.
    ~VariableStoreTest() override {
        var_discard_saved(chunks);
        for (WorldNumber world : {1, 3}) var_drop_name_table(world);
        ev_install({});
    }

    // Opens the piece (with a text record for Greeting) in a world slot and begins a session on it.
    void begin(WorldNumber world = 1) {
        // The piece must be open first, because the session takes its starting values from the
        // piece's records.
        open(world);
        ASSERT_EQ(var_begin_saved(chunks, world, block), Error::none);
    }
    void open(WorldNumber world) {
        auto records = piece.records();
        const RecordNumber text_record = 900;
        records[text_record] = test::hex("'Hello from the piece' 00");
        // Greeting's initial value lies in that record; the file's own slot number is stale.
        Bytes& flat = records[piece_initial_values(records)];
        // The length 21 is the 20 characters and the closing zero. Slot 7 is deliberately not the
        // slot in which the piece opens.
        const Bytes text = stored(Value::of_record(StringStorage::piece_record, text_record, 7, 21));
        // Values lie one after another from id 1, so Greeting, id 4, starts at byte 3 * 22 = 66.
        // The record must already reach that far, as the copy does not extend it.
        std::copy(text.begin(), text.end(), flat.begin() + (greeting - 1) * value_record_size);
        ASSERT_EQ(flowline.open(world, std::move(records)), Error::none);
        ASSERT_EQ(var_build_name_table(world), Error::none);
        icon = icon_id(world, icon_number::root);
        // Source is compiled for this icon, so opening the piece in another slot also moves eval
        // to that slot.
        language.icon = icon;
    }
    static RecordNumber piece_initial_values(const std::map<RecordNumber, Bytes>& records) {
        return WorldHeader::decode(records.at(world_header_record)).record(header_word::initial_values);
    }
    // Each line on its own, as an expression; the last one's result.
    std::string eval(std::string_view source) {
        std::string result;
        // A missing newline makes end the size of the source, and start then passes it and ends
        // the loop. "a\nb" gives the ranges 0 to 1 and 2 to 3. Empty source still evaluates one
        // empty line.
        for (size_t start = 0; start <= source.size();) {
            const size_t end = std::min(source.find('\n', start), source.size());
            result = language.eval(source.substr(start, end - start));
            start = end + 1;
        }
        return result;
    }

    test::PieceBuilder piece;
    test::LanguageWorld language;
    test::FlowlineSession flowline;
    test::MemoryChunks chunks;
    // Twelve bytes: five chunk numbers and the next run-time id, a word each. Begin and save fill
    // it, and restore reads it.
    uint8_t block[var_saved_block_size] = {};
    IconId icon = 0;
    VariableId score = 0;
    VariableId name = 0;
    VariableId gone = 0;
    VariableId greeting = 0;
};

TEST_F(VariableStoreTest, VariablesReadTheirInitialValuesThenWhatWasAssigned) {
    begin();
    EXPECT_EQ(eval("Score"), "5");
    // A new Value is an empty string, so finding an integer afterwards proves that var_get wrote
    // one.
    Value never;
    var_get(icon, name, 0, never);
    EXPECT_TRUE(never.is_integer()) << "a variable never assigned reads as integer 0";
    EXPECT_EQ(eval("Greeting"), "Hello from the piece");
    EXPECT_EQ(eval("Name := \"\"\nName"), "");
    Value empty;
    // The result is false for an assigned empty text, yet the value is a string, which tells it
    // from the integer 0 of a variable never assigned.
    EXPECT_FALSE(var_get(icon, name, 0, empty));
    EXPECT_TRUE(empty.is_string());
    // The stored integer does not fix the type: 5 * 2.5 makes Score a real.
    EXPECT_EQ(eval("Score := Score * 2.5\nScore"), "12.5");
    EXPECT_EQ(eval("Name := \"a rather long name\"\nName"), "a rather long name");
}

TEST_F(VariableStoreTest, LongTextsGoToChunksOfTheirOwnThatOnlyTheLastSaveKeeps) {
    begin();
    ASSERT_EQ(eval("Name := \"seven!!\""), "seven!!");
    ASSERT_EQ(var_save(chunks, block), Error::none);
    const size_t after_short = chunks.chunks.size();
    EXPECT_EQ(after_short, 5u) << "the values chunk and four groups, no text chunk for 7 characters";

    ASSERT_EQ(eval("Name := \"eight!!!\""), "eight!!!");
    ASSERT_EQ(var_save(chunks, block), Error::none);
    ASSERT_EQ(chunks.chunks.size(), after_short + 1);
    ASSERT_EQ(eval("Name := \"another long one\""), "another long one");
    // The count stays the same because one text chunk is written and the one of the save before is
    // deleted.
    ASSERT_EQ(var_save(chunks, block), Error::none);
    EXPECT_EQ(chunks.chunks.size(), after_short + 1) << "the text of the save before is gone";
    ASSERT_EQ(eval("Name := 3"), "3");
    ASSERT_EQ(var_save(chunks, block), Error::none);
    EXPECT_EQ(chunks.chunks.size(), after_short) << "a text no longer held frees its chunk";
}

TEST_F(VariableStoreTest, ASaveThatFailsLeavesTheOneBeforeWhole) {
    begin();
    ASSERT_EQ(eval("Name := \"the first long text\""), "the first long text");
    ASSERT_EQ(var_save(chunks, block), Error::none);
    const Bytes first_block(block, block + sizeof block);
    ASSERT_EQ(eval("Name := \"the second long text\""), "the second long text");
    // The fourth write fails, when new chunks exist but the save is not complete.
    chunks.writes_before_failure = 3;  // the text, the values and the run-time values
    // The whole map is copied, so the comparison below finds changed contents as well as chunks
    // left over.
    const auto before = chunks.chunks;
    EXPECT_EQ(var_save(chunks, block), Error::disk_full);
    EXPECT_EQ(Bytes(block, block + sizeof block), first_block);
    EXPECT_EQ(chunks.chunks, before) << "what the failed save wrote is gone again";
    chunks.writes_before_failure = -1;

    // Ending the session drops the second text from memory, so the value read next can only come
    // from the earlier save.
    var_end_saved();
    ASSERT_EQ(var_restore(chunks, first_block, 1), Error::none);
    EXPECT_EQ(eval("Name"), "the first long text");
}

TEST_F(VariableStoreTest, SavedFormIsTheBlockOfChunkNumbersAndValuesOf22Bytes) {
    begin();
    // The three lines give one value of each sort: a text too long for a record, an empty text and
    // an array slot. The run-time variable and the entry text follow.
    ASSERT_EQ(eval("Name := \"long text\"\nScore := \"\"\nArraySet(0, 1)"), "1");
    const VariableId runtime = var_new_runtime_var("Other");
    ASSERT_EQ(var_set_runtime_value(runtime, Value::of_int(-2)), Error::none);
    var_set_entry_text(icon_id(1, 0x0107), "typed");
    ASSERT_EQ(var_save(chunks, block), Error::none);

    // The session began in chunks 2 to 6; the save wrote the text to 7 and the rest to 8 to 12 before deleting
    // them. The next run-time id is 12290.
    EXPECT_EQ(Bytes(block, block + sizeof block), test::hex("0800 0900 0a00 0b00 0c00 0230"));
    EXPECT_EQ(chunks.chunks.at(7), test::hex("'long text' 00"));
    const Bytes values = test::hex(
        "0000 000000000000 0000 01000000 00000000 00000000"   // Score: "" kept with its length 1
        "0000 000000000000 0300 0a000000 0700 0000 00000000"  // Name: in chunk 7
        "0000 000000000000 0000 00000000 00000000 00000000"   // the deleted variable, never assigned
        "0000 000000000000 0200 15000000 8403 0100 00000000"  // Greeting: record 900 of world 1
    );
    // Storage word 3 marks a text in a chunk, and Name's length 10 is nine characters and the
    // zero. Greeting's slot has changed from the stale 7 to 1.
    EXPECT_EQ(chunks.chunks.at(8), values);
    // A group entry is a key word, a size word and that many bytes, and a zero word ends the
    // group. Here the key is 0x3001, the size 22 and the value -2.
    EXPECT_EQ(chunks.chunks.at(9), test::hex("0130 1600 0100 000000000000 feffffff 00000000 00000000 0000 0000"));
    EXPECT_EQ(chunks.chunks.at(10), test::hex("0130 0600 'Other' 00 0000"));
    // The key is the icon number 0x0107 without its world, so the text can be found again in
    // another slot.
    EXPECT_EQ(chunks.chunks.at(11), test::hex("0701 0600 'typed' 00 0000"));
    // The key is the index plus one, so index 0 is stored as 1. A key of 0 would read as the end
    // of the group.
    EXPECT_EQ(chunks.chunks.at(12), test::hex("0100 1600 0100 000000000000 01000000 00000000 00000000 0000 0000"));
}

TEST_F(VariableStoreTest, SessionResumesInAnotherWorldSlotAndInitializeResetsIt) {
    begin();
    ASSERT_EQ(eval("Name := \"a text of some length\"\nScore := 0.125\nArraySet(2500, \"the last slot\")"),
              "the last slot");
    var_set_entry_text(icon_id(1, 9), "answer");
    ASSERT_EQ(var_save(chunks, block), Error::none);
    var_end_saved();
    // Score's initial value 5 does not show through either: without a session there is nothing to
    // read.
    EXPECT_EQ(eval("Score"), "") << "between sessions the store is empty";

    // The piece opens in world 3 this time: its record texts are found there.
    open(3);
    // The slot given here replaces the one from the save. Greeting's record is then looked for in
    // world 3, and the text of entry icon 9 answers to icon 9 of world 3.
    ASSERT_EQ(var_restore(chunks, block, 3), Error::none);
    EXPECT_EQ(eval("Name"), "a text of some length");
    EXPECT_EQ(eval("Score"), ".125");
    EXPECT_EQ(eval("ArrayGet(2500)"), "the last slot");
    EXPECT_EQ(eval("Greeting"), "Hello from the piece");
    EXPECT_EQ(var_entry_text(icon_id(3, 9)).value_or("none"), "answer");

    // Resetting goes back to the piece's initial values, not to the restored save. Name never had
    // one and reads as integer 0, while array slots and entry texts are emptied.
    var_reset_all();
    EXPECT_EQ(eval("Name"), "0");
    EXPECT_EQ(eval("Score"), "5");
    EXPECT_EQ(eval("ArrayGet(2500)"), "");
    EXPECT_FALSE(var_entry_text(icon_id(3, 9)));
}

TEST_F(VariableStoreTest, ArrayHoldsIndexesZeroTo2500AndNeedsLeaveToAssign) {
    begin();
    EXPECT_EQ(eval("ArraySet(0, 7)\nArrayGet(0)"), "7");
    // Index 2500 is the last, so there are 2501 slots. An index outside them gives the empty value
    // and no error.
    EXPECT_EQ(eval("ArraySet(2501, 7)"), "");
    EXPECT_EQ(eval("ArrayGet(-1)"), "");
    EXPECT_EQ(eval("ArrayGet(3)"), "");
    ScanOptions options;
    const CompileResult code = ev_compile(icon, "ArraySet(1, 2)", options);
    ASSERT_EQ(code.error, EvError::none);
    Value result;
    // The last argument withholds leave to assign. The call compiles without error and is refused
    // when it runs, and the empty slot 1 below shows that nothing was stored first.
    EXPECT_EQ(ev_evaluate(icon, code.block, result, false), EvError::improper_assignment);
    EXPECT_EQ(eval("ArrayGet(1)"), "");
}

// A library whose Score is the piece's and whose Bonus the piece lacks.
TEST_F(VariableStoreTest, LibraryVariablesMapByNameToThePieceOrToRunTimeVariables) {
    test::PieceBuilder library;
    // Bonus gets id 1 in the library, the same number as Score in the piece, so a bare id means
    // nothing without the file it belongs to.
    const VariableId library_bonus = library.variable("Bonus", stored(Value::of_int(40)));
    const VariableId library_score = library.variable("score", stored(Value::of_int(99)));
    const VariableId library_gone = library.variable("%");
    // Motto starts as the text of a record of the library.
    const RecordNumber motto_record = 800;
    const VariableId library_long =
        library.variable("Motto", stored(Value::of_record(StringStorage::piece_record, motto_record, 0, 20)));
    auto records = library.records();
    records[motto_record] = test::hex("'Only in the library' 00");
    ASSERT_EQ(flowline.open(2, std::move(records)), Error::none);
    begin();

    const IconId library_icon = icon_id(2, 7);
    // The names differ in case, "score" against "Score", and still meet.
    EXPECT_EQ(var_resolve(library_icon, library_score), score);
    // The piece has no Bonus, so resolving it creates a run-time variable, which starts with the
    // library's initial value 40.
    const VariableId bonus = var_resolve(library_icon, library_bonus);
    ASSERT_TRUE(is_runtime_variable(bonus));
    EXPECT_EQ(var_resolve(library_icon, library_bonus), bonus) << "the second use hits the cache";
    EXPECT_EQ(var_resolve(library_icon, library_gone), variable_id::none);
    EXPECT_EQ(var_resolve(icon, library_bonus), library_bonus) << "the piece's own ids are its own";

    Value value;
    var_get(library_icon, library_bonus, 0, value);
    EXPECT_EQ(ev_value_text(value), "40");
    // The assignment goes through the mapping to the piece's Score. The library's own initial
    // value 99 plays no part.
    var_set(library_icon, library_score, 0, Value::of_int(12));
    EXPECT_EQ(eval("Score"), "12");

    // Another file's record text is copied in when it is stored: the library may close before the save.
    const VariableId motto = var_resolve(library_icon, library_long);
    var_get(library_icon, library_long, 0, value);
    // A record reference would depend on the library staying open, so the run-time variable owns a
    // block with the text.
    EXPECT_EQ(value.storage(), StringStorage::block);
    EXPECT_EQ(ev_value_text(value), "Only in the library");
    ASSERT_EQ(var_save(chunks, block), Error::none);
    var_end_saved();
    ASSERT_EQ(var_restore(chunks, block, 1), Error::none);
    // Read by its run-time id, without the library, so the text must come from the saved chunks.
    var_get_runtime_value(motto, value);
    EXPECT_EQ(ev_value_text(value), "Only in the library");
    // Names and ids of run-time variables survive the save, so the id found before it is still
    // valid.
    EXPECT_EQ(var_find_runtime_var("BONUS"), bonus);

    // Forgetting the cached mapping does not delete the variable. Resolving goes by name again and
    // must not create a second Bonus.
    var_drop_file_refs(library_icon, variable_id::none);
    EXPECT_EQ(var_resolve(library_icon, library_bonus), bonus) << "found again by name";
}

TEST_F(VariableStoreTest, ChangedBitsAndTheEventsOfAssignments) {
    // The handlers capture nothing and can reach only static variables. These outlive one run of
    // the test, so they are emptied first.
    static std::vector<VariableId> changed;
    static std::vector<IconId> entries;
    static int updates;
    changed.clear();
    entries.clear();
    updates = 0;
    var_set_events({[](VariableId id) { changed.push_back(id); }, [](IconId icon) { entries.push_back(icon); },
                    [] { ++updates; }});
    begin();
    ASSERT_EQ(eval("Score := 1\nArraySet(3, 1)"), "1");
    // One entry also shows that beginning the session announced no variable.
    EXPECT_EQ(changed, std::vector<VariableId>{score}) << "the array is no variable";
    var_set_entry_text(icon_id(1, 8), "x");
    EXPECT_EQ(entries, std::vector<IconId>{icon_id(1, 8)});

    const VariableId runtime = var_new_runtime_var("Elsewhere");
    // Score was assigned above, yet no changed bit is set: an assignment only raises the event,
    // and var_mark_changed sets the bits.
    EXPECT_FALSE(var_is_changed(runtime));
    var_mark_changed(score);
    var_mark_changed(system_variable::layer);
    // One update for each mark; the assignments before them caused none.
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(var_is_changed(score));
    EXPECT_FALSE(var_is_changed(name));
    EXPECT_TRUE(var_is_changed(system_variable::layer));
    EXPECT_TRUE(var_is_changed(runtime)) << "run-time variables count as changed with any other";
    // Clearing covers user, system and run-time variables together.
    var_clear_changed();
    EXPECT_FALSE(var_any_changed());
    EXPECT_FALSE(var_is_changed(score) || var_is_changed(runtime));

    changed.clear();
    var_reset_all();
    // The reset announces user and system variables alike, and neither of these two twice.
    EXPECT_EQ(std::count(changed.begin(), changed.end(), score), 1);
    EXPECT_EQ(std::count(changed.begin(), changed.end(), system_variable::total_correct), 1);
    // Takes the handlers away, so later tests do not report to this test's lists.
    var_set_events({});
}

TEST_F(VariableStoreTest, NamesAreFoundIgnoringCaseWithOrWithoutTheStoredTable) {
    // Both sources of the table must give the same answers, so one set of expectations serves
    // files with and without a stored hash.
    for (bool stored_table : {true, false}) {
        SCOPED_TRACE(stored_table ? "stored table" : "built table");
        test::PieceBuilder names;
        if (!stored_table) names.without_variable_hash();
        const VariableId total = names.variable("Total Score");
        names.variable("%");
        const VariableId other = names.variable("Other");
        test::FlowlineSession session;
        ASSERT_EQ(session.open(4, names), Error::none);
        ASSERT_EQ(var_build_name_table(4), Error::none);
        const IconId file = icon_id(4, icon_number::root);
        EXPECT_EQ(var_find_user(file, "total score"), total);
        EXPECT_EQ(var_find_user(file, "OTHER"), other);
        // The name "%" marks a deleted variable. It can't be looked up and is left out of the
        // count, which is 2 of 3.
        EXPECT_EQ(var_find_user(file, "%"), variable_id::none);
        EXPECT_EQ(var_count_names(file), 2u);
        var_drop_name_table(4);
        EXPECT_EQ(var_find_user(file, "other"), other) << "a file without the loaded table is walked";
    }
}

TEST_F(VariableStoreTest, ReferencesShowTheirNameOrDeletedVariable) {
    begin();
    EXPECT_EQ(var_format_ref(icon, {0, score}), "Score");
    // A deleted variable keeps its id, so a reference to it can outlive it and needs a text to
    // show.
    EXPECT_EQ(var_format_ref(icon, {0, gone}), "DeletedVariable");
    EXPECT_EQ(var_format_ref(icon, {0, variable_id::none}), "DeletedVariable");
}

TEST_F(VariableStoreTest, RestoreRefusesWhatItCannotTrust) {
    begin();
    ASSERT_EQ(eval("Name := \"kept in a chunk\""), "kept in a chunk");
    ASSERT_EQ(var_save(chunks, block), Error::none);
    var_end_saved();
    const auto saved = chunks.chunks;
    // Taken before any damage, so the failures below come from the chunks and not from the block.
    const Bytes good_block(block, block + sizeof block);

    // One byte short of the twelve that the block needs.
    EXPECT_EQ(var_restore(chunks, ByteSpan{good_block}.first(11), 1), Error{5001});
    struct Damage {
        const char* what;
        RecordNumber chunk;
        std::optional<Bytes> contents;
        Error error;
    };
    // The chunk numbers are those of the first save after begin: 7 the text, 8 the values, 9 the
    // run-time values, 10 their names and 12 the array. Key 0x09C6 is 2502 and so index 2501, one
    // too many. Key 1 lies below the first run-time id 0x3001. The name entry claims 64 bytes
    // where one follows.
    const Damage damages[] = {
        {"a values chunk cut short", 8, test::hex("0100"), Error{5001}},
        {"a handle in the file", 8, test::hex("0000 000000000000 0100 0a000000 0000000000000000"), Error{5001}},
        {"a text chunk missing", 7, std::nullopt, Error{5001}},
        {"an array index past 2500", 12, test::hex("c609 1600 0100 000000000000 01000000 00000000 00000000 0000 0000"),
         Error{5001}},
        {"a run-time value under a user id", 9,
         test::hex("0100 1600 0100 000000000000 01000000 0000000000000000 0000 0000"), Error{5001}},
        {"a group that runs past its end", 10, test::hex("0130 4000 'x'"), Error{5001}},
    };
    for (const Damage& damage : damages) {
        // Each case starts from the undamaged chunks, so one damage alone accounts for its error.
        chunks.chunks = saved;
        if (damage.contents) {
            chunks.chunks[damage.chunk] = *damage.contents;
        } else {
            chunks.chunks.erase(damage.chunk);
        }
        EXPECT_EQ(var_restore(chunks, good_block, 1), damage.error) << damage.what;
        // A refused restore must not leave a session with part of the values.
        EXPECT_FALSE(var_session_open()) << damage.what;
    }
    chunks.chunks = saved;
    // The same block and chunks still restore after all the refusals, so none of them left
    // anything behind in the store.
    ASSERT_EQ(var_restore(chunks, good_block, 1), Error::none);
    EXPECT_EQ(eval("Name"), "kept in a chunk");

    var_discard_saved(chunks);
    EXPECT_TRUE(chunks.chunks.empty()) << "discarding deletes every chunk of the store";
}

}  // namespace
}  // namespace qs
