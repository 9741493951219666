/*
 * Keeps the engine's objects in the main display list, with the layered ones in the back and
 * middle planes ordered by layer and the highest at the end. Creation gives an object a common
 * dispatcher and a tail holding its type handler, icon, kind and layer; messages then pass through
 * the dispatcher to that type handler. Other parts name an object by icon and kind, and the
 * lookups, walks, hit tests, layer changes and erasures here start from that pair or from the list
 * order. For saving, the tail is written last in the record with the handler as a slot number, and
 * decoding turns the slot back into a handler and picks the class decoder by it. After a restore,
 * elements that did not come back as engine objects are marked removed.
 */
#include "engine/display/engine_objects.h"

#include <algorithm>
#include <utility>

#include "engine/display/display_icons.h"
#include "engine/display/presentation_state.h"
#include "engine/icons/movie_icons.h"
#include "engine/icons/sequence_numbers.h"
#include "engine/interaction/check_marks.h"
#include "engine/interaction/entry_field.h"
#include "engine/interaction/response_buttons.h"
#include "engine/interaction/time_limit_clocks.h"
#include "engine/motion/motion.h"
#include "engine/session/engine_alerts.h"
#include "engine/session/engine_tasks.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_tags.h"
#include "foundation/flowline/selectors.h"
#include "language/variable_store.h"
#include "platform/gfx/geometry_codec.h"
#include "presentation/stage/screen_update.h"

