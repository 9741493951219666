#include "foundation/store/free_space.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "foundation/memory/memory.h"
#include "foundation/store/record_cache.h"
#include "foundation/store/record_errors.h"

namespace qs {
namespace {

bool length_order(const Hole& a, const Hole& b) {
    return a.length != b.length ? a.length < b.length : a.offset < b.offset;
}

// The entry of a record that is placed takes the flags of how it was placed, keeping its place on the chain.
enum class Placed { reserved, pinned, clean };

Error mark_cached(RecordId id, Placed placed) {
    uint16_t index = rm_cache_find(id);
    if (index == 0) index = rm_cache_add(id);
    if (index == 0) return rm_get_last_error();
    CacheEntry& entry = *rm_cache_entry(index);
    switch (placed) {
        // Room for later: contents that wait for a flush keep waiting.
        case Placed::reserved: entry.reserved = true; break;
        case Placed::pinned: entry.modified = true, entry.reserved = false; break;
        case Placed::clean: entry.modified = entry.reserved = false; break;
    }
    return Error::none;
}

}  // namespace

void rm_holes_init(RecordFileSlot& slot) {
    slot.holes.clear();
    slot.has_holes = slot.writes_file();
    slot.header.free_bytes = 0;
}

void rm_build_holes(RecordFileSlot& slot, Hole extra_used) {
    if (!slot.has_holes) return;
    std::vector<Hole> used;
    used.reserve(slot.directory.size() + 4);
    for (const DirectoryEntry& entry : slot.directory) used.push_back({entry.offset, entry.length});
    if (slot.directory_place.offset != 0) used.push_back({slot.directory_place.offset, slot.directory_place.length});
    used.push_back(extra_used);
    used.push_back({0, slot.base + StoreHeader::size});
    used.push_back({slot.used_end, 1});
    std::sort(used.begin(), used.end(), [](const Hole& a, const Hole& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.length < b.length;
    });
    slot.holes.clear();
    int64_t free_bytes = 0;
    // Extents of a damaged directory may overlap; a gap begins only where every extent before it has ended.
    int64_t reached = 0;
    for (const Hole& extent : used) {
        if (extent.length <= 0) continue;
        if (extent.offset > reached && extent.offset <= slot.used_end) {
            const Hole hole{static_cast<int32_t>(reached), static_cast<int32_t>(extent.offset - reached)};
            slot.holes.push_back(hole);
            free_bytes += hole.length;
        }
        reached = std::max(reached, int64_t{extent.offset} + extent.length);
    }
    std::sort(slot.holes.begin(), slot.holes.end(), length_order);
    slot.header.free_bytes = static_cast<int32_t>(free_bytes);
}

int32_t rm_take_hole(RecordFileSlot& slot, int32_t length) {
    const auto fit =
        std::find_if(slot.holes.begin(), slot.holes.end(), [&](const Hole& h) { return h.length >= length; });
    if (fit == slot.holes.end()) return 0;
    const Hole hole = *fit;
    rm_remove_hole(slot, static_cast<size_t>(fit - slot.holes.begin()));
    rm_free_extent(slot, hole.offset + length, hole.length - length);
    return hole.offset;
}

void rm_free_extent(RecordFileSlot& slot, int32_t offset, int32_t length) {
    if (length <= 0 || !slot.has_holes) return;
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < slot.holes.size(); ++i) {
            const Hole hole = slot.holes[i];
            if (int64_t{hole.offset} + hole.length == offset) {
                offset = hole.offset;
            } else if (hole.offset != int64_t{offset} + length) {
                continue;
            }
            length += hole.length;
            rm_remove_hole(slot, i);
            merged = true;
            break;
        }
    }
    const auto at =
        std::find_if(slot.holes.begin(), slot.holes.end(), [&](const Hole& h) { return h.length >= length; });
    slot.holes.insert(at, {offset, length});
    slot.header.free_bytes += length;
}

