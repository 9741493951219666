#include "foundation/messages/alert_template.h"

#include <charconv>
#include <map>
#include <string_view>

#include "foundation/messages/resource_text.h"
#include "platform/os/resources.h"

namespace qs {
namespace {

constexpr std::string_view source_folder = "alerts/";

struct Templates {
    std::map<uint16_t, AlertTemplate> by_number;
    std::vector<std::string> problems;
};

template <typename Number>
std::optional<Number> number_of(std::string_view text) {
    Number number = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || failure != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return number;
}

std::optional<AlertIcon> icon_of(std::string_view name) {
    if (name == "information") return AlertIcon::information;
    if (name == "exclamation") return AlertIcon::exclamation;
    if (name == "stop") return AlertIcon::stop;
    if (name == "question") return AlertIcon::question;
    if (const auto kind = number_of<uint16_t>(name)) return static_cast<AlertIcon>(*kind);
    return std::nullopt;
}

// Applies one line to the template; false when the line means nothing.
bool apply(AlertTemplate& alert, const ResourceLine& line) {
    if (line.word == "icon") {
        const std::optional<AlertIcon> icon = icon_of(line.text);
        if (icon) alert.icon = *icon;
        return icon.has_value();
    }
    if (line.word.size() == 7 && line.word.starts_with("button") && line.word[6] >= '1' && line.word[6] <= '3') {
        alert.labels[static_cast<size_t>(line.word[6] - '1')] = line.text;
        return true;
    }
    if (line.word == "text") {
        alert.text = line.text;
        return true;
    }
    if (line.word == "subtext") {
        alert.subtexts.push_back(line.text);
        return true;
    }
    return false;
}

Templates build_templates() {
    Templates templates;
    for (const os::Resource& source : os::list_resources(source_folder)) {
        const ResourceLines parsed = parse_resource_lines(source.text);
        const auto complain = [&](size_t line, std::string_view what) {
            templates.problems.push_back(std::string{source.name} + ":" + std::to_string(line) + ": " +
                                         std::string{what});
        };
        for (const ResourceProblem& problem : parsed.problems) complain(problem.line, problem.what);
        AlertTemplate* current = nullptr;
        for (const ResourceLine& line : parsed.lines) {
            if (line.word == "alert") {
                const std::optional<uint16_t> number = number_of<uint16_t>(line.text);
                current = nullptr;
                if (!number) {
                    complain(line.number, "an alert's number must be 0 to 65535");
                } else if (!templates.by_number.try_emplace(*number).second) {
                    complain(line.number, "alert " + line.text + " is given twice");
                } else {
                    current = &templates.by_number[*number];
                }
            } else if (current == nullptr) {
                complain(line.number, "a line must follow an \"alert\" line");
            } else if (!apply(*current, line)) {
                complain(line.number, "\"" + std::string{line.word} + "\" is not understood");
            }
        }
    }
    return templates;
}

const Templates& templates() {
    static const Templates built = build_templates();
    return built;
}

}  // namespace

const AlertTemplate* msg_find_template(AlertNumber number) {
    const auto& by_number = templates().by_number;
    const auto found = by_number.find(static_cast<uint16_t>(number));
    return found == by_number.end() ? nullptr : &found->second;
}

std::vector<std::string> msg_template_problems() { return templates().problems; }

}  // namespace qs
