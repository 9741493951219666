// The areas of responses: the rectangle a hot spot, target area, button or text entry answers in, the calculated
// areas as they were worked out last, and the object lists (hot objects, target objects) a response names.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "foundation/containers/tagged_group.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/node_record.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/property_tags.h"
#include "platform/gfx/geometry.h"
#include "platform/os/bytes.h"

namespace qs {

class EngineObject;

// The calculated area of a response: a change of any of these moves it.
inline constexpr std::array<PropertyTag, 4> area_properties = {
    tag::expression::area_left, tag::expression::area_top, tag::expression::area_width, tag::expression::area_height};

// The response's area; false when it has none.
bool ex_answer_response_rect(IconId response, Rect& out);
// The area from the calculated properties, kept as the response's area when it changed.
Rect ex_answer_area_rect(IconId response);
// The kept area of one response, or of all, is worked out again when next asked for.
void ex_answer_forget_area(IconId response);
void ex_answer_forget_areas();

// Whether an object list of the response (hot objects or target objects) names the object.
bool ex_answer_lists_object(IconId response, PropertyTag list, IconId object);
// The first object of a hot-object response's list that exists and is hit at the stage point; null when none is.
EngineObject* ex_judge_hot_object_at(IconId response, Point point);

// Each stored entry of an object list is {i16 icon number, i16 object kind}.
inline constexpr size_t listed_object_size = 4;

// Visits the objects of an object list of the response while the visitor answers true.
template <typename Visit>
void ex_answer_for_each_listed_object(IconId response, PropertyTag list, Visit visit) {
    const IconId owner = lib_resolve_for_prop(response, list);
    const std::optional<GroupItem> item = mg_find(nd_get_prop_group(owner), list);
    if (!item) return;
    ByteReader in{nd_get_prop_group(owner).subspan(item->data_offset(), item->length)};
    for (size_t n = item->length / listed_object_size; n > 0; --n) {
        const int16_t number = in.i16();
        const int16_t kind = in.i16();
        if (number > 0 && !visit(icon_id(world_of(response), static_cast<IconNumber>(number)), kind)) return;
    }
}

}  // namespace qs
