// Comparing names without regard to case, as the system compares section, key, atom and registry names: by the
// Windows-1252 upper case of each byte, whatever the process locale.
#pragma once

#include <cstddef>
#include <string_view>

namespace qs::os {

constexpr char upper_case_1252(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7))
        return static_cast<char>(byte - 0x20);
    switch (byte) {
        case 0x9A: return static_cast<char>(0x8A);  // s caron
        case 0x9C: return static_cast<char>(0x8C);  // oe ligature
        case 0x9E: return static_cast<char>(0x8E);  // z caron
        case 0xFF: return static_cast<char>(0x9F);  // y diaeresis
        default: return c;
    }
}

constexpr bool equal_case_blind(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (upper_case_1252(a[i]) != upper_case_1252(b[i])) return false;
    }
    return true;
}

}  // namespace qs::os
