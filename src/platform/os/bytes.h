// The one way stored bytes are read and written: little-endian, and never past the end.
// A reader that runs out yields zeros and remembers it, so a codec reads every field and asks ok() once.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace qs {

using Bytes = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;
using MutableByteSpan = std::span<uint8_t>;

inline ByteSpan bytes_of(std::string_view text) { return {reinterpret_cast<const uint8_t*>(text.data()), text.size()}; }
inline std::string_view text_of(ByteSpan bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
inline Bytes copy_of(ByteSpan bytes) { return {bytes.begin(), bytes.end()}; }

// The text before the first NUL, or all of it when there is none.
inline std::string_view text_before_nul(ByteSpan bytes) {
    const std::string_view text = text_of(bytes);
    return text.substr(0, text.find('\0'));
}

class ByteReader {
public:
    explicit ByteReader(ByteSpan data) : data_(data) {}
    ByteReader(ByteSpan data, size_t position) : data_(data) { seek(position); }
    // A reader only borrows its bytes: a temporary block would be gone before the first read.
    explicit ByteReader(Bytes&&) = delete;
    ByteReader(Bytes&&, size_t) = delete;

    [[nodiscard]] bool ok() const { return ok_; }
    size_t position() const { return position_; }
    size_t remaining() const { return data_.size() - position_; }
    bool at_end() const { return remaining() == 0; }

    // For a codec that finds a field it cannot accept.
    void fail() {
        ok_ = false;
        position_ = data_.size();
    }

    void seek(size_t position) {
        if (ok_ && position <= data_.size()) {
            position_ = position;
        } else {
            fail();
        }
    }

    void skip(size_t count) { bytes(count); }

    ByteSpan bytes(size_t count) {
        if (count > remaining()) {
            fail();
            return {};
        }
        return data_.subspan(std::exchange(position_, position_ + count), count);
    }

    ByteSpan rest() { return bytes(remaining()); }

    uint8_t u8() { return little_endian<uint8_t>(); }
    uint16_t u16() { return little_endian<uint16_t>(); }
    uint32_t u32() { return little_endian<uint32_t>(); }
    uint64_t u64() { return little_endian<uint64_t>(); }
    int8_t i8() { return static_cast<int8_t>(u8()); }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    double f64() { return std::bit_cast<double>(u64()); }
    uint16_t u16_big_endian() { return __builtin_bswap16(u16()); }
    uint32_t u32_big_endian() { return __builtin_bswap32(u32()); }

    // A field of `size` bytes that holds text and NUL padding.
    std::string_view text_field(size_t size) { return text_before_nul(bytes(size)); }

    // Text up to a NUL, which is consumed and must be there.
    std::string_view c_string() {
        const std::string_view text = text_before_nul(data_.subspan(position_));
        skip(text.size() + 1);
        return ok_ ? text : std::string_view{};
    }

private:
    template <typename Word>
    Word little_endian() {
        static_assert(std::endian::native == std::endian::little);
        if (sizeof(Word) > remaining()) {
            fail();
            return 0;
        }
        Word word;
        __builtin_memcpy(&word, data_.data() + position_, sizeof word);
        position_ += sizeof word;
        return word;
    }

    ByteSpan data_;
    size_t position_ = 0;
    bool ok_ = true;
};

// Appends to a block of its own. After seek() it overwrites, and grows the block where it passes the end.
class ByteWriter {
public:
    ByteWriter() = default;
    ByteWriter(Bytes existing, size_t position) : data_(std::move(existing)) { seek(position); }

    size_t position() const { return position_; }
    size_t size() const { return data_.size(); }
    ByteSpan view() const { return data_; }
    Bytes take();

    ByteWriter& seek(size_t position);
    ByteWriter& bytes(ByteSpan bytes);
    ByteWriter& zeros(size_t count);
    ByteWriter& pad_to(size_t position) { return zeros(position > position_ ? position - position_ : 0); }

    ByteWriter& u8(uint8_t value) { return little_endian(value); }
    ByteWriter& u16(uint16_t value) { return little_endian(value); }
    ByteWriter& u32(uint32_t value) { return little_endian(value); }
    ByteWriter& u64(uint64_t value) { return little_endian(value); }
    ByteWriter& i8(int8_t value) { return little_endian(value); }
    ByteWriter& i16(int16_t value) { return little_endian(value); }
    ByteWriter& i32(int32_t value) { return little_endian(value); }
    ByteWriter& f64(double value) { return little_endian(value); }
    ByteWriter& u16_big_endian(uint16_t value) { return u16(__builtin_bswap16(value)); }
    ByteWriter& u32_big_endian(uint32_t value) { return u32(__builtin_bswap32(value)); }

    ByteWriter& text(std::string_view text) { return bytes(bytes_of(text)); }
    ByteWriter& c_string(std::string_view string) { return text(string).u8(0); }

    // A field of `size` bytes; the text is cut so that a NUL always ends it.
    ByteWriter& text_field(std::string_view string, size_t size);

private:
    template <typename Word>
    ByteWriter& little_endian(Word word) {
        return bytes({reinterpret_cast<const uint8_t*>(&word), sizeof word});
    }

    MutableByteSpan claim(size_t count);

    Bytes data_;
    size_t position_ = 0;
};

}  // namespace qs
