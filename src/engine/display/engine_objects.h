// The engine's display objects: everything an icon puts on the stage is a display object of the main list with an
// engine tail that names its icon, its kind, its layer and its sequence number. This file creates them, stacks them
// by the author's layer, finds, walks and hit-tests them plane by plane, erases them, and names their type handlers
// by slot numbers in the saved run state. No other engine code walks the display list itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/motion/motion_blocks.h"
#include "foundation/flowline/node_record.h"
#include "platform/os/bytes.h"
#include "presentation/drawing/draw_objects.h"
#include "presentation/stage/display_codec.h"
#include "presentation/stage/display_objects.h"

namespace qs {

// Which of an icon's objects is meant; an icon has at most one live object of each kind.
using ObjectKind = int16_t;
namespace object_kind {
inline constexpr ObjectKind display = 0;  // a Display or Interaction icon's graphics, a Movie icon's movie
inline constexpr ObjectKind response = 1;
inline constexpr ObjectKind text_entry = 2;
inline constexpr ObjectKind check_marks = 3;
inline constexpr ObjectKind continue_button = 4;
inline constexpr ObjectKind clock = 5;
inline constexpr ObjectKind menu = 7;  // only in an Erase icon's list: the icon's pull-down menu
inline constexpr ObjectKind function_picture = 10;
}  // namespace object_kind

// The slots of the type handlers. The numbers are stored with the run state, so their order is fixed.
namespace object_type_slot {
inline constexpr uint32_t default_handler = 0;
inline constexpr uint32_t display = 1;
inline constexpr uint32_t movie = 2;
inline constexpr uint32_t button = 3;
inline constexpr uint32_t reserved = 4;  // never created; keeps the later numbers
inline constexpr uint32_t text_entry = 5;
inline constexpr uint32_t function_picture = 6;
inline constexpr uint32_t clock = 7;
inline constexpr uint32_t check_marks = 8;
inline constexpr uint32_t movie_frames = 9;
inline constexpr uint32_t count = 10;
}  // namespace object_type_slot

enum class MotionKind : int32_t { to_point = 0, along_path = 1, still = 2 };

// Layers: an object lies above every object of an equal or lower layer. 0x100000 always goes on top.
inline constexpr int32_t top_layer = 0x100000;
inline constexpr int32_t layer_ceiling = 0x40000000;
inline constexpr int32_t layer_floor = -0x40000000;

// How ex_obj_set_layer treats an equal layer above: 0 stays, 1 goes above it, 2 (moving up) goes below it.
enum class LayerTie : int32_t { keep = 0, above = 1, below = 2 };

// The engine's part of every engine object, stored as the last 170 bytes of the element.
struct EngineObjectTail {
    static constexpr size_t size = 170;

    DisplayHandler type = dsp_default_handler;  // stored as its slot
    IconId icon = 0;
    ObjectKind kind = object_kind::display;
    int16_t sequence = 0;
    int32_t layer = 0;
    MotionKind motion = MotionKind::still;
    // The motion records belong to the motion code; their paths' points are saved apart (OBJ_SAVE_STATE and
    // OBJ_RESTORE_STATE).
    MovableSpec movable;
    PointMotion point_motion;
    PathMotion path_motion;
    int32_t active = 0;
    uint16_t created_planes = 0;
    int32_t erasable = 0;
    IconId mover = 0;

    void encode(ByteWriter& out) const;
    // The type comes back from its slot.
    static EngineObjectTail decode(ByteReader& in);
};

// An engine object: a group (whose member list may stay empty) with the tail. Classes derive from it for their data.
class EngineObject : public GroupObject {
public:
    EngineObjectTail tail;

    std::unique_ptr<DisplayObject> relocate() override;
    size_t stored_data_size() const override;
    void encode_data(ByteWriter& out) const override;

    // The class's own data, stored between the group's and the tail.
    virtual size_t class_data_size() const { return 0; }
    virtual void encode_class(ByteWriter&) const {}

protected:
    // A new object of the same class, with the class data copied; relocate() moves header, members and tail to it.
    virtual std::unique_ptr<EngineObject> clone_class() const { return std::make_unique<EngineObject>(); }
};

// The live engine object of the element: its procedure is the dispatcher and it is not removed.
EngineObject* ex_obj_live(DisplayObject& object);

int32_t ex_obj_dispatch(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message);

// The new object's id, none when the icon is 0 or already has a live object of the kind. Planes 0 mean back.
ObjectId ex_obj_create(std::unique_ptr<EngineObject> object, DisplayHandler type, IconId icon, ObjectKind kind,
                       uint16_t planes, int32_t layer);

EngineObject* ex_obj_find(IconId icon, ObjectKind kind);
bool ex_obj_exists(IconId icon, ObjectKind kind);
bool ex_obj_get_rect(IconId icon, ObjectKind kind, Rect& out);
bool ex_obj_get_center(IconId icon, ObjectKind kind, Point& out);

// Calls the callback for each live engine object from the top down until it answers false; the object it stopped
// at, null after the whole walk. Screen updates wait while a walk is under way.
using EngineObjectVisitor = std::function<bool(EngineObject& object)>;
EngineObject* ex_obj_for_each(const EngineObjectVisitor& visit);
int32_t ex_obj_walk_depth();

// The topmost object hit at a stage point; with `below`, the next hit under that object (never in the front plane).
EngineObject* ex_obj_find_at_point(Point point, const EngineObject* below = nullptr);

// The object's id afterwards, which changes when it is restacked; none without such an object.
ObjectId ex_obj_set_layer(IconId icon, ObjectKind kind, int32_t layer, LayerTie tie);
void ex_obj_reset_layer(IconId icon, ObjectKind kind);
ObjectId ex_obj_find_layer_slot(int32_t layer, uint16_t planes, ObjectId skip);
void ex_obj_set_draw_plane(EngineObject& object, uint16_t plane);
void ex_obj_set_plane_of(IconId icon, ObjectKind kind, uint16_t plane);

void ex_obj_erase(IconId icon, ObjectKind kind);
void ex_obj_hide(IconId icon, ObjectKind kind);
// Last 0 stands for the current sequence counter.
void ex_obj_erase_seq_range(int16_t first, int16_t last);
void ex_obj_erase_layers(int32_t layer);

// An active object is sent OBJ_TICK by the motion timer until it answers non-zero.
void ex_obj_set_active(EngineObject& object, bool active);
bool ex_obj_kind_draggable(ObjectKind kind);

uint32_t ex_obj_handler_index(DisplayHandler handler);
DisplayHandler ex_obj_handler_from_index(uint32_t slot);

// The classes the main display list is saved with; what was restored is then given its handlers back (objects that
// were saved without a tail keep only the default behaviour and are removed).
std::span<const StoredClass> ex_obj_stored_classes();
void ex_obj_after_restore(ObjectList& list);

// The first step of the type handlers of objects that move but keep their size: OBJ_SET_RECT's rectangle becomes the
// bounds re-centred on it. Always 0.
int32_t ex_obj_move_keep_size(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message);

// The shapes the graphics functions draw for an icon, made when missing.
EngineObject* ex_fcnpic_get_object(IconId icon, int32_t layer);
int32_t ex_fcnpic_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message);

}  // namespace qs
