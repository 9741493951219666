#include "engine/interaction/button_places.h"

#include <algorithm>

#include "engine/display/engine_objects.h"
#include "engine/interaction/response_areas.h"
#include "engine/kernel/kernel.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "presentation/buttons/button_drawing.h"
#include "presentation/stage/display_objects.h"
#include "presentation/text/standard_fonts.h"

namespace qs {

namespace {

// A button sized for its label is at least this large; a default button is larger by the ring.
constexpr int32_t label_margin_x = 8;
constexpr int32_t label_margin_y = 6;
constexpr int32_t default_extra = 2;
constexpr Size min_button{80, 24};
// A response button without an area is centred here.
constexpr Rect default_response_area{32, 96, 112, 120};
// A continue button without a stored place begins here, and steps aside from response objects that lie there.
constexpr Point continue_origin{4, 24};
constexpr int32_t continue_step = 8;
constexpr int place_tries = 256;
// A stored place of {i16 left, i16 top} only, the size coming from the label, is this long.
constexpr size_t stored_corner_size = 4;

Size label_size(std::string_view label, bool is_default_button) {
    const int32_t extra = is_default_button ? default_extra : 0;
    const int32_t width = ex_btn_text_width(label, standard_font::button_label) + label_margin_x + extra;
    const int32_t height = ex_btn_text_height(standard_font::button_label) + label_margin_y + extra;
    return {std::max(width, min_button.width), std::max(height, min_button.height)};
}

Rect centred_on(const Rect& area, Size size) {
    const Point centre{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    return Rect::at({centre.x - size.width / 2, centre.y - size.height / 2}, size);
}

// Whether a response object other than the one placed lies exactly there.
bool response_object_at(const Rect& rect) {
    return ex_obj_for_each([&rect](EngineObject& object) {
               return !(object.tail.kind == object_kind::response && object.bounds == rect);
           }) != nullptr;
}

Rect continue_default_place(Size size) {
    const Rect stage = dsp_stage_rect();
    Rect place = Rect::at({stage.left + continue_origin.x, stage.top + continue_origin.y}, size);
    // Each step moves down-right; past the stage's edge the search starts again near the corner.
    for (int tried = 0; tried < place_tries && response_object_at(place); ++tried) {
        place = place.offset({continue_step, continue_step});
        if (place.right > stage.right || place.bottom > stage.bottom) {
            place = Rect::at({stage.left + continue_step, stage.top + continue_step}, size);
            break;
        }
    }
    return place;
}

}  // namespace

std::string ex_btn_continue_label() {
    const PropertyAccess item =
        nd_lock_prop(icon_id(world_of(ex_kernel_current_icon()), icon_number::root), tag::piece::continue_label);
    std::string label;
    if (item) {
        for (const uint8_t c : item.data()) {
            if (c == 0) break;
            label.push_back(static_cast<char>(c));
        }
    }
    return label;
}

Rect ex_btn_continue_rect(IconId icon, std::string_view label, bool is_default_button) {
    const Size size = label_size(label, is_default_button);
    const PropertyAccess item = nd_lock_prop(icon, tag::icon::button_rect);
    if (!item) return continue_default_place(size);
    ByteReader in{item.data()};
    const int16_t left = in.i16();
    const int16_t top = in.i16();
    if (item.data().size() == stored_corner_size) {
        const Rect stage = dsp_stage_rect();
        return Rect::at({stage.left + left, stage.top + top}, size);
    }
    const int16_t right = in.i16();
    const int16_t bottom = in.i16();
    if (!in.ok()) return continue_default_place(size);
    return Rect{left, top, right, bottom};
}

Rect ex_btn_response_rect(IconId response, const ButtonObject& button) {
    Rect area;
    if (ex_answer_response_rect(response, area) && area.bottom != 0) {
        if (!nd_get_resp_area_flag(response)) return area;
        const Rect fitted = btn_get_rect(button.button, button.label, area, true);
        return fitted.empty() ? area : fitted;
    }
    return centred_on(default_response_area, label_size(button.label, button.has_bit(button_bit::default_button)));
}

}  // namespace qs
