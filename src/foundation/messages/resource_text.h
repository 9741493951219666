// The readable sources of strings and alerts in resources/: lines of a word, a TAB and a text, with '#' lines and
// blank lines between them. A text is Windows-1252 and written in ASCII, with the escapes \t, \n, \r, \\ and \xNN.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

struct ResourceLine {
    size_t number;  // 1-based, for messages about the source
    std::string_view word;
    std::string text;  // with its escapes replaced
};

struct ResourceProblem {
    size_t line;
    std::string what;
};

struct ResourceLines {
    std::vector<ResourceLine> lines;
    std::vector<ResourceProblem> problems;
};

ResourceLines parse_resource_lines(std::string_view source);

}  // namespace qs
