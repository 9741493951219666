/*
 * Converts a Value to and from its stored record: a two-byte type, six header bytes, then fourteen
 * bytes laid out by type. A string uses the fourteen for a two-byte storage kind, a four-byte
 * length that counts the NUL, and an eight-byte payload holding the text or the place of a record.
 * decode, encode and never_assigned each spell out this layout, so a change to it must be made in
 * all three.
 */
#include "language/value_record.h"

#include <algorithm>
#include <cstring>

namespace qs {
namespace {

constexpr size_t header_zeros = 6;
constexpr size_t payload_size = 8;

}  // namespace

std::optional<Value> ValueRecord::decode(ByteReader& in) {
    const auto type = static_cast<ValueType>(in.i16());
    in.skip(header_zeros);
    // The fourteen bytes are taken in one piece, so the caller's reader stands at the next record
    // whatever the type, even an unknown one.
    const ByteSpan tail = in.bytes(value_record_size - 2 - header_zeros);
    if (!in.ok()) return std::nullopt;
    ByteReader field{tail};
    switch (type) {
        case ValueType::integer: return Value::of_int(field.i32());
        case ValueType::real: return Value::of_real(field.f64());
        case ValueType::reference: {
            const uint16_t icon = field.u16();
            return Value::of_reference({icon, field.u16()});
        }
        case ValueType::string: break;
        default: return std::nullopt;
    }
    const auto storage = static_cast<StringStorage>(field.i16());
    const int32_t length = field.i32();
    const ByteSpan payload = field.bytes(payload_size);
    if (length < 0) return std::nullopt;
    switch (storage) {
        case StringStorage::inline_text: {
            // The text ends at the first NUL, after seven bytes, or at the length field less its
            // NUL, whichever comes first: "abc" with length 4 reads whole, with length 3 as "ab".
            const std::string_view text = text_before_nul(payload.first(inline_text_limit));
            return Value::of_inline(text.substr(0, length > 0 ? static_cast<size_t>(length - 1) : 0));
        }
        case StringStorage::piece_record:
        case StringStorage::runtime_record: {
            ByteReader place{payload};
            const uint16_t record = place.u16();
            const int16_t slot = place.i16();
            // The slot counts only for a piece record and is set to 0 for a run-time one. The
            // length is raised to at least 1 because a Value's length includes the NUL.
            return Value::of_record(storage, record, storage == StringStorage::piece_record ? slot : int16_t{0},
                                    std::max(length, 1));
        }
        default: return std::nullopt;
    }
}

bool ValueRecord::encode(const Value& value, ByteWriter& out) {
    switch (value.type()) {
        case ValueType::integer:
            // Four bytes of number and ten zeros fill the fourteen; each type pads to the same
            // total.
            out.i16(static_cast<int16_t>(ValueType::integer)).zeros(header_zeros).i32(value.integer()).zeros(10);
            return true;
        case ValueType::real:
            out.i16(static_cast<int16_t>(ValueType::real)).zeros(header_zeros).f64(value.real()).zeros(6);
            return true;
        case ValueType::reference:
            out.i16(static_cast<int16_t>(ValueType::reference)).zeros(header_zeros);
            out.u16(value.reference().icon).u16(value.reference().id).zeros(10);
            return true;
        case ValueType::string: break;
        default: return false;
    }
    switch (value.storage()) {
        case StringStorage::piece_record:
        case StringStorage::runtime_record:
            out.i16(static_cast<int16_t>(ValueType::string)).zeros(header_zeros);
            out.i16(static_cast<int16_t>(value.storage())).i32(value.length());
            out.u16(value.record()).i16(value.slot()).zeros(4);
            return true;
        default: {
            const ValueText text{value};
            // The size decides here, not the storage: a short text in a block or behind a pointer
            // goes inline too. The test precedes the first write, so a refusal leaves the output
            // untouched.
            if (text.text().size() > inline_text_limit) return false;
            // An empty text is written with its length 1, so that it is not taken for a slot never assigned.
            out.i16(static_cast<int16_t>(ValueType::string)).zeros(header_zeros);
            out.i16(static_cast<int16_t>(StringStorage::inline_text)).i32(static_cast<int32_t>(text.text().size() + 1));
            out.text_field(text.text(), payload_size);
            return true;
        }
    }
}

bool ValueRecord::never_assigned(ByteSpan record) {
    ByteReader in{record};
    const int16_t type = in.i16();
    in.skip(header_zeros + 2);
    const int32_t length = in.i32();
    // Type 0 is a string, so zero bytes look like one; the length tells them apart from a stored
    // empty text. A record too short for these fields gives false.
    return in.ok() && type == static_cast<int16_t>(ValueType::string) && length == 0;
}

}  // namespace qs