void rm_remove_hole(RecordFileSlot& slot, size_t index) {
    if (index >= slot.holes.size()) return;
    slot.header.free_bytes -= slot.holes[index].length;
    slot.holes.erase(slot.holes.begin() + static_cast<ptrdiff_t>(index));
}

void rm_trim_tail(RecordFileSlot& slot) {
    for (size_t i = 0; i < slot.holes.size(); ++i) {
        const Hole hole = slot.holes[i];
        if (int64_t{hole.offset} + hole.length < slot.used_end) continue;
        rm_remove_hole(slot, i);
        slot.used_end = std::max(hole.offset, slot.committed_end);
        // What the committed end keeps of the hole stays free.
        rm_free_extent(slot, hole.offset, slot.used_end - hole.offset);
        return;
    }
}

Error rm_extend(RecordFileSlot& slot, int32_t count) {
    if (count == 0 || !slot.writes_file()) return Error::none;
    const int64_t end = std::max<int64_t>(int64_t{slot.used_end} + count, slot.committed_end);
    if (end > std::numeric_limits<int32_t>::max()) return record_error::disk_full;
    const int32_t length = fs_get_size(slot.file);
    if (length < 0) return fs_get_last_error();
    if (length < end) {
        const int64_t granule = std::max(slot.granule, 1);
        const int64_t rounded =
            std::min<int64_t>((end + granule - 1) / granule * granule, std::numeric_limits<int32_t>::max());
        if (fs_set_size(slot.file, static_cast<int32_t>(rounded)) < 0) return fs_get_last_error();
    }
    slot.used_end = static_cast<int32_t>(end);
    return Error::none;
}

Error rm_place_record(RecordFileSlot& slot, std::optional<RecordId> record, ByteSpan bytes, int32_t length,
                      PlaceMode mode, DirectoryEntry& entry) {
    if (length < 0) return Error::invalid_parameter;
    const bool same_place = entry.placed_here() && entry.length == length && length > 0;
    int32_t offset = 0;
    bool took_new = false;
    if (length > 0) {
        if (same_place) {
            offset = entry.offset;
        } else {
            offset = rm_take_hole(slot, length);
            if (offset == 0) offset = slot.used_end;
            took_new = true;
        }
    }
    const int64_t place_end = int64_t{offset} + length;
    if (place_end > std::numeric_limits<int32_t>::max()) {
        if (took_new) rm_free_extent(slot, offset, length);
        return record_error::disk_full;
    }
    const auto give_back = [&](Error error) {
        if (took_new) rm_free_extent(slot, offset, length);
        return error;
    };

    Placed placed = Placed::clean;
    if (slot.writes_file() && place_end > slot.used_end) {
        if (const Error error = rm_extend(slot, static_cast<int32_t>(place_end - slot.used_end)); failed(error)) {
            return give_back(error);
        }
    }
    if (mode == PlaceMode::reserve) {
        placed = Placed::reserved;
    } else if (slot.writes_file() && mode == PlaceMode::write_now) {
        if (const Error error = rm_write_at(slot, bytes.first(std::min<size_t>(bytes.size(), length)), offset);
            failed(error)) {
            return give_back(error);
        }
    } else {
        // The new contents stay pinned in the cache until they are written; read-only stores, and stores without a
        // file, keep them so for as long as they are open, and nothing reaches a file.
        placed = Placed::pinned;
    }
    if (record) {
        if (const Error error = mark_cached(*record, placed); failed(error)) return give_back(error);
    }

    slot.used_end = std::max<int32_t>(slot.used_end, static_cast<int32_t>(place_end));
    if (entry.placed_here() && entry.length > 0 && (offset != entry.offset || length == 0)) {
        rm_free_extent(slot, entry.offset, entry.length);
    }
    entry.flags |= directory_flag::placed_here;
    entry.offset = offset;
    entry.length = length;
    return Error::none;
}

}  // namespace qs
