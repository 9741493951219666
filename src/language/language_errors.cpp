/*
 * Builds the message for an error code by adding the code to the number of the first message
 * string and filling in the piece of source at fault.
 */
#include "language/language_errors.h"

#include <algorithm>

#include "foundation/messages/string_table.h"
#include "foundation/strings/formatted_output.h"

namespace qs {
namespace {

// The messages are strings 64 + code.
constexpr uint16_t first_message = 64;
constexpr StringId internal_error_message{first_message + static_cast<uint16_t>(EvError::internal_error)};
constexpr size_t quoted_source_limit = 409;

}  // namespace

std::string ev_error_text(EvError code, std::string_view source, size_t position, size_t length) {
    const int number = static_cast<int>(code);
    if (code == EvError::none) return {};
    if (number < 0 || number > ev_error_last_code) {
        return aprintf_string(res_string(internal_error_message), std::to_string(number));
    }
    const std::string_view message = res_string(StringId{static_cast<uint16_t>(first_message + number)});
    // Clamped first, so that substr cannot throw and the subtraction below cannot wrap: position
    // 50 in a source of 20 characters quotes an empty piece.
    const size_t start = std::min(position, source.size());
    const std::string_view quoted =
        source.substr(start, std::min({length, quoted_source_limit, source.size() - start}));
    return aprintf_string(message, quoted);
}

}  // namespace qs
