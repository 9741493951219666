// Display objects: everything visible on the stage is an element of a display list with a common header and one
// message procedure, its class. This header owns the header, the message block and the message codes, the default
// procedure, the walks over a list that the screen update and the engine use, restacking and purging, and the stage
// globals: the main list, the presentation window, the stage rectangle, the pending update and the background.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/containers/display_list.h"
#include "foundation/keys/key_codes.h"
#include "platform/gfx/device_context.h"
#include "platform/gfx/geometry.h"
#include "platform/os/bytes.h"
#include "platform/os/handles.h"
#include "presentation/drawing/draw_attributes.h"
#include "presentation/stage/dirty_rectangles.h"

namespace qs {

class DisplayObject;
struct DisplayMessage;

using DisplayMessageCode = uint32_t;

// A class of display objects: answers each message as the message defines, and passes what it does not handle to
// dsp_default_handler. The block may be null for messages without parameters.
using DisplayHandler = int32_t (*)(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message);
int32_t dsp_default_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message);

inline constexpr DisplayMessageCode OBJ_DRAW = 0;
inline constexpr DisplayMessageCode OBJ_HIT_TEST = 1;
inline constexpr DisplayMessageCode OBJ_MOUSE_MOVE = 3;
inline constexpr DisplayMessageCode OBJ_MOUSE_UP = 4;
inline constexpr DisplayMessageCode OBJ_MOUSE_DOWN = 6;
inline constexpr DisplayMessageCode OBJ_INVALIDATE = 7;
inline constexpr DisplayMessageCode OBJ_ERASE = 8;
inline constexpr DisplayMessageCode OBJ_COLLECT_ERASE = 9;
inline constexpr DisplayMessageCode OBJ_SET_RECT = 11;
inline constexpr DisplayMessageCode OBJ_FREE = 12;
inline constexpr DisplayMessageCode OBJ_SAVE_BOUNDS = 13;
inline constexpr DisplayMessageCode OBJ_TICK = 15;
inline constexpr DisplayMessageCode OBJ_MOVE = 16;
inline constexpr DisplayMessageCode OBJ_FORWARD = 17;
inline constexpr DisplayMessageCode OBJ_REFRESH = 20;
inline constexpr DisplayMessageCode OBJ_PROPERTY_CHANGED = 21;
inline constexpr DisplayMessageCode OBJ_SKIP_DRAW = 23;
inline constexpr DisplayMessageCode OBJ_GET_RECT = 25;
inline constexpr DisplayMessageCode OBJ_MOVED = 26;
inline constexpr DisplayMessageCode OBJ_HIDE = 27;
inline constexpr DisplayMessageCode OBJ_EXTERNAL = 28;
inline constexpr DisplayMessageCode OBJ_FIND = 29;
inline constexpr DisplayMessageCode OBJ_IS_OPAQUE = 32;
inline constexpr DisplayMessageCode OBJ_DRAW_FRAME = 33;
inline constexpr DisplayMessageCode OBJ_BEFORE_PURGE = 37;
inline constexpr DisplayMessageCode OBJ_WINDOW_SHOWN = 38;
inline constexpr DisplayMessageCode OBJ_WINDOW_CLOSING = 39;
inline constexpr DisplayMessageCode OBJ_DRAW_HIGHLIGHT = 40;
// Queries that nothing in the player sends; modules may, and get the answers the classes have always given.
inline constexpr DisplayMessageCode OBJ_PEN_WIDTH = 41;
inline constexpr DisplayMessageCode OBJ_QUERY_42 = 42;
inline constexpr DisplayMessageCode OBJ_QUERY_43 = 43;
inline constexpr DisplayMessageCode OBJ_QUERY_44 = 44;
inline constexpr DisplayMessageCode OBJ_QUERY_45 = 45;
inline constexpr DisplayMessageCode OBJ_QUERY_46 = 46;
inline constexpr DisplayMessageCode OBJ_CURSOR_HIT = 48;
inline constexpr DisplayMessageCode OBJ_SEARCH_HIGHLIGHT = 49;
inline constexpr DisplayMessageCode OBJ_RBUTTON_DOWN = 51;
inline constexpr DisplayMessageCode OBJ_RBUTTON_UP = 52;
inline constexpr DisplayMessageCode OBJ_MBUTTON_DOWN = 53;
inline constexpr DisplayMessageCode OBJ_MBUTTON_UP = 54;
inline constexpr DisplayMessageCode OBJ_RBUTTON_DOUBLE = 55;
inline constexpr DisplayMessageCode OBJ_MBUTTON_DOUBLE = 56;
inline constexpr DisplayMessageCode OBJ_SET_PROPERTY = 57;
inline constexpr DisplayMessageCode OBJ_GET_PROPERTY = 58;
inline constexpr DisplayMessageCode OBJ_CLOSE_WINDOW = 59;
inline constexpr DisplayMessageCode OBJ_GET_SAVED_RECT = 61;
inline constexpr DisplayMessageCode OBJ_GET_BOUNDS = 62;
inline constexpr DisplayMessageCode OBJ_KEY_DOWN = 100;
inline constexpr DisplayMessageCode OBJ_FOCUS_HIGHLIGHT = 101;
inline constexpr DisplayMessageCode OBJ_KEY_UP = 102;
inline constexpr DisplayMessageCode OBJ_CHAR = 103;
inline constexpr DisplayMessageCode OBJ_PAUSE = 104;
inline constexpr DisplayMessageCode OBJ_SAVE_STATE = 105;
inline constexpr DisplayMessageCode OBJ_RESTORE_STATE = 106;

