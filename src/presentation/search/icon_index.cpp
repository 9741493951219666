/*
 * Fetches one icon's element from the table that its group's header word names, and splits a
 * keyword element into its words. srch_load_word_set goes through srch_load_icon_index and turns
 * each of its errors into nullopt, so its callers cannot tell a missing index from a failed load.
 * Only srch_keywords works on bytes the caller already holds.
 */
#include "presentation/search/icon_index.h"

#include "foundation/flowline/library_links.h"
#include "foundation/flowline/world_records.h"
#include "foundation/flowline/worlds.h"
#include "foundation/memory/memory.h"
#include "foundation/store/record_format.h"

namespace qs {

Result<Bytes> srch_load_icon_index(IconId icon, IconIndexKind which) {
    // Must come before the world and group are worked out, as both belong to the resolved icon.
    // Keywords are looked up under the icon's own number.
    if (which == IconIndexKind::text) icon = lib_resolve_icon(icon);
    const WorldNumber world = world_of(icon);
    const unsigned group = group_of(number_of(icon));
    const WorldSlot* slot = nd_world(world);
    if (slot == nullptr) return flowline_error::missing_record;
    const RecordNumber number = slot->header.record(which == IconIndexKind::text ? header_word::text_index(group)
                                                                                 : header_word::keyword_index(group));
    if (number == 0) return flowline_error::missing_record;
    const HeldRecord table = HeldRecord::load(world, number);
    if (!table) return flowline_error::missing_record;

    const MemHandle element = rm_get_table_item(table.handle(), static_cast<int32_t>(slot_of(number_of(icon))));
    if (element == MemHandle::none) return flowline_error::out_of_memory;
    Bytes copy;
    {
        // The block ends the lock before mem_free releases the element.
        const MemLock lock{element};
        copy = copy_of(lock.bytes());
    }
    mem_free(element);
    return copy;
}

std::optional<Bytes> srch_load_word_set(IconId icon) {
    Result<Bytes> element = srch_load_icon_index(icon, IconIndexKind::text);
    if (!element) return std::nullopt;
    return *std::move(element);
}

// The views point into the element, which must outlive them. "red\0blue" gives "red" and "blue": a
// last keyword needs no NUL, while two NULs in a row give an empty keyword.
std::vector<std::string_view> srch_keywords(ByteSpan element) {
    std::vector<std::string_view> keywords;
    std::string_view rest = text_of(element);
    while (!rest.empty()) {
        const size_t end = rest.find('\0');
        keywords.push_back(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return keywords;
}

}  // namespace qs
