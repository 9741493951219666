/*
 * Turns stored tokens back into source text. ev_tokens_to_text finds the token stream through the
 * block's header, ev_stream_to_text walks it, and ev_token_to_text rebuilds one token and moves
 * the shared cursor past it. The cursor has to stand on a code byte at each call, since body bytes
 * read as codes would give wrong text.
 */
#include "language/token_text.h"

#include <algorithm>
#include <string_view>

#include "foundation/strings/intl_settings.h"
#include "language/language_seams.h"
#include "language/scanner.h"
#include "language/tokens.h"

namespace qs {

namespace {

constexpr char cr = '\r';
constexpr char lf = '\n';

// Past the end this gives NUL, so an identifier body cut short still yields whole words, with
// zeros for the missing bytes.
char byte_at(std::string_view text, size_t i) { return i < text.size() ? text[i] : '\0'; }

}  // namespace

std::string ev_token_to_text(IconId file_icon, ByteSpan stream, size_t& cursor) {
    if (cursor >= stream.size()) return {};
    const auto code = static_cast<TokenCode>(stream[cursor++]);
    std::string_view body;
    if (token_has_body(code)) {
        const size_t fixed = token_fixed_body_size(code);
        const size_t start = cursor;
        if (fixed != 0) {
            cursor = std::min(cursor + fixed, stream.size());
        } else {
            while (cursor < stream.size() && stream[cursor] != static_cast<uint8_t>(code)) ++cursor;
        }
        body = text_of(stream.subspan(start, cursor - start));
        // The closing byte is passed over only if it is there; a stream that ends inside a body
        // leaves the cursor at its size.
        if (cursor < stream.size() && stream[cursor] == static_cast<uint8_t>(code)) ++cursor;
    }
    const auto word = [&](size_t i) {
        // Low byte first: 0x34 0x12 gives 0x1234. The casts to unsigned keep bytes from 0x80 up
        // from spreading their sign into the high byte.
        return static_cast<uint16_t>(static_cast<uint8_t>(byte_at(body, i)) | static_cast<uint8_t>(byte_at(body, i + 1))
                                                                                  << 8);
    };
    switch (code) {
        case TokenCode::integer:
        case TokenCode::real: {
            std::string digits{body};
            std::replace(digits.begin(), digits.end(), '.', intl_settings().decimal);
            return digits;
        }
        case TokenCode::string: {
            std::string text = "\"";
            for (const char c : body) {
                switch (c) {
                    case '\t': text += "\\t"; break;
                    case lf: text += "\\n"; break;
                    case cr: text += "\\r"; break;
                    case '"': text += "\\\""; break;
                    case '\\': text += "\\\\"; break;
                    default: text += c;
                }
            }
            return text + '"';
        }
        case TokenCode::identifier: return ev_format_name(file_icon, {word(0), word(2)});
        case TokenCode::function_call:
            return ev_functions().name(file_icon, static_cast<FunctionId>(word(0))).value_or("DeletedFunction");
        case TokenCode::skipped:
            if (!body.empty() && body[0] == ';') return "--" + std::string{body.substr(1)};
            if (!body.empty() && body[0] == continuation_mark) return std::string{continuation_mark} + "\r\n";
            return std::string{body};
        case TokenCode::separator: {
            const char list = intl_settings().list;
            // A zero list character gives an empty text, not a string holding a NUL.
            return list ? std::string(1, list) : std::string{};
        }
        default:
            if (static_cast<int>(code) >= token_code_count) return std::string(1, static_cast<char>(code));
            return std::string{token_text(code)};
    }
}

std::string ev_stream_to_text(IconId file_icon, ByteSpan stream) {
    std::string text;
    size_t cursor = 0;
    while (cursor < stream.size()) {
        // Noted before the call, which moves the cursor. Every call uses up at least the code
        // byte, so the loop finishes even without an end token.
        const bool last = stream[cursor] == static_cast<uint8_t>(TokenCode::end);
        text += ev_token_to_text(file_icon, stream, cursor);
        if (last) break;
    }
    return text;
}

std::string ev_tokens_to_text(IconId file_icon, ByteSpan compiled) {
    ByteReader header{compiled};
    header.skip(4);
    const uint16_t token_offset = header.u16();
    // Bytes 4 and 5 hold the stream's offset from the start of the block. An offset equal to the
    // size passes and gives an empty text; a larger one would put subspan out of range.
    if (!header.ok() || token_offset > compiled.size()) return {};
    return ev_stream_to_text(file_icon, compiled.subspan(token_offset));
}

}  // namespace qs
