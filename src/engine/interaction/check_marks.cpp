/*
 * Draws a mark beside each hot spot that asks for one, through a single display object per
 * Interaction that stores none of them. ex_mark_show makes the object, and its handler walks the
 * Interaction's responses afresh for every draw, invalidate and erase, reading areas and match
 * counts as they are then. ex_mark_update repaints one response's mark and needs the object to
 * exist already.
 */
#include "engine/interaction/check_marks.h"

#include <algorithm>

#include "engine/icons/icon_flags.h"
#include "engine/interaction/response_areas.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/selectors.h"
#include "presentation/stage/symbols.h"

namespace qs {

namespace {

// The marks object is no real area of the stage: its bounds lie far outside it.
constexpr int32_t nowhere = -1000;
// The box an erased mark leaves is at least this large from its area's corner.
constexpr int32_t mark_box = 24;

bool has_mark(IconId response) {
    return nd_get_response_type(response) == ResponseType::hot_spot &&
           nd_get_property(response, selector::response::mark_when_matched) != 0;
}

bool any_mark(IconId interaction) {
    for (IconId response = nd_first_child(interaction); response != 0; response = nd_next_sibling(response)) {
        if (has_mark(response)) return true;
    }
    return false;
}

Point mark_point(const Rect& area) { return {area.left + mark_inset, (area.top + area.bottom) / 2}; }

// An area from left 100, top 40 to bottom 80 puts the point at (114, 60) and the box from (102,
// 48) to (126, 72).
Rect mark_rect(const Rect& area) { return Rect::at(mark_point(area), {}).inflated(mark_reach, mark_reach); }

// A response without run data counts as not matched.
bool matched(IconId response) {
    const IconRunEntry* entry = ex_data_entry(response);
    return entry != nullptr && entry->times_chosen != 0;
}

// Responses whose area cannot be found are passed over.
template <typename Visit>
void for_each_mark(IconId interaction, Visit visit) {
    for (IconId response = nd_first_child(interaction); response != 0; response = nd_next_sibling(response)) {
        Rect area;
        if (has_mark(response) && ex_answer_response_rect(response, area)) visit(response, area);
    }
}

}  // namespace

void ex_mark_show(IconId interaction) {
    if (!any_mark(interaction)) return;
    if (!ex_obj_exists(interaction, object_kind::check_marks)) {
        auto marks = std::make_unique<EngineObject>();
        marks->bounds = {nowhere, nowhere, nowhere, nowhere};
        (void)ex_obj_create(std::move(marks), ex_mark_handler, interaction, object_kind::check_marks, object_flag::back,
                            top_layer);
    }
    // Looked up again because the pointer was given away above; null is allowed for below.
    EngineObject* marks = ex_obj_find(interaction, object_kind::check_marks);
    // With automatic erasing off, the object keeps the sequence and erasable values it has.
    if (!marks || nd_get_property(interaction, selector::computed::no_automatic_erase) != 0) return;
    if (const EngineObject* display = ex_obj_find(interaction, object_kind::display)) {
        marks->tail.sequence = display->tail.sequence;
    }
    marks->tail.erasable = 1;
}

void ex_mark_erase(IconId interaction) { ex_obj_erase(interaction, object_kind::check_marks); }

void ex_mark_update(IconId response, const Rect* old_area) {
    if (!has_mark(response)) return;
    EngineObject* marks = ex_obj_find(nd_get_parent(response), object_kind::check_marks);
    Rect area;
    if (!marks || !ex_answer_response_rect(response, area)) return;
    // A small old area is widened before it is erased: (100, 40) to (110, 50) becomes (100, 40) to
    // (124, 64).
    if (old_area) {
        dsp_add_erase_rect(*marks, {old_area->left, old_area->top, std::max(old_area->right, old_area->left + mark_box),
                                    std::max(old_area->bottom, old_area->top + mark_box)});
    }
    dsp_add_redraw_rect(*marks, mark_rect(area));
    dsp_request_update();
}

int32_t ex_mark_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message) {
    const auto* marks = dynamic_cast<EngineObject*>(&object);
    if (!marks) return dsp_default_handler(object, code, message);
    const IconId interaction = marks->tail.icon;
    switch (code) {
        case OBJ_DRAW:
            if (message && message->dc) {
                for_each_mark(interaction, [&](IconId response, const Rect& area) {
                    const int32_t n = matched(response) ? symbol::matched_mark : symbol::unmatched_mark;
                    sym_draw_colored(*message->dc, n, colors::black, mark_point(area));
                });
            }
            return 0;
        case OBJ_HIT_TEST:
        // Answering here keeps the default handler from hitting the object or changing its far-off
        // bounds.
        case OBJ_SET_RECT: return 0;
        case OBJ_INVALIDATE:
        case OBJ_ERASE:
            // The object's own bounds cover no mark, so each mark's box is queued by itself before
            // the default handling.
            for_each_mark(interaction, [&](IconId, const Rect& area) {
                if (code == OBJ_INVALIDATE) {
                    dsp_add_redraw_rect(object, mark_rect(area));
                } else {
                    dsp_add_erase_rect(object, mark_rect(area));
                }
            });
            dsp_request_update();
            return dsp_default_handler(object, code, message);
        default: return dsp_default_handler(object, code, message);
    }
}

}  // namespace qs
