// Draw objects: the author's lines, rectangles and ovals on the stage, each a display object holding its drawing
// state and geometry, gathered as members of a group object. A Display icon's graphics is such a group. A saved
// group stores its members' kind numbers in place of their procedures.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "presentation/drawing/draw_attributes.h"
#include "presentation/stage/display_codec.h"
#include "presentation/stage/display_objects.h"

namespace qs {

enum class DrawObjectKind : uint32_t {
    line = 0,
    rectangle = 1,
    external_code = 2,
    oval = 3,
    display_text = 4,
    ole = 5,
};
inline constexpr uint32_t draw_object_kind_count = 6;

// Message 11's codes that move one end of a line to the message's point.
namespace line_end_point {
inline constexpr int16_t start = 9;
inline constexpr int16_t end = 10;
}  // namespace line_end_point

// The tag under which a group hands its member list to the save callback.
inline constexpr int32_t group_members_tag = 1;

// Rectangles and ovals: the shape is the bounds.
class ShapeObject : public DisplayObject {
public:
    DrawAttributes attributes;

    std::unique_ptr<DisplayObject> relocate() override;
    size_t stored_data_size() const override { return draw_attributes::object_size; }
    void encode_data(ByteWriter& out) const override;
};

class LineObject : public DisplayObject {
public:
    DrawAttributes attributes;
    Point start;
    Point end;
    int16_t corner = 1;  // the resize handle at the start point, seen from the end point

    std::unique_ptr<DisplayObject> relocate() override;
    size_t stored_data_size() const override;
    void encode_data(ByteWriter& out) const override;
};

class GroupObject : public DisplayObject {
public:
    // A restored group whose saved list had members, which the restore message brings back.
    bool had_saved_members = false;

    ObjectList* members() override { return &list; }
    std::unique_ptr<DisplayObject> relocate() override;
    size_t stored_data_size() const override;
    void encode_data(ByteWriter& out) const override;

    ObjectList list;
};

int32_t gfx_line_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message);
int32_t gfx_rect_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message);
int32_t gfx_oval_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message);
int32_t gfx_group_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message);

// Bounds = the union of the members' rectangles; all zero without members.
void gfx_group_update_bounds(DisplayObject& group);

// The classes of the kinds that live above drawing (external code, display text, OLE) are given at start-up.
void gfx_set_member_class(DrawObjectKind kind, DisplayHandler handler, ObjectDecoder decode);
// Kinds outside the table give the default procedure; procedures outside it give kind 0.
DisplayHandler gfx_handler_of_kind(uint32_t kind);
uint32_t gfx_kind_of_handler(DisplayHandler handler);

// New objects, shown in the planes given, with their bounds and corner code worked out.
std::unique_ptr<LineObject> gfx_new_line(const DrawAttributes& attributes, Point start, Point end, uint16_t flags);
std::unique_ptr<ShapeObject> gfx_new_rect(const DrawAttributes& attributes, const Rect& bounds, uint16_t flags);
std::unique_ptr<ShapeObject> gfx_new_oval(const DrawAttributes& attributes, const Rect& bounds, uint16_t flags);
std::unique_ptr<GroupObject> gfx_new_group(uint16_t flags);

// The class data of a group as the stage's saved list holds it; the members come back with OBJ_RESTORE_STATE.
std::unique_ptr<DisplayObject> gfx_decode_group(ByteReader& data);

// A group's members in their saved form (kind numbers for procedures), and back.
Bytes gfx_encode_members(const ObjectList& members);
[[nodiscard]] bool gfx_decode_members(ByteSpan bytes, ObjectList& out);

}  // namespace qs
