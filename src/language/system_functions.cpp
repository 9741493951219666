/*
 * Finds system functions by name or id, describes their arguments to the parser and runs them. A
 * constant table holds one row per function, and the id's distance from the first system id picks
 * both the row and the slot in a parallel array of handlers. sfn_init_table clears that array, so
 * handlers go in through sfn_set_handler after it. A call passes from sfn_call, which checks the
 * id, to sfn_invoke, which checks and converts the arguments by the row's signature letters and
 * then runs the handler or gives an empty result.
 */
#include "language/system_functions.h"

#include <array>
#include <unordered_map>
#include <utility>

#include "language/evaluator.h"
#include "platform/os/codepage.h"

namespace qs {

namespace {

using C = FunctionCategory;
using T = ValueType;
// The restriction is only reported, through sfn_entry, sfn_get_flag and sfn_signature. sfn_invoke
// does not test it, so keeping a calculation_only function out of other places is up to the
// callers.
constexpr FunctionRestriction anywhere = FunctionRestriction::anywhere;
constexpr FunctionRestriction calculation_only = FunctionRestriction::calculation_only;

// In id order: entry n is function 31000 + n.
// clang-format off
constexpr std::array<SysFuncEntry, system_function_count> entries{{
    {"ABS", C::math, T::number, anywhere, "N"},  // 0
    {"INT", C::math, T::integer, anywhere, "N"},
    {"ATAN", C::math, T::real, anywhere, "R"},
    {"COS", C::math, T::real, anywhere, "R"},
    {"SIN", C::math, T::real, anywhere, "R"},
    {"TAN", C::math, T::real, anywhere, "R"},
    {"EXP", C::math, T::real, anywhere, "R"},
    {"LN", C::math, T::real, anywhere, "R"},
    {"EXP10", C::math, T::real, anywhere, "R"},
    {"LOG10", C::math, T::real, anywhere, "R"},
    {"Sign", C::math, T::integer, anywhere, "N"},  // 10
    {"SQRT", C::math, T::real, anywhere, "R"},
    {"SubStr", C::character, T::string, anywhere, "SLL"},
    {"Round", C::math, T::real, anywhere, "Rl"},
    {"MOD", C::math, T::number, anywhere, "NN"},
    {"NBF__", C::unlisted, T::integer, anywhere, "a."},
    {"SetCursor", C::general, T::integer, anywhere, "L"},
    {"WaitMouseUp", C::general, T::integer, anywhere, ""},
    {"JumpOutReturn", C::jump, T::integer, calculation_only, "Sss"},
    {"UpperCase", C::character, T::string, anywhere, "S"},
    {"LowerCase", C::character, T::string, anywhere, "S"},  // 20
    {"CharCount", C::character, T::integer, anywhere, "S"},
    {"Strip", C::character, T::string, anywhere, "SS"},
    {"Reduce", C::character, T::string, anywhere, "SS"},
    {"RepeatString", C::character, T::string, anywhere, "SL"},
    {"Find", C::character, T::integer, anywhere, "SS"},
    {"RFind", C::character, T::integer, anywhere, "SS"},
    {"Replace", C::character, T::string, anywhere, "SSS"},
    {"ReplaceWord", C::character, T::string, anywhere, "SSS"},
    {"WordCount", C::character, T::integer, anywhere, "S"},
    {"GetWord", C::character, T::string, anywhere, "LS"},  // 30
    {"NumCount", C::character, T::integer, anywhere, "S"},
    {"GetNumber", C::character, T::number, anywhere, "LS"},
    {"Date", C::time, T::string, anywhere, "L"},
    {"FullDate", C::time, T::string, anywhere, "L"},
    {"Day", C::time, T::integer, anywhere, "L"},
    {"Month", C::time, T::integer, anywhere, "L"},
    {"Year", C::time, T::integer, anywhere, "L"},
    {"DayName", C::time, T::string, anywhere, "L"},
    {"MonthName", C::time, T::string, anywhere, "L"},
    {"DateToNum", C::time, T::integer, anywhere, "LLL"},  // 40
    {"ZoomRect", C::general, T::integer, anywhere, "LL"},
    {"Random", C::math, T::number, anywhere, "RRR"},
    {"Quit", C::general, T::integer, calculation_only, "l"},
    {"Test", C::general, T::integer, anywhere, ""},
    {"", C::unlisted, T::integer, anywhere, ""},
    {"", C::unlisted, T::integer, anywhere, ""},
    {"", C::unlisted, T::integer, anywhere, ""},
    {"", C::unlisted, T::integer, anywhere, ""},
    {"", C::unlisted, T::integer, anywhere, ""},
    {"IconTitle", C::icons, T::string, anywhere, "L"},  // 50
    {"Beep", C::general, T::integer, anywhere, ""},
    {"JumpFile", C::jump, T::integer, calculation_only, "Sss"},
    {"Line", C::graphics, T::integer, calculation_only, "LLLLL"},
    {"Eval", C::character, T::any, anywhere, "Sss"},
    {"PressKey", C::general, T::integer, anywhere, "S"},
    {"Restart", C::general, T::integer, calculation_only, ""},
    {"QuitRestart", C::general, T::integer, calculation_only, "l"},
    {"ArrayGet", C::math, T::any, anywhere, "L"},
    {"ArraySet", C::math, T::any, anywhere, "LA"},
    {"WriteExtFile", C::file, T::integer, calculation_only, "SS"},  // 60
    {"ReadExtFile", C::file, T::string, calculation_only, "S"},
    {"Char", C::character, T::string, anywhere, "S"},
    {"VideoDisplay", C::video, T::integer, anywhere, "L"},
    {"VideoSound", C::video, T::integer, anywhere, "LL"},
    {"VideoSpeed", C::video, T::integer, anywhere, "L"},
    {"Box", C::graphics, T::integer, calculation_only, "LLLLL"},
    {"Circle", C::graphics, T::integer, calculation_only, "LLLLL"},
    {"EvalAssign", C::character, T::any, anywhere, "Sss"},
    {"Initialize", C::general, T::integer, calculation_only, "vvvvvvvvvv"},
    {"ShowCursor", C::general, T::integer, anywhere, "L"},  // 70
    {"Application", C::window_control, T::string, anywhere, ""},
    {"Capitalize", C::character, T::string, anywhere, "Sl"},
    {"GetLine", C::character, T::string, anywhere, "SLls"},
    {"Preload", C::icons, T::integer, anywhere, "Ll"},
    {"Overlapping", C::graphics, T::integer, anywhere, "LL"},
    {"DeleteLine", C::character, T::string, anywhere, "SLls"},
    {"ReplaceLine", C::character, T::string, anywhere, "SLSs"},
    {"InsertLine", C::character, T::string, anywhere, "SLSs"},
    {"PrintScreen", C::general, T::integer, calculation_only, ""},
    {"ReplaceSelection", C::icons, T::integer, anywhere, "l"},  // 80
    {"DrawLine", C::graphics, T::integer, calculation_only, "Lllll"},
    {"DrawBox", C::graphics, T::integer, calculation_only, "Lllll"},
    {"DrawCircle", C::graphics, T::integer, calculation_only, "Lllll"},
    {"AppendExtFile", C::file, T::integer, calculation_only, "SS"},
    {"InfoWindRect", C::unlisted, T::integer, anywhere, "a."},
    {"InfoWindFull", C::unlisted, T::integer, anywhere, "a."},
    {"VideoText", C::video, T::integer, anywhere, "SL"},
    {"JumpFileReturn", C::jump, T::integer, calculation_only, "Sss"},
    {"JumpOut", C::jump, T::integer, calculation_only, "Sss"},
    {"GoTo", C::jump, T::integer, calculation_only, "L"},  // 90
    {"MoveWindow", C::general, T::integer, calculation_only, "LL"},
    {"ResizeWindow", C::general, T::integer, calculation_only, "LL"},
    {"LineCount", C::character, T::integer, anywhere, "Ss"},
    {"ASIN", C::math, T::real, anywhere, "R"},
    {"ACOS", C::math, T::real, anywhere, "R"},
    {"DeleteFile", C::file, T::integer, anywhere, "Sl"},
    {"FileType", C::file, T::integer, anywhere, "S"},
    {"SaveRecords", C::general, T::integer, anywhere, "l"},
    {"Catalog", C::file, T::string, anywhere, "Ss"},
    {"CreateFolder", C::file, T::integer, anywhere, "S"},  // 100
    {"TextCopy", C::general, T::integer, anywhere, ""},
    {"TextCut", C::general, T::integer, anywhere, ""},
    {"TextPaste", C::general, T::integer, anywhere, ""},
    {"PostPict", C::unlisted, T::string, anywhere, "R"},
    {"TimeOutGoTo", C::jump, T::integer, anywhere, "l"},
    {"ResumeFile", C::jump, T::integer, anywhere, "s"},
    {"ResumeFileName", C::jump, T::string, anywhere, "s"},
    {"ShowMenuBar", C::general, T::integer, calculation_only, "L"},
    {"KillTrigger", C::unlisted, T::integer, anywhere, "a."},
    {"DisplayIcon", C::icons, T::integer, calculation_only, "L"},  // 110
    {"ShowTitleBar", C::general, T::integer, calculation_only, "L"},
    {"FlushKeys", C::general, T::integer, anywhere, ""},
    {"EraseAll", C::icons, T::integer, calculation_only, ""},
    {"SetVideoDevice", C::unlisted, T::integer, anywhere, "a."},
    {"IconLogTitle", C::icons, T::string, anywhere, "ll"},
    {"EraseIcon", C::icons, T::integer, calculation_only, "L"},
    {"JumpPrintReturn", C::jump, T::integer, calculation_only, "Sss"},
    {"ReplaceString", C::character, T::string, anywhere, "SLLS"},
    {"LayerDisplay", C::icons, T::integer, anywhere, "Ll"},
    {"SyncPoint", C::general, T::integer, anywhere, "l"},  // 120
    {"SyncWait", C::general, T::integer, anywhere, "R"},
    {"SetProperty", C::window_control, T::integer, anywhere, "SSS"},
    {"GetProperty", C::window_control, T::string, anywhere, "SS"},
    {"CloseWindow", C::window_control, T::integer, anywhere, "S"},
    {"SetMoov", C::unavailable, T::integer, anywhere, "a."},
    {"BackDoor", C::unlisted, T::any, anywhere, "La."},
    {"DisplayIconNoErase", C::icons, T::integer, calculation_only, "L"},
    {"RefreshScreen", C::unavailable, T::integer, anywhere, "a."},
    {"RenameFile", C::file, T::integer, anywhere, "SS"},
    {"DisableCmdSpace", C::unlisted, T::string, anywhere, "N"},  // 130
    {"CheckVolume", C::unavailable, T::integer, anywhere, "a."},
    {"OpenDigitalMovie", C::unavailable, T::integer, anywhere, "a."},
    {"IconLogID", C::icons, T::integer, anywhere, "l"},
    {"VideoPause", C::video, T::integer, anywhere, ""},
    {"VideoPlay", C::video, T::integer, anywhere, "L"},
    {"VideoStep", C::video, T::integer, anywhere, "L"},
    {"VideoSeek", C::video, T::integer, anywhere, "L"},
    {"VideoChromaKey", C::video, T::integer, anywhere, "LLL"},
    {"VideoSend", C::video, T::string, anywhere, "SL"},
    {"PageHistoryID", C::framework, T::integer, anywhere, "L"},  // 140
    {"PageHistoryTitle", C::framework, T::string, anywhere, "Ll"},
    {"PurgePageHistory", C::framework, T::integer, anywhere, ""},
    {"PageFoundID", C::framework, T::integer, anywhere, "L"},
    {"PageFoundTitle", C::framework, T::string, anywhere, "Ll"},
    {"GetTextContaining", C::framework, T::string, anywhere, "Lll"},
    {"FindText", C::framework, T::integer, anywhere, "Sllllll"},
    {"Keywords", C::framework, T::string, anywhere, "L"},
    {"IconNext", C::icons, T::integer, anywhere, "L"},
    {"IconPrev", C::icons, T::integer, anywhere, "L"},
    {"IconNumChildren", C::icons, T::integer, anywhere, "Ll"},  // 150
    {"IconFirstChild", C::icons, T::integer, anywhere, "Ll"},
    {"IconLastChild", C::icons, T::integer, anywhere, "Ll"},
    {"IconParent", C::icons, T::integer, anywhere, "L"},
    {"ChildIDToNum", C::icons, T::integer, anywhere, "LLl"},
    {"ChildNumToID", C::icons, T::integer, anywhere, "LLl"},
    {"IconTypeName", C::icons, T::string, anywhere, "L"},
    {"PageContaining", C::framework, T::integer, anywhere, "Ll"},
    {"IconTitleShort", C::icons, T::string, anywhere, "L"},
    {"OLEDoVerb", C::ole, T::integer, calculation_only, "Ls"},
    {"OLEIconize", C::ole, T::integer, calculation_only, "Ll"},  // 160
    {"OLESetAutoUpdate", C::ole, T::integer, calculation_only, "Ll"},
    {"OLEUpdateNow", C::ole, T::integer, calculation_only, "L"},
    {"OLESetTrigger", C::ole, T::integer, calculation_only, "Ll"},
    {"OLEGetTrigger", C::ole, T::integer, anywhere, "L"},
    {"OLESetTriggerVerb", C::ole, T::integer, calculation_only, "Ls"},
    {"OLEGetTriggerVerb", C::ole, T::string, anywhere, "L"},
    {"OLEGetObjectVerbs", C::ole, T::string, anywhere, "L"},
    {"MediaPlay", C::general, T::integer, calculation_only, "L"},
    {"MediaPause", C::general, T::integer, calculation_only, "LL"},
    {"MediaSeek", C::general, T::integer, calculation_only, "LL"},  // 170
    {"Code", C::character, T::integer, anywhere, "S"},
    {"IconType", C::icons, T::integer, anywhere, "L"},
    {"SetMode", C::graphics, T::integer, anywhere, "L"},
    {"SetFill", C::graphics, T::integer, anywhere, "Ll"},
    {"SetFrame", C::graphics, T::integer, anywhere, "Ll"},
    {"SetLine", C::graphics, T::integer, anywhere, "L"},
    {"RGB", C::graphics, T::integer, anywhere, "LLL"},
    {"Trace", C::general, T::integer, anywhere, "S"},
    {"GetMovieInstance", C::icons, T::integer, anywhere, "L"},
    {"Unload", C::icons, T::integer, anywhere, "L"},  // 180
    {"ShowTaskBar", C::general, T::integer, calculation_only, "L"},
    {"GoToNetPage", C::network, T::integer, anywhere, "Ss"},
    {"NetDownload", C::network, T::string, calculation_only, "S"},
    {"FlareFuncOne", C::unlisted, T::any, anywhere, "a."},
    {"FlareFuncTwo", C::unlisted, T::any, anywhere, "a."},
    {"FlareFuncThree", C::unlisted, T::any, anywhere, "a."},
    {"FlareFuncFour", C::unlisted, T::any, anywhere, "a."},
    {"FlareFuncFive", C::unlisted, T::any, anywhere, "a."},
    {"FlareFuncSix", C::unlisted, T::any, calculation_only, "a."},
    {"FlareFuncSeven", C::unlisted, T::any, calculation_only, "a."},  // 190
    {"FlareFuncEight", C::unlisted, T::any, calculation_only, "a."},
    {"FlareFuncNine", C::unlisted, T::any, calculation_only, "a."},
    {"FlareFuncTen", C::unlisted, T::any, calculation_only, "a."},
    {"OldStyleScrollBars", C::unlisted, T::integer, anywhere, ""},
    {"NetPreload", C::unlisted, T::integer, anywhere, "Ll"},
}};
// clang-format on

constexpr char repeat_mark = '.';

// Parallel to entries: slot n serves the function of row n. A null slot is a normal state and
// makes sfn_invoke answer with empty_result.
std::array<SysFuncHandler, system_function_count> handlers{};
// Set only while sfn_invoke runs. Handlers get no icon parameter and read it through
// sfn_current_icon.
IconId calling_icon{};

// Does no range check, so callers must have passed the id through is_system_function first. For
// example, 31012 gives 12, the row of SubStr.
size_t index_of(FunctionId id) { return static_cast<size_t>(id - function_id::first_system); }

// Both the keys of name_index and the names looked up go through this one function. If the two
// sides folded case differently, names would stop matching.
std::string lowered(std::string_view name) {
    std::string key{name};
    for (char& c : key) c = os::lower_of(c);
    return key;
}

// The names lower-cased, made on first use.
const std::unordered_map<std::string, FunctionId>& name_index() {
    // Built once, by whichever comes first, sfn_init_table or a lookup, and never changed
    // afterwards. The table is constant, so the index cannot go stale.
    static const std::unordered_map<std::string, FunctionId> index = [] {
        std::unordered_map<std::string, FunctionId> made;
        for (size_t i = 0; i < entries.size(); ++i) {
            // Placeholder rows such as 31045 to 31049 have no name. Leaving them out keeps an
            // empty name from finding one of them.
            if (!entries[i].name.empty()) {
                // emplace keeps the first entry of a key, so if two rows had names that differ
                // only in case, the lower id would win.
                made.emplace(lowered(entries[i].name), static_cast<FunctionId>(function_id::first_system + i));
            }
        }
        return made;
    }();
    return index;
}

// Plain ASCII on purpose of the signature alphabet: both a lower-case letter and the repeat mark
// fail the test, which is what ends the count in sfn_required_args.
bool is_upper_letter(char letter) { return letter >= 'A' && letter <= 'Z'; }

// What the parser takes each letter for; a letter it does not know counts as text.
ValueType kind_of_letter(char letter) {
    // Folding the case makes an optional letter mean the same kind as the required one: "l" and
    // "L" are both integer. Whether the argument may be left out is told separately, by
    // sfn_required_args.
    switch (os::upper_of(letter)) {
        case 'L': return ValueType::integer;
        case 'R': return ValueType::real;
        case 'N': return ValueType::number;
        case 'A': return ValueType::any;
        case 'V': return ValueType::reference;
        default: return ValueType::string;
    }
}

// The letters of the argument positions, without the repeat mark.
std::string_view letters_of(std::string_view signature) {
    // "La." gives "La", and "SLL" comes back whole. Without this cut the mark would reach
    // kind_of_letter and count as one more text argument.
    return !signature.empty() && signature.back() == repeat_mark ? signature.substr(0, signature.size() - 1)
                                                                 : signature;
}

// True for "a." and "La.", where the last letter also covers all further arguments.
bool repeats_last(std::string_view signature) { return !signature.empty() && signature.back() == repeat_mark; }

// What a function without a handler of its own gives: nothing, in the kind it promises.
void empty_result(ValueType kind, Value& result) {
    // An integer function such as Beep gives 0 and a real one such as SIN gives 0.0. The kinds
    // number, any and string share the cleared value.
    switch (kind) {
        case ValueType::integer: result.set_int(0); break;
        case ValueType::real: result.set_real(0.0); break;
        default: result.clear(); break;
    }
}

// Converts the arguments in place as the signature's letters ask. The letter in force applies to every further
// argument once the signature runs out or reaches its repeat mark; a letter of no conversion stops the walk.
bool convert_arguments(std::string_view signature, std::span<Value> arguments) {
    // Index of the letter in force. It moves at most one step per argument and never past the last
    // letter, so after the loop has started the test below can only stop on an empty signature,
    // whose arguments stay untouched.
    size_t letter = 0;
    for (Value& argument : arguments) {
        if (letter >= signature.size()) break;
        // Optional letters convert just like required ones. An optional argument that was left out
        // is simply not in the span, so nothing is filled in for it here.
        const char kind = os::upper_of(signature[letter]);
        switch (kind) {
            case 'S':
                // A failure ends the walk at once. The arguments before this one are already
                // converted and stay so, since the work is done in place.
                if (!ev_convert(argument, ValueType::string)) return false;
                break;
            case 'L':
                if (!ev_convert(argument, ValueType::integer)) return false;
                break;
            case 'R':
                if (!ev_convert(argument, ValueType::real)) return false;
                break;
            case 'N':
                // Only stored code passes a variable reference here; it counts as nothing, like any empty value.
                if (argument.type() == ValueType::reference) argument.set_int(0);
                if (!ev_convert(argument, ValueType::number)) return false;
                break;
            case 'A':
            // The value or variable reference goes through as it came. This break leaves only the
            // switch, so the walk still moves on to the next letter.
            case 'V': break;
            // Ends with success, not failure: this argument and those after it reach the handler
            // unconverted.
            default: return true;
        }
        // With "La." and three arguments, the first uses L, the second moves to a, and the third
        // stays on a because the mark comes next. With "Sss" the index stops at 2, so a fourth
        // argument would be converted as text too.
        if (letter + 1 < signature.size() && signature[letter + 1] != repeat_mark) ++letter;
    }
    return true;
}

// Expects an id inside the table, since it indexes both arrays directly; sfn_call makes sure of
// that.
void sfn_invoke(IconId icon, FunctionId id, std::span<Value> arguments, Value& result) {
    const SysFuncEntry& entry = entries[index_of(id)];
    // Calls can nest when a handler leads to another system function. If the outer call is for
    // icon 7 and the inner one for icon 9, the inner call puts 7 back on its way out, so the outer
    // handler still sees its own icon.
    const IconId saved = std::exchange(calling_icon, icon);
    // Clearing first means that every path which sets no value, errors included, leaves an empty
    // result and not what the caller had in it before.
    result.clear();
    if (entry.category == FunctionCategory::reserved) {
        // This early way out has to restore the icon itself, because it skips the restore at the
        // end.
        calling_icon = saved;
        return;
    }
    // Only stored code that no compiler made can leave out a required argument.
    if (arguments.size() < sfn_required_args(id)) {
        // The count is checked before any conversion, so a handler can rely on its required
        // arguments being there. SubStr, with "SLL", needs three: given two, it reports bad_code
        // and does not run. Optional arguments still have to be checked by the handler through the
        // size of the span.
        ev_set_error(EvError::bad_code);
    } else if (!convert_arguments(entry.signature, arguments)) {
        // Any failed conversion is reported under this one error, whatever the kind asked for.
        ev_set_error(EvError::out_of_memory);
    } else if (const SysFuncHandler handler = handlers[index_of(id)]) {
        // The handler gets an already cleared result, so one that sets nothing answers with the
        // empty value.
        handler(arguments, result);
    } else {
        // Reached only after the arguments passed both checks, so a function without a handler
        // still reports bad_code for missing arguments.
        empty_result(entry.result, result);
    }
    calling_icon = saved;
}

// Adapts the free functions below to the FunctionTable interface. It holds no data of its own, and
// only call makes use of the icon, since names and signatures of system functions are the same for
// every icon.
class SystemFunctionTable final : public FunctionTable {
public:
    EvError lookup(IconId, std::string_view name, FunctionId& id) override { return sfn_lookup(name, id); }
    std::optional<std::string> name(IconId, FunctionId id) override {
        std::string text;
        // Only an id outside the table gives nullopt. A placeholder row gives an empty string, so
        // callers that need a real name must test for that as well.
        if (sfn_get_name(id, text) != EvError::none) return std::nullopt;
        return text;
    }
    std::optional<FunctionSignature> signature(IconId, FunctionId id) override { return sfn_signature(id); }
    void call(IconId icon, FunctionId id, std::span<Value> arguments, Value& result) override {
        sfn_call(icon, id, arguments, result);
    }
};

}  // namespace

bool sfn_init_table() {
    // Calling this again drops every handler installed so far, so they would all have to be set
    // anew.
    handlers.fill(nullptr);
    // Asking for the index here builds it at start-up and not during the first lookup.
    return !name_index().empty();
}

// A later handler replaces an earlier one without notice, and a null pointer takes the function
// back to its empty result.
bool sfn_set_handler(FunctionId id, SysFuncHandler handler) {
    if (!is_system_function(id)) return false;
    handlers[index_of(id)] = handler;
    return true;
}

bool sfn_has_handler(FunctionId id) { return is_system_function(id) && handlers[index_of(id)] != nullptr; }

// The pointer leads into the constant table and stays valid for the whole run. Placeholders have
// an entry too, with an empty name.
const SysFuncEntry* sfn_entry(FunctionId id) { return is_system_function(id) ? &entries[index_of(id)] : nullptr; }

// Ignores the category, so it also finds names that sfn_lookup turns down: "SetMoov" gives 31125
// here but unknown_function there. 0 can stand for not found because system ids start at 31000.
FunctionId sfn_find_id(std::string_view name) {
    if (name.size() > function_name_limit) return 0;
    const auto& index = name_index();
    const auto found = index.find(lowered(name));
    return found == index.end() ? FunctionId{0} : found->second;
}

EvError sfn_lookup(std::string_view name, FunctionId& id) {
    // Every failure below leaves 0 in the caller's id, which is set only once the category has
    // been accepted.
    id = 0;
    // Tested here as well because sfn_find_id answers 0 both for a name that is too long and for
    // an unknown one, and the two need different errors.
    if (name.size() > function_name_limit) return EvError::name_too_long;
    const FunctionId found = sfn_find_id(name);
    if (found == 0) return EvError::unknown_function;
    switch (entries[index_of(found)].category) {
        case FunctionCategory::unavailable: return EvError::unknown_function;
        case FunctionCategory::reserved: return EvError::reserved_word;
        // Unlisted functions come through here as well, so scripts can name them although authors
        // are not offered them.
        default: break;
    }
    id = found;
    return EvError::none;
}

EvError sfn_get_name(FunctionId id, std::string& name) {
    // On this error the caller's string is left as it was.
    if (!is_system_function(id)) return EvError::unknown_function;
    name = entries[index_of(id)].name;
    return EvError::none;
}

// Counts the leading capitals, so a signature must put its required letters before the optional
// ones; a capital after a lower-case letter would not be counted. "Rl" gives 1, "SLSs" gives 3,
// and "a." gives 0.
size_t sfn_required_args(FunctionId id) {
    const SysFuncEntry* entry = sfn_entry(id);
    if (!entry) return 0;
    size_t count = 0;
    while (count < entry->signature.size() && is_upper_letter(entry->signature[count])) ++count;
    return count;
}

std::optional<ValueType> sfn_arg_type(FunctionId id, size_t position) {
    const SysFuncEntry* entry = sfn_entry(id);
    if (!entry) return std::nullopt;
    const std::string_view letters = letters_of(entry->signature);
    // For Round, with "Rl", position 0 is real, position 1 is integer and position 2 has no kind.
    // For BackDoor, with "La.", position 0 is integer and each later one is any.
    if (position < letters.size()) return kind_of_letter(letters[position]);
    // The test for empty letters protects back(), which must not be called on an empty view, as a
    // signature of the mark alone would give.
    if (repeats_last(entry->signature) && !letters.empty()) return kind_of_letter(letters.back());
    return std::nullopt;
}

FunctionRestriction sfn_get_flag(FunctionId id) {
    const SysFuncEntry* entry = sfn_entry(id);
    // An unknown id counts as unrestricted, so this answer does not show that the function exists.
    return entry ? entry->restriction : FunctionRestriction::anywhere;
}

std::optional<FunctionSignature> sfn_signature(FunctionId id) {
    const SysFuncEntry* entry = sfn_entry(id);
    if (!entry) return std::nullopt;
    FunctionSignature signature;
    signature.required = sfn_required_args(id);
    // The kinds cover required and optional positions alike, and the required count tells them
    // apart. GetLine, with "SLls", gives string, integer, integer, string and a count of 2.
    for (const char letter : letters_of(entry->signature)) signature.kinds.push_back(kind_of_letter(letter));
    signature.last_kind_repeats = repeats_last(entry->signature);
    signature.calculation_only = entry->restriction == FunctionRestriction::calculation_only;
    return signature;
}

// The range check has to come before sfn_invoke, which would otherwise index outside the tables. A
// foreign id reports no error.
void sfn_call(IconId icon, FunctionId id, std::span<Value> arguments, Value& result) {
    if (!is_system_function(id)) {
        result.clear();
        return;
    }
    sfn_invoke(icon, id, arguments, result);
}

// During nested calls this is the icon of the innermost one.
IconId sfn_current_icon() { return calling_icon; }

FunctionTable& sfn_function_table() {
    // One object made on the first call and kept until the program ends, so the reference may be
    // stored.
    static SystemFunctionTable table;
    return table;
}

}  // namespace qs
