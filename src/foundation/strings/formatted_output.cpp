#include "foundation/strings/formatted_output.h"

#include <algorithm>

namespace qs {
namespace {

// Widths and positions beyond these are read as these: no template needs more, and a huge width must not spin.
constexpr unsigned width_limit = 4096;
constexpr unsigned position_limit = 0xFFFF;

constexpr std::string_view positional_mode = "%$";
constexpr std::string_view hex_digits = "0123456789ABCDEF";

// Where formatted characters go: a bounded buffer, or a string without a bound.
class Output {
public:
    explicit Output(size_t limit) : limit_(limit) {}

    bool full() const { return text_.size() >= limit_; }
    void put(char c) {
        if (!full()) text_ += c;
    }
    void put(std::string_view text) { text_.append(text.substr(0, limit_ - text_.size())); }
    std::string& text() { return text_; }

private:
    std::string text_;
    size_t limit_;
};

struct Conversion {
    bool alternate = false;  // "#"
    bool zero_pad = false;   // "0"
    unsigned width = 0;
    unsigned position = 0;  // 1-based; 0 when the conversion names none
};

void ap_put_char(Output& out, char c) { out.put(c); }
void ap_put_string(Output& out, std::string_view text) { out.put(text); }

void ap_put_number(Output& out, uint32_t value, unsigned radix, bool is_signed, const Conversion& conversion,
                   std::string_view prefix = {}) {
    const bool negative = is_signed && static_cast<int32_t>(value) < 0;
    uint32_t magnitude = negative ? 0u - value : value;
    char digits[32];
    size_t count = 0;
    do {
        digits[count++] = hex_digits[magnitude % radix];
        magnitude /= radix;
    } while (magnitude != 0);
    if (negative) out.put('-');
    out.put(prefix);
    for (size_t pad = count; pad < conversion.width && !out.full(); ++pad) out.put(conversion.zero_pad ? '0' : ' ');
    while (count > 0) out.put(digits[--count]);
}

void put_eight_hex(Output& out, uint32_t value) {
    for (int shift = 28; shift >= 0; shift -= 4) out.put(hex_digits[value >> shift & 0xF]);
}

// A segmented address: the selector, which is the second word, then the offset.
void ap_put_pointer(Output& out, uint32_t offset, uint32_t selector) {
    put_eight_hex(out, selector);
    out.put(':');
    put_eight_hex(out, offset);
}

unsigned read_decimal(std::string_view format, size_t& i, unsigned limit) {
    unsigned value = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        value = std::min(limit, value * 10 + static_cast<unsigned>(format[i++] - '0'));
    }
    return value;
}

// Reads the flags, width and position after a "%"; `i` ends on the conversion letter (or the end of the format).
Conversion read_conversion(std::string_view format, size_t& i) {
    Conversion conversion;
    const auto take = [&](char c) { return i < format.size() && format[i] == c ? (++i, true) : false; };
    conversion.alternate = take('#');
    conversion.zero_pad = take('0');
    conversion.width = read_decimal(format, i, width_limit);
    if (take('$')) {
        conversion.position = std::max(1u, std::min(conversion.width, position_limit));
        conversion.width = 0;
        conversion.zero_pad = take('0') || conversion.zero_pad;
        conversion.width = read_decimal(format, i, width_limit);
    }
    if (!take('l')) take('L');  // every argument has its own size already
    return conversion;
}

std::string format(std::string_view format, std::span<const FormatArgument> arguments, size_t limit) {
    Output out{limit};
    const bool positional = format.starts_with(positional_mode);
    size_t i = positional ? positional_mode.size() : 0;
    size_t next = positional ? 1 : 0;  // index of the argument that an unpositioned conversion takes
    const auto argument = [&](size_t index) { return index < arguments.size() ? arguments[index] : FormatArgument{}; };

    while (i < format.size() && !out.full()) {
        if (format[i] != '%') {
            out.put(format[i++]);
            continue;
        }
        const size_t start = i++;
        const Conversion conversion = read_conversion(format, i);
        const char letter = i < format.size() ? format[i] : '\0';
        const size_t index = conversion.position ? conversion.position - 1 : next;
        const FormatArgument& a = argument(index);
        size_t used = 1;
        switch (letter) {
            case '%':
                out.put('%');
                used = 0;
                break;
            case 'c':
            case 'C': ap_put_char(out, static_cast<char>(a.word())); break;
            case 'd':
            case 'D': ap_put_number(out, a.word(), 10, true, conversion); break;
            case 'u':
            case 'U': ap_put_number(out, a.word(), 10, false, conversion); break;
            case 'x':
            case 'X': ap_put_number(out, a.word(), 16, false, conversion, conversion.alternate ? "0x" : ""); break;
            case 's':
            case 'S':
            case 'P': ap_put_string(out, a.text()); break;
            case 'k':
            case 'K':
                ap_put_number(out, static_cast<uint32_t>((uint64_t{a.word()} + 1023) / 1024), 10, false, conversion);
                if (conversion.alternate) out.put('K');
                break;
            case 'p':
                ap_put_pointer(out, a.word(), argument(index + 1).word());
                used = 2;
                break;
            default:
                // Not a conversion after all: it is shown as written.
                out.put(format.substr(start, i - start + (letter != '\0')));
                used = 0;
                break;
        }
        if (letter != '\0') ++i;
        // In positional mode every unpositioned conversion takes the second argument, so `next` stays there.
        if (used != 0 && !positional) next = index + used;
    }
    return std::move(out.text());
}

}  // namespace

size_t vaprintf(std::span<char> out, std::string_view format_text, std::span<const FormatArgument> arguments) {
    if (out.empty()) return 0;
    const std::string text = format(format_text, arguments, out.size() - 1);
    std::copy(text.begin(), text.end(), out.begin());
    out[text.size()] = '\0';
    return text.size();
}

std::string vaprintf_string(std::string_view format_text, std::span<const FormatArgument> arguments) {
    return format(format_text, arguments, std::string::npos);
}

}  // namespace qs
