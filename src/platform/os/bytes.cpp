/*
 * Routes block writes through claim(), which grows the block as needed, moves the position past
 * the range and hands back the bytes to fill.
 */
#include "platform/os/bytes.h"

#include <algorithm>

namespace qs {

Bytes ByteWriter::take() {
    position_ = 0;
    return std::exchange(data_, {});
}

ByteWriter& ByteWriter::seek(size_t position) {
    if (position > data_.size()) data_.resize(position);
    position_ = position;
    return *this;
}

ByteWriter& ByteWriter::bytes(ByteSpan bytes) {
    std::copy(bytes.begin(), bytes.end(), claim(bytes.size()).begin());
    return *this;
}

ByteWriter& ByteWriter::zeros(size_t count) {
    std::fill_n(claim(count).begin(), count, 0);
    return *this;
}

ByteWriter& ByteWriter::text_field(std::string_view string, size_t size) {
    const size_t end = position_ + size;
    // With size 4, "abcdef" becomes "abc" and one NUL; size 0 writes nothing.
    return text(string.substr(0, size > 0 ? size - 1 : 0)).pad_to(end);
}

MutableByteSpan ByteWriter::claim(size_t count) {
    const size_t start = position_;
    // Must come before the span is taken, since growing can move the storage.
    seek(start + count);
    return MutableByteSpan{data_}.subspan(start, count);
}

}  // namespace qs
