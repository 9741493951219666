/*
 * Checks how triggers keep watched properties up to date: an icon stores a compiled expression
 * beside a list of the events it depends on, an event marks the matching triggers, and an update
 * evaluates them and passes changed results to an apply function. The fixture wires the variable
 * store, evaluator, tasks and a hand-driven clock together, and the apply function writes into one
 * shared list that the tests read. Icons are added to the piece first, then the piece is opened,
 * and only then are triggers added. Further tests cover the saved block, polling, the size limit,
 * attached calculations and scripts that come from a library.
 */
#include "engine/triggers/triggers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/icons/icon_flags.h"
#include "engine/session/engine_tasks.h"
#include "engine/triggers/property_evaluation.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/worlds.h"
#include "language/parser.h"
#include "language/value_record.h"
#include "language/variable_names.h"
#include "language/variable_store.h"
#include "platform/os/clock.h"
#include "support/flowline_session.h"
#include "support/hex.h"
#include "support/language_world.h"
#include "support/player.h"

namespace qs {
namespace {

using test::stored_dependencies;

// The expression is stored under this tag and its list of events under dependency_tag(condition);
// adding a trigger needs the list.
constexpr PropertyTag condition = 1005;

struct Applied {
    IconId target;
    PropertyTag property;
    std::string value;
};
// Kept at file scope because record_apply is a plain function with no state of its own; the
// fixture's constructor empties it for each test.
std::vector<Applied> applied;

void record_apply(IconId target, PropertyTag property, const Value& value) {
    applied.push_back({target, property, ev_value_text(value)});
}

// The global mask holds one bit for each event kind, so the kind with number 1 is the value 2.
uint32_t bit(TriggerEvent kind) { return 1u << static_cast<int>(kind); }

// A piece with the variables Score and Bonus whose icons carry expressions compiled from source; triggers run on
// the piece in world 1 unless a test opens it elsewhere.
class Triggers : public testing::Test {
protected:
    Triggers() {
        applied.clear();
        // Score has to come first, since the dependency lists below refer to it as variable 1.
        for (const char* name : {"Score", "Bonus"}) piece.variable(name, {});
        ev_install({&var_access(), &language, &language});
        // This links assignments to triggers: evaluating Score := 3 changes the store, which
        // notifies every trigger listening for that variable.
        var_set_events({
            .variable_changed = [](VariableId id) { ex_trig_notify(TriggerEvent::variable_changed, id); },
            .entry_text_changed = [](IconId icon) { ex_trig_notify(TriggerEvent::entry_text_changed, icon); },
            .update_due = ex_trig_set_pending,
        });
        ex_trig_set_apply(TriggerKind::response, record_apply);
        ex_trig_begin();
        // Tests move time by adding to now. The lambda holds this, so the destructor has to
        // replace the source before the fixture is gone.
        os::set_clock_source([this] { return now; });
        task_init();
    }
    // The hooks, the clock source and the installed evaluator are global and point into this
    // fixture, so each is reset here rather than left to outlive its members.
    ~Triggers() override {
        task_term();
        os::set_clock_source({});
        ex_trig_end();
        ex_trig_set_apply(TriggerKind::response, nullptr);
        var_close_session();
        var_set_events({});
        var_drop_name_table(1);
        ev_install({});
    }

