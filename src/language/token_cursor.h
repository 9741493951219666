// Reads a token stream one token at a time, as the parser walks it: skipped text is passed over and a run of line
// ends reads as one. A stream that ends early, or a body without its closing byte, reads as the end.
#pragma once

#include <cstddef>

#include "language/tokens.h"
#include "platform/os/bytes.h"

namespace qs {

struct StreamToken {
    TokenCode code = TokenCode::end;
    size_t offset = 0;
    ByteSpan body;
};

class TokenCursor {
public:
    explicit TokenCursor(ByteSpan stream) : stream_(stream) { current_ = read(); }

    const StreamToken& current() const { return current_; }
    TokenCode code() const { return current_.code; }
    TokenCode previous() const { return previous_; }

    void advance();
    // The code of the token after the current one.
    TokenCode peek();

private:
    StreamToken read();

    ByteSpan stream_;
    size_t position_ = 0;
    StreamToken current_;
    TokenCode previous_ = TokenCode::end;
};

}  // namespace qs
