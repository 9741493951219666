#include "builtins/line_functions.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace qs {

namespace {

constexpr char carriage_return = '\r';
constexpr size_t none = std::string_view::npos;

// The delimiter of a call: the first character of the argument at `position` when there is one, else CR.
char delimiter_of(std::span<Value> arguments, size_t position) {
    if (position >= arguments.size()) return carriage_return;
    const ValueText text{arguments[position]};
    return text.text().empty() ? carriage_return : text.text()[0];
}

// Line n (from 1) runs from the end of the (n - 1)-th delimiter up to and including the n-th.
class Lines {
public:
    Lines(std::string_view text, char delimiter) : text_(text), delimiter_(delimiter) {}

    // Where line n starts, which may be the end of the text; none when the text has fewer delimiters.
    size_t start_of(int64_t n) const {
        size_t at = 0;
        for (int64_t line = 1; line < n; ++line) {
            const size_t end = text_.find(delimiter_, at);
            if (end == none) return none;
            at = end + 1;
        }
        return at;
    }
    // Line n holds something, or is the first line.
    bool exists(int64_t n) const {
        const size_t start = start_of(n);
        return start != none && (n <= 1 || start < text_.size());
    }
    // Where the line that starts at `at` ends, after its delimiter.
    size_t end_after(size_t at) const {
        const size_t end = text_.find(delimiter_, at);
        return end == none ? text_.size() : end + 1;
    }
    // From the start of line n to the end of line m, m >= n.
    std::pair<size_t, size_t> range(int64_t n, int64_t m) const {
        const size_t start = start_of(n);
        size_t end = start;
        for (int64_t line = n; line <= m && end < text_.size(); ++line) end = end_after(end);
        return {start, end};
    }
    size_t delimiters() const { return static_cast<size_t>(std::count(text_.begin(), text_.end(), delimiter_)); }

private:
    std::string_view text_;
    char delimiter_;
};

// The lines n to m of a call: m defaults to n and the two are put in order; 0 counts as 1, but both 0 is no
// range at all.
struct LineRange {
    int64_t first = 0;
    int64_t last = 0;
    bool empty = false;
};

LineRange range_of(std::span<Value> arguments) {
    int64_t first = arguments[1].integer();
    int64_t last = arguments.size() > 2 ? arguments[2].integer() : first;
    if (first <= 0 && last <= 0) return {0, 0, true};
    if (last < first) std::swap(first, last);
    return {std::max<int64_t>(first, 1), std::max<int64_t>(last, 1), false};
}

// 1 plus the delimiters, less those of the run that ends the text; the text's first character belongs to that run
// only when it is the whole text.
void sf_LineCount(std::span<Value> arguments, Value& result) {
    const ValueText held{arguments[0]};
    const std::string_view text = held.text();
    const char delimiter = delimiter_of(arguments, 1);
    if (text.empty()) {
        result.set_int(0);
        return;
    }
    int64_t count = 1 + static_cast<int64_t>(Lines{text, delimiter}.delimiters());
    for (size_t i = text.size(); i > 0 && text[i - 1] == delimiter; --i) {
        if (i - 1 == 0 && text.size() > 1) break;
        --count;
    }
    result.set_int(static_cast<int32_t>(std::min<int64_t>(count, std::numeric_limits<int32_t>::max())));
}

// The delimiters between the lines, not the one after the last.
void sf_GetLine(std::span<Value> arguments, Value& result) {
    const ValueText held{arguments[0]};
    const std::string_view text = held.text();
    const char delimiter = delimiter_of(arguments, 3);
    const LineRange wanted = range_of(arguments);
    const Lines lines{text, delimiter};
    if (wanted.empty || !lines.exists(wanted.first)) return;
    auto [start, end] = lines.range(wanted.first, wanted.last);
    if (end > start && text[end - 1] == delimiter) --end;
    sf_set_text(result, text.substr(start, end - start));
}

std::string without_lines(std::string_view text, const Lines& lines, int64_t first, int64_t last) {
    const auto [start, end] = lines.range(first, last);
    std::string out{text.substr(0, start)};
    out += text.substr(end);
    return out;
}

// The lines and the delimiter that ends the last of them go; a text without line n stays as it is.
void sf_DeleteLine(std::span<Value> arguments, Value& result) {
    const ValueText held{arguments[0]};
    const std::string_view text = held.text();
    const LineRange wanted = range_of(arguments);
    const Lines lines{text, delimiter_of(arguments, 3)};
    if (wanted.empty) return;
    if (!lines.exists(wanted.first)) {
        sf_set_text(result, text);
        return;
    }
    sf_set_text(result, without_lines(text, lines, wanted.first, wanted.last));
}

// The new line and a delimiter at the start of line n + 1. A text with fewer lines first gets the delimiters it
// lacks, one fewer when it is empty or ends with a delimiter already. Authors can ask for any number of lines, so
// the result is made where running out of memory is the language's error 11.
void insert_line(std::string_view text, int64_t after, std::string_view line, char delimiter, Value& result) {
    const Lines lines{text, delimiter};
    size_t at = after <= 0 ? 0 : lines.start_of(after + 1);
    uint64_t padding = 0;
    if (at == none) {
        at = text.size();
        padding = static_cast<uint64_t>(after) - lines.delimiters();
        if (text.empty() || text.back() == delimiter) --padding;
    }
    const uint64_t length = text.size() + padding + line.size() + 1;
    const MemHandle block = length < SIZE_MAX ? ev_text_block(static_cast<size_t>(length)) : MemHandle::none;
    if (block == MemHandle::none) {
        ev_set_error(EvError::out_of_memory);
        return;
    }
    {
        const MemLock lock{block};
        char* out = reinterpret_cast<char*>(lock.data());
        std::memcpy(out, text.data(), at);
        out += at;
        std::memset(out, delimiter, padding);
        out += padding;
        std::memcpy(out, line.data(), line.size());
        out += line.size();
        *out++ = delimiter;
        std::memcpy(out, text.data() + at, text.size() - at);
    }
    ev_value_set_handle(result, block);
}

void sf_InsertLine(std::span<Value> arguments, Value& result) {
    const ValueText text{arguments[0]};
    const ValueText line{arguments[2]};
    insert_line(text.text(), arguments[1].integer(), line.text(), delimiter_of(arguments, 3), result);
}

// Line n goes with its delimiter, and the new line takes its place after line n - 1.
void sf_ReplaceLine(std::span<Value> arguments, Value& result) {
    const ValueText held{arguments[0]};
    const std::string_view text = held.text();
    const ValueText line{arguments[2]};
    const char delimiter = delimiter_of(arguments, 3);
    const int64_t n = std::max<int64_t>(arguments[1].integer(), 1);
    const Lines lines{text, delimiter};
    const std::string rest = lines.exists(n) ? without_lines(text, lines, n, n) : std::string{text};
    insert_line(rest, n - 1, line.text(), delimiter, result);
}

constexpr SysFuncBinding bindings[] = {
    {"LineCount", sf_LineCount},   {"GetLine", sf_GetLine},         {"DeleteLine", sf_DeleteLine},
    {"InsertLine", sf_InsertLine}, {"ReplaceLine", sf_ReplaceLine},
};

}  // namespace

std::span<const SysFuncBinding> sf_line_functions() { return bindings; }

}  // namespace qs
