/*
 * Splits a source into lines, each line into a word and a text, and replaces the escapes in the
 * text. A bad line is recorded as a problem and skipped, so one mistake does not hide the lines
 * after it. The words are views into the source, which must therefore outlive the result, while
 * the texts are copies.
 */
#include "foundation/messages/resource_text.h"

#include <charconv>

namespace qs {
namespace {

// Replaces the escapes of a text; false when one is not understood.
bool unescape(std::string_view text, std::string& out) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out.push_back(text[i]);
            continue;
        }
        // A lone backslash at the end of the text has nothing to escape and is refused.
        if (++i == text.size()) return false;
        switch (text[i]) {
            case 't': out.push_back('\t'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case '\\': out.push_back('\\'); break;
            case 'x': {
                unsigned byte = 0;
                if (i + 2 >= text.size()) return false;
                // Exactly two hex digits must be consumed: \x41 gives the byte 65, while \x4g
                // stops after one digit and fails the test of the end pointer.
                const auto [end, failure] = std::from_chars(text.data() + i + 1, text.data() + i + 3, byte, 16);
                if (failure != std::errc{} || end != text.data() + i + 3) return false;
                out.push_back(static_cast<char>(byte));
                i += 2;
                break;
            }
            default: return false;
        }
    }
    return true;
}

}  // namespace

ResourceLines parse_resource_lines(std::string_view source) {
    ResourceLines result;
    size_t number = 0;
    while (!source.empty()) {
        // The last line may lack its newline. The search then gives npos, substr takes the rest
        // and the source becomes empty, which ends the loop.
        const size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
        ++number;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        // Only the first TAB separates, so later ones belong to the text. A line without a TAB is
        // accepted as a word with an empty text.
        const size_t tab = line.find('\t');
        ResourceLine parsed{number, line.substr(0, tab), {}};
        if (parsed.word.empty()) {
            result.problems.push_back({number, "a line must begin with a word"});
            continue;
        }
        if (tab != std::string_view::npos && !unescape(line.substr(tab + 1), parsed.text)) {
            result.problems.push_back({number, "an escape is not understood"});
            continue;
        }
        result.lines.push_back(std::move(parsed));
    }
    return result;
}

}  // namespace qs
