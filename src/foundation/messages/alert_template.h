// Alert templates: the icon, up to three button labels, the message text and its sub-texts of each numbered alert,
// kept as readable sources in resources/alerts/:
//     alert    15          a new template and its number
//     icon     stop        information, exclamation, stop, question, or a number
//     button1  Cancel      a label; one not given, or empty, hides its button; a leading digit 1 to 3 gives the
//                          button's place in the row and is not shown
//     text     %m          the message: a format in which "%m" stands for a sub-text
//     subtext  ...         sub-texts 1, 2, ... in order; a sub-text may itself hold "%m"
// (a TAB between word and text, escapes as in every resource source).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qs {

enum class AlertNumber : uint16_t {};

namespace alert {
inline constexpr AlertNumber dialog_problem{9};
inline constexpr AlertNumber file_problem{15};
inline constexpr AlertNumber missing_alert{207};
}  // namespace alert

// What went wrong with a dialog, the sub-texts of alert::dialog_problem.
namespace dialog_problem_subtext {
inline constexpr int32_t creation_failed = 1;
inline constexpr int32_t setup_failed = 2;
inline constexpr int32_t cancel_refused = 3;
}  // namespace dialog_problem_subtext

// Kinds beyond the four named ones are kept, and show no icon.
enum class AlertIcon : uint16_t { information = 0, exclamation = 1, stop = 2, question = 3 };

// The system's icon and beep for each kind: IDI_ASTERISK with MB_ICONASTERISK and so on; other kinds show none
// and beep as MB_OK.
struct AlertIconLook {
    uint32_t system_icon;  // 0: none
    uint32_t beep;
};
constexpr AlertIconLook msg_icon_look(AlertIcon icon) {
    switch (icon) {
        case AlertIcon::information: return {32516, 0x40};
        case AlertIcon::exclamation: return {32515, 0x30};
        case AlertIcon::stop: return {32513, 0x10};
        case AlertIcon::question: return {32514, 0x20};
        default: return {0, 0};
    }
}

inline constexpr size_t alert_button_count = 3;

struct AlertTemplate {
    AlertIcon icon = AlertIcon::information;
    std::array<std::string, alert_button_count> labels;
    std::string text;
    std::vector<std::string> subtexts;
};

const AlertTemplate* msg_find_template(AlertNumber number);

// What is wrong in the shipped sources: unknown words, lines outside a template, numbers given twice.
std::vector<std::string> msg_template_problems();

}  // namespace qs
