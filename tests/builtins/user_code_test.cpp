// Functions of a library that a piece declares: the library as an author builds it, loaded and called by the
// running player.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "builtins/user_code.h"
#include "foundation/flowline/selectors.h"
#include "support/player.h"

namespace qs::test {
namespace {

// The piece's functions, all from one library (named "Lib.u32" in the piece's folder unless said otherwise).
PieceBuilder piece_with(std::vector<PieceBuilder::UserFunction> functions) {
    PieceBuilder piece;
    for (auto& function : functions) {
        if (function.library.empty()) function.library = stored_file_reference("C:\\Lessons\\Lib.u32");
        piece.function(std::move(function));
    }
    return piece;
}

void install_library(const Player& player, std::string_view name = "Lib.u32") {
    std::filesystem::copy_file(FUNCTION_LIBRARY, player.drives.host("Lessons/" + std::string(name)));
}

TEST(UserCode, MixedArgumentsComeBackAsText) {
    Player player{piece_with({{"Describe", "SDFLS", {}, "describe"}})};
    install_library(player);
    EXPECT_EQ(player.eval(R"(Describe(1.5, 2.25, -7, "abc"))"), "1.50|2.250|-7|abc");
    // Numbers given for a text, and a text for a number, are converted by the letters.
    EXPECT_EQ(player.eval(R"(describe("3", 1, 2.9, 42))"), "3.00|1.000|2|42");
    EXPECT_TRUE(player.alerts.empty());
}

TEST(UserCode, ResultLettersNarrowAndExtend) {
    struct Case {
        PieceBuilder::UserFunction function;
        const char* call;
        const char* result;
    };
    const std::vector<Case> cases = {
        {{"PassB", "BB", {}, "pass_u8"}, "PassB(300)", "44"},
        {{"PassC", "CC", {}, "pass_i8"}, "PassC(200)", "-56"},
        {{"LowI", "IL", {}, "low_i16"}, "LowI(40000)", "-25536"},
        {{"LowW", "WL", {}, "low_u16"}, "LowW(70000)", "4464"},
        {{"PassU", "UU", {}, "pass_u32"}, "PassU(-1)", "-1"},
        {{"Half", "FF", {}, "half"}, "Half(5)", "2.5"},
        {{"InfoSize", "LAL", {}, "info_size"}, "InfoSize(5)", "25"},
        {{"Touch", "VV"}, "Touch()", "0"},
        {{"Touches", "LV", {}, "touches"}, "Touches()", "1"},
    };
    std::vector<PieceBuilder::UserFunction> functions;
    functions.reserve(std::size(cases));
    for (const Case& c : cases) functions.push_back(c.function);
    Player player{piece_with(functions)};
    install_library(player);
    for (const Case& c : cases) EXPECT_EQ(player.eval(c.call), c.result) << c.call;
    EXPECT_TRUE(player.alerts.empty());
}

TEST(UserCode, OldLibraryNameOrdinalsAndTheLibrarysOwnDescription) {
    const Bytes old_name = stored_file_reference("C:\\Lessons\\Lib.ucd");
    // Twice has neither signature nor export in the piece: the library's resources give both.
    Player player{piece_with({{"Twelve", "LV", old_name, "@12"}, {"Twice", {}, old_name}})};
    install_library(player);
    EXPECT_EQ(player.eval("Twelve()"), "12");
    EXPECT_EQ(player.eval("twice(21)"), "42");
    // With the library named in the piece, surplus arguments are dropped and missing ones are zero.
    EXPECT_EQ(player.eval("Twice(2, 3)"), "4");
    EXPECT_EQ(player.eval("Twice()"), "0");
    EXPECT_TRUE(player.alerts.empty());
}

TEST(UserCode, MissingArgumentsArePassedAsZeroValues) {
    Player player{piece_with({{"Describe", "SDFLS", {}, "describe"}})};
    install_library(player);
    EXPECT_EQ(player.eval("Describe(1.5)"), "1.50|0.000|0|");
}

TEST(UserCode, ACallWithTheWrongCountAndNoLibraryIsRefused) {
    PieceBuilder piece;
    const uint16_t id = piece.function({"Lonely", "LL"});
    Player player{piece};
    Value result;
    uc_call(icon_id(1, icon_number::root), static_cast<FunctionId>(id), {}, result);
    EXPECT_EQ(ev_value_text(result), "");
    ASSERT_EQ(player.alerts.size(), 1u);
    EXPECT_NE(player.alerts[0].find("Wrong number of parameters."), std::string::npos) << player.alerts[0];
}

TEST(UserCode, TextsWithoutANulAreCut) {
    Player player{piece_with({{"Unterminated", "SL", {}, "unterminated"}, {"Freed", "SV", {}, "freed_block"}})};
    install_library(player);
    EXPECT_EQ(player.eval("CharCount(Unterminated(40000))"), "30000");
    EXPECT_EQ(player.eval("CharCount(Unterminated(100))"), "99");
    EXPECT_EQ(player.eval("Freed()"), "");
    const std::vector<std::string> expected = {
        "String returned from user code function Unterminated is too long. It will be truncated to 30000 bytes.",
        "String returned from user code function Unterminated is not zero-terminated. It will be truncated.",
        "Invalid or discarded handle returned from user code function Freed. Result ignored.",
    };
    EXPECT_EQ(player.alerts, expected);
}

TEST(UserCode, FailuresAreReportedUntilTheLearnerSilencesThem) {
    Player player{piece_with({
        {"Absent", "LV", {}, "no_such_export"},
        {"Nowhere", "LV", stored_file_reference("C:\\Lessons\\Gone.u32")},
        {"Windows", "LV", stored_file_reference("C:\\Lessons\\Win.u32")},
    })};
    install_library(player);
    player.drives.put("Lessons/Win.u32", std::string("MZ\x90\0\3\0\0\0", 8) + std::string(120, '\0'));
    EXPECT_EQ(player.eval("Absent()"), "");
    EXPECT_EQ(player.eval("Nowhere()"), "");
    EXPECT_EQ(player.eval("Windows()"), "");
    const std::vector<std::string> expected = {
        "Unable to execute a user code function. There is no entry point named \"no_such_export\" in the DLL.",
        "Unable to locate a component needed by this file (Gone.u32). The file may not run correctly.",
        "This file is not loadable as a native 32 bit dll on this platform (Win.u32).",
    };
    EXPECT_EQ(player.alerts, expected);
    // The piece goes on.
    EXPECT_EQ(player.eval("2 + 3"), "5");

    player.alert_button = 2;
    EXPECT_EQ(player.eval("Absent()"), "");
    EXPECT_EQ(player.eval("Windows()"), "");
    EXPECT_EQ(player.alerts.size(), expected.size() + 1);
}

TEST(UserCode, LibrariesAreFreedWhenThePieceCloses) {
    Player player{piece_with({{"Touch", "VV"}, {"Touches", "LV", {}, "touches"}})};
    install_library(player);
    EXPECT_EQ(player.eval("Touch()"), "0");
    EXPECT_EQ(player.eval("Touches()"), "1");
    ASSERT_EQ(player.reopen(), Error::none);
    EXPECT_EQ(player.eval("Touches()"), "0");
}

TEST(UserCode, LibrariesEvaluateAndAssignThroughThePlayersMessages) {
    Player player{piece_with({{"EvalText", "SAS", {}, "evaluate_text"},
                              {"SetNumber", "LASLL", {}, "set_number"},
                              {"ReadVariable", "SAS", {}, "read_variable"},
                              {"StopSoundAt", "LAL", {}, "stop_sound_at"}})};
    install_library(player);
    EXPECT_EQ(player.eval(R"(EvalText("6 * 7"))"), "42");
    EXPECT_EQ(player.eval(R"(EvalText("1 2"))"), "error 5 at 2+1");

    // An unknown name becomes a run-time variable only when asked, and later expressions read it.
    EXPECT_EQ(player.eval(R"(SetNumber("Score", 9, 0))"), "22");
    EXPECT_EQ(player.eval(R"(SetNumber("Score", 9, 1))"), "0");
    EXPECT_EQ(player.eval("Score + 1"), "10");
    EXPECT_EQ(player.eval(R"(ReadVariable("Score"))"), "integer 9");
    EXPECT_EQ(player.eval(R"(ReadVariable("NoSuchName"))"), "error 22");
    EXPECT_EQ(player.eval(R"(SetNumber("IconID", 3, 1))"), "12");

    // Stopping the sound answers 0; the same message to another window, or another message, reaches nothing.
    EXPECT_EQ(player.eval("StopSoundAt(0)"), "0");
    EXPECT_EQ(player.eval("StopSoundAt(12345)"), "0");
    EXPECT_TRUE(player.alerts.empty());
}

TEST(UserCode, ALibrarysObjectDrawsTakesClicksAndAnswersForItsWindowName) {
    Player player{piece_with({{"MakeGauge", "LASL", {}, "make_gauge"},
                              {"PokeGauge", "LALLL", {}, "poke_gauge"},
                              {"HideGauge", "LAL", {}, "hide_gauge"},
                              {"GaugeCodes", "SV", {}, "gauge_codes"}})};
    install_library(player);
    EXPECT_EQ(player.eval(R"(MakeGauge("gauge_callback", 1025))"), "-3");
    EXPECT_EQ(player.eval(R"(MakeGauge("", 0))"), "-1");
    EXPECT_EQ(player.eval(R"(MakeGauge("no_such_export", 0))"), "-1");
    const int id = std::stoi(player.eval(R"(MakeGauge("gauge_callback", 16))"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(player.eval("GaugeCodes()"), "0 ");

    EXPECT_EQ(player.eval(R"(GetProperty("gauge", "Reading"))"), "cold");
    EXPECT_EQ(player.eval(R"(SetProperty("Gauge", "Reading", "warm"))"), "0");
    EXPECT_EQ(player.eval(R"(GetProperty("Gauge", "Reading"))"), "warm");
    EXPECT_EQ(player.eval(R"(GetProperty("Other", "Reading"))"), "");
    // Each request reaches the object once; a request for another window reaches none.
    EXPECT_EQ(player.eval("GaugeCodes()"), "11 10 11 ");

    // A click inside is tested, then taken, and the button up follows it; the screen update draws the object into a
    // context it is lent (a zero one would log -1). A click outside reaches nothing.
    player.click({50, 50}).click({300, 300});
    const std::string codes = player.eval("GaugeCodes()");
    EXPECT_LT(codes.find("14 "), codes.find("5 ")) << codes;
    EXPECT_LT(codes.find("5 "), codes.find("7 ")) << codes;
    EXPECT_NE(codes.find("2 "), std::string::npos) << codes;
    EXPECT_EQ(codes.find("-1"), std::string::npos) << codes;
    // A code of the library's own passes the value's low 16 bits, sign-extended; the reserved one passes nothing.
    EXPECT_EQ(player.eval("PokeGauge(" + std::to_string(id) + ", 65539, 7)"), "3007");
    EXPECT_EQ(player.eval("PokeGauge(12345, 1, 1)"), "0");

    // Closing the window hides the object: it no longer answers.
    EXPECT_EQ(player.eval(R"(CloseWindow("Gauge"))"), "0");
    EXPECT_EQ(player.eval(R"(GetProperty("Gauge", "Reading"))"), "");
    // So does the library's own message.
    const std::string second = player.eval(R"(MakeGauge("gauge_callback", 0))");
    EXPECT_EQ(player.eval(R"(GetProperty("Gauge", "Reading"))"), "warm");
    EXPECT_EQ(player.eval("HideGauge(" + second + ")"), "0");
    EXPECT_EQ(player.eval(R"(GetProperty("Gauge", "Reading"))"), "");
    EXPECT_TRUE(player.alerts.empty());
}

TEST(UserCode, ALibrarysObjectComesBackWithItsStateWhenThePieceResumes) {
    PieceBuilder piece = piece_with({{"MakeGauge", "LASL", {}, "make_gauge"}, {"GaugeCodes", "SV", {}, "gauge_codes"}});
    piece.setting(selector::piece::resumes, 1);
    piece.root().add(wait("Press a key").with(selector::wait::ends_on_key, 1));
    Player player{piece};
    install_library(player);
    player.run();
    const std::string id = player.eval(R"(MakeGauge("gauge_callback", 4))");
    EXPECT_EQ(player.eval(R"(SetProperty("Gauge", "Reading", "warm"))"), "0");
    (void)player.eval("GaugeCodes()");
    player.close();

    // The library was unloaded with the piece, so only what it saved can say "warm" again.
    ASSERT_EQ(player.reopen(), Error::none);
    player.run();
    EXPECT_EQ(player.eval(R"(GetProperty("Gauge", "Reading"))"), "warm");
    const std::string codes = player.eval("GaugeCodes()");
    // Restored first, before the window shows and the object draws.
    EXPECT_EQ(codes.rfind("4 8 2 ", 0), 0u) << codes;
    EXPECT_TRUE(player.alerts.empty());
}

}  // namespace
}  // namespace qs::test
