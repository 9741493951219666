// The parser: a token stream into postfix code for the stack machine, with its literal pool and the stream itself,
// as one compiled block; and the compile driver that scans and parses source text.
#pragma once

#include <cstdint>
#include <string_view>

#include "language/language_errors.h"
#include "language/language_ids.h"
#include "language/scanner.h"
#include "platform/os/bytes.h"

namespace qs {

namespace compile_flag {
// Functions reserved to calculation icons may be called.
inline constexpr uint8_t calculation_icon = 1;
inline constexpr uint8_t initial = 2;
}  // namespace compile_flag

// Sets the compile options byte and returns the old one.
uint8_t ev_set_compile_flags(uint8_t flags);

// Scripts nest statements and expressions no deeper than this.
inline constexpr int parse_depth_limit = 200;

struct ParseResult {
    EvError error = EvError::none;
    Bytes block;
    size_t stop_offset = 0;  // on failure, the offset in the stream of the token where parsing stopped
};

// `expression` parses one expression; otherwise a script.
ParseResult ev_parse_tokens(IconId file_icon, ByteSpan tokens, bool expression);

struct CompileResult {
    EvError error = EvError::none;
    Bytes block;
    size_t error_position = 0;
    size_t error_length = 0;
};

CompileResult ev_compile(IconId file_icon, std::string_view source, const ScanOptions& options);

struct SourceSpan {
    size_t position = 0;
    size_t length = 0;
};

// The part of the source that the token at the stream offset came from; the whole source when the offset is at
// the end token or the source no longer scans as it did.
SourceSpan ev_locate_error(IconId file_icon, std::string_view source, const ScanOptions& options, size_t stop_offset);

}  // namespace qs
