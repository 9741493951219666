// Comparing names without regard to case, as the system compares section, key, atom and registry names: byte by
// byte through the Windows-1252 upper case, whatever the process locale.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/os/codepage.h"

namespace qs::os {

inline bool equal_case_blind(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (upper_of(a[i]) != upper_of(b[i])) return false;
    }
    return true;
}

}  // namespace qs::os
