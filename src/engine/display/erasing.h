// Automatic erasing: the displays shown inside an Interaction, a Decision or a Framework are erased when the
// container moves on or is left, by the erase level of each child. A container keeps the levels shown under it in
// its branch data; erasing a level removes the objects of the sequence numbers that nothing kept lies between.
#pragma once

#include <cstdint>
#include <span>

#include "engine/display/engine_objects.h"

namespace qs {

// 0 erased when an Interaction moves on, 1 when a container chooses its next child, 2 when it is left, 3 never.
inline constexpr int32_t erase_level_pages = 1;
inline constexpr int32_t erase_level_leaving = 2;
inline constexpr int32_t erase_level_never = 3;

int32_t ex_erase_level(IconId icon);
void ex_erase_note_child(IconId container, IconId child);
void ex_erase_note_descendant(IconId container, IconId icon);
void ex_erase_add_entry(IconId container, int16_t sequence, int32_t level);
void ex_erase_add_level_bit(IconId container, int32_t level);
void ex_erase_container_level(IconId container, int32_t level);
void ex_erase_forget_levels(IconId container);
// A perpetual response that returns is entered: the feedback it left in the innermost container is erased.
void ex_erase_return_feedback(IconId icon);

// The Erase icon's modes.
namespace erase_mode {
inline constexpr int32_t listed = 0;
inline constexpr int32_t all_but_listed = 1;
inline constexpr int32_t everything = 2;
}  // namespace erase_mode

// One entry of an Erase icon's list.
struct EraseListEntry {
    IconNumber icon = 0;
    ObjectKind kind = object_kind::display;
};
// Every engine object erased except those of the list that lie in the Erase icon's world.
void ex_erase_all_except(IconId erase_icon, std::span<const EraseListEntry> list, bool remove);

}  // namespace qs
