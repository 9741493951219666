#include "builtins/text_functions.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "foundation/keys/key_names.h"
#include "platform/os/codepage.h"
#include "platform/os/integers.h"

namespace qs {

namespace {

constexpr int32_t repeat_limit = 32767;
// A text read as a key name is looked at up to this length.
constexpr size_t key_text_limit = 99;

// The virtual keys whose key is also a character: their codes are that character.
constexpr std::array<os::VirtualKey, 5> character_keys{os::VK_BACK, os::VK_TAB, os::VK_RETURN, os::VK_ESCAPE,
                                                       os::VK_SPACE};

void sf_SubStr(std::span<Value> arguments, Value& result) {
    const ValueText text{arguments[0]};
    const int64_t first = std::max<int64_t>(arguments[1].integer(), 1);
    const int64_t last = std::min<int64_t>(arguments[2].integer(), static_cast<int64_t>(text.text().size()));
    if (last < first) return;
    sf_set_text(result, text.text().substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1)));
}

void sf_UpperCase(std::span<Value> arguments, Value& result) {
    sf_set_text(result, os::to_upper(ValueText{arguments[0]}.text()));
}

void sf_LowerCase(std::span<Value> arguments, Value& result) {
    sf_set_text(result, os::to_lower(ValueText{arguments[0]}.text()));
}

// The whole count: a text may be longer than 65,535 characters.
void sf_CharCount(std::span<Value> arguments, Value& result) {
    result.set_int(saturate<int32_t>(ValueText{arguments[0]}.text().size()));
}

void sf_Strip(std::span<Value> arguments, Value& result) {
    const ValueText characters{arguments[0]};
    const ValueText text{arguments[1]};
    std::string kept;
    for (const char c : text.text()) {
        if (characters.text().find(c) == std::string_view::npos) kept += c;
    }
    sf_set_text(result, kept);
}

void sf_Reduce(std::span<Value> arguments, Value& result) {
    const ValueText characters{arguments[0]};
    const ValueText held{arguments[1]};
    const std::string_view text = held.text();
    std::string reduced;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool repeat = i > 0 && text[i] == text[i - 1];
        if (repeat && characters.text().find(text[i]) != std::string_view::npos) continue;
        reduced += text[i];
    }
    sf_set_text(result, reduced);
}

// A result too large for memory is the language's error 11, not a failure of the player.
void sf_RepeatString(std::span<Value> arguments, Value& result) {
    const ValueText text{arguments[0]};
    const int32_t times = std::min(arguments[1].integer(), repeat_limit);
    if (times < 1 || text.text().empty()) return;
    const uint64_t length = uint64_t{text.text().size()} * static_cast<uint64_t>(times);
    const MemHandle block = length < SIZE_MAX ? ev_text_block(static_cast<size_t>(length)) : MemHandle::none;
    if (block == MemHandle::none) {
        ev_set_error(EvError::out_of_memory);
        return;
    }
    {
        const MemLock lock{block};
        char* out = reinterpret_cast<char*>(lock.bytes().data());
        for (int32_t i = 0; i < times; ++i, out += text.text().size()) {
            std::memcpy(out, text.text().data(), text.text().size());
        }
    }
    ev_value_set_handle(result, block);
}

// A text of digits is a character code, a control character stands for itself, and anything else is read as
// the name of a key.
void sf_Char(std::span<Value> arguments, Value& result) {
    const ValueText held{arguments[0]};
    const std::string_view text = held.text();
    if (text.empty()) return;
    const auto first = static_cast<uint8_t>(text[0]);
    char character = 0;
    if (os::is_digit(first)) {
        uint32_t code = 0;
        for (size_t i = 0; i < text.size() && os::is_digit(text[i]); ++i) {
            code = code * 10 + static_cast<uint32_t>(text[i] - '0');
        }
        character = static_cast<char>(code & 0xFF);
    } else if (first < ' ') {
        character = text[0];
    } else {
        const KeyCode key = key_from_text(text.substr(0, key_text_limit)) & key_bit::key_mask;
        if ((key & key_bit::virtual_key) == 0) {
            character = static_cast<char>(key & 0xFF);
        } else {
            const auto virtual_key = static_cast<os::VirtualKey>(key & 0xFF);
            if (std::find(character_keys.begin(), character_keys.end(), virtual_key) != character_keys.end()) {
                character = static_cast<char>(virtual_key);
            }
        }
    }
    sf_set_text(result, std::string_view{&character, 1});
}

void sf_Code(std::span<Value> arguments, Value& result) {
    const ValueText held{arguments[0]};
    const std::string_view text = held.text();
    result.set_int(text.empty() ? 0 : static_cast<uint8_t>(text[0]));
}

// Past the end (or before the start) the new text is appended; a count of 0 or less inserts it.
void sf_ReplaceString(std::span<Value> arguments, Value& result) {
    const ValueText held{arguments[0]};
    const std::string_view text = held.text();
    const int32_t first = arguments[1].integer();
    const int32_t count = arguments[2].integer();
    const ValueText replacement{arguments[3]};
    std::string out;
    if (first < 1 || static_cast<size_t>(first) > text.size()) {
        out.append(text).append(replacement.text());
    } else {
        const size_t at = static_cast<size_t>(first) - 1;
        const size_t removed = count <= 0 ? 0 : std::min<size_t>(static_cast<size_t>(count), text.size() - at);
        out.append(text.substr(0, at)).append(replacement.text()).append(text.substr(at + removed));
    }
    sf_set_text(result, out);
}

constexpr SysFuncBinding bindings[] = {
    {"SubStr", sf_SubStr},
    {"UpperCase", sf_UpperCase},
    {"LowerCase", sf_LowerCase},
    {"CharCount", sf_CharCount},
    {"Strip", sf_Strip},
    {"Reduce", sf_Reduce},
    {"RepeatString", sf_RepeatString},
    {"Char", sf_Char},
    {"Code", sf_Code},
    {"ReplaceString", sf_ReplaceString},
};

}  // namespace

std::span<const SysFuncBinding> sf_text_functions() { return bindings; }

}  // namespace qs
