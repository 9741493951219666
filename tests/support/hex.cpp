/*
 * Reads the source from the front: white space is dropped, quoted text is copied as it stands, and
 * two digits make one byte.
 */
#include "support/hex.h"

#include <cctype>
#include <charconv>
#include <stdexcept>
#include <string>

namespace qs::test {

Bytes hex(std::string_view source) {
    ByteWriter out;
    while (!source.empty()) {
        if (std::isspace(static_cast<unsigned char>(source.front()))) {
            source.remove_prefix(1);
        } else if (const size_t close = source.find('\'', 1);
                   source.front() == '\'' && close != std::string_view::npos) {
            out.text(source.substr(1, close - 1));
            source.remove_prefix(close + 1);
        } else {
            uint8_t byte = 0;
            // Checking where parsing stopped also refuses "4g", which yields a digit but ends
            // early. A quote that is never closed lands here too.
            if (source.size() < 2 ||
                std::from_chars(source.data(), source.data() + 2, byte, 16).ptr != source.data() + 2) {
                throw std::invalid_argument("not a byte: " + std::string{source});
            }
            out.u8(byte);
            source.remove_prefix(2);
        }
    }
    return out.take();
}

}  // namespace qs::test