namespace qs {

namespace {

// Nesting count of ex_obj_for_each; the screen update waits while it is raised.
int32_t walk_depth = 0;
// The shape of a function picture that took the last mouse down, for the moves and the up that follow.
ObjectId captured_shape = ObjectId::none;

// Only objects with one of these planes take part in the layer order; those in the front plane
// alone are passed over by the neighbour and insertion searches.
constexpr uint16_t back_and_middle = object_flag::back | object_flag::middle;
// Active objects (movies that play) are ticked by the motion timer this often.

// The type handlers by slot. Slots of objects that other parts of the engine make are filled in as they arrive; an
// empty slot stands for no handler.
constexpr std::array<DisplayHandler, object_type_slot::count> type_handlers = {
    dsp_default_handler,        // 0
    ex_disp_handler,            // 1 icon graphics
    xmo_driver_object_handler,  // 2 movie
    ex_button_handler,          // 3 buttons
    nullptr,                    // 4 reserved
    ex_textq_handler,           // 5 text-entry field
    ex_fcnpic_handler,          // 6 function picture
    ex_clock_handler,           // 7 time-limit clock
    ex_mark_handler,            // 8 check marks
    fmv_object_handler,         // 9 movie frames
};

uint16_t plane_bits(const DisplayObject& object) { return object.flags & object_flag::all_planes; }

// The search includes the element it is given, so a caller that wants a neighbour must pass the
// element next to its own. Null is accepted and gives null, which covers an object at the end of
// the list.
EngineObject* engine_before(DisplayObject* object) {
    for (DisplayObject* at = object; at; at = ObjectList::prev(*at)) {
        if (EngineObject* live = ex_obj_live(*at); live && (live->flags & back_and_middle) != 0) return live;
    }
    return nullptr;
}

EngineObject* engine_after(DisplayObject* object) {
    for (DisplayObject* at = object; at; at = ObjectList::next(*at)) {
        if (EngineObject* live = ex_obj_live(*at); live && (live->flags & back_and_middle) != 0) return live;
    }
    return nullptr;
}

// The element before which an object of the layer goes: above every object of an equal or lower layer.
DisplayObject* insertion_point(int32_t layer) {
    // Null stands for the end of the list, above everything.
    if (layer == top_layer) return nullptr;
    DisplayObject* before = nullptr;
    for (DisplayObject* at = dsp_main_list().last(); at; at = ObjectList::prev(*at)) {
        EngineObject* live = ex_obj_live(*at);
        if (!live || (live->flags & back_and_middle) == 0) continue;
        // The walk comes down from the top and stops at the first layer not above the wanted one.
        // With layers 1, 3, 3, 5 and a new object at 3, the 5 is remembered, the upper 3 stops the
        // walk, and the object goes in just below the 5, over both 3s.
        if (live->tail.layer < layer + 1) break;
        before = at;
    }
    return before;
}

DisplayObject* find_by_id(ObjectList& list, ObjectId id) {
    for (DisplayObject& object : list) {
        if (object.id() == id) return &object;
    }
    return nullptr;
}

// The motion code and the highlight are served before the hide, while the object still stands on
// the stage with its icon and kind readable.
void hide_removed(EngineObject& object) {
    ex_motion_object_removed(object);
    if (ex_wind_highlight_is_on(object.tail.icon, object.tail.kind)) ex_wind_clear_highlight();
    dsp_hide_object(object);
}

}  // namespace

// The field order and widths must match decode, and their sum must match EngineObjectTail::size,
// because the decoder cuts the tail off the end of the record by that size. The handler goes out
// as a slot number since a function address means nothing in another run.
void EngineObjectTail::encode(ByteWriter& out) const {
    out.u32(ex_obj_handler_index(type)).i32(icon).i16(kind).i16(sequence).i32(layer);
    out.i32(static_cast<int32_t>(motion));
    movable.encode(out);
    point_motion.encode(out);
    path_motion.encode(out);
    out.i32(active).u16(created_planes).i32(erasable).i32(mover);
}

EngineObjectTail EngineObjectTail::decode(ByteReader& in) {
    EngineObjectTail tail;
    tail.type = ex_obj_handler_from_index(in.u32());
    tail.icon = in.i32();
    tail.kind = in.i16();
    tail.sequence = in.i16();
    tail.layer = in.i32();
    const int32_t motion = in.i32();
    // Only 0 and 1 are accepted from the saved data; another number, such as 7, leaves the object
    // still instead of producing an enum value that no code expects.
    tail.motion = motion == 0 || motion == 1 ? static_cast<MotionKind>(motion) : MotionKind::still;
    tail.movable = MovableSpec::decode(in);
    tail.point_motion = PointMotion::decode(in);
    tail.path_motion = PathMotion::decode(in);
    tail.active = in.i32();
    tail.created_planes = in.u16();
    tail.erasable = in.i32();
    tail.mover = in.i32();
    return tail;
}

// Moves the object's contents into a new object of the same class. Members are taken from the
// front and appended with their old ids, so both their order and references by id survive, and
// this object is left with an empty member list.
std::unique_ptr<DisplayObject> EngineObject::relocate() {
    std::unique_ptr<EngineObject> copy = clone_class();
    copy_header_to(*copy);
    while (DisplayObject* member = list.first()) {
        const ObjectId id = member->id();
        (void)copy->list.insert_as(list.remove(*member), nullptr, id);
    }
    copy->tail = tail;
    return copy;
}

// Has to equal the number of bytes encode_data writes, so a change to one of the three parts must
// be made in both places.
size_t EngineObject::stored_data_size() const {
    return GroupObject::stored_data_size() + class_data_size() + EngineObjectTail::size;
}

// The order is fixed by decode_engine_object: group data of a known size first, the tail last, and
// whatever lies between belongs to the class.
void EngineObject::encode_data(ByteWriter& out) const {
    GroupObject::encode_data(out);
    encode_class(out);
    tail.encode(out);
}

// The gate used by the searches and walks: null for elements with another handler and for objects
// already marked removed. An object that is merely hidden, with its shown flag clear, still counts
// as live.
EngineObject* ex_obj_live(DisplayObject& object) {
    if (object.handler != ex_obj_dispatch || object.has(object_flag::removed)) return nullptr;
    return dynamic_cast<EngineObject*>(&object);
}

int32_t ex_obj_dispatch(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message) {
    auto* engine = dynamic_cast<EngineObject*>(&object);
    // An object without a type of its own gets the default behaviour and bypasses the highlight
    // and motion steps below.
    if (!engine || engine->tail.type == dsp_default_handler || engine->tail.type == nullptr) {
        return dsp_default_handler(object, code, message);
    }
    if (code == OBJ_HIDE && ex_wind_highlight_is_on(engine->tail.icon, engine->tail.kind)) ex_wind_clear_highlight();
    // Motion sees the message before the type handler does, so it works with the object as it was
    // before the handler changed it.
    ex_motion_object_message(*engine, code, message);
    const int32_t answer = engine->tail.type(object, code, message);
    // What stands at which layer changes when an object goes.
    if (code == OBJ_HIDE) var_notify_layer_changed();
    return answer;
}

// Takes ownership in every case: when the icon is 0, the object is null or a live object already
// has this icon and kind, the result is none and the object passed in is destroyed. That refusal
// keeps the pair of icon and kind unique, on which ex_obj_find relies.
ObjectId ex_obj_create(std::unique_ptr<EngineObject> object, DisplayHandler type, IconId icon, ObjectKind kind,
                       uint16_t planes, int32_t layer) {
    if (icon == 0 || !object || ex_obj_exists(icon, kind)) return ObjectId::none;
    // Erasing runs before the insertion; afterwards the new object would stand at the erased layer
    // itself and could be taken with the rest.
    if (kind == object_kind::display && nd_get_property(icon, selector::display::erase_below) != 0) {
        ex_obj_erase_layers(layer);
    }
    if (planes == 0) planes = object_flag::back;
    object->handler = ex_obj_dispatch;
    // Old plane bits and the removed flag are cleared first, so a reused object stands in the
    // requested planes only and counts as live.
    object->flags = static_cast<uint16_t>((object->flags & ~(object_flag::all_planes | object_flag::removed)) | planes |
                                          object_flag::shown);
    EngineObjectTail& tail = object->tail;
    // The whole tail starts afresh, so values a caller put in it beforehand are lost. Fields such
    // as erasable have to be set after creation, as ex_fcnpic_get_object does.
    tail = EngineObjectTail{};
    tail.type = type;
    tail.icon = icon;
    tail.kind = kind;
    tail.layer = layer;
    tail.created_planes = planes;
    object->redraw = RectList{};
    object->erase = RectList{};
    DisplayObject& added = dsp_main_list().insert(std::move(object), insertion_point(layer));
    added.send(OBJ_INVALIDATE);
    var_notify_layer_changed();
    return added.id();
}

EngineObject* ex_obj_find(IconId icon, ObjectKind kind) {
    if (icon == 0) return nullptr;
    for (DisplayObject& object : dsp_main_list()) {
        if (EngineObject* live = ex_obj_live(object); live && live->tail.icon == icon && live->tail.kind == kind) {
            return live;
        }
    }
    return nullptr;
}

bool ex_obj_exists(IconId icon, ObjectKind kind) { return ex_obj_find(icon, kind) != nullptr; }

// When no object is found the result is false and the output keeps its previous value; the same
// holds for the centre below.
bool ex_obj_get_rect(IconId icon, ObjectKind kind, Rect& out) {
    const EngineObject* object = ex_obj_find(icon, kind);
    if (object) out = object->bounds;
    return object != nullptr;
}

bool ex_obj_get_center(IconId icon, ObjectKind kind, Point& out) {
    const EngineObject* object = ex_obj_find(icon, kind);
    if (object) {
        out = {(object->bounds.left + object->bounds.right) / 2, (object->bounds.top + object->bounds.bottom) / 2};
    }
    return object != nullptr;
}

// Visits live objects from the top down until the visitor answers false, and returns the object it
// stopped at, or null after a full walk. Visitors may hide objects on the way, as the erasing
// functions do; the step to the previous element still reads the one just visited, so the list
// stays locked throughout.
EngineObject* ex_obj_for_each(const EngineObjectVisitor& visit) {
    ObjectList& list = dsp_main_list();
    const ListLock lock(list);
    ++walk_depth;
    EngineObject* stopped = nullptr;
    for (DisplayObject* at = list.last(); at; at = ObjectList::prev(*at)) {
        EngineObject* live = ex_obj_live(*at);
        if (live && !visit(*live)) {
            stopped = live;
            break;
        }
    }
    --walk_depth;
    return stopped;
}

int32_t ex_obj_walk_depth() { return walk_depth; }

// Finds the topmost shown object under the point, trying the front plane, then the middle, then
// the back. With `below` given, the search resumes beneath that object and leaves out the front
// plane, so repeated calls can go down through a pile.
EngineObject* ex_obj_find_at_point(Point point, const EngineObject* below) {
    bool pending = below != nullptr;
    EngineObject* found = nullptr;
    for (const uint16_t plane : {object_flag::front, object_flag::middle, object_flag::back}) {
        if (plane == object_flag::front && below) continue;
        (void)ex_obj_for_each([&](EngineObject& object) {
            const uint16_t planes = plane_bits(object);
            // Front objects must have the front bit alone, while the other two passes take any
            // object that has their bit. An object marked both front and back is therefore tested
            // in the back pass.
            if (plane == object_flag::front ? planes != object_flag::front : (planes & plane) == 0) return true;
            // Objects are skipped until `below` itself is met, and this state carries over between
            // planes. If `below` is in the back plane, the whole middle pass is skipped; if it is
            // in the middle, the back objects are all tested. The check precedes the shown test,
            // so a hidden `below` still marks the place.
            if (pending) {
                if (object.tail.icon == below->tail.icon && object.tail.kind == below->tail.kind) pending = false;
                return true;
            }
            if (!object.has(object_flag::shown)) return true;
            DisplayMessage message;
            message.point = point;
            if (object.send(OBJ_HIT_TEST, &message) == 0) return true;
            found = &object;
            return false;
        });
        if (found) break;
    }
    return found;
}

// Gives the lowest object at or above the layer, before which a moved object should go, or none
// when it belongs on top. With layers 1, 3, 5, asking for 3 gives the 3, for 4 the 5, and for 6
// none. `skip` keeps the object being moved from being chosen as its own neighbour.
ObjectId ex_obj_find_layer_slot(int32_t layer, uint16_t planes, ObjectId skip) {
    ObjectId slot = ObjectId::none;
    for (DisplayObject* at = dsp_main_list().last(); at; at = ObjectList::prev(*at)) {
        EngineObject* live = ex_obj_live(*at);
        if (!live || (live->flags & planes) == 0 || live->id() == skip) continue;
        if (live->tail.layer < layer) break;
        slot = live->id();
    }
    return slot;
}

// Returns the id the object has afterwards, which callers should use in place of an earlier one,
// or none when there is no such object.
ObjectId ex_obj_set_layer(IconId icon, ObjectKind kind, int32_t layer, LayerTie tie) {
    EngineObject* object = ex_obj_find(icon, kind);
    if (!object) return ObjectId::none;
    const EngineObject* upper = engine_after(ObjectList::next(*object));
    const EngineObject* lower = engine_before(ObjectList::prev(*object));
    const int32_t upper_bound = upper ? upper->tail.layer : layer_ceiling;
    const int32_t lower_bound = lower ? lower->tail.layer : layer_floor;
    // When the new layer still fits between the neighbours, only the number changes and nothing is
    // restacked. Between neighbours at 2 and 5, layer 4 fits; layer 5 fits too unless the tie asks
    // to stand above its equals.
    if (lower_bound <= layer && (layer < upper_bound || (layer == upper_bound && tie != LayerTie::above))) {
        object->tail.layer = layer;
        var_notify_layer_changed();
        return object->id();
    }
    // Searching for layer + 1 places the object above all its equals. Only an object that moves up
    // with a below tie stops beneath them: going from 2 to 5 past a 3, with two others at 5, it
    // lands under both, where another tie would put it over both.
    const int32_t target = tie == LayerTie::below && upper_bound < layer ? layer : layer + 1;
    const ObjectId before = ex_obj_find_layer_slot(target, back_and_middle, object->id());
    const ObjectId moved = dsp_restack_object(dsp_main_list(), object->id(), before);
    // The restack did not take place, so the old layer number stays and still agrees with the
    // position in the list.
    if (moved == ObjectId::none) return object->id();
    // The element is looked up by the returned id and not through `object`, so that the layer is
    // written to what now stands in the list.
    if (auto* restacked = dynamic_cast<EngineObject*>(find_by_id(dsp_main_list(), moved))) {
        restacked->tail.layer = layer;
    }
    var_notify_layer_changed();
    return moved;
}

// A response object takes the layer of its icon's parent, a display object that of its own icon,
// and other kinds go back to 0.
void ex_obj_reset_layer(IconId icon, ObjectKind kind) {
    if (icon == 0) return;
    int32_t layer = 0;
    if (kind == object_kind::display) {
        layer = ex_disp_icon_layer(icon, tag::expression::layer);
    } else if (kind == object_kind::response) {
        layer = ex_disp_icon_layer(nd_get_parent(icon), tag::expression::layer);
    }
    (void)ex_obj_set_layer(icon, kind, layer, LayerTie::above);
}

// Switches an object between the back and middle planes. Objects in neither plane, and requests
// that name neither or change nothing, are left alone.
void ex_obj_set_draw_plane(EngineObject& object, uint16_t plane) {
    const uint16_t current = object.flags & back_and_middle;
    plane &= back_and_middle;
    if (current == 0 || current == plane || plane == 0) return;
    object.flags = static_cast<uint16_t>((object.flags & ~back_and_middle) | plane);
    // Going to the middle, the area is invalidated on the plane it left, whose bits were read
    // before the flags changed, and then the object itself on its new plane. Going to the back, an
    // opaque object is only invalidated, while one that is not opaque is sent an erase.
    if (plane == object_flag::middle) {
        DisplayMessage query;
        (void)object.send(OBJ_GET_RECT, &query);
        scr_invalidate_rect(query.rect, current);
        (void)object.send(OBJ_INVALIDATE);
    } else {
        (void)object.send(object.send(OBJ_IS_OPAQUE) != 0 ? OBJ_INVALIDATE : OBJ_ERASE);
    }
}

void ex_obj_set_plane_of(IconId icon, ObjectKind kind, uint16_t plane) {
    if (EngineObject* object = ex_obj_find(icon, kind)) ex_obj_set_draw_plane(*object, plane);
}

void ex_obj_erase(IconId icon, ObjectKind kind) {
    if (!ex_obj_exists(icon, kind)) return;
    ex_w_zoom_object(icon, kind, ZoomDirection::erasing);
    // The effect may have run the stage; the object is looked up again.
    if (EngineObject* object = ex_obj_find(icon, kind)) hide_removed(*object);
}

// Unlike erasing, this leaves the object in the list with its shown flag clear. It can still be
// found, and ex_obj_create still refuses a second one for the same icon and kind.
void ex_obj_hide(IconId icon, ObjectKind kind) {
    if (!ex_obj_exists(icon, kind)) return;
    ex_w_zoom_object(icon, kind, ZoomDirection::erasing);
    if (EngineObject* object = ex_obj_find(icon, kind)) {
        (void)object->send(OBJ_ERASE);
        object->set(object_flag::shown, false);
    }
}

void ex_obj_erase_seq_range(int16_t first, int16_t last) {
    // A last number of 0 stands for the current counter: with first 5 and the counter at 9,
    // erasable objects 5 to 9 go, both ends included. A range that ends before it starts erases
    // nothing.
    if (last == 0) last = ex_seq_counter();
    if (last < first) return;
    (void)ex_obj_for_each([first, last](EngineObject& object) {
        if (object.tail.erasable != 0 && object.tail.sequence >= first && object.tail.sequence <= last) {
            hide_removed(object);
        }
        return true;
    });
}

void ex_obj_erase_layers(int32_t layer) {
    (void)ex_obj_for_each([layer](EngineObject& object) {
        if (object.tail.erasable == 0 || object.tail.layer > layer) return true;
        // At layer 0 or lower only objects purely in the back plane are erased. An erasable
        // middle-plane object at layer 0 survives a call with 0 but goes with a call for 2.
        if (layer <= 0 && (object.flags & back_and_middle) != object_flag::back) return true;
        hide_removed(object);
        return true;
    });
}

void ex_obj_set_active(EngineObject& object, bool active) {
    // Clearing the flag does not stop the timer here.
    object.tail.active = active ? 1 : 0;
    // Active objects are ticked by the motion steps.
    if (active) ex_motion_start_timer();
}

bool ex_obj_kind_draggable(ObjectKind kind) {
    return kind == object_kind::display || kind == object_kind::text_entry || kind == object_kind::function_picture;
}

uint32_t ex_obj_handler_index(DisplayHandler handler) {
    // Null has to be caught before the search, because it would match the empty slot 4 and be
    // stored as that number. Handlers missing from the table are stored as the default too, so
    // they lose their type when saved.
    if (handler == nullptr) return object_type_slot::default_handler;
    const auto at = std::find(type_handlers.begin(), type_handlers.end(), handler);
    return at == type_handlers.end() ? object_type_slot::default_handler
                                     : static_cast<uint32_t>(at - type_handlers.begin());
}

DisplayHandler ex_obj_handler_from_index(uint32_t slot) {
    // The slot comes from saved data, so a number past the table and an empty slot such as 4 both
    // give the default handler; the result is never null.
    if (slot >= type_handlers.size() || type_handlers[slot] == nullptr) return dsp_default_handler;
    return type_handlers[slot];
}

namespace {

// The classes whose objects store data of their own, by their type handler; other objects are bare engine objects.
struct ClassDecoder {
    DisplayHandler type;
    std::unique_ptr<EngineObject> (*decode)(ByteReader& in);
};
// Gives the button decoder the exact signature that the table's function pointers need.
std::unique_ptr<EngineObject> decode_button(ByteReader& in) { return ButtonObject::decode_class(in); }
constexpr ClassDecoder class_decoders[] = {
    {ex_disp_handler, ex_disp_decode_class},   {ex_button_handler, decode_button},
    {ex_textq_handler, ex_textq_decode_class}, {ex_clock_handler, ex_clock_decode_class},
    {fmv_object_handler, xmo_decode_class},    {xmo_driver_object_handler, xmo_decode_class},
};

// An element saved without room for a tail decodes as a bare object, which ex_obj_after_restore then retires.
std::unique_ptr<DisplayObject> decode_engine_object(ByteReader& data) {
    // The record header is not part of this data, so its size is taken off the group record's.
    constexpr size_t group_data = display_record::group_size - display_record::header_size;
    if (data.remaining() < group_data + EngineObjectTail::size) {
        // The leftover bytes are consumed so that the reader ends at the close of this element.
        data.skip(data.remaining());
        return std::make_unique<DisplayObject>();
    }
    // The three reads must stay in this order, since each takes its bytes from the front: the
    // fixed group part, then everything except the last EngineObjectTail::size bytes, then the
    // tail. The tail is decoded before the class part because its type chooses the class decoder.
    ByteReader group_part{data.bytes(group_data)};
    ByteReader class_part{data.bytes(data.remaining() - EngineObjectTail::size)};
    EngineObjectTail tail = EngineObjectTail::decode(data);
    const auto codec = std::find_if(std::begin(class_decoders), std::end(class_decoders),
                                    [&tail](const ClassDecoder& entry) { return entry.type == tail.type; });
    std::unique_ptr<EngineObject> object =
        codec != std::end(class_decoders) ? codec->decode(class_part) : std::make_unique<EngineObject>();
    if (!object) return nullptr;
    const std::unique_ptr<DisplayObject> group = gfx_decode_group(group_part);
    // Only this flag is taken over from the decoded group; the temporary group is then dropped.
    object->had_saved_members = static_cast<GroupObject&>(*group).had_saved_members;
    object->tail = tail;
    return object;
}

// Engine objects are stored with procedure 0 and their type in the tail; any other element as slot 1's number,
// which no procedure uses, so that it comes back with the default behaviour.
constexpr uint32_t stored_engine_object = 0;
constexpr uint32_t stored_other_object = 1;
const std::array<StoredClass, 2> stored_classes = {
    StoredClass{stored_engine_object, ex_obj_dispatch, decode_engine_object},
    StoredClass{stored_other_object, dsp_default_handler, nullptr},
};

}  // namespace

std::span<const StoredClass> ex_obj_stored_classes() { return stored_classes; }

// An element stays only if both its handler and its class are right. A record too short for a tail
// fails the class check although it was stored as an engine object. Rejected elements are marked,
// not unlinked, so the loop can go on over the list.
void ex_obj_after_restore(ObjectList& list) {
    for (DisplayObject& object : list) {
        object.redraw = RectList{};
        object.erase = RectList{};
        if (object.handler == ex_obj_dispatch && dynamic_cast<EngineObject*>(&object) != nullptr) continue;
        object.handler = dsp_default_handler;
        object.set(object_flag::removed, true);
    }
}

// Turns a resize into a move by replacing the rectangle in the message; the object itself is not
// touched here. With bounds from 0 to 10 on an axis and a wanted span of 20 to 40, the centres are
// 5 and 30, so the message ends up with 25 to 35.
int32_t ex_obj_move_keep_size(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message) {
    if (code == OBJ_SET_RECT && message) {
        const Rect& wanted = message->rect;
        const Point centre{(wanted.left + wanted.right) / 2, (wanted.top + wanted.bottom) / 2};
        const Rect& bounds = object.bounds;
        const Point from{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
        message->rect = bounds.offset(centre - from);
    }
    return 0;
}

// An existing object is returned as it is, and `layer` then has no effect; it counts only for a
// new one.
EngineObject* ex_fcnpic_get_object(IconId icon, int32_t layer) {
    if (EngineObject* existing = ex_obj_find(icon, object_kind::function_picture)) return existing;
    const ObjectId id = ex_obj_create(std::make_unique<EngineObject>(), ex_fcnpic_handler, icon,
                                      object_kind::function_picture, object_flag::back, layer);
    if (id == ObjectId::none) {
        ex_report_display_memory(icon);
        return nullptr;
    }
    EngineObject* object = ex_obj_find(icon, object_kind::function_picture);
    if (object) object->tail.erasable = nd_get_property(icon, selector::computed::no_automatic_erase) != 0 ? 0 : 1;
    return object;
}

int32_t ex_fcnpic_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message) {
    ObjectList* members = object.members();
    if (!members) return gfx_group_handler(object, code, message);
    switch (code) {
        case OBJ_MOUSE_DOWN: {
            // Each press begins without a captured shape, so after a press that hits nothing, the
            // moves and the release find no receiver.
            captured_shape = ObjectId::none;
            for (DisplayObject* shape = members->last(); shape; shape = ObjectList::prev(*shape)) {
                if (shape->send(OBJ_HIT_TEST, message) == 0) continue;
                const int32_t answer = shape->send(OBJ_MOUSE_DOWN, message);
                if (answer != 0) captured_shape = shape->id();
                // The topmost shape under the point decides alone: even if it answers 0, the
                // shapes beneath are not asked. It is captured only when it took the press.
                return answer;
            }
            return 0;
        }
        case OBJ_MOUSE_MOVE:
        case OBJ_MOUSE_UP: {
            // The shape is looked up by id for each message, so one that has left the picture
            // since the press yields 0 instead of a stale pointer.
            DisplayObject* shape = find_by_id(*members, captured_shape);
            return shape ? shape->send(code, message) : 0;
        }
        case OBJ_TICK:
        case OBJ_WINDOW_SHOWN:
        case OBJ_WINDOW_CLOSING:
            // These messages go to every shape whatever the answers, and the group handler does
            // not see them.
            for (DisplayObject* shape = members->last(); shape; shape = ObjectList::prev(*shape)) {
                (void)shape->send(code, message);
            }
            return 0;
        // The members are purged first, and the message then still goes on to the group handler.
        case OBJ_BEFORE_PURGE: (void)dsp_purge_list(*members, true); break;
        default: break;
    }
    return gfx_group_handler(object, code, message);
}

}  // namespace qs
