// The math and day-number functions, called as a piece calls them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "builtins/time_functions.h"
#include "language/random_numbers.h"
#include "support/language_world.h"

namespace qs {
namespace {

// A calculation and the text its value must turn into. Comparing text also checks the kind: "3" is
// not "3.0".
struct Case {
    const char* source;
    const char* result;
};

// Evaluates source text without a piece or a stage; each test gets a new world with the system
// functions installed before its first calculation.
class Calculations : public ::testing::Test {
protected:
    void SetUp() override { world.use_system_functions(); }

    void check(std::initializer_list<Case> cases) {
        for (const Case& c : cases) EXPECT_EQ(world.eval(c.source), c.result) << c.source;
    }

    test::LanguageWorld world;
};

TEST_F(Calculations, MathFunctionsKeepTheKindsTheyPromise) {
    // Integers are 32 bits: 65536 * 32768 wraps to -2147483648, whose absolute value does not fit
    // and so stays negative. INT cuts toward zero, Round takes halves away from zero, and MOD
    // keeps the sign of the dividend. A divisor of 0 gives 0.
    check({
        {"ABS(-3)", "3"},
        {"ABS(-2.5)", "2.5"},
        {"ABS(65536 * 32768)", "-2147483648"},
        {"INT(-2.7)", "-2"},
        {"INT(2.7)", "2"},
        {"INT(100000000000000000000)", "1661992960"},  // the low 32 bits
        {"Sign(-0.5)", "-1"},
        {"Sign(0)", "0"},
        {"Sign(7)", "1"},
        {"SQRT(-9)", "3"},
        {"SQRT(2)", "1.41421356237"},
        {"Round(2.5)", "3"},
        {"Round(-2.5)", "-3"},
        {"Round(1234.5678, 2)", "1234.57"},
        {"Round(1250, -2)", "1300"},
        {"MOD(-7, 3)", "-1"},
        {"MOD(7, 0)", "0"},
        {"MOD(65536 * 32768, -1)", "0"},
        {"MOD(7.5, 2)", "1.5"},
        {"EXP10(3)", "1000"},
        {"LOG10(1000)", "3"},
        {"LN(EXP(2))", "2"},
        {"ATAN(1) * 4", "3.14159265359"},
        {"ASIN(1) * 2 - ACOS(-1)", "0"},
        {"SIN(0) + COS(0) + TAN(0)", "1"},
        // Math errors are not reported: the library's value stands.
        {"LN(0) < -1000000", "1"},
    });
}

TEST_F(Calculations, RandomStepsThroughItsRangeAndGivesIntegersForWholeValues) {
    // A fixed seed makes the draws the same on every run, so the sets below cannot fail by chance
    // now and then.
    rnd_seed(7);
    std::set<std::string> dice;
    std::set<std::string> reversed;
    std::set<std::string> halves;
    for (int i = 0; i < 600; ++i) {
        dice.insert(world.eval("Random(1, 6, 1)"));
        // A negative step counts down from 6 to 1 and must reach the same faces.
        reversed.insert(world.eval("Random(6, 1, -1)"));
        halves.insert(world.eval("Random(1, 2, 0.5)"));
        Value real;
        // A step of 0 means no steps at all: any real between the bounds may come.
        ASSERT_EQ(world.run("Random(0, 1, 0)", real), EvError::none);
        ASSERT_TRUE(real.is_real());
        EXPECT_GE(real.real(), 0.0);
        EXPECT_LE(real.real(), 1.0);
    }
    const std::set<std::string> faces{"1", "2", "3", "4", "5", "6"};
    EXPECT_EQ(dice, faces);
    EXPECT_EQ(reversed, faces);
    EXPECT_EQ(halves, (std::set<std::string>{"1", "1.5", "2"}));
    Value whole;
    // Equal bounds leave one possible value, so the kind can be checked on a single draw.
    ASSERT_EQ(world.run("Random(2, 2, 1)", whole), EvError::none);
    EXPECT_TRUE(whole.is_integer());
}

TEST_F(Calculations, TheGeneratorRepeatsItsSequenceFromASeed) {
    rnd_seed(12345);
    const int32_t first = rnd_next();
    const int32_t second = rnd_next();
    // Seeding again must discard all state left by the two draws above.
    rnd_seed(12345);
    EXPECT_EQ(rnd_next(), first);
    EXPECT_EQ(rnd_next(), second);
    for (int i = 0; i < 1000; ++i) {
        const int32_t r = rnd_next();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, random_max);
    }
}

TEST_F(Calculations, DayNumbersByTheCalendar) {
    // Dates are held to the range 25568 (1 January 1970) to 49709 (5 February 2036). Day and month
    // are first limited to 31 and 12, so 40/14/2000 becomes 31 December, yet 31 February still
    // runs on into 3 March.
    check({
        {"DateToNum(1, 1, 1970)", "25568"},
        {"DateToNum(31, 12, 99)", "36524"},
        {"DateToNum(31, 2, 2001)", "36952"},  // 3 March
        {"DateToNum(1, 1, 2040)", "49709"},
        {"DateToNum(10, 2, 2036)", "49709"},
        {"DateToNum(5, 2, 2036)", "49709"},
        {"DateToNum(4, 2, 2036)", "49708"},
        {"DateToNum(1, 1, 69)", "25568"},
        {"DateToNum(1, 1, 1500)", "25568"},
        {"DateToNum(40, 14, 2000)", "36890"},  // clamped to 31 December 2000
        {"Day(36952)", "3"},
        {"Month(36952)", "3"},
        {"Year(36952)", "2001"},
        {"Year(0)", "1970"},
        {"Year(99999)", "2036"},
        {"Day(45350) + Month(45350)", "31"},
        {"DayName(45350)", "Thursday"},
        {"MonthName(45350)", "February"},
        {"DayName(25568)", "Thursday"},
        {"Date(0)", "1/1/70"},
        {"Date(36952)", "3/3/01"},
        {"FullDate(45350)", "Thursday, February 29, 2024"},
    });
}

TEST(DayNumbers, CalendarArithmeticRoundTripsEveryDay) {
    // Each direction checks the other, over the whole supported range and its leap years.
    for (int64_t day = first_day_number; day <= last_day_number; ++day) {
        const CalendarDate date = sf_date_of(day);
        ASSERT_EQ(sf_day_number_of(date.day, date.month, date.year), day) << day;
    }
    // Weekdays count from Sunday as 0: 45350 leaves 4 when divided by 7, a Thursday.
    EXPECT_EQ(sf_weekday_of(0), 0);
    // Here nothing is limited: day 0 is the last day of the month before, and month 13 is the next
    // January.
    EXPECT_EQ(sf_day_number_of(0, 3, 2001), sf_day_number_of(28, 2, 2001));
    EXPECT_EQ(sf_day_number_of(1, 13, 2000), sf_day_number_of(1, 1, 2001));
}

}  // namespace
}  // namespace qs
