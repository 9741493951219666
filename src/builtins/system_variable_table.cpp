/*
 * Answers questions about system variables from one constant table, in which a row's position is
 * the variable's index. Ids are turned into indexes by sv_of, which gives nothing outside the
 * table, so the functions that take an id check it there before they touch a row or a name. Names
 * are not stored here: they come from the string table, at a string number reached by adding the
 * index to a base. Looking up a name goes the other way, through a hash index filled at the first
 * lookup, with a plain scan in its place if filling fails. That index is the only state that
 * changes.
 */
#include "builtins/system_variable_table.h"

#include <array>

#include "foundation/containers/hash_table.h"
#include "foundation/messages/string_table.h"
#include "platform/os/case_blind.h"
#include "platform/os/codepage.h"

namespace qs {
namespace {

// A row's flags byte holds two things: this bit (0x40), and a RefMode number in the low four bits.
// Row 8 has settable | of_interaction = 0x40 | 0x02 = 0x42; assignable() tests the 0x40, and
// mode() masks with 0x0F and gets 2, interaction. A row with settable alone has mode 0, none, and
// so takes no "@".
constexpr uint8_t settable = SysVarDescriptor::settable_flag;
// The modes are numbers, not separate bits, so a row may hold at most one of them: of_icon |
// of_interaction would be 1 | 2 = 3, which reads back as decision. The casts are needed because a
// scoped enum does not turn into an integer by itself.
constexpr uint8_t of_icon = static_cast<uint8_t>(RefMode::icon);
constexpr uint8_t of_interaction = static_cast<uint8_t>(RefMode::interaction);
constexpr uint8_t of_decision = static_cast<uint8_t>(RefMode::decision);
// Separate from of_interaction because it describes one response, not the container: ChoiceNumber
// has this mode, while ChoiceCount has of_interaction. of_path stands to of_decision in the same
// way, as in PathSelected and PathCount.
constexpr uint8_t of_response = static_cast<uint8_t>(RefMode::response);
constexpr uint8_t of_path = static_cast<uint8_t>(RefMode::path);
constexpr uint8_t of_executing = static_cast<uint8_t>(RefMode::executing);
// The highest mode in use, 7. A new mode must stay at 15 or below, since mode_mask keeps four
// bits; 16 would be read back as 0, none.
constexpr uint8_t of_framework = static_cast<uint8_t>(RefMode::framework);

// Only the order of the rows ties them to SysVar; the numbers in the trailing comments are not
// checked by anything. A row too many does not compile, but a row too few does: the rows after the
// gap then describe the wrong variables, and the last one falls back to the defaults integer,
// unlisted and 0. A new variable therefore goes at the end, together with its SysVar value and a
// larger sv_count. If it has a name, indexed_count must grow to cover it as well, and its string
// must sit at first_name_string plus its index.
constexpr std::array<SysVarDescriptor, sv_count> descriptors{{
    {SysVarKind::string, SysVarCategory::interaction, of_interaction},              // 0 NumEntry
    {SysVarKind::integer, SysVarCategory::decision, of_decision},                   // 1 RepCount
    {SysVarKind::integer, SysVarCategory::unlisted, 0},                             // 2 Random
    {SysVarKind::integer, SysVarCategory::unlisted, settable},                      // 3 Precision
    {SysVarKind::integer, SysVarCategory::unlisted, settable},                      // 4 MaxRand
    {SysVarKind::integer, SysVarCategory::unlisted, settable},                      // 5 MinRand
    {SysVarKind::string, SysVarCategory::interaction, of_interaction},              // 6 NumEntry2
    {SysVarKind::string, SysVarCategory::interaction, of_interaction},              // 7 NumEntry3
    {SysVarKind::string, SysVarCategory::interaction, settable | of_interaction},   // 8 EntryText
    {SysVarKind::integer, SysVarCategory::interaction, of_interaction},             // 9 NumCount
    {SysVarKind::real, SysVarCategory::interaction, of_interaction},                // 10 TimeInInteraction
    {SysVarKind::integer, SysVarCategory::interaction, of_interaction},             // 11 Tries
    {SysVarKind::integer, SysVarCategory::interaction, of_response},                // 12 ChoiceNumber
    {SysVarKind::integer, SysVarCategory::interaction, of_interaction},             // 13 ChoiceCount
    {SysVarKind::integer, SysVarCategory::interaction, of_interaction},             // 14 ResponseStatus
    {SysVarKind::string, SysVarCategory::interaction, of_interaction},              // 15 Correct
    {SysVarKind::integer, SysVarCategory::general, 0},                              // 16 WindowLeft
    {SysVarKind::integer, SysVarCategory::interaction, of_interaction},             // 17 CorrectChoice
    {SysVarKind::integer, SysVarCategory::interaction, of_interaction},             // 18 ChoicesMatched
    {SysVarKind::integer, SysVarCategory::interaction, of_interaction},             // 19 WordCount
    {SysVarKind::integer, SysVarCategory::interaction, of_interaction},             // 20 CharCount
    {SysVarKind::integer, SysVarCategory::interaction, of_response},                // 21 TimesMatched
    {SysVarKind::logical, SysVarCategory::interaction, of_response},                // 22 MatchedEver
    {SysVarKind::integer, SysVarCategory::interaction, settable | of_response},     // 23 BranchPath
    {SysVarKind::string, SysVarCategory::interaction, settable},                    // 24 JudgeString
    {SysVarKind::string, SysVarCategory::interaction, settable},                    // 25 PresetEntry
    {SysVarKind::integer, SysVarCategory::interaction, settable},                   // 26 JudgedInteractions
    {SysVarKind::integer, SysVarCategory::interaction, settable},                   // 27 JudgedResponses
    {SysVarKind::integer, SysVarCategory::interaction, settable},                   // 28 TotalCorrect
    {SysVarKind::integer, SysVarCategory::interaction, settable},                   // 29 TotalWrong
    {SysVarKind::integer, SysVarCategory::interaction, settable},                   // 30 FirstTryCorrect
    {SysVarKind::integer, SysVarCategory::interaction, settable},                   // 31 FirstTryWrong
    {SysVarKind::integer, SysVarCategory::interaction, 0},                          // 32 PercentCorrect
    {SysVarKind::integer, SysVarCategory::interaction, 0},                          // 33 PercentWrong
    {SysVarKind::integer, SysVarCategory::decision, of_path},                       // 34 PathSelected
    {SysVarKind::integer, SysVarCategory::decision, of_path},                       // 35 TimesSelected
    {SysVarKind::logical, SysVarCategory::decision, of_path},                       // 36 SelectedEver
    {SysVarKind::string, SysVarCategory::general, 0},                               // 37 FileTitle
    {SysVarKind::string, SysVarCategory::file, 0},                                  // 38 FileName
    {SysVarKind::string, SysVarCategory::general, settable},                        // 39 UserName
    {SysVarKind::string, SysVarCategory::general, settable},                        // 40 FirstName
    {SysVarKind::integer, SysVarCategory::general, 0},                              // 41 Sessions
    {SysVarKind::integer, SysVarCategory::general, 0},                              // 42 WindowWidth
    {SysVarKind::integer, SysVarCategory::general, 0},                              // 43 WindowHeight
    {SysVarKind::integer, SysVarCategory::general, 0},                              // 44 ClickX
    {SysVarKind::integer, SysVarCategory::general, 0},                              // 45 ClickY
    {SysVarKind::integer, SysVarCategory::general, 0},                              // 46 CursorX
    {SysVarKind::integer, SysVarCategory::general, 0},                              // 47 CursorY
    {SysVarKind::string, SysVarCategory::time, 0},                                  // 48 FirstDate
    {SysVarKind::string, SysVarCategory::time, 0},                                  // 49 StartTime
    {SysVarKind::real, SysVarCategory::time, 0},                                    // 50 ElapsedDays
    {SysVarKind::string, SysVarCategory::time, 0},                                  // 51 TotalTime
    {SysVarKind::real, SysVarCategory::time, 0},                                    // 52 TotalHours
    {SysVarKind::string, SysVarCategory::time, 0},                                  // 53 SessionTime
    {SysVarKind::real, SysVarCategory::time, 0},                                    // 54 SessionHours
    {SysVarKind::real, SysVarCategory::time, 0},                                    // 55 SystemSeconds
    {SysVarKind::real, SysVarCategory::time, 0},                                    // 56 ClickSeconds
    {SysVarKind::string, SysVarCategory::time, 0},                                  // 57 Date
    {SysVarKind::string, SysVarCategory::time, 0},                                  // 58 Time
    {SysVarKind::string, SysVarCategory::time, 0},                                  // 59 DayName
    {SysVarKind::integer, SysVarCategory::time, 0},                                 // 60 Day
    {SysVarKind::string, SysVarCategory::time, 0},                                  // 61 MonthName
    {SysVarKind::integer, SysVarCategory::time, 0},                                 // 62 Month
    {SysVarKind::integer, SysVarCategory::time, 0},                                 // 63 Year
    {SysVarKind::string, SysVarCategory::time, 0},                                  // 64 FullDate
    {SysVarKind::string, SysVarCategory::general, 0},                               // 65 Key
    {SysVarKind::integer, SysVarCategory::general, 0},                              // 66 KeyNum
    {SysVarKind::integer, SysVarCategory::icons, of_executing},                     // 67 ExecutingIconID
    {SysVarKind::real, SysVarCategory::general, 0},                                 // 68 Pi
    {SysVarKind::real, SysVarCategory::general, 0},                                 // 69 e
    {SysVarKind::integer, SysVarCategory::unlisted, 0},                             // 70 (no name)
    {SysVarKind::string, SysVarCategory::general, 0},                               // 71 Version
    {SysVarKind::integer, SysVarCategory::unlisted, 0},                             // 72 (no name)
    {SysVarKind::string, SysVarCategory::time, 0},                                  // 73 FullTime
    {SysVarKind::real, SysVarCategory::interaction, of_icon},                       // 74 TimeRemaining
    {SysVarKind::real, SysVarCategory::interaction, of_interaction},                // 75 ResponseTime
    {SysVarKind::integer, SysVarCategory::general, 0},                              // 76 Machine
    {SysVarKind::string, SysVarCategory::general, 0},                               // 77 MachineName
    {SysVarKind::integer, SysVarCategory::general, 0},                              // 78 OSNumber
    {SysVarKind::string, SysVarCategory::general, 0},                               // 79 OSName
    {SysVarKind::logical, SysVarCategory::general, 0},                              // 80 ShiftDown
    {SysVarKind::logical, SysVarCategory::general, 0},                              // 81 CommandDown
    {SysVarKind::logical, SysVarCategory::general, 0},                              // 82 AltDown
    {SysVarKind::logical, SysVarCategory::general, 0},                              // 83 CapsLock
    {SysVarKind::logical, SysVarCategory::general, 0},                              // 84 MouseDown
    {SysVarKind::integer, SysVarCategory::icons, of_icon},                          // 85 DisplayX
    {SysVarKind::integer, SysVarCategory::icons, of_icon},                          // 86 DisplayY
    {SysVarKind::real, SysVarCategory::icons, of_icon},                             // 87 PathPosition
    {SysVarKind::real, SysVarCategory::icons, of_icon},                             // 88 PositionX
    {SysVarKind::real, SysVarCategory::icons, of_icon},                             // 89 PositionY
    {SysVarKind::logical, SysVarCategory::icons, of_icon},                          // 90 Moving
    {SysVarKind::logical, SysVarCategory::icons, of_icon},                          // 91 Animating
    {SysVarKind::logical, SysVarCategory::icons, of_icon},                          // 92 Dragging
    {SysVarKind::string, SysVarCategory::interaction, of_response},                 // 93 MatchedIconTitle
    {SysVarKind::integer, SysVarCategory::interaction, of_response},                // 94 ResponseType
    {SysVarKind::integer, SysVarCategory::general, settable},                       // 95 EvalStatus
    {SysVarKind::string, SysVarCategory::general, settable},                        // 96 EvalMessage
    {SysVarKind::logical, SysVarCategory::icons, settable | of_icon},               // 97 Movable
    {SysVarKind::string, SysVarCategory::icons, of_executing},                      // 98 ExecutingIconTitle
    {SysVarKind::integer, SysVarCategory::time, 0},                                 // 99 Hour
    {SysVarKind::integer, SysVarCategory::time, 0},                                 // 100 Minute
    {SysVarKind::integer, SysVarCategory::time, 0},                                 // 101 Sec
    {SysVarKind::logical, SysVarCategory::general, settable},                       // 102 Resume
    {SysVarKind::integer, SysVarCategory::video, of_icon},                          // 103 VideoFrame
    {SysVarKind::integer, SysVarCategory::graphics, settable},                      // 104 LastX
    {SysVarKind::integer, SysVarCategory::graphics, settable},                      // 105 LastY
    {SysVarKind::logical, SysVarCategory::decision, of_decision},                   // 106 AllSelected
    {SysVarKind::integer, SysVarCategory::decision, of_decision},                   // 107 PathCount
    {SysVarKind::integer, SysVarCategory::file, 0},                                 // 108 DiskBytes
    {SysVarKind::integer, SysVarCategory::general, 0},                              // 109 MemoryAvailable
    {SysVarKind::integer, SysVarCategory::file, 0},                                 // 110 FileSize
    {SysVarKind::logical, SysVarCategory::icons, of_icon},                          // 111 Within
    {SysVarKind::string, SysVarCategory::file, 0},                                  // 112 RecordsLocation
    {SysVarKind::integer, SysVarCategory::unlisted, 0},                             // 113 DirectorySize
    {SysVarKind::integer, SysVarCategory::general, 0},                              // 114 WindowTop
    {SysVarKind::string, SysVarCategory::file, 0},                                  // 115 FileLocation
    {SysVarKind::string, SysVarCategory::unlisted, 0},                              // 116 CreatorProgram
    {SysVarKind::integer, SysVarCategory::unlisted, settable},                      // 117 ButtonTime
    {SysVarKind::integer, SysVarCategory::unlisted, settable},                      // 118 MenuTime
    {SysVarKind::logical, SysVarCategory::video, of_icon},                          // 119 VideoDone
    {SysVarKind::logical, SysVarCategory::video, of_icon},                          // 120 VideoResponding
    {SysVarKind::logical, SysVarCategory::general, 0},                              // 121 ControlDown
    {SysVarKind::logical, SysVarCategory::general, 0},                              // 122 DoubleClick
    {SysVarKind::integer, SysVarCategory::file, 0},                                 // 123 IOStatus
    {SysVarKind::string, SysVarCategory::file, 0},                                  // 124 IOMessage
    {SysVarKind::integer, SysVarCategory::interaction, of_response},                // 125 PreviousMatch
    {SysVarKind::integer, SysVarCategory::unlisted, settable},                      // 126 MaxBackground
    {SysVarKind::integer, SysVarCategory::unlisted, 0},                             // 127 TriggerCount
    {SysVarKind::logical, SysVarCategory::general, 0},                              // 128 SoundPlaying
    {SysVarKind::integer, SysVarCategory::general, 0},                              // 129 ScreenDepth
    {SysVarKind::string, SysVarCategory::interaction, 0},                           // 130 LastObjectClicked
    {SysVarKind::string, SysVarCategory::general, 0},                               // 131 Tab
    {SysVarKind::string, SysVarCategory::general, 0},                               // 132 Return
    {SysVarKind::integer, SysVarCategory::general, 0},                              // 133 WindowHandle
    {SysVarKind::string, SysVarCategory::interaction, 0},                           // 134 ObjectMoved
    {SysVarKind::string, SysVarCategory::interaction, of_interaction},              // 135 ObjectMatched
    {SysVarKind::real, SysVarCategory::general, settable},                          // 136 TimeOutLimit
    {SysVarKind::integer, SysVarCategory::interaction, of_icon},                    // 137 ResponseTop
    {SysVarKind::integer, SysVarCategory::interaction, of_icon},                    // 138 ResponseLeft
    {SysVarKind::integer, SysVarCategory::interaction, of_icon},                    // 139 ResponseHeight
    {SysVarKind::integer, SysVarCategory::interaction, of_icon},                    // 140 ResponseWidth
    {SysVarKind::logical, SysVarCategory::interaction, settable | of_interaction},  // 141 ForceCaps
    {SysVarKind::string, SysVarCategory::unlisted, 0},                              // 142 CustomBanner
    {SysVarKind::integer, SysVarCategory::interaction, of_interaction},             // 143 CorrectChoicesMatched
    {SysVarKind::integer, SysVarCategory::interaction, of_interaction},             // 144 WrongChoicesMatched
    {SysVarKind::logical, SysVarCategory::interaction, of_interaction},             // 145 AllCorrectMatched
    {SysVarKind::string, SysVarCategory::unlisted, 0},                              // 146 VideoUsesPrinterPort
    {SysVarKind::string, SysVarCategory::unlisted, 0},                              // 147 MotionTrails
    {SysVarKind::string, SysVarCategory::unlisted, 0},                              // 148 CaseSensitive
    {SysVarKind::string, SysVarCategory::unlisted, 0},                              // 149 PathsReplaced
    {SysVarKind::string, SysVarCategory::unlisted, 0},                              // 150 TotalPathsSelected
    {SysVarKind::string, SysVarCategory::interaction, 0},                           // 151 WordClicked
    {SysVarKind::integer, SysVarCategory::interaction, 0},                          // 152 LineClicked
    {SysVarKind::integer, SysVarCategory::general, settable},                       // 153 ResumeIcon
    {SysVarKind::integer, SysVarCategory::graphics, of_icon},                       // 154 Layer
    {SysVarKind::integer, SysVarCategory::icons, settable},                         // 155 IconLog
    {SysVarKind::logical, SysVarCategory::general, 0},                              // 156 MoviePlaying
    {SysVarKind::string, SysVarCategory::interaction, 0},                           // 157 ObjectClicked
    {SysVarKind::string, SysVarCategory::interaction, 0},                           // 158 LastWordClicked
    {SysVarKind::integer, SysVarCategory::interaction, 0},                          // 159 LastLineClicked
    {SysVarKind::string, SysVarCategory::file, settable},                           // 160 SearchPath
    {SysVarKind::logical, SysVarCategory::general, 0},                              // 161 RightMouseDown
    {SysVarKind::logical, SysVarCategory::general, 0},                              // 162 MiddleMouseDown
    {SysVarKind::integer, SysVarCategory::framework, of_framework},                 // 163 PageCount
    {SysVarKind::integer, SysVarCategory::framework, of_framework},                 // 164 CurrentPageID
    {SysVarKind::integer, SysVarCategory::framework, of_framework},                 // 165 CurrentPageNum
    {SysVarKind::integer, SysVarCategory::framework, of_icon},                      // 166 MatchCount
    {SysVarKind::integer, SysVarCategory::framework, 0},                            // 167 Navigating
    {SysVarKind::integer, SysVarCategory::framework, 0},                            // 168 NavTo
    {SysVarKind::integer, SysVarCategory::framework, 0},                            // 169 NavFrom
    {SysVarKind::integer, SysVarCategory::icons, 0},                                // 170 RootIcon
    {SysVarKind::string, SysVarCategory::icons, 0},                                 // 171 CallStackText
    {SysVarKind::integer, SysVarCategory::icons, of_icon},                          // 172 CalledFrom
    {SysVarKind::string, SysVarCategory::framework, settable},                      // 173 HotTextClicked
    {SysVarKind::integer, SysVarCategory::general, of_icon},                        // 174 MediaPosition
    {SysVarKind::logical, SysVarCategory::general, of_icon},                        // 175 MediaPlaying
    {SysVarKind::integer, SysVarCategory::general, of_icon},                        // 176 MediaLength
    {SysVarKind::integer, SysVarCategory::icons, of_icon},                          // 177 DisplayTop
    {SysVarKind::integer, SysVarCategory::icons, of_icon},                          // 178 DisplayLeft
    {SysVarKind::integer, SysVarCategory::icons, of_icon},                          // 179 DisplayWidth
    {SysVarKind::integer, SysVarCategory::icons, of_icon},                          // 180 DisplayHeight
    {SysVarKind::integer, SysVarCategory::unlisted, of_icon},                       // 181 (no name)
    {SysVarKind::logical, SysVarCategory::decision, of_decision},                   // 182 TimeExpired
    {SysVarKind::string, SysVarCategory::file, 0},                                  // 183 OrigWorkingDirectory
    {SysVarKind::integer, SysVarCategory::framework, of_icon},                      // 184 SearchPercentComplete
    {SysVarKind::string, SysVarCategory::framework, settable},                      // 185 LastSearchString
    {SysVarKind::logical, SysVarCategory::interaction, settable | of_icon},         // 186 Checked
    {SysVarKind::integer, SysVarCategory::icons, of_icon},                          // 187 IconID
    {SysVarKind::string, SysVarCategory::icons, of_icon},                           // 188 IconTitle
    {SysVarKind::integer, SysVarCategory::general, 0},                              // 189 ScreenWidth
    {SysVarKind::integer, SysVarCategory::general, 0},                              // 190 ScreenHeight
    {SysVarKind::string, SysVarCategory::general, 0},                               // 191 OSVersion
    {SysVarKind::integer, SysVarCategory::general, 0},                              // 192 AppType
    {SysVarKind::string, SysVarCategory::general, 0},                               // 193 AppTypeName
    {SysVarKind::integer, SysVarCategory::file, settable},                          // 194 PathType
    {SysVarKind::integer, SysVarCategory::file, settable},                          // 195 FileNameType
    {SysVarKind::integer, SysVarCategory::unlisted, 0},                             // 196 NetConnected
    {SysVarKind::string, SysVarCategory::unlisted, 0},                              // 197 NetLocation
    {SysVarKind::string, SysVarCategory::unlisted, settable},                       // 198 (no name)
}};

// The name of index n is string first_name_string + n.
constexpr uint16_t first_name_string = 624;
// Only these have names, so only these are in the index (198 has none).
constexpr size_t indexed_count = 198;

// Makes the key under which a name is stored and looked up; both sides must use it, or a name
// would hash differently from its own entry. It works on a copy, one char at a time, so the length
// stays the same. Its folding has to agree with os::equal_case_blind: two spellings which that
// function calls equal but which are lowered differently would be found by the scan and missed by
// the hash index.
std::string lower_case(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = os::lower_of(c);
    return lower;
}

// Takes an index, not an id: EntryText has index 8, so its name is string 624 + 8 = 632, while its
// id is 8201. The view does not own its characters; the callers here compare it at once or copy
// it.
std::string_view name_of(size_t index) {
    // The sum is computed as size_t and then narrowed to the 16 bits of a string number. The last
    // index, 198, gives 822, so nothing is lost.
    return res_string(StringId{static_cast<uint16_t>(first_name_string + index)});
}

// Two flags, because there are three states: not yet tried, tried and usable, tried and failed.
// With one flag, a failed build could not be told from one not yet attempted, and each lookup
// would start it again.
struct NameIndex {
    // Set once and never cleared, so the names are read from the string table a single time.
    bool tried = false;
    // While the index is being filled this also carries the result of the last step; afterwards it
    // says whether the table may be used.
    bool built = false;
    // Maps a lower-case name to the variable's id, not to its index. It is to be read only when
    // built is true.
    HashTable table;
};

// A static inside the function is constructed at the first call, not at program start, so it does
// not depend on the order in which other files' globals are set up. It then lasts until the
// program ends, which is what lets built_index hand out a pointer into it.
NameIndex& name_index() {
    static NameIndex index;
    return index;
}

// Built on first use; when it cannot be, names are compared one by one.
const HashTable* built_index() {
    // Must be a reference: with a copy, the flags and the table would be lost on return, and each
    // call would build again.
    NameIndex& index = name_index();
    if (!index.tried) {
        // Set before the work, not after it, so that a failure is remembered too and later lookups
        // go straight to the scan.
        index.tried = true;
        index.built = ht_create(index.table, indexed_count);
        // Testing built in the condition ends the loop at the first step that fails, and skips it
        // altogether when ht_create fails. The string table must be ready by the first lookup,
        // because what this loop reads is not read again.
        for (size_t n = 0; index.built && n < indexed_count; ++n) {
            const std::string_view name = name_of(n);
            // Indexes without a name, such as 70, 72 and 181, are left out; otherwise they would
            // all be entered under the same empty key. Skipping leaves built as it was, so a
            // missing name does not count as a failure.
            if (name.empty()) continue;
            // For EntryText, n = 8 puts the key "entrytext" with the id 8193 + 8 = 8201. The
            // result goes back into built, so one refused insertion gives up the whole index: a
            // partly filled one would report existing names as unknown.
            index.built = ht_insert(index.table, lower_case(name), sv_id(static_cast<SysVar>(n)));
        }
        // Gives back whatever was filled before the failure. This also runs when ht_create itself
        // returned false, so ht_free has to accept a table in that state.
        if (!index.built) ht_free(index.table);
    }
    // Null tells the caller to scan. A pointer that is not null stays valid for later calls, since
    // a built table is not freed here; the caller does not own it.
    return index.built ? &index.table : nullptr;
}

}  // namespace

// Accepts any id and gives a copy of the row, or nothing when the id lies outside 8193 to 8391
// (8193 + 198). The two yes-or-no questions below are built on it, so they inherit this range
// check.
std::optional<SysVarDescriptor> sv_get_descriptor(VariableId id) {
    const std::optional<SysVar> variable = sv_of(id);
    // Has to come before the row is fetched, because sv_descriptor does not check its argument.
    if (!variable) return std::nullopt;
    return sv_descriptor(*variable);
}

// The index is used as it is, and operator[] of std::array checks nothing, so a SysVar cast from a
// number must already be below sv_count; sv_of ensures that for ids. The reference points into the
// constant table and stays valid as long as the program runs.
const SysVarDescriptor& sv_descriptor(SysVar variable) { return descriptors[static_cast<size_t>(variable)]; }

// Looks at the settable bit alone, whatever the mode. Precision (id 8196, flags 0x40) gives true
// and NumEntry (id 8193, flags 0x02) gives false. An id beyond the table also gives false, so
// false does not prove that the variable exists.
bool sv_is_assignable(VariableId id) {
    const std::optional<SysVarDescriptor> descriptor = sv_get_descriptor(id);
    // The optional is tested first; && then keeps the row from being read when there is none.
    return descriptor && descriptor->assignable();
}

// Asks for the category refused (98) only. A variable that is merely unlisted (99), such as
// Random, gives false, and so does an id beyond the table.
bool sv_is_refused(VariableId id) {
    const std::optional<SysVarDescriptor> descriptor = sv_get_descriptor(id);
    return descriptor && descriptor->category == SysVarCategory::refused;
}

// Turns a name into an id by the hash index or, if that could not be built, by comparing all names
// in turn. For "ENTRYTEXT" the key is "entrytext", the candidate is 8201, its name is checked
// against the text asked for, and 8201 is returned.
VariableId sv_find_id(std::string_view name) {
    // Keeps an empty name from being compared with the unnamed entries, which the scan below does
    // not skip.
    if (name.empty()) return variable_id::none;
    // When the index exists its answer is final: a name it lacks does not go on to the scan. What
    // ht_lookup returns for a miss is passed on unchanged, so it has to be the same value as
    // variable_id::none.
    if (const HashTable* table = built_index()) {
        // The function passed along confirms a candidate: it gets an id from the table and
        // compares that variable's real name with the one asked for. The lookup uses the lowered
        // copy as its key, while this check uses the caller's own spelling and ignores case.
        return ht_lookup(*table, lower_case(name), [name](uint16_t id) {
            // Turns the id back into an index, 8201 into 8, since name_of counts from 0. An id
            // outside the table gives no variable, and the candidate is turned down.
            const std::optional<SysVar> variable = sv_of(id);
            return variable && os::equal_case_blind(name_of(static_cast<size_t>(*variable)), name);
        });
    }
    // Reached only when there is no index. It covers the same range as the index does, so both
    // ways know the same variables; changing the bound for one means changing it for the other.
    // Should two names be equal, the lower index wins.
    for (size_t n = 0; n < indexed_count; ++n) {
        if (os::equal_case_blind(name_of(n), name)) return sv_id(static_cast<SysVar>(n));
    }
    // Reached only by the scan, after all indexed names have been compared without a match.
    return variable_id::none;
}

// The size is that of a buffer with its closing NUL, so the result has at most size - 1
// characters. With size 10, "SearchPercentComplete" becomes "SearchPer", which sv_find_id would no
// longer recognise; a name meant to be looked up again needs a size such as sv_name_room.
std::string sv_get_name(VariableId id, size_t size) {
    const std::optional<SysVar> variable = sv_of(id);
    // Size 0 must be caught here: below, size - 1 would wrap round to the largest size_t, and
    // resize would throw. Size 1 passes and gives an empty text.
    if (!variable || size == 0) return {};
    // Copied into a string of its own, since the view's characters belong to the string table and
    // must not be cut there.
    std::string name(name_of(static_cast<size_t>(*variable)));
    // The comparison is >= because the NUL needs a place too: "EntryText" has 9 characters, so it
    // stays whole with size 10 and is cut to "EntryTex" with size 9.
    if (name.size() >= size) name.resize(size - 1);
    return name;
}

}  // namespace qs