    // Compiled against the piece's names, which a world of its own holds for as long as it takes.
    Bytes compiled(std::string_view source, ScanMode mode = ScanMode::expression) {
        // World 5 is opened and closed again on each call, so several icons can be compiled in
        // turn while the piece is still being built.
        EXPECT_EQ(flowline.open(names_world, piece), Error::none);
        EXPECT_EQ(var_build_name_table(names_world), Error::none);
        ScanOptions options;
        options.mode = mode;
        CompileResult result = ev_compile(icon_id(names_world, icon_number::root), source, options);
        EXPECT_EQ(result.error, EvError::none) << source;
        var_drop_name_table(names_world);
        nd_world_close(names_world);
        return result.block;
    }
    // An icon whose condition property is the source, depending on what the list says.
    IconId add(std::string_view source, Bytes list) {
        test::IconSpec spec = test::display("Shows it");
        spec.with_property(condition, compiled(source)).with_property(dependency_tag(condition), std::move(list));
        // The id is for world 1; a test that opens the piece in another world has to build its own
        // id from the icon number.
        return piece.root().add(std::move(spec)).id(1);
    }
    // Call this after the last icon has been added. The assertions return only from this helper,
    // so a failure here is recorded but does not end the calling test.
    void open(WorldNumber world = 1) {
        ASSERT_EQ(flowline.open(world, piece), Error::none);
        ASSERT_EQ(var_build_name_table(world), Error::none);
        ASSERT_EQ(var_open_session(world), Error::none);
        // Expressions passed to language.eval run as if from this icon, which ties them to the
        // variables of the opened world.
        language.icon = icon_id(world, icon_number::root);
    }
    std::vector<std::string> values() const {
        std::vector<std::string> texts;
        texts.reserve(applied.size());
        for (const Applied& a : applied) texts.push_back(a.value);
        return texts;
    }

