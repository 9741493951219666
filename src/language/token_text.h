// The token stream of an expression or a script back into source text, in the learner's decimal and list
// characters, with names and titles as the piece now has them.
#pragma once

#include <cstddef>
#include <string>

#include "foundation/flowline/node_record.h"
#include "platform/os/bytes.h"

namespace qs {

// The token's text and the offset after it; the cursor is at a token's code byte.
std::string ev_token_to_text(IconId file_icon, ByteSpan stream, size_t& cursor);
// The source again, from the token stream of a compiled block.
std::string ev_tokens_to_text(IconId file_icon, ByteSpan compiled);
// The same from a bare token stream.
std::string ev_stream_to_text(IconId file_icon, ByteSpan stream);

}  // namespace qs
