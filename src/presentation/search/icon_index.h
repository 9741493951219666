// An icon's elements of the piece's two word indexes: for each icon group, header words name a text index (the
// icons' word sets) and a keyword index (their keyword lists), each an offset-indexed table with one element per
// icon slot.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/flowline/node_record.h"
#include "platform/os/bytes.h"
#include "platform/os/error.h"

namespace qs {

enum class IconIndexKind : uint8_t { text = 0, keywords = 1 };

// A copy of the icon's element: 5002 when the group has no index record, 8 when the icon has no element. An icon
// linked to a library icon has the library icon's word set.
Result<Bytes> srch_load_icon_index(IconId icon, IconIndexKind which);

// The icon's word set, or nullopt when it has none.
std::optional<Bytes> srch_load_word_set(IconId icon);

// The keywords of a keyword element: NUL-terminated texts one after another.
std::vector<std::string_view> srch_keywords(ByteSpan element);

}  // namespace qs
