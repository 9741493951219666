// The player's own small formatter: output bounded by the caller's buffer, positional arguments ("%2$s") so that
// translated templates may reorder them, and a kilobyte conversion ("%#k"). Arguments are typed, so a template
// that asks for the wrong kind gets a blank rather than a stray word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qs {

class FormatArgument {
public:
    enum class Kind : uint8_t { number, text };

    constexpr FormatArgument() = default;
    constexpr FormatArgument(int32_t value) : word_(static_cast<uint32_t>(value)) {}
    constexpr FormatArgument(uint32_t value) : word_(value) {}
    constexpr FormatArgument(char value) : word_(static_cast<uint8_t>(value)) {}
    constexpr FormatArgument(std::string_view text) : kind_(Kind::text), text_(text) {}
    constexpr FormatArgument(const char* text) : FormatArgument(std::string_view{text ? text : ""}) {}
    FormatArgument(const std::string& text) : FormatArgument(std::string_view{text}) {}

    constexpr Kind kind() const { return kind_; }
    // The 32-bit word that numeric and character conversions show; 0 for a text.
    constexpr uint32_t word() const { return word_; }
    // The text that string conversions show; empty for a number.
    constexpr std::string_view text() const { return text_; }

private:
    Kind kind_ = Kind::number;
    uint32_t word_ = 0;
    std::string_view text_;
};

// Writes at most out.size() - 1 characters and always a NUL after them (nothing at all into an empty buffer);
// returns the number of characters written. Conversions that find no argument show 0 or nothing.
size_t vaprintf(std::span<char> out, std::string_view format, std::span<const FormatArgument> arguments);

template <typename... Arguments>
size_t aprintf(std::span<char> out, std::string_view format, const Arguments&... arguments) {
    const FormatArgument list[] = {FormatArgument{arguments}..., FormatArgument{}};
    return vaprintf(out, format, std::span<const FormatArgument>{list, sizeof...(Arguments)});
}

// The same without a buffer's limit.
std::string vaprintf_string(std::string_view format, std::span<const FormatArgument> arguments);

template <typename... Arguments>
std::string aprintf_string(std::string_view format, const Arguments&... arguments) {
    const FormatArgument list[] = {FormatArgument{arguments}..., FormatArgument{}};
    return vaprintf_string(format, std::span<const FormatArgument>{list, sizeof...(Arguments)});
}

}  // namespace qs
