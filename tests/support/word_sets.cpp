/*
 * Encodes the words of icons as hash sets, gathers the sets into offset tables by icon group and
 * enters the tables' record numbers in the world header. Text is split, stemmed and hashed, then
 * write_word_set sorts the hashes and codes them as a bitmap or in Golomb form, depending on their
 * count. add_word_indexes takes finished records through this path, while add_text_display hands
 * its words to the piece builder instead.
 */
#include "support/word_sets.h"

#include <algorithm>
#include <vector>

#include "foundation/flowline/world_header.h"
#include "platform/os/codepage.h"
#include "presentation/pictures/picture_format.h"
#include "presentation/pictures/picture_stream.h"
#include "presentation/search/word_hash.h"
#include "presentation/search/word_set.h"
#include "presentation/search/word_stemmer.h"
#include "support/piece_builder.h"
#include "support/styled_text.h"

namespace qs::test {
namespace {

// Bits written most significant first.
class BitWriter {
public:
    explicit BitWriter(uint64_t bits) : bytes_((bits + 7) / 8) {}

    // Position 10 is bit 0x20 of byte 1. The write position stays where it is.
    void set(uint64_t position) { bytes_[position >> 3] |= static_cast<uint8_t>(0x80 >> (position & 7)); }
    // Only one bits are stored; zero bits just advance the position, so put(5, 4) sets the second
    // and fourth bit.
    void put(uint64_t value, uint32_t width) {
        for (uint32_t i = width; i-- > 0; ++position_) {
            if ((value >> i) & 1) set(position_);
        }
    }
    void skip_to(uint64_t position) { position_ = position; }
    ByteSpan bytes() const { return bytes_; }

private:
    Bytes bytes_;
    uint64_t position_ = 0;
};

// Needs sorted hashes without repeats, so that those of a bucket lie together. Three parts follow
// each other: a bit for each bucket that is in use, the unary size less one of each used bucket,
// and the remainders. With a divisor of 100, hashes 5, 40 and 230 set bucket bits 0 and 2, write
// 10 and 0 for the sizes, then the remainders 5, 40 and 30.
Bytes golomb_bits(const std::vector<uint32_t>& hashes) {
    const auto count = static_cast<uint32_t>(hashes.size());
    const GolombShape shape = srch_golomb_shape(count);
    BitWriter out{shape.bits};
    // The bucket bits are set by position, so sequential writing begins behind them.
    out.skip_to(shape.buckets);
    for (size_t first = 0; first < hashes.size();) {
        const uint32_t bucket = hashes[first] / shape.divisor;
        size_t last = first;
        while (last < hashes.size() && hashes[last] / shape.divisor == bucket) ++last;
        out.set(bucket);
        for (size_t more = last - first - 1; more > 0; --more) out.put(1, 1);
        out.put(0, 1);
        first = last;
    }
    for (const uint32_t hash : hashes) {
        out.put(hash - hash / shape.divisor * shape.divisor, word_set_remainder_bits);
    }
    return copy_of(out.bytes());
}

Bytes bitmap_bits(const std::vector<uint32_t>& hashes) {
    BitWriter out{uint64_t{word_set_bitmap_bytes} * 8};
    // The hash itself is the bit position and must lie within the bitmap.
    for (const uint32_t hash : hashes) out.set(hash);
    return copy_of(out.bytes());
}

}  // namespace

Bytes write_word_set(std::span<const uint32_t> hashes, HeaderOrder order) {
    std::vector<uint32_t> sorted{hashes.begin(), hashes.end()};
    std::sort(sorted.begin(), sorted.end());
    // The count selects the kind and shapes the Golomb form, so repeats must go first: 9, 4, 9
    // counts as two.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    ByteWriter out;
    // An empty set is five zero bytes, without the closing byte that other sets get.
    if (sorted.empty()) return out.u16(0).zeros(3).take();

    const auto count = static_cast<uint32_t>(sorted.size());
    const WordSetKind kind = srch_word_set_kind(count);
    const uint32_t header = count | (kind == WordSetKind::bitmap ? word_set_bitmap_flag : 0);
    out.u16(static_cast<uint16_t>(srch_word_set_length(kind, count)));
    // Only the three header bytes change order, not the length before them: 0x010203 becomes 03 02
    // 01 or 01 02 03.
    if (order == HeaderOrder::little_endian) {
        out.u8(header & 0xFF).u8((header >> 8) & 0xFF).u8(header >> 16);
    } else {
        out.u8(header >> 16).u8((header >> 8) & 0xFF).u8(header & 0xFF);
    }
    out.bytes(kind == WordSetKind::bitmap ? bitmap_bits(sorted) : golomb_bits(sorted));
    return out.u8(0).take();
}

Bytes write_word_set_of_text(std::string_view text) {
    std::vector<uint32_t> hashes;
    // An apostrophe stays inside its word, so "don't" is hashed whole.
    const auto splits = [](char c) { return c != '\'' && (os::is_space(c) || os::is_punct(c)); };
    for (size_t start = 0; start < text.size();) {
        size_t end = start;
        while (end < text.size() && !splits(text[end])) ++end;
        // Adjacent separators, as in "a, b", leave an empty stretch that is not a word.
        if (end > start) hashes.push_back(srch_word_hash(srch_stem(text.substr(start, end - start))));
        start = end + 1;
    }
    return write_word_set(hashes);
}

Bytes write_index_table(std::span<const std::optional<Bytes>> elements) {
    ByteWriter out;
    // One offset more than there are elements, each four bytes. Elements of 5 bytes, none and 2
    // bytes give the offsets 16, 21, 21 and 23, the last being the record's length.
    auto offset = static_cast<int32_t>(4 * (elements.size() + 1));
    for (const std::optional<Bytes>& element : elements) {
        out.i32(offset);
        if (element) offset += static_cast<int32_t>(element->size());
    }
    out.i32(offset);
    for (const std::optional<Bytes>& element : elements) {
        if (element) out.bytes(*element);
    }
    return out.take();
}

Bytes write_keywords(const std::vector<std::string>& keywords) {
    ByteWriter out;
    for (const std::string& keyword : keywords) out.c_string(keyword);
    return out.take();
}

namespace {

// One table record for each group, element by slot.
template <typename Content>
void add_index(std::map<RecordNumber, Bytes>& records, WorldHeader& header, const std::map<IconNumber, Content>& icons,
               HeaderWord (*word_of)(unsigned group), Bytes (*element_of)(const Content&)) {
    std::map<unsigned, std::vector<std::optional<Bytes>>> groups;
    for (const auto& [number, content] : icons) {
        std::vector<std::optional<Bytes>>& slots = groups[group_of(number)];
        // Gives each table its full number of slots, also where icons are missing; for a group
        // seen before it changes nothing.
        slots.resize(icon_group_slots);
        slots[slot_of(number)] = element_of(content);
    }
    for (const auto& [group, slots] : groups) {
        // One past the highest number in use, so tables never replace a record. The map must not
        // be empty; the caller has already read the world header from it.
        const RecordNumber number = static_cast<RecordNumber>(records.rbegin()->first + 1);
        records[number] = write_index_table(slots);
        header.words[word_of(group)] = number;
    }
}

Bytes word_set_element(const std::string& text) { return write_word_set_of_text(text); }

}  // namespace

void add_word_indexes(std::map<RecordNumber, Bytes>& records, const std::map<IconNumber, std::string>& texts,
                      const std::map<IconNumber, std::vector<std::string>>& keywords) {
    // Both passes enter their numbers in this one decoded header, which goes back into the records
    // only after the second.
    WorldHeader header = WorldHeader::decode(records.at(world_header_record));
    add_index(records, header, texts, header_word::text_index, word_set_element);
    add_index(records, header, keywords, header_word::keyword_index, write_keywords);
    records[world_header_record] = encode_world_header(header);
}

PieceBuilder::Icon add_text_display(PieceBuilder& piece, const PieceBuilder::Icon& parent, std::string title,
                                    const std::vector<std::string>& texts, bool indexed) {
    // Each text takes a band of 40: two texts make a picture 120 high, with areas from 10 to 40
    // and from 50 to 80.
    PigWriter picture({0, 0, 400, 40 + 40 * static_cast<int32_t>(texts.size())});
    std::string words;
    for (size_t i = 0; i < texts.size(); ++i) {
        const int32_t top = 10 + 40 * static_cast<int32_t>(i);
        const Rect area{10, top, 390, top + 30};
        picture.embedded(pig_op::text_object, area, packed_text(texts[i], area));
        // The space keeps the last word of one text apart from the first of the next.
        words += texts[i] + " ";
    }
    const PieceBuilder::Icon icon =
        parent.add(display(std::move(title)).with_graphics(piece.add_record(picture.finish())));
    if (indexed) piece.indexed_text(icon.number(), words);
    return icon;
}

}  // namespace qs::test
