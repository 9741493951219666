// Display icons: the author's picture of a Display or Interaction icon on the stage as one engine object of kind
// 0, shown with the icon's transition, kept up to date when the icon is entered again, placed, drawn through the
// bitmap cache and hit-tested; the picture's embedded texts are its members.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/display/engine_objects.h"
#include "foundation/flowline/property_tags.h"
#include "language/values.h"
#include "ole/ole_objects.h"

namespace qs {

namespace display_show {
inline constexpr uint16_t keep_sequence = 1;  // keep the icon's current sequence number
inline constexpr uint16_t renew = 2;          // on the stage already: erase it and show it anew, with its transition
inline constexpr uint16_t restack = 4;        // on the stage already: give it its layer again
inline constexpr uint16_t on_entry = renew | restack;
}  // namespace display_show

inline constexpr int32_t lowest_display_layer = -32768;
inline constexpr int32_t highest_display_layer = 32767;

// The picture of an icon on the stage. The picture is drawn with its top-left corner at the content's.
class DisplayGraphicsObject : public EngineObject {
public:
    static constexpr size_t class_size = 52;  // three rectangles and the option

    Rect content;         // where the picture lies on the stage
    Rect saved_content;   // taken on OBJ_SAVE_BOUNDS, where OBJ_SET_RECT starts from
    Rect picture_bounds;  // the picture's own coordinates
    int32_t opaque = 0;   // the icon's opaque option

    size_t class_data_size() const override { return class_size; }
    void encode_class(ByteWriter& out) const override;

protected:
    std::unique_ptr<EngineObject> clone_class() const override;
};

std::unique_ptr<EngineObject> ex_disp_decode_class(ByteReader& in);

// The sequence number the object was given; 0 when nothing was shown.
int16_t ex_disp_show(IconId icon, uint16_t flags);
// Where the author placed an icon's object: the centre of `rect` moved by the icon's offset item; none without one.
std::optional<Point> ex_disp_item_position(IconId icon, const Rect& rect);
void ex_disp_redisplay(IconId icon);
bool ex_disp_has_graphics(IconId icon);
void ex_disp_set_pending_layer(IconId icon, int32_t layer);
int32_t ex_disp_icon_layer(IconId icon, PropertyTag property);
int32_t ex_disp_clamp_layer(IconId icon, int32_t layer);
// Trigger kind 3: an embedded expression of the icon has a new value.
void ex_disp_property_changed(IconId icon, PropertyTag property, const Value& value);

int32_t ex_disp_handler(DisplayObject& base, DisplayMessageCode code, DisplayMessage* message);

// The first embedded object among the members of the icon's display; null when the icon shows none.
OleDisplayObject* ex_ole_find_object(IconId icon);

}  // namespace qs
