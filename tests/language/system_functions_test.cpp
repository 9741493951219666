/*
 * Checks the system functions from the table upwards. The first tests ask for entries by id and by
 * name and query the signatures, whose argument positions count from zero. The later ones compile
 * and run source text in a LanguageWorld, where the compiler applies the same signatures to counts
 * and kinds before a handler runs. The last test calls sfn_call directly and so goes round the
 * compiler's checks. An evaluation that fails shows its error number in angle brackets, such as
 * "<29>".
 */
#include "language/system_functions.h"

#include <gtest/gtest.h>

#include <string>

#include "language/parser.h"
#include "support/language_world.h"

namespace qs {
namespace {

TEST(SystemFunctions, TheTableHoldsEveryFunction) {
    size_t named = 0;
    size_t calculation_only = 0;
    // Both ends belong to the range. An id without a function still has an entry, with an empty
    // name, so a null entry marks an id outside the range.
    for (FunctionId id = function_id::first_system; id <= function_id::last_system; ++id) {
        const SysFuncEntry* entry = sfn_entry(id);
        ASSERT_NE(entry, nullptr);
        named += !entry->name.empty();
        calculation_only += entry->restriction == FunctionRestriction::calculation_only;
        if (!entry->name.empty()) {
            // Finding the same id again proves that names are unique; if two entries shared one,
            // the lookup would miss one of them.
            EXPECT_EQ(sfn_find_id(entry->name), id) << entry->name;
        }
    }
    EXPECT_EQ(named, 191u);
    EXPECT_EQ(calculation_only, 44u);
    EXPECT_EQ(sfn_entry(function_id::first_system - 1), nullptr);
    EXPECT_EQ(sfn_entry(function_id::last_system + 1), nullptr);
    EXPECT_EQ(sfn_entry(31099)->name, "Catalog");
    EXPECT_EQ(sfn_entry(31195)->name, "NetPreload");
}

TEST(SystemFunctions, LookupIgnoresCaseAndRefusesWhatThePlatformLacks) {
    FunctionId id = 0;
    for (const char* name : {"sqrt", "SQRT", "Sqrt"}) {
        EXPECT_EQ(sfn_lookup(name, id), EvError::none);
        EXPECT_EQ(id, 31011);
    }
    EXPECT_EQ(sfn_lookup("SetMoov", id), EvError::unknown_function);
    EXPECT_EQ(sfn_lookup("NoSuchFunction", id), EvError::unknown_function);
    // With 41 characters the name is refused for its length, a different error from that of an
    // unknown name.
    EXPECT_EQ(sfn_lookup(std::string(41, 'x'), id), EvError::name_too_long);
    // Unlisted functions are still found.
    EXPECT_EQ(sfn_lookup("nbf__", id), EvError::none);
    EXPECT_EQ(id, 31015);

    std::string name;
    EXPECT_EQ(sfn_get_name(31062, name), EvError::none);
    EXPECT_EQ(name, "Char");
    EXPECT_EQ(sfn_get_name(31196, name), EvError::unknown_function);
}

TEST(SystemFunctions, SignaturesGiveRequiredCountsAndKinds) {
    const FunctionId get_line = sfn_find_id("GetLine");
    EXPECT_EQ(sfn_required_args(get_line), 2u);
    // GetLine requires two arguments, so positions 2 and 3 are its optional third and fourth, and
    // position 4 is past the end.
    EXPECT_EQ(sfn_arg_type(get_line, 2), ValueType::integer);
    EXPECT_EQ(sfn_arg_type(get_line, 3), ValueType::string);
    EXPECT_EQ(sfn_arg_type(get_line, 4), std::nullopt);

    const FunctionId initialize = sfn_find_id("Initialize");
    EXPECT_EQ(sfn_required_args(initialize), 0u);
    // Position 9 is the tenth and last argument, which is why the call with eleven is refused in
    // the compile test below.
    EXPECT_EQ(sfn_arg_type(initialize, 9), ValueType::reference);
    EXPECT_EQ(sfn_arg_type(initialize, 10), std::nullopt);

    // A final "." repeats the letter before it for ever.
    const FunctionId back_door = sfn_find_id("BackDoor");
    EXPECT_EQ(sfn_required_args(back_door), 1u);
    EXPECT_EQ(sfn_arg_type(back_door, 0), ValueType::integer);
    EXPECT_EQ(sfn_arg_type(back_door, 50), ValueType::any);
    EXPECT_TRUE(sfn_signature(back_door)->last_kind_repeats);

    EXPECT_EQ(sfn_required_args(sfn_find_id("Beep")), 0u);
    EXPECT_EQ(sfn_arg_type(sfn_find_id("Beep"), 0), std::nullopt);
    EXPECT_EQ(sfn_get_flag(sfn_find_id("Quit")), FunctionRestriction::calculation_only);
    EXPECT_TRUE(sfn_signature(sfn_find_id("ReadExtFile"))->calculation_only);
    EXPECT_EQ(sfn_get_flag(sfn_find_id("Find")), FunctionRestriction::anywhere);
}

TEST(SystemFunctions, ThePieceCompilesCallsByTheirSignatures) {
    test::LanguageWorld world;
    world.add_variable("x");
    world.use_system_functions();
    // The flags outlive this world, so the previous ones are kept and put back at the end. With
    // this flag set, calculation-only functions are allowed.
    const uint8_t saved = ev_set_compile_flags(compile_flag::calculation_icon);
    // SubStr shows three conversions at once: 12345 becomes the text "12345", "2" becomes 2 and
    // 3.7 is cut to 3, so characters 2 to 3 give "23". In CharCount, 1/4 becomes ".25", which has
    // three characters.
    const struct {
        const char* source;
        const char* result;
    } cases[] = {
        {"GetLine(\"a\")", "<29>"},
        {"GetLine(\"a\", 1)", "a"},
        {"GetLine(\"a\", 1, 1, \"\", 5)", "<15>"},
        {"SetMoov()", "<21>"},
        {"Initialize(x, x, x, x, x, x, x, x, x, x, x)", "<15>"},
        // Arguments are converted as the signature asks before the handler sees them.
        {"SubStr(12345, \"2\", 3.7)", "23"},
        {"CharCount(1/4)", "3"},
        {"ABS(\"-4\")", "4"},
        // Functions of other parts with no handler yet answer the empty value of their kind.
        {"IconTitle(1)", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(world.eval(c.source), c.result) << c.source;

    (void)ev_set_compile_flags(0);
    // Without the flag, both functions are refused with error 30, although their names and
    // arguments are in order.
    EXPECT_EQ(world.eval("Quit()"), "<30>");
    EXPECT_EQ(world.eval("ReadExtFile(\"a.txt\")"), "<30>");
    (void)ev_set_compile_flags(saved);
}

TEST(SystemFunctions, ForgedStoredCallsAreRefusedOrGetEmptyValues) {
    test::LanguageWorld world;
    world.use_system_functions();
    // Only code that no compiler made calls SubStr with one argument.
    world.add_function("Forged", 31500, {}, [](std::span<Value>, Value& result) {
        Value only[1];
        ev_value_set_int(3, only[0]);
        // The argument count comes from the span, here one, so sfn_call must compare it with the
        // signature itself.
        sfn_call(IconId{}, sfn_find_id("SubStr"), only, result);
    });
    EXPECT_EQ(world.eval("Forged()"), "<-1>");
    // Nor passes a variable reference where a number belongs.
    world.add_function("ForgedNumber", 31501, {}, [](std::span<Value>, Value& result) {
        Value reference[1];
        reference[0] = Value::of_reference({0, 1});
        sfn_call(IconId{}, sfn_find_id("ABS"), reference, result);
    });
    EXPECT_EQ(world.eval("ForgedNumber()"), "0");
}

}  // namespace
}  // namespace qs
