/*
 * Builds a sorted table from the embedded string sources on first use and answers lookups by
 * binary search. Malformed lines and repeated numbers do not stop the build; they are collected
 * beside the entries and can be read through res_string_table_problems. The table is constant once
 * built, so the views handed out stay valid while the static lives.
 */
#include "foundation/messages/string_table.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/os/resources.h"

namespace qs {
namespace {

constexpr std::string_view source_folder = "strings/";

struct Entry {
    uint16_t number;
    std::string text;
};

struct Table {
    std::vector<Entry> entries;  // sorted by number; the first of a number given twice
    std::vector<std::string> problems;
};

std::optional<uint16_t> string_number(std::string_view word) {
    uint16_t number = 0;
    // The whole word must be a decimal number that fits 16 bits: "70000" fails on range and "12a"
    // on the end pointer. A minus sign fails too, the type being unsigned.
    const auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (failure != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    return number;
}

Table build_table() {
    Table table;
    for (const os::Resource& source : os::list_resources(source_folder)) {
        ResourceLines parsed = parse_resource_lines(source.text);
        const auto complain = [&](size_t line, std::string_view what) {
            table.problems.push_back(std::string{source.name} + ":" + std::to_string(line) + ": " + std::string{what});
        };
        for (const ResourceProblem& problem : parsed.problems) complain(problem.line, problem.what);
        for (ResourceLine& line : parsed.lines) {
            const std::optional<uint16_t> number = string_number(line.word);
            if (!number) {
                complain(line.number, "a string's number must be 0 to 65535");
                continue;
            }
            // The text is moved out of the parsed line, which is not read again. The word could
            // not be kept this way, being a view into the source.
            table.entries.push_back({*number, std::move(line.text)});
        }
    }
    // The sort must be stable, because the pass below keeps the first of equal numbers and that
    // has to be the one met first in the sources. Numbers 7, 3, 7 become 3, 7, 7, and the second 7
    // is reported and dropped.
    std::stable_sort(table.entries.begin(), table.entries.end(),
                     [](const Entry& a, const Entry& b) { return a.number < b.number; });
    const auto twice = std::unique(table.entries.begin(), table.entries.end(), [&](const Entry& a, const Entry& b) {
        if (a.number != b.number) return false;
        table.problems.push_back("string " + std::to_string(b.number) + " is given twice");
        return true;
    });
    table.entries.erase(twice, table.entries.end());
    return table;
}

const Table& table() {
    static const Table built = build_table();
    return built;
}

}  // namespace

std::optional<std::string_view> res_find_string(StringId id) {
    const std::vector<Entry>& entries = table().entries;
    const auto found = std::lower_bound(entries.begin(), entries.end(), static_cast<uint16_t>(id),
                                        [](const Entry& entry, uint16_t number) { return entry.number < number; });
    // lower_bound gives the first number not below the one sought, so a missing 5 between 4 and 9
    // finds 9 and must be rejected.
    if (found == entries.end() || found->number != static_cast<uint16_t>(id)) return std::nullopt;
    return found->text;
}

// A missing string and an empty one look alike here; callers that must tell them apart use
// res_find_string.
std::string_view res_string(StringId id) { return res_find_string(id).value_or(std::string_view{}); }

std::vector<std::string> res_string_table_problems() { return table().problems; }

}  // namespace qs
