/*
 * Checks the table of system variables through its three lookups: name to id, id to name, and id
 * to descriptor. One test walks all sv_count entries and makes sure that a name leads back to the
 * id it came from. The others pin single ids, the traits of chosen variables, and the answers for
 * ids outside the table. Several ids are written as plain numbers, so that an entry added or moved
 * in the table shows as a failure. No piece or session is opened, as the table answers without
 * one.
 */
#include "builtins/system_variable_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qs {
namespace {

// Counts on three sides: entries with a name, different names, and assignable entries.
TEST(SystemVariableTable, HoldsEveryVariableWithTheNamesAuthorsWrite) {
    size_t named = 0;
    size_t assignable = 0;
    std::set<std::string> names;
    for (size_t n = 0; n < sv_count; ++n) {
        const VariableId id = sv_id(static_cast<SysVar>(n));
        const std::string name = sv_get_name(id, 64);
        // Counted before the nameless entries are skipped, so a nameless entry that can be
        // assigned is part of the 35.
        if (sv_is_assignable(id)) ++assignable;
        EXPECT_FALSE(sv_is_refused(id)) << name;
        if (name.empty()) continue;
        ++named;
        names.insert(name);
        EXPECT_EQ(sv_find_id(name), id) << name;
    }
    EXPECT_EQ(named, 195u);
    // The set drops repeated names, so equal sizes prove that no two entries share one exact
    // spelling.
    EXPECT_EQ(names.size(), named);
    EXPECT_EQ(assignable, 35u);
}

// Upper and lower case make no difference, but the whole name must match: "IconI" is the start of
// IconID and still finds nothing.
TEST(SystemVariableTable, FindsNamesWhateverTheirCase) {
    EXPECT_EQ(sv_find_id("iconid"), 8380);
    EXPECT_EQ(sv_find_id("ICONID"), 8380);
    EXPECT_EQ(sv_find_id("Pi"), sv_id(SysVar::pi));
    EXPECT_EQ(sv_find_id("e"), 8262);
    EXPECT_EQ(sv_find_id("FullTime"), 8266);
    EXPECT_EQ(sv_find_id("NetLocation"), 8390);
    EXPECT_EQ(sv_find_id("Score"), variable_id::none);
    EXPECT_EQ(sv_find_id(""), variable_id::none);
    EXPECT_EQ(sv_find_id("IconI"), variable_id::none);
}

// Entries without a name cannot be found by name, yet they keep their place and descriptor.
// Removing one would move the ids of those after it.
TEST(SystemVariableTable, KeepsTheIndexesOfTheNamelessEntries) {
    for (SysVar nameless :
         {SysVar::spare_integer_70, SysVar::spare_integer_72, SysVar::referenced_icon, SysVar::spare_text_198}) {
        EXPECT_EQ(sv_get_name(sv_id(nameless), 64), "");
        EXPECT_TRUE(sv_get_descriptor(sv_id(nameless)).has_value());
    }
    EXPECT_EQ(sv_id(SysVar::referenced_icon), variable_id::icon_itself);
    EXPECT_EQ(sv_id(SysVar::version), 8264);
    EXPECT_EQ(sv_id(SysVar::full_time), 8266);
    EXPECT_TRUE(sv_is_assignable(sv_id(SysVar::spare_text_198)));
    EXPECT_EQ(sv_descriptor(SysVar::spare_integer_70).kind, SysVarKind::integer);
}

// The mode tells which sort of icon an "@" may name, and it can differ inside one category:
// ChoiceNumber takes a response where EntryText takes the Interaction.
TEST(SystemVariableTable, DescribesKindAccessAndTheIconEachVariableTakes) {
    struct Case {
        const char* name;
        SysVarKind kind;
        SysVarCategory category;
        bool assignable;
        RefMode mode;
    };
    const Case cases[] = {
        {"EntryText", SysVarKind::string, SysVarCategory::interaction, true, RefMode::interaction},
        {"ChoiceNumber", SysVarKind::integer, SysVarCategory::interaction, false, RefMode::response},
        {"BranchPath", SysVarKind::integer, SysVarCategory::interaction, true, RefMode::response},
        {"SelectedEver", SysVarKind::logical, SysVarCategory::decision, false, RefMode::path},
        {"TimeExpired", SysVarKind::logical, SysVarCategory::decision, false, RefMode::decision},
        {"ForceCaps", SysVarKind::logical, SysVarCategory::interaction, true, RefMode::interaction},
        {"ExecutingIconTitle", SysVarKind::string, SysVarCategory::icons, false, RefMode::executing},
        {"CurrentPageNum", SysVarKind::integer, SysVarCategory::framework, false, RefMode::framework},
        {"Movable", SysVarKind::logical, SysVarCategory::icons, true, RefMode::icon},
        {"Layer", SysVarKind::integer, SysVarCategory::graphics, false, RefMode::icon},
        {"TimeOutLimit", SysVarKind::real, SysVarCategory::general, true, RefMode::none},
        {"Random", SysVarKind::integer, SysVarCategory::unlisted, false, RefMode::none},
        {"FileName", SysVarKind::string, SysVarCategory::file, false, RefMode::none},
    };
    for (const Case& c : cases) {
        const std::optional<SysVarDescriptor> descriptor = sv_get_descriptor(sv_find_id(c.name));
        // Stops the test here, because the lines below read through the optional, which would be
        // undefined if it were empty.
        ASSERT_TRUE(descriptor.has_value()) << c.name;
        EXPECT_EQ(descriptor->kind, c.kind) << c.name;
        EXPECT_EQ(descriptor->category, c.category) << c.name;
        EXPECT_EQ(descriptor->assignable(), c.assignable) << c.name;
        EXPECT_EQ(descriptor->mode(), c.mode) << c.name;
    }
}

// Outside ids get an empty answer from each of the three functions. 8192 and 8392 lie outside,
// while ids such as 8380 and 8390 belong to the table.
TEST(SystemVariableTable, AnswersNothingOutsideTheTable) {
    for (VariableId id : {VariableId{0}, VariableId{8192}, VariableId{8392}, VariableId{12288}}) {
        EXPECT_FALSE(sv_get_descriptor(id).has_value()) << id;
        EXPECT_FALSE(sv_is_assignable(id)) << id;
        EXPECT_EQ(sv_get_name(id, 64), "") << id;
    }
    // A limit of 5 leaves room for four characters of the name.
    EXPECT_EQ(sv_get_name(sv_find_id("TimeInInteraction"), 5), "Time");
}

}  // namespace
}  // namespace qs
