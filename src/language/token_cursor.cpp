/*
 * Walks a stored token stream: read cuts the next token from the bytes, and advance keeps it as
 * current and remembers the code before it. Skipped tokens are passed over, and a run of line ends
 * reads as one. peek runs advance, then restores all three changed members.
 */
#include "language/token_cursor.h"

namespace qs {

void TokenCursor::advance() {
    previous_ = current_.code;
    const bool after_line_end = current_.code == TokenCode::line_end;
    do {
        current_ = read();
    } while (after_line_end && current_.code == TokenCode::line_end);
}

TokenCode TokenCursor::peek() {
    const size_t saved_position = position_;
    const StreamToken saved = current_;
    const TokenCode saved_previous = previous_;
    advance();
    const TokenCode next = current_.code;
    position_ = saved_position;
    current_ = saved;
    previous_ = saved_previous;
    return next;
}

StreamToken TokenCursor::read() {
    for (;;) {
        StreamToken token;
        token.offset = position_;
        if (position_ >= stream_.size()) return token;
        token.code = static_cast<TokenCode>(stream_[position_++]);
        if (token_has_body(token.code)) {
            const auto closing = static_cast<uint8_t>(token.code);
            const size_t start = position_;
            size_t end = start;
            // A fixed-size body may contain the closing byte, so its length decides where it ends.
            if (const size_t fixed = token_fixed_body_size(token.code); fixed != 0) {
                end = start + fixed;
            } else {
                while (end < stream_.size() && stream_[end] != closing) ++end;
            }
            if (end >= stream_.size() || stream_[end] != closing) {
                // A cut-off token ends the walk: later reads find nothing more.
                position_ = stream_.size();
                return StreamToken{TokenCode::end, token.offset, {}};
            }
            token.body = stream_.subspan(start, end - start);
            position_ = end + 1;
        }
        if (token.code != TokenCode::skipped) return token;
    }
}

}  // namespace qs
