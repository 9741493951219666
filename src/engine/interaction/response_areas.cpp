/*
 * Works out where a response answers on the stage and which objects its lists name. A text entry
 * takes the bounds of its field object, an area response its stored rectangle, and one with the
 * area flag set a rectangle evaluated from four properties. That evaluated rectangle goes into one
 * map shared by the functions here, and stays there until it is worked out again or forgotten. The
 * list functions share one visitor, which stops as soon as its callback answers false.
 */
#include "engine/interaction/response_areas.h"

#include <algorithm>
#include <map>

#include "engine/display/engine_objects.h"
#include "engine/interaction/check_marks.h"
#include "engine/triggers/property_evaluation.h"

namespace qs {

namespace {

// Calculated area sides are held to the i16 range before they are added.
constexpr int32_t area_side_limit = 32767;

// The calculated areas, as worked out last.
std::map<IconId, Rect>& kept_areas() {
    static std::map<IconId, Rect> areas;
    return areas;
}

}  // namespace

bool ex_answer_response_rect(IconId response, Rect& out) {
    const ResponseType type = nd_get_response_type(response);
    if (type == ResponseType::text_entry) {
        const EngineObject* field = ex_obj_find(nd_get_parent(response), object_kind::text_entry);
        if (field != nullptr) out = field->bounds;
        return field != nullptr;
    }
    if (type != ResponseType::hot_spot && type != ResponseType::target_area && type != ResponseType::button) {
        return false;
    }
    if (!nd_get_resp_area_flag(response)) {
        ResponseRect stored;
        if (!nd_get_response_rect(response, stored)) return false;
        out = {stored.left, stored.top, stored.right, stored.bottom};
        return true;
    }
    const auto kept = kept_areas().find(response);
    // Only a missing entry causes an evaluation, so a change of the properties does not show here
    // until the area is recalculated or forgotten.
    out = kept != kept_areas().end() ? kept->second : ex_answer_area_rect(response);
    return true;
}

bool ex_answer_lists_object(IconId response, PropertyTag list, IconId object) {
    if (object == 0) return false;
    bool found = false;
    ex_answer_for_each_listed_object(response, list, [&](IconId icon, int16_t) {
        found = icon == object;
        return !found;
    });
    return found;
}

EngineObject* ex_judge_hot_object_at(IconId response, Point point) {
    EngineObject* hit = nullptr;
    ex_answer_for_each_listed_object(response, tag::icon::hot_objects, [&](IconId icon, int16_t kind) {
        EngineObject* object = ex_obj_find(icon, kind);
        if (!object) return true;
        DisplayMessage message;
        message.point = point;
        if (object->send(OBJ_HIT_TEST, &message) != 0) hit = object;
        return hit == nullptr;
    });
    return hit;
}

Rect ex_answer_area_rect(IconId response) {
    ResponseRect stored;
    (void)nd_get_response_rect(response, stored);
    const auto side = [response](PropertyTag property, int32_t stored_value) {
        // Two sides at the limit add up to 65534, so the 32-bit sums of left and width or top and
        // height below cannot overflow.
        return std::clamp(ex_eval_int_property(response, property, stored_value), -area_side_limit, area_side_limit);
    };
    const int32_t left = side(tag::expression::area_left, stored.left);
    const int32_t top = side(tag::expression::area_top, stored.top);
    const int32_t width = side(tag::expression::area_width, stored.right - stored.left);
    const int32_t height = side(tag::expression::area_height, stored.bottom - stored.top);
    const auto held = [](int32_t v) { return std::clamp<int32_t>(v, response_rect_min, response_rect_max); };
    Rect area{held(left), held(top), held(left + width), held(top + height)};
    // A negative width would put right before left: with left 100 and right 70, right is raised to
    // 100 and the area is empty.
    area.right = std::max(area.right, area.left);
    area.bottom = std::max(area.bottom, area.top);
    const auto kept = kept_areas().find(response);
    // Copied before the map entry is overwritten, because the mark update needs the old rectangle.
    // A first calculation has none and updates no mark.
    const std::optional<Rect> old = kept != kept_areas().end() ? std::optional<Rect>{kept->second} : std::nullopt;
    kept_areas()[response] = area;
    if (old && *old != area) ex_mark_update(response, &*old);
    return area;
}

void ex_answer_forget_area(IconId response) { kept_areas().erase(response); }

void ex_answer_forget_areas() { kept_areas().clear(); }

}  // namespace qs
