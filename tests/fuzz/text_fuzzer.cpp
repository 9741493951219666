// Text that comes from pieces and from the host: character conversions, collation, key names, format templates,
// date pictures and number formats must take any bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "foundation/keys/key_names.h"
#include "foundation/strings/bounded_strings.h"
#include "foundation/strings/formatted_output.h"
#include "foundation/strings/number_format.h"
#include "foundation/time/date_text.h"
#include "platform/os/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qs;
    const std::string_view text{reinterpret_cast<const char*>(data), size};
    // With an odd size the second half is the longer: five bytes split into two and three.
    const std::string_view first = text.substr(0, size / 2);
    const std::string_view second = text.substr(size / 2);

    const std::string ansi = os::ansi_from_utf8(text);
    // The round trip starts from the ANSI text because the first conversion may lose characters
    // the code page lacks; what is left must come back exactly.
    if (os::ansi_from_utf8(os::utf8_from_ansi(ansi)) != ansi) __builtin_trap();
    const int order = os::compare_text(first, second);
    const int reverse = os::compare_text(second, first);
    // Only signs count: -1 against 2 passes, while 0 against 1 traps, as swapping the texts must
    // turn a less into a greater.
    if ((order < 0) != (reverse > 0)) __builtin_trap();
    (void)os::compare_text_ignoring_case(first, second);

    // Whatever code the text gives, even when it names no key, is turned back into text below.
    const KeyCode code = key_from_text(text);
    (void)key_to_text(key_name_flag::separate | key_name_flag::high_chars, code);
    (void)aprintf_string(text, 1, "two", 'c', -4);
    (void)intl_format_date(3'140'121'600u, text.substr(0, 200));
    (void)str_quote(text, size % 64);

    // The number and its flags need twelve bytes in all. They are copied with memcpy since data
    // may be unaligned, and any bit pattern can result, infinities and NaNs included.
    if (size >= sizeof(double) + sizeof(uint32_t)) {
        double value = 0;
        uint32_t flags = 0;
        std::memcpy(&value, data, sizeof value);
        std::memcpy(&flags, data + sizeof value, sizeof flags);
        (void)intl_format_real(value, flags);
    }
    return 0;
}
