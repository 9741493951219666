// Word indexes as a piece's builder writes them: the player only reads them. A word set holds the hashes of the
// stems of an icon's words; an index record holds one element for each icon slot of a group.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/flowline/node_record.h"

#include "platform/os/bytes.h"
#include "support/piece_builder.h"

namespace qs::test {

enum class HeaderOrder { little_endian, big_endian };

// The set of the hashes (in any order, repeats allowed), in the kind that their count calls for.
Bytes write_word_set(std::span<const uint32_t> hashes, HeaderOrder order = HeaderOrder::little_endian);

// The set of the words of a text, each split, stemmed and hashed as the player does a query.
Bytes write_word_set_of_text(std::string_view text);

// An offset-indexed table: i32 offsets from the start of the record, element s running from offset s to offset
// s + 1; a slot without an element has equal offsets.
Bytes write_index_table(std::span<const std::optional<Bytes>> elements);

// A keyword element: each keyword and its NUL.
Bytes write_keywords(const std::vector<std::string>& keywords);

// Adds to a piece's records a text index of the icons' texts and a keyword index of their keywords, one record of
// each for every icon group that has icons in them, and names the records in the world header.
void add_word_indexes(std::map<RecordNumber, Bytes>& records, const std::map<IconNumber, std::string>& texts,
                      const std::map<IconNumber, std::vector<std::string>>& keywords = {});

// A Display icon under `parent` whose picture holds one text object of each text given, its words in the piece's
// text index unless `indexed` is false.
PieceBuilder::Icon add_text_display(PieceBuilder& piece, const PieceBuilder::Icon& parent, std::string title,
                                    const std::vector<std::string>& texts, bool indexed = true);

}  // namespace qs::test
