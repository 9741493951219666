// A piece's own calculations run the system functions, compiled from source against the piece's variables.
#include <gtest/gtest.h>

#include "engine/triggers/property_evaluation.h"
#include "language/language_seams.h"
#include "language/system_functions.h"
#include "language/variable_names.h"
#include "language/variable_store.h"
#include "support/flowline_session.h"
#include "support/piece_builder.h"
#include "support/piece_calculations.h"

namespace qs {
namespace {

TEST(PieceCalculations, ACalcIconRunsTheFunctionsItWasWrittenWith) {
    test::FlowlineSession flowline;
    test::PieceBuilder piece;
    // Variables are numbered from 1 in the order they are declared, and var_get below asks for
    // them by those numbers.
    for (const char* name : {"Pets", "Where", "Lines"}) piece.variable(name);
    IconId calc = 0;
    {
        test::CalculationCompiler compiler{flowline, 20, piece};
        calc = piece.root()
                   .add(test::calc("Work it out")
                            .calculation(compiler.compile("Pets := Replace(\"cat\", \"dog\", \"cat catalog\")\r"
                                                          "Where := Find(\"b?d\", \"abcd\")\r"
                                                          "Lines := CharCount(RepeatString(\"ab\", 3))")))
                   .id(1);
    }
    // The name table and the variable session are made for file 1, so the file is opened first.
    ASSERT_EQ(flowline.open(1, piece), Error::none);
    ASSERT_EQ(var_build_name_table(1), Error::none);
    ASSERT_EQ(var_open_session(1), Error::none);
    ev_install({.variables = &var_access(), .functions = &sfn_function_table()});

    ex_eval_run_calc(calc);
    Value value;
    ASSERT_TRUE(var_get(calc, 1, 0, value));
    // Every match is replaced, even inside a word.
    EXPECT_EQ(ev_value_text(value), "dog dogalog");
    ASSERT_TRUE(var_get(calc, 2, 0, value));
    // The ? stands for any one character, so "bcd" matches at position 2, counted from 1.
    EXPECT_EQ(ev_value_text(value), "2");
    ASSERT_TRUE(var_get(calc, 3, 0, value));
    EXPECT_EQ(ev_value_text(value), "6");

    // Undone in reverse order: the evaluator lets go of the variables before their session closes,
    // and the name table goes last.
    ev_install({});
    var_close_session();
    var_drop_name_table(1);
}

}  // namespace
}  // namespace qs
