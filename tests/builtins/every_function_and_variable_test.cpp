// Every system function and every system variable, run from a calculation of a running piece: each answers in the
// kind it promises, without an error, and the player goes on; where the answer is cheap to know, it is checked.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "builtins/system_variable_table.h"
#include "language/language_ids.h"
#include "language/system_functions.h"
#include "platform/ui/windows.h"
#include "support/player.h"

namespace qs::test {
namespace {

constexpr IconNumber shown_number = 7;
const std::string shown = std::to_string(icon_id(1, shown_number));

// A piece with something on the stage, a question asked and a wait, the state most functions act on.
PieceBuilder course() {
    PieceBuilder piece;
    piece.variable("Result");
    piece.root().add(display("Shown"));                                                          // 7
    piece.root().add(interaction("Question")).add(response(ResponseType::text_entry, "Paris"));  // 8, 9
    return piece;
}

// An argument of each kind a signature letter asks for. Numbers are small, since most count characters, lines or
// pixels; the functions of icons get the icon on the stage.
std::string argument(char letter, FunctionCategory category) {
    switch (letter) {
        case 'S': return "\"Shown\"";
        case 'R': return "1.5";
        case 'N':
        case 'A': return "2";
        case 'V': return "Result";
        default: break;
    }
    switch (category) {
        case FunctionCategory::icons:
        case FunctionCategory::framework:
        case FunctionCategory::video:
        case FunctionCategory::ole: return shown;
        default: return "2";
    }
}

// The calls whose arguments the signature alone does not make sensible.
const std::map<std::string_view, std::string> own_arguments = {
    {"Test", "1, 2, 3"},
    {"Eval", "\"1 + 1\""},
    {"EvalAssign", "\"Result := 4\""},
    {"BackDoor", "0"},
    {"Char", "\"65\""},
    {"GoTo", shown},
    {"Overlapping", shown + ", " + shown},
    {"MediaPlay", shown},
    {"MediaPause", shown + ", 1"},
    {"MediaSeek", shown + ", 1"},
    {"GetMovieInstance", shown},
    {"ReadExtFile", "\"Note.txt\""},
    {"WriteExtFile", "\"Note.txt\", \"hello\""},
    {"AppendExtFile", "\"Note.txt\", \"hello\""},
    {"RenameFile", "\"Note.txt\", \"Kept.txt\""},
    {"DeleteFile", "\"Kept.txt\""},
    {"CreateFolder", "\"Made\""},
    {"Catalog", "\"C:\\\\Lessons\\\\\""},
    {"FileType", "\"C:\\\\Lessons\\\\Piece.qpp\""},
    {"SyncWait", "0.1"},
    {"DateToNum", "29, 12, 2026"},
};

std::string call_of(const SysFuncEntry& entry) {
    const std::string name{entry.name};
    if (const auto own = own_arguments.find(entry.name); own != own_arguments.end()) {
        return name + "(" + own->second + ")";
    }
    std::string arguments;
    for (const char letter : entry.signature) {
        if (letter < 'A' || letter > 'Z') break;  // the optional ones are left out
        if (!arguments.empty()) arguments += ", ";
        arguments += argument(letter, entry.category);
    }
    return name + "(" + arguments + ")";
}

// What some calls answer, where that is cheap to know.
const std::map<std::string_view, std::string> known_answers = {
    {"Application", "QPW "},
    {"Code", "83"},
    {"Char", "A"},
    {"SubStr", "h"},
    {"RepeatString", "ShownShown"},
    {"RGB", "131586"},
    {"Test", "2"},
    {"Eval", "2"},
    {"EvalAssign", "4"},
    {"DateToNum", "46384"},
    {"DayName", "Thursday"},  // day numbers before 1970 count as its first day
    {"IconTitle", "Shown"},
    {"IconType", "1"},
    {"IconParent", std::to_string(icon_id(1, icon_number::root))},
    {"Catalog", "Piece.qpp"},
    {"CreateFolder", "0"},  // in the learner's records folder
    {"OldStyleScrollBars", "1"},
    {"FlareFuncOne", "0"},
};

TEST(EveryFunction, AnswersFromACalculationOfARunningPiece) {
    for (FunctionId id = function_id::first_system; id <= function_id::last_system; ++id) {
        const SysFuncEntry& entry = *sfn_entry(id);
        if (entry.name.empty()) continue;
        Player player{course()};
        EXPECT_TRUE(sfn_has_handler(id)) << entry.name;
        player.run();
        const std::string call = call_of(entry);
        // A program or piece that cannot be found is asked for in a dialog, which nobody here answers.
        UiSession::then([&](WindowId dialog) { player.ui.host.type(ui::host_window_of(dialog), "\x1b"); });
        const std::string error = player.calculate("Result := " + call);
        // Not known on this platform; PostPict is known, and refused when it runs.
        if (entry.category == FunctionCategory::unavailable || entry.name == "PostPict") {
            EXPECT_EQ(error, "<21>") << call;
            continue;
        }
        EXPECT_EQ(error, "") << call;
        player.run();
        const std::string value = player.eval("Result");
        EXPECT_NE(value.substr(0, 1), "<") << call;
        if (const auto known = known_answers.find(entry.name); known != known_answers.end()) {
            EXPECT_EQ(value, known->second) << call;
        }
    }
}

std::string value_of_kind(SysVarKind kind) {
    switch (kind) {
        case SysVarKind::string: return "\"Smith, john\"";
        case SysVarKind::real: return "1.5";
        default: return "1";
    }
}

TEST(EveryVariable, ReadsAndTakesAssignmentsInTheKindItPromises) {
    Player player{course()};
    player.run();
    const struct {
        const char* name;
        std::string value;
    } known[] = {
        {"AppType", "2"},
        {"AppTypeName", "32-bit"},
        {"Pi", "3.1415926536"},
        {"FileName", "Piece.qpp"},
        {"FileLocation", "C:\\Lessons\\"},
        {"RecordsLocation", "C:\\Learners\\"},
        {"RootIcon", std::to_string(icon_id(1, icon_number::root))},
        {"ExecutingIconTitle", "Question"},
        {"ChoiceCount", "1"},
        {"Sessions", "1"},
        {"Tab", "\t"},
        {"NetConnected", "0"},
    };
    for (const auto& [name, value] : known) EXPECT_EQ(player.eval(name), value) << name;
    EXPECT_NE(player.eval("OrigWorkingDirectory"), "");

    for (size_t n = 0; n < sv_count; ++n) {
        const VariableId id = sv_id(static_cast<SysVar>(n));
        const std::string name = sv_get_name(id, 64);
        if (name.empty()) continue;
        const std::string value = player.eval(name);
        EXPECT_NE(value.substr(0, 1), "<") << name;
        const SysVarDescriptor descriptor = *sv_get_descriptor(id);
        if (descriptor.kind != SysVarKind::string) {
            EXPECT_NE(value, "") << name << " reads as a number";
        }
        if (descriptor.assignable()) {
            EXPECT_EQ(player.calculate(name + " := " + value_of_kind(descriptor.kind)), "") << name;
            EXPECT_NE(player.eval(name).substr(0, 1), "<") << name;
        }
    }
    // The first name follows the user's name.
    ASSERT_EQ(player.calculate("UserName := \"Smith, john\""), "");
    EXPECT_EQ(player.eval("FirstName"), "John");
}

}  // namespace
}  // namespace qs::test
