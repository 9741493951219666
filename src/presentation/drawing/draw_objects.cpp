// drawing/draw_objects.cpp: the line, rectangle, oval and group classes, and the table of member kinds.
#include "presentation/drawing/draw_objects.h"

#include <array>

#include "foundation/geometry/rectangles.h"
#include "platform/gfx/geometry_codec.h"
#include "presentation/drawing/draw_primitives.h"
#include "presentation/drawing/hit_geometry.h"

namespace qs {
namespace {

// A click hits within this many pixels of a shape.
constexpr int32_t hit_slop = 3;
// Attributes, two points of two 32-bit coordinates and the 16-bit corner code: 48 + 8 + 8 + 2 = 66
// bytes. LineObject::encode_data must write exactly this many.
constexpr size_t line_data_size = draw_attributes::object_size + 8 + 8 + 2;
// A group's member list record: handle, pointer, used length and lock count; only the length means anything once
// saved, telling whether the group had members.
constexpr size_t member_list_record_size = 14;
// An empty member list is its two end words.
constexpr uint32_t empty_member_list_size = 4;

// Declared ahead because the table below takes the addresses of both decoders.
std::unique_ptr<DisplayObject> decode_shape(ByteReader& data);
std::unique_ptr<DisplayObject> decode_line(ByteReader& data);

// The slot index equals the kind number stored in it, and gfx_handler_of_kind relies on that by
// indexing directly. Slots 2, 4 and 5 stay null until gfx_set_member_class fills them, so the
// table is not const.
std::array<StoredClass, draw_object_kind_count> member_classes{{
    {0, gfx_line_handler, decode_line},
    {1, gfx_rect_handler, decode_shape},
    {2, nullptr, nullptr},
    {3, gfx_oval_handler, decode_shape},
    {4, nullptr, nullptr},
    {5, nullptr, nullptr},
}};

// The span views the live table, so classes set later by gfx_set_member_class are seen by the next
// encode or decode.
std::span<const StoredClass> member_table() { return member_classes; }

// An element too short for its class lost its data; it keeps its header and answers as the default procedure.
std::unique_ptr<DisplayObject> decode_shape(ByteReader& data) {
    if (data.remaining() < draw_attributes::object_size) return std::make_unique<DisplayObject>();
    auto shape = std::make_unique<ShapeObject>();
    shape->attributes = draw_attributes::decode_object(data);
    return shape;
}

// Tests for all 66 bytes before reading any. A record of 48 to 65 bytes would have its attributes
// but not its full geometry, so it too becomes a plain DisplayObject. The corner code is taken as
// stored, not worked out again from the points.
std::unique_ptr<DisplayObject> decode_line(ByteReader& data) {
    if (data.remaining() < line_data_size) return std::make_unique<DisplayObject>();
    auto line = std::make_unique<LineObject>();
    line->attributes = draw_attributes::decode_object(data);
    line->start = read_point32(data);
    line->end = read_point32(data);
    line->corner = data.i16();
    return line;
}

}  // namespace

// Reads the 14-byte list record only: 8 bytes skipped, the 32-bit length, 2 bytes skipped. The
// list itself stays empty until OBJ_RESTORE_STATE loads the members through the callback.
std::unique_ptr<DisplayObject> gfx_decode_group(ByteReader& data) {
    auto group = std::make_unique<GroupObject>();
    data.skip(8);  // the list's handle and pointer
    // A length of 4 is an empty list, and 0 counts as empty too. From 5 up, a failed restore is
    // reported as damaged state.
    group->had_saved_members = data.u32() > empty_member_list_size;
    data.skip(2);
    return group;
}

namespace {

// An empty rectangle at the point grown by 3 on each side: (10, 20) gives left 7, top 17, right
// 13, bottom 23.
Rect hit_rect(Point point) { return Rect{point.x, point.y, point.x, point.y}.inflated(hit_slop, hit_slop); }

// The painted extent, with pen width and arrowheads. object.bounds spans just the two end points,
// so drawing, invalidating and erasing must use this one instead.
Rect line_bounds(const LineObject& line) {
    return gfx_line_bounds(line.start.x, line.start.y, line.end.x, line.end.y, line.attributes.pen_width,
                           line.attributes.arrowheads);
}

// Records which object was hit, then answers 1, which makes ask_members in an enclosing group stop
// at this member.
int32_t answer_hit(DisplayObject& object, DisplayMessage& message) {
    message.hit = &object;
    return 1;
}

// Narrows the clip to the object's redraw list within the area and draws only if rl_select_clip
// answers true. The saved context keeps that clip from outlasting the call.
void draw_clipped(DisplayObject& object, const Rect& area, gfx::DeviceContext& dc,
                  const std::function<void(gfx::DeviceContext&)>& draw) {
    const gfx::SavedDc saved(dc);
    if (rl_select_clip(object.redraw, &area, dc)) draw(dc);
}

// Drops the members' answers, so one member cannot stop the others from getting the message. The
// lock is held for the whole walk, while the members' procedures run.
int32_t send_to_members(GroupObject& group, DisplayMessageCode code, DisplayMessage* message) {
    const ListLock lock(group.list);
    for (DisplayObject& member : group.list) (void)member.send(code, message);
    return 0;
}

// The first member answering non-zero, first to last.
int32_t ask_members(GroupObject& group, DisplayMessageCode code, DisplayMessage* message) {
    const ListLock lock(group.list);
    for (DisplayObject& member : group.list) {
        if (const int32_t answer = member.send(code, message); answer != 0) return answer;
    }
    return 0;
}

// Resizes members in proportion. The anchor is the corner or edge opposite the dragged handle, and
// the flips tell whether the pointer has passed it. Mapping starts from saved_bounds, not from the
// current bounds, so successive moves of one drag do not add up rounding errors. OBJ_SAVE_BOUNDS
// must therefore have reached the group and its members before the drag.
void set_group_rect(GroupObject& group, DisplayMessage& message) {
    const auto dragged = static_cast<Handle>(message.code);
    const Rect& from = group.saved_bounds;
    const Point anchor = rc_handle_point(from.left, from.top, from.right, from.bottom, rc_opposite_handle(dragged));
    const unsigned flips = rc_handle_flips(anchor, dragged, message.point.x, message.point.y);
    const ListLock lock(group.list);
    for (DisplayObject& member : group.list) {
        // A fresh message carries the rectangle alone. The group's code is a handle number and
        // must not be passed on: a line reads codes 9 and 10 as orders to move one end.
        DisplayMessage set;
        set.rect = rc_map(member.saved_bounds, from, message.rect, flips);
        (void)member.send(OBJ_SET_RECT, &set);
    }
    // The new bounds come from what the members report, not from message.rect, because a line's
    // painted extent goes beyond its end points.
    gfx_group_update_bounds(group);
}

// An empty group hands nothing to the callback; its stored length already says that it is empty.
// If there is no callback, or it fails, message.code is set, and the members still get
// OBJ_SAVE_STATE for data of their own.
void save_members(GroupObject& group, DisplayMessage& message) {
    if (!group.list.empty()) {
        const Bytes saved = gfx_encode_members(group.list);
        const bool stored = message.callbacks && message.callbacks->save &&
                            message.callbacks->save(group.id(), group_members_tag, saved);
        if (!stored) message.code = state_out_of_memory;
    }
    (void)send_to_members(group, OBJ_SAVE_STATE, &message);
}

// Replaces the whole list. It is cleared again after a failed decode, so that no partly read
// members remain. Absent data counts as damage only when the group was saved with members, because
// save_members stores nothing for an empty one. The members' own restore runs only after the list
// has been decoded.
void restore_members(GroupObject& group, DisplayMessage& message, bool had_members) {
    group.list.clear();
    std::optional<Bytes> saved;
    if (message.callbacks && message.callbacks->load) saved = message.callbacks->load(group.id(), group_members_tag);
    if (!saved || !gfx_decode_members(*saved, group.list)) {
        group.list.clear();
        if (had_members) message.code = state_damaged;
        return;
    }
    // Members with data of their own (texts, external code) restore it under their own ids.
    (void)send_to_members(group, OBJ_RESTORE_STATE, &message);
}

}  // namespace

// Builds a second object and leaves this one intact, unlike the group, which gives its members
// away.
std::unique_ptr<DisplayObject> ShapeObject::relocate() {
    auto copy = std::make_unique<ShapeObject>();
    copy_header_to(*copy);
    copy->attributes = attributes;
    return copy;
}

void ShapeObject::encode_data(ByteWriter& out) const { draw_attributes::encode_object(out, attributes); }

std::unique_ptr<DisplayObject> LineObject::relocate() {
    auto copy = std::make_unique<LineObject>();
    copy_header_to(*copy);
    copy->attributes = attributes;
    copy->start = start;
    copy->end = end;
    copy->corner = corner;
    return copy;
}

// Must agree with what encode_data writes and with the minimum that decode_line accepts.
size_t LineObject::stored_data_size() const { return line_data_size; }

// The order is that of decode_line: 48 bytes of attributes, start, end, then the corner code.
void LineObject::encode_data(ByteWriter& out) const {
    draw_attributes::encode_object(out, attributes);
    write_point32(out, start);
    write_point32(out, end);
    out.i16(corner);
}

// Moves the members instead of copying them, so this group's list is empty afterwards. The loop
// takes the first member until none is left.
std::unique_ptr<DisplayObject> GroupObject::relocate() {
    auto copy = std::make_unique<GroupObject>();
    copy_header_to(*copy);
    while (DisplayObject* member = list.first()) {
        // Read before the member leaves the list and given to insert_as, so that data saved under
        // the member's id can still be found.
        const ObjectId id = member->id();
        (void)copy->list.insert_as(list.remove(*member), nullptr, id);
    }
    return copy;
}

// The group's data runs to the fixed record size, not just to the 14 bytes that carry meaning;
// encode_data fills the rest with zeros.
size_t GroupObject::stored_data_size() const { return display_record::group_size - display_record::header_size; }

// The members are encoded here only to learn their length. Their bytes go to the save callback in
// save_members, and gfx_decode_group later turns this length into had_saved_members.
void GroupObject::encode_data(ByteWriter& out) const {
    const uint32_t length =
        list.empty() ? empty_member_list_size : static_cast<uint32_t>(gfx_encode_members(list).size());
    // These four fields are the 14-byte record: 4 + 4 + 4 + 2. The handle and pointer are written
    // as zero because they mean nothing in another run.
    out.u32(0).u32(0).u32(length).i16(0);
    // The group's own part only: a class built on the group writes its own data after it.
    out.zeros(GroupObject::stored_data_size() - member_list_record_size);
}

// Serves rectangles and ovals alike and tells them apart by object.handler, so that field must
// hold the right procedure before any message is sent. An object that is no ShapeObject, such as
// an element whose data was too short, is passed to the default procedure.
int32_t gfx_rect_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message) {
    auto* shape = dynamic_cast<ShapeObject*>(&object);
    if (!shape) return dsp_default_handler(object, code, message);
    const DrawAttributes& a = shape->attributes;
    switch (code) {
        case OBJ_DRAW:
            if (message && message->dc) {
                draw_clipped(object, object.bounds, *message->dc, [&](gfx::DeviceContext& dc) {
                    const Rect& r = object.bounds;
                    if (object.handler == gfx_oval_handler) {
                        gfx_draw_oval(dc, a, r.left, r.top, r.right, r.bottom, dsp_back_color());
                    } else {
                        gfx_draw_rect(dc, a, r.left, r.top, r.right, r.bottom, dsp_back_color());
                    }
                });
            }
            return 0;
        case OBJ_HIT_TEST: {
            // A removed shape answers 0 at once and does not reach the default procedure.
            if (!message || object.has(object_flag::removed)) return 0;
            // With the pen off, its size counts as 0 by 0, so the hit area does not include an
            // outline that is not drawn.
            const Size pen{a.pen_on ? a.pen_width : 0, a.pen_on ? a.pen_height : 0};
            const Rect hit = hit_rect(message->point);
            const bool hit_shape = object.handler == gfx_oval_handler
                                       ? gfx_hit_oval(hit, object.bounds, pen, a.fill_on != 0)
                                       : gfx_hit_rect(hit, object.bounds, pen, a.fill_on != 0);
            return hit_shape ? answer_hit(object, *message) : 0;
        }
        // Only a filled rectangle in mode 0 or 4 covers its whole bounds. An oval leaves the
        // corners open, and the other modes can let what lies beneath show through.
        case OBJ_IS_OPAQUE: return object.handler == gfx_rect_handler && a.fill_on && a.opaque() ? 1 : 0;
        case OBJ_PEN_WIDTH: return a.pen_width;
        case OBJ_QUERY_42: return 1;
        case OBJ_QUERY_43: return 0;
        default: return dsp_default_handler(object, code, message);
    }
}

