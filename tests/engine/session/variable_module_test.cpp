// The variables of a learner on the player: kept with the session in the records file and resumed in the next.
#include "engine/session/variable_module.h"

#include <gtest/gtest.h>

#include "engine/icons/icon_types.h"
#include "engine/kernel/kernel.h"
#include "engine/session/session.h"
#include "foundation/flowline/selectors.h"
#include "language/evaluator.h"
#include "language/value_record.h"
#include "language/variable_store.h"
#include "support/flowline_session.h"
#include "support/piece_calculations.h"
#include "support/player.h"

namespace qs::test {
namespace {

// A failed encode fails the test here but does not stop it, and the bytes written so far are still
// returned.
Bytes stored(const Value& value) {
    ByteWriter out;
    EXPECT_TRUE(ValueRecord::encode(value, out));
    return out.take();
}

// The status of var_get is dropped, so callers see only the text; once the session is closed they
// expect that text to be empty.
std::string text_of(VariableId id) {
    Value value;
    (void)var_get(icon_id(1, icon_number::root), id, 0, value);
    return ev_value_text(value);
}

std::string array_at(int32_t index) {
    Value argument = Value::of_int(index);
    Value result;
    sf_ArrayGet({&argument, 1}, result);
    return ev_value_text(result);
}

TEST(VariableModule, LongTextARealAndTheArrayComeBackInTheNextSessionAndInitializeResetsThem) {
    PieceBuilder piece;
    piece.setting(selector::piece::resumes, 1);
    const VariableId name = piece.variable("Name");
    const VariableId score = piece.variable("Score", stored(Value::of_int(5)));
    Bytes setting, resetting_score;
    {
        FlowlineSession flowline;
        // The session used for compiling ends with this block, before the Player opens the piece;
        // only the compiled bytes outlive it.
        CalculationCompiler compiler{flowline, 20, piece};
        // The literal 2500 has to equal var_last_array_index, because the checks below read the
        // slot through that constant.
        setting = compiler.compile(
            "Name := \"a learner's name, longer than seven characters\"\r"
            "Score := 2.75\r"
            "ArraySet(2500, \"the last slot of the array\")");
        resetting_score = compiler.compile("Score := 1\rInitialize(Score)");
    }
    piece.root().add(calc("Set").calculation(setting));
    piece.root().add(wait("Press a key").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    ASSERT_EQ(player.opened(), Error::none);
    player.run();
    ASSERT_EQ(text_of(name), "a learner's name, longer than seven characters");
    // Set after the calculation ran, this shows that the next session takes the saved value.
    var_set(icon_id(1, icon_number::root), score, 0, Value::of_real(9.5));

    player.close();
    EXPECT_EQ(text_of(score), "") << "no session, no values";
    ASSERT_EQ(player.reopen(), Error::none);
    player.run();
    EXPECT_EQ(text_of(name), "a learner's name, longer than seven characters");
    // Had the calculation run again after reopening, Score would read 2.75, so 9.5 also shows that
    // the run did not start over.
    EXPECT_EQ(text_of(score), "9.5");
    EXPECT_EQ(array_at(var_last_array_index), "the last slot of the array");

    const IconId root = icon_id(1, icon_number::root);
    Value result;
    // Score goes to 1 first, so the 5 that follows can come neither from the saved 9.5 nor from
    // the assignment.
    ASSERT_EQ(ev_evaluate(root, resetting_score, result, true), EvError::none);
    EXPECT_EQ(text_of(score), "5") << "Initialize(Score) gives Score alone its initial value";
    EXPECT_EQ(text_of(name), "a learner's name, longer than seven characters");
    Value no_arguments;
    // An empty argument list resets everything: Name, declared without an initial value, reads 0,
    // and the array slot reads as empty text.
    sf_Initialize({}, no_arguments);
    EXPECT_EQ(text_of(name), "0");
    EXPECT_EQ(array_at(var_last_array_index), "");
}

}  // namespace
}  // namespace qs::test