    // Differs from worlds 1 and 3, which the tests open, so compiling does not touch them.
    static constexpr WorldNumber names_world = 5;
    uint32_t now = 1000;
    test::PieceBuilder piece;
    test::LanguageWorld language;
    test::FlowlineSession flowline;
};

TEST_F(Triggers, ATriggerAppliesItsFirstValueThenOnlyChanges) {
    // Period 0 means no polling, and the single entry listens for variable 1, Score.
    const IconId icon = add("Score > 2", stored_dependencies(0, {{TriggerEvent::variable_changed, 1}}));
    open();
    ASSERT_TRUE(ex_trig_add(TriggerKind::response, icon, condition, 0));
    // Adding the same icon and property again succeeds without making a second trigger, so the
    // count stays at 1.
    EXPECT_TRUE(ex_trig_add(TriggerKind::response, icon, condition, 0)) << "one trigger for the property";
    EXPECT_EQ(ex_trig_count(), 1u);
    EXPECT_FALSE(ex_trig_add(TriggerKind::response, icon, 1006, 0)) << "a property without a list";

    // Nothing was applied before: the first evaluation applies, whatever the value.
    ASSERT_TRUE(ex_trig_evaluate_property(icon, condition));
    EXPECT_EQ(values(), std::vector<std::string>{"0"});

    language.eval("Bonus := 5");
    ex_trig_update();
    EXPECT_EQ(values().size(), 1u) << "Bonus is not watched";
    // The trigger is evaluated, but 1 > 2 is still 0, equal to the cached value, so the apply
    // function is not called.
    language.eval("Score := 1");
    ex_trig_update();
    EXPECT_EQ(values().size(), 1u) << "still 0";
    // With Score at 3 the condition becomes 1, yet the notification only marks the trigger; the
    // value arrives with the next update.
    language.eval("Score := 3");
    EXPECT_EQ(values().size(), 1u) << "deferred until the update";
    ex_trig_update();
    EXPECT_EQ(values(), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(applied.back().target, icon);
    EXPECT_EQ(ev_value_text(ex_trig_get_cached(icon, condition).value()), "1");
}

TEST_F(Triggers, EventsMatchByKindAndValueWithZeroForAny) {
    // The conditions are the constants 1, 2 and 3, so a recorded value names the trigger that
    // fired. A constant never changes, so each trigger can be applied only once in this test.
    const IconId any_key = add("1", stored_dependencies(0, {{TriggerEvent::key_pressed, 0}}));
    const IconId left = add("2", stored_dependencies(0, {{TriggerEvent::icon_left, icon_id(1, 20)}}));
    const IconId alias = add("3", stored_dependencies(0, {{TriggerEvent::key_pressed, 65631}}));
    open();
    for (IconId icon : {any_key, left, alias}) ASSERT_TRUE(ex_trig_add(TriggerKind::response, icon, condition, 0));

    // Firing evaluates the matching triggers within the call, whereas the notifications further
    // down wait for ex_trig_update.
    ex_trig_fire_now(TriggerEvent::key_pressed, 'a');
    EXPECT_EQ(values(), std::vector<std::string>{"1"}) << "at once";
    applied.clear();
    ex_trig_remove(any_key, condition);
    // The entry says 65631 and the event 65553, yet the trigger fires: key values are not matched
    // by plain equality alone.
    ex_trig_fire_now(TriggerEvent::key_pressed, 65553);
    EXPECT_EQ(values(), std::vector<std::string>{"3"});
    applied.clear();
    // The kind matches but the icon is 21 where the entry names 20, so nothing is marked.
    ex_trig_notify(TriggerEvent::icon_left, icon_id(1, 21));
    ex_trig_update();
    EXPECT_TRUE(applied.empty());
    ex_trig_notify(TriggerEvent::icon_left, icon_id(1, 20));
    ex_trig_update();
    EXPECT_EQ(values(), std::vector<std::string>{"2"});

    // The last trigger that knows the kind takes it out of the mask.
    EXPECT_NE(ex_trig_global_mask() & bit(TriggerEvent::icon_left), 0u);
    // The trigger was added as a response and still goes, so passing deleted here does not limit
    // the removal to triggers of that kind.
    ex_trig_remove_icon(left, TriggerKind::deleted);
    EXPECT_EQ(ex_trig_global_mask() & bit(TriggerEvent::icon_left), 0u);
    // The trigger for any key was removed earlier, which makes this the last one listening for
    // keys and leaves the mask empty.
    ex_trig_remove(alias, condition);
    EXPECT_EQ(ex_trig_global_mask(), 0u);
}

TEST_F(Triggers, ModuleFlagsStopEvaluationAndLogicalValuesAreZeroOrOne) {
    const IconId icon = add("Score * 10", stored_dependencies(0, {{TriggerEvent::variable_changed, 0}}));
    open();
    // The caller's low four bits are dropped on adding; reading the flags back gives logical
    // alone.
    ASSERT_TRUE(ex_trig_add(TriggerKind::response, icon, condition, trigger_flag::logical | 0x000F));
    EXPECT_EQ(ex_trig_get_flags(icon, condition), trigger_flag::logical) << "bits 0-3 are the module's";
    language.eval("Bonus := 4");
    ex_trig_update();
    EXPECT_EQ(values(), std::vector<std::string>{"0"}) << "an entry for variable 0 hears of any variable";

    ex_trig_set_flags(icon, condition, trigger_flag::never_evaluate, true);
    // Score * 10 is now 20, but the flag keeps the trigger from being evaluated, so no second
    // value is recorded.
    language.eval("Score := 2");
    ex_trig_update();
    EXPECT_EQ(values().size(), 1u);
    ex_trig_set_flags(icon, condition, trigger_flag::never_evaluate, false);
    // Marks the trigger without any event, so the next update evaluates it: 20 is stored as the
    // logical value 1.
    ex_trig_mark_dirty(icon, condition);
    ex_trig_update();
    EXPECT_EQ(values(), (std::vector<std::string>{"0", "1"}));
}

TEST_F(Triggers, IconEntriesStoredForWorldOneTakeTheTargetsWorld) {
    const IconId icon = add("7", stored_dependencies(0, {{TriggerEvent::watched_icon, icon_id(1, 30)},
                                                         {TriggerEvent::icon_left, icon_id(1, 31)}}));
    open(3);
    // The same icon number in world 3; the list itself still names icons of world 1.
    const IconId target = icon_id(3, number_of(icon));
    ASSERT_TRUE(ex_trig_add(TriggerKind::response, target, condition, 0));
    // On adding, the entry for icon 31 moved to world 3 with its target, so the event from world 1
    // no longer matches and the one from world 3 does.
    ex_trig_notify(TriggerEvent::icon_left, icon_id(1, 31));
    ex_trig_update();
    EXPECT_TRUE(applied.empty());
    ex_trig_notify(TriggerEvent::icon_left, icon_id(3, 31));
    ex_trig_update();
    EXPECT_EQ(values(), std::vector<std::string>{"7"});
}

TEST_F(Triggers, TheBlockIsSavedAtItsStoredSizesAndRestoredWithoutCachedValues) {
    const IconId icon = add("Score", stored_dependencies(250, {{TriggerEvent::variable_changed, 1}}));
    open();
    ASSERT_TRUE(ex_trig_add(TriggerKind::response, icon, condition, trigger_flag::logical));
    ASSERT_TRUE(ex_trig_evaluate_property(icon, condition));
    // Numbers in the hex below are little-endian: ed03 is property 1005 and fa000000 the period
    // 250. The mask 02000000 is the bit of kind 1, and the last six bytes are one entry, a
    // two-byte kind and a four-byte value. Without entries a record is therefore 48 bytes, and
    // with one it is 54.
    const Bytes block = ex_trig_encode_block();
    // Size 54, kind 2, owner, property, flags; the cached value, never read back; target, period, mask, Score.
    const std::string record =
        "3600 02000000 07000100 ed03 8100" + std::string(44, '0') + "07000100 fa000000 02000000 0100 01000000";
    // The end record is 48 bytes long, the size of a record with no entries: 2 for the size, 4 for
    // the kind and 42 of zero.
    const std::string end_record = "3000 01000000" + std::string(84, '0');
    EXPECT_EQ(block, test::hex(record + end_record));
    uint8_t saved[trig_saved_block_size] = {};
    ex_trig_write_saved_block(saved, 9);
    // 0900 is the 9 passed in, and 6600 is 102, the length of the block: 54 bytes for the trigger
    // and 48 for the end record.
    EXPECT_EQ(Bytes(saved, saved + sizeof saved), test::hex("00000000 0900 6600 e001 02000000"));

    // Drops the triggers, so whatever is found after decoding came from the block.
    ex_trig_end();
    applied.clear();
    ASSERT_EQ(ex_trig_decode_block(block), Error::none);
    EXPECT_EQ(ex_trig_global_mask(), bit(TriggerEvent::variable_changed));
    ASSERT_TRUE(ex_trig_evaluate_property(icon, condition));
    EXPECT_EQ(values(), std::vector<std::string>{"0"}) << "applied again: the old session's value is gone";

    // The first claims 48 bytes and holds 6, the second gives its size as 47, and the third keeps
    // the valid 54-byte record but loses what closes the block.
    const Bytes damaged[] = {
        test::hex("3000 02000000"),              // cut short
        test::hex("2f00 01000000"),              // an end record shorter than a record
        Bytes(block.begin(), block.end() - 48),  // no end record
    };
    for (const Bytes& bytes : damaged) EXPECT_EQ(ex_trig_decode_block(bytes), Error{5001});
    EXPECT_EQ(ex_trig_count(), 1u) << "a refused block leaves the triggers as they were";
}

TEST_F(Triggers, APollingPeriodQueuesAnEngineTaskThatEndsWithItsTrigger) {
    // The list has no events, so only the 250 period can cause an evaluation.
    const IconId icon = add("Score", stored_dependencies(250, {}));
    open();
    ASSERT_TRUE(ex_trig_add(TriggerKind::response, icon, condition, 0));
    ASSERT_TRUE(ex_task_exists(EngineTaskKind::trigger_poll, icon, condition));
    // The first tick applies the initial 0. The assignment after it wakes nothing by itself; 4 is
    // picked up once the clock has moved a full period.
    task_tick(engine_task_events);
    language.eval("Score := 4");
    now += 250;
    task_tick(engine_task_events);
    EXPECT_EQ(values(), (std::vector<std::string>{"0", "4"}));

    ex_trig_remove(icon, condition);
    // The task is looked for only after one more period and tick, by which time it has to have
    // noticed that its trigger is gone.
    now += 250;
    task_tick(engine_task_events);
    EXPECT_FALSE(ex_task_exists(EngineTaskKind::trigger_poll, icon, condition));
}

TEST_F(Triggers, AnAddThatWouldPassTheBlockLimitFails) {
    // In stored form an entry takes 6 bytes and the rest of a record 48, so 2000 entries make
    // 12,048 bytes. Two such records fit within the limit and a third does not.
    std::vector<std::pair<TriggerEvent, int32_t>> many(2000, {TriggerEvent::key_pressed, 1});
    std::vector<IconId> icons;
    icons.reserve(3);
    for (int n = 0; n < 3; ++n) icons.push_back(add("1", stored_dependencies(0, many)));
    open();
    EXPECT_TRUE(ex_trig_add(TriggerKind::response, icons[0], condition, 0));
    EXPECT_TRUE(ex_trig_add(TriggerKind::response, icons[1], condition, 0));
    EXPECT_FALSE(ex_trig_add(TriggerKind::response, icons[2], condition, 0));
    EXPECT_LE(ex_trig_used_length(), trig_block_limit);
    // Deleted records make room once they are squeezed out.
    ex_trig_remove(icons[0], condition);
    // The removed record still takes up space until it is squeezed out, so this add succeeds only
    // if adding reclaims that space first.
    EXPECT_TRUE(ex_trig_add(TriggerKind::response, icons[2], condition, 0));
}

TEST_F(Triggers, ApplyingMayAddTriggersDuringTheWalk) {
    // Static because the apply lambda captures nothing. The assignment below resets the flag if
    // the test is run again in the same process.
    static IconId second = 0;
    static bool added = false;
    added = false;
    const IconId first = add("Score", stored_dependencies(0, {{TriggerEvent::variable_changed, 1}}));
    second = add("Score + 100", stored_dependencies(0, {{TriggerEvent::variable_changed, 1}}));
    open();
    ex_trig_set_apply(TriggerKind::response, [](IconId target, PropertyTag property, const Value& value) {
        record_apply(target, property, value);
        // The lambda also runs for the second trigger, and the flag stops it from adding that one
        // again after it has been applied.
        if (!added) added = ex_trig_add(TriggerKind::response, second, condition, 0);
        // Removes the very trigger whose value is being applied, so the walk has to cope with a
        // record vanishing under it as well as with one being added.
        ex_trig_remove(target, property);
    });
    ASSERT_TRUE(ex_trig_add(TriggerKind::response, first, condition, 0));
    language.eval("Score := 1");
    ex_trig_update();
    EXPECT_EQ(values(), std::vector<std::string>{"1"}) << "the new trigger was not dirty";
    EXPECT_EQ(ex_trig_count(), 1u) << "the first deleted itself, the second was added";
    language.eval("Score := 2");
    // Only the second trigger is left: 2 + 100 gives 102, and applying it removes it too, which
    // brings the count to 0.
    ex_trig_update();
    EXPECT_EQ(values(), (std::vector<std::string>{"1", "102"}));
    EXPECT_EQ(ex_trig_count(), 0u);
}

TEST_F(Triggers, CalculationsRunOnlyWithTheirNodeBit) {
    test::IconSpec plain = test::calc("Sets it");
    // Marks the icon as having a calculation. The other icon stores a script as well but lacks
    // this bit, so running it leaves Bonus at 0.
    plain.header_flags = node_header::has_calculation;
    plain.with_property(attached_calculation, compiled("Score := 3", ScanMode::script));
    const IconId with_bit = piece.root().add(std::move(plain)).id(1);
    test::IconSpec unmarked = test::calc("Not marked");
    unmarked.with_property(attached_calculation, compiled("Bonus := 3", ScanMode::script));
    const IconId without_bit = piece.root().add(std::move(unmarked)).id(1);
    open();
    ex_eval_run_calc(without_bit);
    ex_eval_run_calc(with_bit);
    EXPECT_EQ(language.eval("Score"), "3");
    EXPECT_EQ(language.eval("Bonus"), "0");

    Value value;
    // A missing property gives its own error and leaves a string in the value; the typed readers
    // below return the fallback they were passed instead.
    EXPECT_EQ(ex_eval_property(with_bit, 1010, value), no_such_property);
    EXPECT_TRUE(value.is_string());
    EXPECT_EQ(ex_eval_int_property(with_bit, 1010, -1), -1);
    EXPECT_TRUE(ex_eval_bool_property(with_bit, 1010, true));
}

TEST(TriggersOfASession, AnIconIsWatchedWhileATriggerDependsOnIt) {
    test::PieceBuilder piece;
    const IconId watched = piece.root().add(test::display("Watched")).id(1);
    std::vector<IconId> watchers;
    for (const char* title : {"One", "Two"}) {
        test::IconSpec spec = test::display(title);
        // Only the dependency list is stored, without an expression: adding a trigger needs just
        // the list, and this test evaluates nothing.
        spec.with_property(dependency_tag(condition), stored_dependencies(0, {{TriggerEvent::watched_icon, watched}}));
        watchers.push_back(piece.root().add(std::move(spec)).id(1));
    }
    test::Player player{piece};
    ASSERT_EQ(player.opened(), Error::none);
    // Both triggers depend on the same icon, so it must stay watched until the second of them is
    // removed.
    for (IconId watcher : watchers) ASSERT_TRUE(ex_trig_add(TriggerKind::response, watcher, condition, 0));
    EXPECT_TRUE(ex_data_is_watched(watched));
    ex_trig_remove(watchers[0], condition);
    EXPECT_TRUE(ex_data_is_watched(watched)) << "the other trigger still depends on it";
    ex_trig_remove(watchers[1], condition);
    EXPECT_FALSE(ex_data_is_watched(watched));
}

// The library's file, found by its stored name.
std::map<RecordNumber, Bytes> library_file;
// The open_file hook captures nothing, so it reaches the fixture's session and the library's
// records through these file-scope variables.
test::FlowlineSession* library_session = nullptr;

TEST_F(Triggers, ALinkedCalcWithoutAScriptRunsTheLibraryIconsForItself) {
    test::PieceBuilder library;
    test::IconSpec script = test::calc("Script");
    // Compiled against the names of the piece, so Bonus means the variable of the piece and not
    // one of the library.
    script.with_link_name("script").with_property(attached_calculation, compiled("Bonus := 8", ScanMode::script));
    library.library_root().add(std::move(script));
    library_file = library.records();

    test::IconSpec linked = test::calc("Uses it").linked(1);
    // Without this bit the calculation would not be run at all, even though the link supplies a
    // script.
    linked.header_flags = node_header::has_calculation;
    const IconId icon = piece.root().add(std::move(linked)).id(1);
    // The name given here matches the link name of the library icon, and that is how the link
    // finds it.
    piece.link({first_library_number, 7, IconKind::calc, "script"});
    const std::string name = "scripts.lib";
    piece.library(Bytes(name.begin(), name.end()));
    library_session = &flowline;
    // The hook ignores the name it is given and puts the same records into whichever slot is asked
    // for. It has to be set before the libraries are opened.
    lib_set_hooks({.open_file = [](WorldNumber slot, ByteSpan) {
        library_session->records.add(slot, library_file);
        return Error::none;
    }});
    open();
    lib_open_world_libraries(1, false, true);
    ASSERT_NE(lib_get_linked_icon(icon), 0);

    ex_eval_run_calc(icon);
    // The linked icon has no script of its own, so 8 can only come from the library's.
    EXPECT_EQ(language.eval("Bonus"), "8");
    lib_set_hooks({});
}

}  // namespace
}  // namespace qs
