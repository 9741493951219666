// Bytes written out by hand, for checking a codec against its format rather than against itself.
#pragma once

#include <string_view>

#include "platform/os/bytes.h"

namespace qs::test {

// Pairs of hexadecimal digits, and 'quoted text'; white space between them is ignored: hex("0300 'abc' 00").
Bytes hex(std::string_view source);

}  // namespace qs::test