// Same behaviour as the rectangle but a distinct address. That address is the object's kind:
// gfx_kind_of_handler and the comparisons in gfx_rect_handler depend on it.
int32_t gfx_oval_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message) {
    return gfx_rect_handler(object, code, message);
}

// Keeps three things in step: the end points, the corner code and the bounds. Messages about
// painting answer with line_bounds, while the stored bounds remain the bare span of the end
// points.
int32_t gfx_line_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message) {
    auto* line = dynamic_cast<LineObject*>(&object);
    if (!line) return dsp_default_handler(object, code, message);
    switch (code) {
        case OBJ_DRAW:
            if (message && message->dc) {
                draw_clipped(object, line_bounds(*line), *message->dc, [&](gfx::DeviceContext& dc) {
                    gfx_draw_line(dc, line->attributes, line->start.x, line->start.y, line->end.x, line->end.y,
                                  dsp_back_color());
                });
            }
            return 0;
        case OBJ_HIT_TEST:
            if (!message || object.has(object_flag::removed)) return 0;
            return gfx_hit_segment(hit_rect(message->point), line->start, line->end, line->attributes.pen_width)
                       ? answer_hit(object, *message)
                       : 0;
        case OBJ_INVALIDATE: dsp_add_redraw_rect(object, line_bounds(*line)); return 0;
        case OBJ_ERASE: dsp_add_erase_rect(object, line_bounds(*line)); return 0;
        // Code 9 or 10 moves one end to message->point. With other codes the line is fitted into
        // message->rect: the start goes to the handle named by the corner code and the end to the
        // opposite one, so a line drawn from bottom right to top left keeps its direction.
        case OBJ_SET_RECT: {
            if (!message) return 0;
            if (message->code == line_end_point::start) {
                line->start = message->point;
            } else if (message->code == line_end_point::end) {
                line->end = message->point;
            } else {
                const Rect& r = message->rect;
                const auto corner = static_cast<Handle>(line->corner);
                line->start = rc_handle_point(r.left, r.top, r.right, r.bottom, corner);
                line->end = rc_handle_point(r.left, r.top, r.right, r.bottom, rc_opposite_handle(corner));
            }
            // Worked out again after each change, since an end may have crossed the other. A stale
            // code would turn the line round at the next fit into a rectangle.
            line->corner =
                static_cast<int16_t>(rc_corner_handle(line->start.x, line->start.y, line->end.x, line->end.y));
            object.bounds = rc_from_corners(line->start.x, line->start.y, line->end.x, line->end.y);
            return 0;
        }
        // Saves the span of the end points, not the painted extent. A group maps this rectangle
        // and sends it back as OBJ_SET_RECT, which puts the ends on its corners, so a widened
        // rectangle would lengthen the line.
        case OBJ_SAVE_BOUNDS: object.saved_bounds = object.bounds; return 0;
        case OBJ_GET_RECT:
            if (message) message->rect = line_bounds(*line);
            return 0;
        case OBJ_PEN_WIDTH: return line->attributes.pen_width;
        default: return dsp_default_handler(object, code, message);
    }
}

