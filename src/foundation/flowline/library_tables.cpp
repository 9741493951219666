/*
 * Turns the two stored tables of library links into vectors and back, with one pair of templates
 * for both. Decoding checks the header and the size before it reads an element and gives nothing
 * when a check fails, so a caller never gets part of a table. Encoding builds a new header from
 * the vector's size.
 */
#include "foundation/flowline/library_tables.h"

#include "foundation/containers/dynamic_array.h"

namespace qs {

LinkItem LinkItem::decode(ByteReader& in) {
    LinkItem item;
    item.flags = in.i16();
    in.skip(2);
    item.library = in.i16();
    item.icon = in.u16();
    item.kind = in.i16();
    in.skip(2);
    item.name_offset = in.i32();
    return item;
}

void LinkItem::encode(ByteWriter& out) const {
    out.i16(flags).zeros(2).i16(library).u16(icon).i16(kind).zeros(2).i32(name_offset);
}

LibraryListElement LibraryListElement::decode(ByteReader& in) {
    LibraryListElement element;
    element.flags = in.i16();
    element.number = in.i16();
    return element;
}

// Only four bytes carry data; encode_table pads the rest of the element, so other bytes of a
// decoded element do not survive a round trip.
void LibraryListElement::encode(ByteWriter& out) const { out.i16(flags).i16(number); }

namespace {

// The header element: not an item, a zero word, the count of the elements after it and, in the library list, the
// first free element.
template <typename T>
std::optional<std::vector<T>> decode_table(ByteSpan stored, uint32_t element_size) {
    ByteReader header{stored};
    const int16_t flags = header.i16();
    const int32_t zero = header.i32();
    const int32_t count = header.i32();
    if (!header.ok() || (flags & stored_array::header_flag) == 0 || zero != 0 || count < 0) return std::nullopt;
    const uint64_t stride = da_stride(element_size);
    // The last element may lack its padding but not its own bytes, which keeps each subspan below
    // inside the data and bounds the reserve. The product is taken in 64 bits because a large
    // count would overflow 32.
    if ((static_cast<uint64_t>(count) + 1) * stride > stored.size() + (stride - element_size)) return std::nullopt;
    std::vector<T> items;
    items.reserve(static_cast<size_t>(count));
    for (int32_t n = 1; n <= count; ++n) {
        ByteReader in{stored.subspan(static_cast<size_t>(n * stride), element_size)};
        items.push_back(T::decode(in));
    }
    return items;
}

template <typename T>
Bytes encode_table(const std::vector<T>& items, uint32_t element_size, bool first_free) {
    const uint32_t stride = da_stride(element_size);
    ByteWriter out;
    out.i16(stored_array::header_flag).i32(0).i32(static_cast<int32_t>(items.size()));
    if (first_free) out.i16(0);
    out.pad_to(stride);
    for (const T& item : items) {
        const size_t start = out.position();
        item.encode(out);
        // Padding counts from the item's own start, so item n begins at n times the stride, where
        // decode_table looks for it.
        out.pad_to(start + stride);
    }
    return out.take();
}

}  // namespace

std::optional<std::vector<LinkItem>> lib_decode_link_table(ByteSpan stored) {
    return decode_table<LinkItem>(stored, link_item_size);
}

std::optional<std::vector<LibraryListElement>> lib_decode_library_list(ByteSpan stored) {
    return decode_table<LibraryListElement>(stored, library_element_size);
}

Bytes lib_encode_link_table(const std::vector<LinkItem>& items) { return encode_table(items, link_item_size, false); }

Bytes lib_encode_library_list(const std::vector<LibraryListElement>& elements) {
    return encode_table(elements, library_element_size, true);
}

}  // namespace qs