// The header's flags. The three plane bits are also the plane masks of the walks.
namespace object_flag {
inline constexpr uint16_t own_bounds = 0x0001;  // a group takes messages 7 and 8 for its own bounds
inline constexpr uint16_t back = 0x0002;
inline constexpr uint16_t middle = 0x0004;
inline constexpr uint16_t front = 0x0008;
inline constexpr uint16_t all_planes = 0x000E;
inline constexpr uint16_t shown = 0x0010;
inline constexpr uint16_t removed = 0x0020;     // deleted at the next purge; answers no hit tests
inline constexpr uint16_t grey_frame = 0x0100;  // the default procedure draws the bounds hatched in grey
}  // namespace object_flag

// The failure that saving an object's state reports in the message's code.
inline constexpr int16_t state_out_of_memory = 8;
// What restoring reports when an object's saved data is missing or does not decode: the records it came from do not
// hold this stage, and the session cannot go on from them.
inline constexpr int16_t state_damaged = 5001;

// What saving and restoring the run state hand the objects on messages 105 and 106: each object stores blocks
// under its own id and a tag of its choosing, and gets them back by the same pair.
struct StateCallbacks {
    std::function<bool(ObjectId object, int32_t tag, ByteSpan block)> save;
    std::function<std::optional<Bytes>(ObjectId object, int32_t tag)> load;
};

// A property asked for or set by name (messages 57 and 58); the value is empty for a question.
struct PropertyRequest {
    std::string_view name;
    std::string_view value;
};

// Message 13's writer of saved bounds: called with (2, {i32 object id, RECT saved bounds}).
using BoundsWriter = std::function<void(uint16_t kind, ByteSpan record)>;
inline constexpr uint16_t saved_bounds_record_kind = 2;

// Message 29's question, asked of each object until one answers non-zero.
using ObjectCallback = std::function<int32_t(DisplayObject& object)>;

// The parameter block of every message. A sender starts from a fresh block and fills what the message uses.
struct DisplayMessage {
    Point point;       // stage coordinates, for hit tests and the mouse
    RectList list;     // carried through 9 and answered by 0 and 9
    int16_t code = 0;  // plane mask (0, 9), forwarded code (17), handle (11), double click (6),
                       // 0 for a cursor test (48), resume or pause (104), failure (105, 106)
    gfx::DeviceContext* dc = nullptr;
    Rect rect;                                    // in for 11, 16 and 33; out for 25, 61 and 62
    ObjectId object_id = ObjectId::none;          // target of 17, answerer of 29, -1 after a cursor hit
    int32_t result = 0;                           // the forwarded message's answer (17)
    const ObjectCallback* callback = nullptr;     // 29
    uint8_t frame_mode = 0;                       // the DrawMode of OBJ_DRAW's grey frame
    DisplayMessage* forwarded = nullptr;          // the forwarded message's block (17)
    DisplayObject* hit = nullptr;                 // the object that answered a hit test
    const DrawAttributes* attributes = nullptr;   // 33
    const BoundsWriter* bounds_writer = nullptr;  // 13
    const StateCallbacks* callbacks = nullptr;    // 105, 106
    std::string_view window_name;                 // 57-59
    const PropertyRequest* property = nullptr;    // 57, 58
    uint16_t forward_code = 0;                    // 28, 57-59
    std::optional<std::string> property_answer;   // 58: the text of the object that answered
    const KeyEvent* key = nullptr;                // 100, 102, 103
    ColorRef highlight_color{};                   // 49, with the on flag in code
    void* data = nullptr;                         // whatever else a class and its senders agree on
};

class ObjectList;

// The header of every display object. Classes derive from it for their data; the header's handler says how the
// object behaves, and may be changed (a restacked object's old element keeps only the default behaviour).
class DisplayObject : public DisplayLink<DisplayObject> {
public:
    DisplayObject() = default;
    DisplayObject(DisplayHandler class_handler, uint16_t object_flags, const Rect& object_bounds)
        : handler(class_handler), flags(object_flags), bounds(object_bounds) {}
    virtual ~DisplayObject() = default;

    DisplayHandler handler = dsp_default_handler;
    uint16_t flags = 0;
    Rect bounds;
    RectList redraw;  // where this object and those above it must be drawn again
    RectList erase;   // where the stage must be rebuilt from below and then drawn again
    Rect saved_bounds;

    bool has(uint16_t flag) const { return (flags & flag) != 0; }
    void set(uint16_t flag, bool on) { flags = on ? flags | flag : flags & ~flag; }

