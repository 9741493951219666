/*
 * Works out which displayed objects disappear when a container moves on or is left, and carries
 * out the Erase icon. While icons are shown, the noting functions collect levels and sequence
 * entries in the container's branch data; ex_erase_container_level later turns them into ranges of
 * sequence numbers, erases those and records them as erased. What has been noted must therefore be
 * stored before the level is erased. The Erase icon takes another path: it names objects by icon
 * and kind and removes them under its own transition.
 */
#include "engine/display/erasing.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/display/presentation_state.h"
#include "engine/icons/branch_data.h"
#include "engine/icons/icon_flags.h"
#include "engine/icons/icon_types.h"
#include "engine/icons/sequence_numbers.h"
#include "engine/icons/sound_icons.h"
#include "engine/icons/video_icons.h"
#include "engine/kernel/kernel.h"
#include "engine/session/session_timing.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/selectors.h"
#include "presentation/stage/display_objects.h"

namespace qs {

namespace {

// An erase entry is a sequence number and a level of two bits.
constexpr unsigned level_bits = 2;
constexpr uint16_t level_mask = 3;

// The sequence number takes the upper 14 bits and the level the lower two. Number 5 at level 2
// gives 5 * 4 + 2 = 22, and 22 splits back into 5 and 2. Bits of a number above the 14th would be
// lost.
uint16_t entry_of(int16_t sequence, int32_t level) {
    return static_cast<uint16_t>(static_cast<uint16_t>(sequence) << level_bits | (level & level_mask));
}
int16_t sequence_of(uint16_t entry) { return static_cast<int16_t>(entry >> level_bits); }
int32_t level_of(uint16_t entry) { return entry & level_mask; }

// The ancestor of the icon whose parent is the container; 0 when the icon does not lie in it.
IconId child_on_path(IconId container, IconId icon) {
    // The walk starts at the icon itself, so a direct child of the container is its own answer.
    for (IconId at = icon; at != 0; at = nd_get_parent(at)) {
        if (nd_get_parent(at) == container) return at;
    }
    return 0;
}

// Whether erasing the container up to the level takes the icon with it: the icon lies in the container, and the
// level reaches that of the container's child on the way to it.
bool goes_with_level(IconId container, int32_t level, IconId icon) {
    // The level that counts is that of the container's direct child, not the icon's own. An icon
    // deep under a child of level 1 goes with levels 1 and 2 but stays at level 0.
    const IconId child = icon != 0 ? child_on_path(container, icon) : 0;
    return child != 0 && level >= ex_erase_level(child);
}

// A sound or a video that plays inside the container goes with the level that holds it.
void stop_media_within(IconId container, int32_t level) {
    if (snd_is_playing() && goes_with_level(container, level, snd_current_icon())) (void)snd_stop(false);
    if (goes_with_level(container, level, vdo_current_icon())) vdo_stop_current();
}

// Both steps belong together: the callers skip numbers that ex_seq_is_erased reports, so a range
// erased without being recorded would be handled again.
void erase_range(int16_t first, int16_t last) {
    ex_obj_erase_seq_range(first, last);
    ex_seq_add_erased(first, last);
}

}  // namespace

int32_t ex_erase_level(IconId icon) {
    // Inside a framework the list a child hangs in decides its level, and its own erase option is
    // not read. Everywhere else the low two bits of that option are the level.
    const IconId parent = nd_get_parent(icon);
    if (parent != 0 && nd_get_kind(parent) == IconKind::framework) {
        return nd_child_list_of(parent, icon) == ChildList::ordinary ? erase_level_pages : erase_level_leaving;
    }
    return nd_get_property(icon, selector::computed::erase_option) & level_mask;
}

void ex_erase_note_child(IconId container, IconId child) {
    // Only the level bit is noted for a direct child, because ex_erase_container_level finds the
    // children by walking them. A number that is erased or not below the counter is stale; setting
    // it to 0 makes that walk pass the child over.
    const int16_t number = static_cast<int16_t>(ex_data_flags(child) & icon_flag::sequence_mask);
    if (number != 0 && !ex_seq_is_erased(number) && number < ex_seq_counter()) {
        ex_erase_add_level_bit(container, ex_erase_level(child));
    } else {
        ex_seq_set_icon_number(child, 0);
    }
}

void ex_erase_note_descendant(IconId container, IconId icon) {
    const int16_t number = ex_seq_icon_number(icon);
    if (number == 0) return;
    const IconId child = child_on_path(container, icon);
    // The lower level wins, so the display goes at whichever comes first. An icon of level 3 under
    // a child of level 1 is entered with level 1.
    const int32_t level = child != 0 ? std::min(ex_erase_level(icon), ex_erase_level(child)) : ex_erase_level(icon);
    ex_erase_add_entry(container, number, level);
}

void ex_erase_add_entry(IconId container, int16_t sequence, int32_t level) {
    const Set16* existing = ex_brdata_get_list(container);
    Set16 entries = existing ? *existing : Set16{};
    if (!set_add(entries, entry_of(sequence, level))) return;  // no room: this display is not erased here
    ex_brdata_set_list(container, std::move(entries));
    ex_erase_add_level_bit(container, level);
}

// Each level has one bit: level 0 sets 1, level 1 sets 2, level 2 sets 4 and level 3 sets 8.
void ex_erase_add_level_bit(IconId container, int32_t level) {
    ex_brdata_set_erase_bits(container, ex_brdata_get_erase_bits(container) | 1 << (level & level_mask));
}

void ex_erase_forget_levels(IconId container) {
    ex_brdata_set_erase_bits(container, 0);
    ex_brdata_set_list(container, std::nullopt);
}

void ex_erase_container_level(IconId container, int32_t level) {
    stop_media_within(container, level);
    const int32_t bits = ex_brdata_get_erase_bits(container);
    // The mask covers the bits of this level and those below it: level 0 gives 1, level 1 gives 3,
    // level 2 gives 7. Without a noted level under the mask there is nothing to erase.
    const int32_t up_to_level = (2 << level) - 1;
    if ((bits & up_to_level) != 0) {
        const int16_t own = ex_seq_icon_number(container);
        // The short way: no higher level has to be kept, so everything numbered after the
        // container goes in one range, and 0 as its end means the current counter. The range
        // starts one past the container's own number, which leaves its own display in place.
        if ((bits & ~up_to_level) == 0 && !ex_brdata_get_call_flag(container) && own != 0) {
            ex_wind_clear_effect_state();
            const auto first = static_cast<int16_t>(own + 1);
            erase_range(first, 0);
            ex_brdata_set_erase_bits(container, 0);
        } else {
            const PropertySelector* transition =
                nd_get_kind(container) == IconKind::framework ? &selector::framework::page_transition : nullptr;
            std::vector<uint16_t> to_erase;
            std::vector<uint16_t> to_keep;
            int32_t new_bits = 0;
            // Entries above the level are kept and their bits rebuild the mask. With level 1, an
            // entry of level 2 is kept and sets bit value 4, while one of level 1 is erased.
            const auto sort_entry = [&](uint16_t entry) {
                if (level < level_of(entry)) {
                    to_keep.push_back(entry);
                    new_bits |= 1 << level_of(entry);
                } else {
                    to_erase.push_back(entry);
                }
            };
            // Direct children are judged by their present number and level, deeper icons by the
            // entries stored when they were shown.
            for (IconId child = nd_first_child(container); child != 0; child = nd_next_sibling(child)) {
                if (const int16_t number = ex_seq_icon_number(child); number != 0) {
                    sort_entry(entry_of(number, ex_erase_level(child)));
                }
            }
            const Set16* list = ex_brdata_get_list(container);
            Set16 entries = list ? *list : Set16{};
            for (const uint16_t entry : entries.items) {
                if (!ex_seq_is_erased(sequence_of(entry))) sort_entry(entry);
            }
            for (const uint16_t entry : to_erase) {
                const int16_t first = sequence_of(entry);
                // An earlier range may already have covered this number. With 5 and 7 to erase and
                // 9 kept, the range for 5 runs to 8 and takes 7 along.
                if (ex_seq_is_erased(first)) continue;
                std::optional<int16_t> next_kept;
                for (const uint16_t kept : to_keep) {
                    const int16_t number = sequence_of(kept);
                    if (number >= first && !ex_seq_is_erased(number) && (!next_kept || number < *next_kept)) {
                        next_kept = number;
                    }
                }
                // The range ends just before the lowest live number that is kept, so later
                // unlisted objects go too. Erasing 5 with 9 and 12 kept ends at 8; with nothing
                // kept above, it runs to the counter.
                const int16_t last = next_kept ? static_cast<int16_t>(*next_kept - 1) : ex_seq_counter();
                (void)ex_wind_set_effect(transition ? nd_get_property(container, *transition) : 0, container,
                                         tag::icon::transition_name);
                // The effect is set before the range goes, since changing it can update the
                // screen. Erased first, the objects would vanish under the earlier effect.
                erase_range(first, last);
            }
            // Whole entries are compared, number and level, so the same number stored with another
            // level stays in the list.
            std::erase_if(entries.items, [&to_erase](uint16_t entry) {
                return std::find(to_erase.begin(), to_erase.end(), entry) != to_erase.end();
            });
            ex_brdata_set_list(container, entries.items.empty() ? std::nullopt : std::optional<Set16>(entries));
            ex_brdata_set_erase_bits(container, new_bits);
        }
    }
    // Once the container is left, even entries of level 3 are forgotten: their objects stay on the
    // stage, but this container will not erase them any more.
    if (level == erase_level_leaving) ex_erase_forget_levels(container);
}

void ex_erase_return_feedback(IconId icon) {
    ex_wind_clear_effect_state();
    // The innermost branching container of where the flowline stands, a called icon standing for its caller.
    IconId container = 0;
    // The climb tests the current icon itself first and ends at the root. A called icon continues
    // at its caller instead of its parent.
    for (IconId at = ex_kernel_current_icon(); at != 0 && number_of(at) != icon_number::root;) {
        if (nd_is_branching(at)) {
            container = at;
            break;
        }
        const IconId caller = ex_kernel_called_from(at);
        at = caller != 0 ? caller : nd_get_parent(at);
    }
    if (container == 0 || nd_get_kind(container) == IconKind::framework) return;
    const Set16* list = ex_brdata_get_list(container);
    if (!list) return;
    int16_t first = 0;
    for (IconId child = nd_first_child(icon); child != 0; child = nd_next_sibling(child)) {
        // The highest number among the children belongs to the one shown last; 0 means none has a
        // number.
        first = std::max(first, ex_seq_icon_number(child));
    }
    // The feedback is erased only if the container holds exactly this number at level 1. Number 12
    // is looked up as 12 * 4 + 1 = 49.
    const uint16_t feedback = entry_of(first, erase_level_pages);
    if (first == 0 || !set_contains(*list, feedback)) return;
    std::optional<int16_t> last;
    for (const uint16_t entry : list->items) {
        const int16_t number = sequence_of(entry);
        // The feedback's own entry takes part in the search, so while it is live it also ends the
        // range: with 12 and 15 both live, only 12 goes.
        if (number >= first && !ex_seq_is_erased(number) && (!last || number < *last)) last = number;
    }
    if (!last) return;
    erase_range(first, *last);
    // Only the entry is taken out. The container's level bits stay as they are, so a set bit does
    // not prove that an entry of that level remains.
    Set16 entries = *list;
    std::erase(entries.items, feedback);
    ex_brdata_set_list(container, entries.items.empty() ? std::nullopt : std::optional<Set16>(entries));
}

void ex_erase_all_except(IconId erase_icon, std::span<const EraseListEntry> list, bool remove) {
    const WorldNumber world = world_of(erase_icon);
    // The objects are gathered first and removed after the walk, so the display list does not
    // change under it. Objects of another world are never spared, as the listed numbers hold only
    // in the Erase icon's world.
    std::vector<std::pair<IconId, ObjectKind>> doomed;
    (void)ex_obj_for_each([&](EngineObject& object) {
        const bool spared = world_of(object.tail.icon) == world &&
                            std::any_of(list.begin(), list.end(), [&object](const EraseListEntry& entry) {
                                return entry.icon == number_of(object.tail.icon) && entry.kind == object.tail.kind;
                            });
        if (!spared) doomed.emplace_back(object.tail.icon, object.tail.kind);
        return true;
    });
    for (const auto& [icon, kind] : doomed) {
        if (remove) {
            ex_obj_erase(icon, kind);
        } else {
            ex_obj_hide(icon, kind);
        }
    }
}

namespace {

std::vector<EraseListEntry> erase_list_of(IconId icon) {
    std::vector<EraseListEntry> list;
    const PropertyAccess item = nd_lock_prop(icon, tag::icon::erase_list);
    if (!item) return list;
    // Each entry is four bytes, the icon number and then the kind; a shorter rest is ignored.
    // Without the property the list is empty, and then the all_but_listed mode spares nothing.
    ByteReader in{item.data()};
    while (in.remaining() >= 4) list.push_back({.icon = in.u16(), .kind = in.i16()});
    return list;
}

}  // namespace

int32_t ex_erase_handler(IconMessage& message) {
    if (message.code != IconMessageCode::enter) return 0;
    const IconId icon = message.icon;
    const bool update_around = nd_get_property(icon, selector::erase::update_around) != 0;
    if (update_around) ex_wind_update_screen();
    // A zoom still pending from an earlier icon is dropped. With an equal code ex_wind_set_effect
    // would return early and keep that icon's effect instead of taking this one's.
    if (ex_wind_effect().code == effect_code::zoom_in || ex_wind_effect().code == effect_code::zoom_out) {
        ex_wind_clear_effect_state();
    }
    (void)ex_wind_set_effect(nd_get_property(icon, selector::erase::transition), icon, tag::icon::transition_name);
    const std::vector<EraseListEntry> list = erase_list_of(icon);
    switch (nd_get_property(icon, selector::erase::mode)) {
        case erase_mode::all_but_listed: ex_erase_all_except(icon, list, true); break;
        case erase_mode::everything: ex_wind_erase_all(); break;
        default:
            for (const EraseListEntry& entry : list) {
                // Pull-down menus are the menu bar's to remove.
                if (entry.icon == 0 || entry.kind == object_kind::menu) continue;
                // The list stores bare icon numbers; the world of the Erase icon completes them.
                ex_obj_erase(icon_id(world_of(icon), entry.icon), entry.kind);
            }
            break;
    }
    // If nothing waits to be drawn, there is no update to wait for, so both the start and the end
    // of the erasing are reported at once.
    if (!dsp_update_pending()) {
        (void)ex_perm_sync_reached(sync_mode::started, IconKind::erase, icon);
        (void)ex_perm_sync_reached(sync_mode::finished, IconKind::erase, icon);
    }
    if (update_around) ex_wind_update_screen();
    return 0;
}

}  // namespace qs
