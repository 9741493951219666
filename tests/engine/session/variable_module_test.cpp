// The variables of a learner on the player: kept with the session in the records file and resumed in the next.
#include "engine/session/variable_module.h"

#include <gtest/gtest.h>

#include "engine/icons/icon_types.h"
#include "engine/kernel/kernel.h"
#include "engine/session/session.h"
#include "foundation/flowline/selectors.h"
#include "language/value_record.h"
#include "language/variable_store.h"
#include "support/player.h"

namespace qs::test {
namespace {

Bytes stored(const Value& value) {
    ByteWriter out;
    EXPECT_TRUE(ValueRecord::encode(value, out));
    return out.take();
}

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
    piece.root().add(wait("Press a key").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    ASSERT_EQ(player.opened(), Error::none);
    player.run();

    const IconId root = icon_id(1, icon_number::root);
    var_set_text(root, name, 0, "a learner's name, longer than seven characters");
    var_set(root, score, 0, Value::of_real(2.75));
    Value arguments[2];
    arguments[0].set_int(var_last_array_index);
    ASSERT_TRUE(ev_value_set_text(arguments[1], "the last slot of the array"));
    Value result;
    sf_ArraySet(arguments, result);

    player.close();
    EXPECT_EQ(text_of(score), "") << "no session, no values";
    ASSERT_EQ(player.reopen(), Error::none);
    EXPECT_EQ(text_of(name), "a learner's name, longer than seven characters");
    EXPECT_EQ(text_of(score), "2.75");
    EXPECT_EQ(array_at(var_last_array_index), "the last slot of the array");

    var_reset_all();
    EXPECT_EQ(text_of(name), "0");
    EXPECT_EQ(text_of(score), "5");
    EXPECT_EQ(array_at(var_last_array_index), "");
}

}  // namespace
}  // namespace qs::test
