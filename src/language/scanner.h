// The scanner: source text of an expression or a script into the token stream that is its stored form, with
// names resolved to variable references and function ids. token_text.h turns the stream back into text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "language/language_errors.h"
#include "language/language_ids.h"
#include "language/tokens.h"
#include "platform/os/bytes.h"

namespace qs {

enum class ScanMode : uint8_t { expression = 0, script = 1 };
enum class CommentStyle : uint8_t { dashes = 0, semicolon = 1 };

struct ScanOptions {
    ScanMode mode = ScanMode::expression;
    char decimal = 0;  // 0: the locale's
    char list = 0;     // 0: the locale's
    CommentStyle comments = CommentStyle::dashes;
};

// Every line, from any token to its end, must be shorter than this; so must every token's text.
inline constexpr size_t line_length_limit = 410;
// The byte that continues a statement on the next line.
inline constexpr char continuation_mark = '\xAC';
// Names of variables and functions are at most this long.
inline constexpr size_t name_length_limit = 40;

// Where a token of the stream came from in the source.
struct TokenSpan {
    size_t stream_offset = 0;
    size_t source_position = 0;
    size_t source_length = 0;
};

struct ScanResult {
    EvError error = EvError::none;
    Bytes tokens;  // ending with code 0; empty after an error
    size_t error_position = 0;
    size_t error_length = 0;
};

// Scans the whole source; `spans`, when given, receives where each token stands in the source.
ScanResult ev_scan_source(IconId file_icon, std::string_view source, const ScanOptions& options,
                          std::vector<TokenSpan>* spans = nullptr);

struct ScannedToken {
    TokenCode code = TokenCode::end;
    std::string text;  // the body, or the 4- and 2-byte bodies of identifiers and function calls
    EvError status = EvError::none;
    size_t error_offset = 0;  // where, inside the token's source, the faulty part starts
};

// Reads one token at the cursor and moves the cursor past it. The decimal and list characters are given.
ScannedToken ev_scan_token(IconId file_icon, std::string_view source, size_t& cursor, char decimal, char list,
                           CommentStyle comments);

bool ev_is_name_char(char c);
size_t ev_scan_name_length(std::string_view text);
size_t ev_scan_reference_length(std::string_view text);
// 2 when the text starts a comment of the default style, else 0.
int ev_scan_is_comment(std::string_view text);

// A name, with the icon title an "@" gives (or an explicit icon number), as a variable reference.
EvError ev_resolve_name(IconId file_icon, std::string_view name, const std::string_view* title, uint16_t icon_number,
                        VariableRef& ref);
bool ev_name_is_variable(VariableRef ref);
// The display text of a reference: the variable's name, with "@" and the icon's quoted title when it has one.
std::string ev_format_name(IconId file_icon, VariableRef ref);

}  // namespace qs