    int32_t send(DisplayMessageCode code, DisplayMessage* message = nullptr);

    // The members of a group; null for every other class.
    virtual ObjectList* members() { return nullptr; }
    // A new object in no list with this one's header and class data; what the data owns (a group's members) moves
    // to the new one.
    virtual std::unique_ptr<DisplayObject> relocate();
    // The class data's stored form, which follows the stored header.
    virtual size_t stored_data_size() const { return 0; }
    virtual void encode_data(ByteWriter&) const {}

protected:
    void copy_header_to(DisplayObject& copy) const;

    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;
};

// A display list that walks lock while they run, so that no purge deletes an element under them.
class ObjectList : public DisplayList<DisplayObject> {
public:
    int32_t locks() const { return locks_; }

private:
    friend class ListLock;
    int32_t locks_ = 0;
};

class [[nodiscard]] ListLock {
public:
    explicit ListLock(ObjectList& list) : list_(list) { ++list_.locks_; }
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;
    ~ListLock() { --list_.locks_; }

private:
    ObjectList& list_;
};

// The rectangle, cut to the stage, joins the object's redraw or erase list; the update bit is set when something
// of it lay on the stage.
void dsp_add_redraw_rect(DisplayObject& object, const Rect& rect);
void dsp_add_erase_rect(DisplayObject& object, const Rect& rect);

// Message 9 to each object sharing a bit with the mask, top to bottom; each answer is carried to the next.
RectList dsp_collect_erase(ObjectList& list, uint16_t planes, RectList start, gfx::DeviceContext* dc);
// Draws the objects of the planes bottom to top over `region`, each clipped to everything invalid at and below its
// level; the region grown by their redraw lists. Nothing without a context.
RectList dsp_draw_objects(ObjectList& list, uint16_t planes, RectList region, gfx::DeviceContext* dc);
// One plane of the screen update: its dirty areas rebuilt from `source` (the plane below) or the background, then
// its objects drawn over them; the region drawn.
RectList dsp_render_plane(ObjectList& list, uint16_t planes, RectList dirty, gfx::DeviceContext* source,
                          gfx::DeviceContext& target);

// Deletes the removed objects, after OBJ_BEFORE_PURGE to every object and OBJ_FREE to each one deleted; nothing while a
// walk holds the list. Whether anything was deleted.
bool dsp_purge_list(ObjectList& list, bool forward);

// Message 17 down the main list; the answer of the object that took it, 0 when none did.
int32_t dsp_send_to_id(ObjectId id, DisplayMessageCode code, DisplayMessage* data);
// Message 29 to each object (of the main list without one) until one answers; its id, none when nobody did.
ObjectId dsp_find_by_callback(ObjectList* list, const ObjectCallback& callback);
void dsp_hide_object(DisplayObject& object);
// The message to every object whose flags hold all bits of the mask (0: every object), first to last.
void dsp_broadcast(ObjectList& list, uint16_t flag_mask, DisplayMessageCode code, DisplayMessage* message);

// Moves the object to before `before` (on top for none) as a new element with a new id, redrawing only what the
// objects in between make necessary; the new id, none when no memory could be had.
ObjectId dsp_restack_object(ObjectList& list, ObjectId id, ObjectId before);
// Whether `target` comes after `object` in its list.
bool dsp_is_after(const DisplayObject& target, const DisplayObject& object);
// Whether an object strictly between the two, walking forward, has bounds meeting the rectangle.
bool dsp_overlap_between(DisplayObject& from, DisplayObject& to, const Rect& rect);

// ---- The stage

ObjectList& dsp_main_list();
// None while there is no presentation window.
WindowId dsp_window();
void dsp_set_window(WindowId window);
// The presentation window's client area in stage coordinates.
const Rect& dsp_stage_rect();
void dsp_set_stage_rect(const Rect& rect);

// Update bit 0: a screen update is due.
bool dsp_update_pending();
void dsp_request_update();
void dsp_clear_update();

// Areas the front plane takes from the middle one at the next update, whatever its objects say.
RectList& dsp_front_pending();

// Copies the front plane's areas from the middle plane in place of a plain copy; the presentation state runs the
// pending transition through it.
using FrontCopyHook = std::function<void(const RectList& areas, gfx::DeviceContext& source, gfx::DeviceContext& target,
                                         const Rect& stage)>;
void dsp_set_front_copy_hook(FrontCopyHook hook);
const FrontCopyHook& dsp_front_copy_hook();

// Each list the update rebuilds is flashed first in its plane's colour.
void dsp_set_debug_flash(bool on);
bool dsp_debug_flash();

// The stage background: white until the piece sets its own.
ColorRef dsp_back_color();
void dsp_set_back_color(ColorRef color);
// Makes the background brush afresh for the current palette, and has the whole stage rebuilt.
void dsp_update_back_brush();
void dsp_fill_background(const RectList& areas, gfx::DeviceContext& dc);
void dsp_free_back_brush();

// Forgets the stage: every object freed, the window, the hook and the pending areas dropped, the background white.
void dsp_reset_stage();

}  // namespace qs