// A case that breaks goes on to the default procedure for the group itself; one that returns
// bypasses it. Most cases first pass the message to the members, and a removed group generally
// leaves them out.
int32_t gfx_group_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message) {
    auto* group = dynamic_cast<GroupObject*>(&object);
    if (!group) return dsp_default_handler(object, code, message);
    const bool removed = object.has(object_flag::removed);
    switch (code) {
        case OBJ_DRAW:
            if (!message) return 0;
            // The members are drawn against the group's redraw list, and the list that comes back
            // is handed to the caller in the message.
            message->list = dsp_draw_objects(group->list, object_flag::all_planes, object.redraw, message->dc);
            return 1;
        case OBJ_HIT_TEST:
        case OBJ_MOUSE_DOWN:
            if (removed) break;
            return ask_members(*group, code, message);
        case OBJ_CURSOR_HIT:
            // Asks the members only while message->code is 0; otherwise the answer is 0 without
            // the default procedure.
            if (!message || message->code != 0 || removed) return 0;
            return ask_members(*group, code, message);
        case OBJ_INVALIDATE:
        case OBJ_ERASE:
            // A group with own_bounds is treated as one object by the default procedure. Otherwise
            // each member marks its own area, and one update is requested after them.
            if (removed || object.has(object_flag::own_bounds)) break;
            (void)send_to_members(*group, code, message);
            dsp_request_update();
            return 0;
        case OBJ_COLLECT_ERASE:
            if (!message) return 0;
            (void)dsp_default_handler(object, code, message);
            // The group's redraw list and the message's list are joined first, because the next
            // statement moves message->list into dsp_collect_erase and takes back its result.
            if (!group->list.empty()) {
                rl_concat(object.redraw, message->list);
                message->list =
                    dsp_collect_erase(group->list, object_flag::all_planes, std::move(message->list), message->dc);
            }
            return 1;
        case OBJ_SET_RECT:
            if (removed || !message) break;
            set_group_rect(*group, *message);
            return 0;
        case OBJ_FREE:
            (void)send_to_members(*group, code, message);
            // The members must get OBJ_FREE while they are still in the list; clearing it first
            // would leave nobody to tell. The default procedure then deals with the group.
            group->list.clear();
            break;
        case OBJ_FORWARD:
        case OBJ_FIND: {
            // The group answers for itself first, and the members are asked only if it gives 0.
            // For OBJ_FORWARD a member's non-zero answer is reduced to 1; for OBJ_FIND it is
            // returned unchanged.
            if (const int32_t own = dsp_default_handler(object, code, message); own != 0) return own;
            const int32_t member = ask_members(*group, code, message);
            return code == OBJ_FORWARD && member != 0 ? 1 : member;
        }
        case OBJ_REFRESH:
        case OBJ_PROPERTY_CHANGED:
            if (!removed) {
                (void)send_to_members(*group, code, message);
                // Follows the members' own handling, which may change their rectangles, and
                // precedes the default procedure, which then sees the new bounds.
                gfx_group_update_bounds(object);
            }
            break;
        case OBJ_MOUSE_MOVE:
        case OBJ_MOUSE_UP:
        case OBJ_SAVE_BOUNDS:
        case OBJ_HIDE:
        case OBJ_WINDOW_SHOWN:
        case OBJ_WINDOW_CLOSING:
        case OBJ_SEARCH_HIGHLIGHT:
        case OBJ_SET_PROPERTY:
        case OBJ_GET_PROPERTY:
        case OBJ_CLOSE_WINDOW:
            if (!removed) (void)send_to_members(*group, code, message);
            break;
        case OBJ_SAVE_STATE:
            if (message) save_members(*group, *message);
            return 0;
        case OBJ_RESTORE_STATE:
            if (message) restore_members(*group, *message, group->had_saved_members);
            return 0;
        default: break;
    }
    return dsp_default_handler(object, code, message);
}

// Unites the answers to OBJ_GET_RECT, so a line counts with its pen and arrowheads. Each member
// gets a fresh message, which keeps one member's rectangle from being taken for the next one's. An
// object whose members() is null ends with zero bounds.
void gfx_group_update_bounds(DisplayObject& group) {
    Rect bounds;
    if (ObjectList* members = group.members()) {
        const ListLock lock(*members);
        for (DisplayObject& member : *members) {
            DisplayMessage query;
            (void)member.send(OBJ_GET_RECT, &query);
            bounds = bounds.united(query.rect);
        }
    }
    group.bounds = bounds;
}

// Replaces the whole slot and keeps its number equal to its index; a kind outside the table is
// ignored. A kind must be set before lists containing it are decoded, or its slot has no decoder.
void gfx_set_member_class(DrawObjectKind kind, DisplayHandler handler, ObjectDecoder decode) {
    const auto index = static_cast<uint32_t>(kind);
    if (index >= draw_object_kind_count) return;
    member_classes[index] = {index, handler, decode};
}

DisplayHandler gfx_handler_of_kind(uint32_t kind) {
    if (kind >= draw_object_kind_count || !member_classes[kind].handler) return dsp_default_handler;
    return member_classes[kind].handler;
}

// Skips empty slots, so a null procedure does not match kind 2. The fallback 0 is also the line's
// number, so the answer alone does not tell an unknown procedure from a line.
uint32_t gfx_kind_of_handler(DisplayHandler handler) {
    for (const StoredClass& stored : member_classes) {
        if (stored.handler && stored.handler == handler) return stored.number;
    }
    return 0;
}

// Sets the corner code and bounds from the same two points, as OBJ_SET_RECT does later; the two
// must agree from the start.
std::unique_ptr<LineObject> gfx_new_line(const DrawAttributes& attributes, Point start, Point end, uint16_t flags) {
    auto line = std::make_unique<LineObject>();
    line->handler = gfx_line_handler;
    line->flags = flags;
    line->attributes = attributes;
    line->start = start;
    line->end = end;
    line->corner = static_cast<int16_t>(rc_corner_handle(start.x, start.y, end.x, end.y));
    line->bounds = rc_from_corners(start.x, start.y, end.x, end.y);
    return line;
}

std::unique_ptr<ShapeObject> gfx_new_rect(const DrawAttributes& attributes, const Rect& bounds, uint16_t flags) {
    auto shape = std::make_unique<ShapeObject>();
    shape->handler = gfx_rect_handler;
    shape->flags = flags;
    shape->bounds = bounds;
    shape->attributes = attributes;
    return shape;
}

// A rectangle with its procedure exchanged, which is the whole difference between the two kinds.
std::unique_ptr<ShapeObject> gfx_new_oval(const DrawAttributes& attributes, const Rect& bounds, uint16_t flags) {
    auto shape = gfx_new_rect(attributes, bounds, flags);
    shape->handler = gfx_oval_handler;
    return shape;
}

// Starts without members and with default bounds; gfx_group_update_bounds has to run once members
// are inserted.
std::unique_ptr<GroupObject> gfx_new_group(uint16_t flags) {
    auto group = std::make_unique<GroupObject>();
    group->handler = gfx_group_handler;
    group->flags = flags;
    return group;
}

Bytes gfx_encode_members(const ObjectList& members) {
    return dsp_encode_list(members, member_table(), static_cast<uint32_t>(DrawObjectKind::line));
}

// On false the output list is not to be relied on; restore_members clears it.
bool gfx_decode_members(ByteSpan bytes, ObjectList& out) { return dsp_decode_list(bytes, member_table(), out); }

}  // namespace qs
