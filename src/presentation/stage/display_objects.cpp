// stage/display_objects.cpp: the default procedure, marking areas to draw again, and the stage globals.
#include "presentation/stage/display_objects.h"

#include "platform/gfx/geometry_codec.h"
#include "platform/ui/window_dc.h"
#include "presentation/drawing/draw_primitives.h"
#include "presentation/stage/colors.h"
#include "presentation/stage/screen_update.h"

namespace qs {
namespace {

// The grey of a framed object: every other pixel, alternating by row.
constexpr FillPattern grey_pattern{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// The state behind the dsp_ functions. With the initial all-zero stage_rect no area can be marked,
// because every one is cut to the stage first; without a back_brush the background is filled
// white.
struct Stage {
    ObjectList main_list;
    WindowId window = WindowId::none;
    Rect stage_rect;
    bool update_pending = false;
    RectList front_pending;
    FrontCopyHook front_copy_hook;
    bool debug_flash = false;
    ColorRef back_color = colors::white;
    std::optional<gfx::Brush> back_brush;
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
Stage& stage() {
    static Stage the_stage;
    return the_stage;
}

// Both kinds of marking pass through here. On a 640 by 480 stage, a rectangle 600,400,700,500 is
// listed as 600,400,640,480; one wholly off the stage is dropped and does not raise the update
// flag.
void add_to(RectList& list, const Rect& rect) {
    const Rect on_stage = rect.intersection(stage().stage_rect);
    if (on_stage.empty()) return;
    rl_add_rect(list, on_stage);
    stage().update_pending = true;
}

// Black and white are set on the context because a two-colour pattern brush takes its colours from
// the text and background colours.
void draw_grey_frame(DisplayObject& object, const DisplayMessage& message) {
    if (!message.dc) return;
    gfx::DeviceContext& dc = *message.dc;
    const gfx::SavedDc saved(dc);
    (void)dc.set_text_color(colors::black);
    (void)dc.set_background_color(colors::white);
    (void)dc.set_rop2(message.frame_mode == static_cast<uint8_t>(DrawMode::exclusive_or) ? gfx::Rop2::xor_pen
                                                                                         : gfx::Rop2::copy_pen);
    (void)dc.frame_rect(object.bounds, gfx_pattern_brush(grey_pattern));
}

// Asks by message instead of reading bounds, so an object's own procedure can give a different
// answer. The bounds are kept in the object in any case; the record, id first and then the
// rectangle, is written only when the message brings a usable writer.
void save_bounds(DisplayObject& object, DisplayMessage* message) {
    DisplayMessage query;
    (void)object.send(OBJ_GET_BOUNDS, &query);
    object.saved_bounds = query.rect;
    if (!message || !message->bounds_writer || !*message->bounds_writer) return;
    ByteWriter record;
    record.i32(static_cast<int32_t>(object.id()));
    write_rect32(record, object.saved_bounds);
    (*message->bounds_writer)(saved_bounds_record_kind, record.take());
}

// The first erase has to come before OBJ_SET_RECT, as it marks the bounds the object still has;
// the second marks the place it has moved to. Swapping them would leave the old image on the
// stage. OBJ_MOVED goes last, when the new bounds are in force.
void move(DisplayObject& object, DisplayMessage* message) {
    if (!message) return;
    (void)object.send(OBJ_ERASE);
    DisplayMessage set;
    set.rect = message->rect;
    (void)object.send(OBJ_SET_RECT, &set);
    (void)object.send(OBJ_ERASE);
    (void)object.send(OBJ_MOVED);
}

// Only the object whose id the message names takes it. The inner answer goes into result, while
// the return value tells whether the message was taken, so an inner answer of 0 is not confused
// with a wrong address.
int32_t forward(DisplayObject& object, DisplayMessage* message) {
    if (!message || message->object_id != object.id()) return 0;
    message->result =
        object.send(static_cast<DisplayMessageCode>(static_cast<uint16_t>(message->code)), message->forwarded);
    return 1;
}

DrawAttributes highlight_attributes() {
    DrawAttributes attributes;
    gfx_default_attributes(attributes);
    // With exclusive-or, drawing the same highlight a second time brings the pixels back.
    attributes.mode = static_cast<uint8_t>(DrawMode::exclusive_or);
    return attributes;
}

}  // namespace

int32_t DisplayObject::send(DisplayMessageCode code, DisplayMessage* message) {
    return (handler ? handler : dsp_default_handler)(*this, code, message);
}

// Pending redraw and erase areas go along with the copy, but the id is not set here.
void DisplayObject::copy_header_to(DisplayObject& copy) const {
    copy.handler = handler;
    copy.flags = flags;
    copy.bounds = bounds;
    copy.redraw = redraw;
    copy.erase = erase;
    copy.saved_bounds = saved_bounds;
}

// Makes a plain DisplayObject: data that a derived class adds is not carried over by this version.
std::unique_ptr<DisplayObject> DisplayObject::relocate() {
    auto copy = std::make_unique<DisplayObject>();
    copy_header_to(*copy);
    return copy;
}

// Steps within a larger operation go out through object.send again, so an object with its own
// procedure can answer the erase, rectangle and bounds messages that a move, hide or save causes.
// Cases that need a message do nothing without one; invalidating, erasing, hiding and dropping the
// redraw list work with null.
int32_t dsp_default_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message) {
    switch (code) {
        case OBJ_DRAW:
            if (message && object.has(object_flag::grey_frame)) draw_grey_frame(object, *message);
            return 0;
        case OBJ_INVALIDATE: dsp_add_redraw_rect(object, object.bounds); return 0;
        case OBJ_ERASE: dsp_add_erase_rect(object, object.bounds); return 0;
        // Hands the erase areas over and empties the object's list, so each is collected once. The
        // answer is 1 even when there were none.
        case OBJ_COLLECT_ERASE:
            if (!message) return 0;
            rl_concat(message->list, object.erase);
            object.erase = {};
            return 1;
        case OBJ_SET_RECT:
            if (message) object.bounds = message->rect;
            return 0;
        case OBJ_SAVE_BOUNDS: save_bounds(object, message); return 0;
        case OBJ_MOVE: move(object, message); return 0;
        case OBJ_FORWARD: return forward(object, message);
        // Only the redraw areas are dropped; areas to erase stay listed.
        case OBJ_SKIP_DRAW: object.redraw = {}; return 0;
        case OBJ_GET_RECT:
        case OBJ_GET_BOUNDS:
            if (message) message->rect = object.bounds;
            return 0;
        case OBJ_GET_SAVED_RECT:
            if (message) message->rect = object.saved_bounds;
            return 0;
        // The object is flagged, not taken off its list here. The erase marks its area so that the
        // next update can draw over it.
        case OBJ_HIDE:
            (void)object.send(OBJ_ERASE);
            object.set(object_flag::shown, false);
            object.set(object_flag::removed, true);
            return 0;
        case OBJ_FIND:
            if (!message || !message->callback || !*message->callback) return 0;
            // Stored before the callback runs, so the id is in the message whatever the callback
            // answers.
            message->object_id = object.id();
            return (*message->callback)(object);
        case OBJ_DRAW_FRAME:
            if (message && message->dc && message->attributes) {
                // The frame follows the rectangle in the message, while the highlight below
                // follows the object's own bounds.
                const Rect& r = message->rect;
                gfx_draw_rect(*message->dc, *message->attributes, r.left, r.top, r.right, r.bottom, colors::white);
            }
            return 0;
        case OBJ_DRAW_HIGHLIGHT:
            if (message && message->dc) {
                const Rect& r = object.bounds;
                gfx_draw_rect(*message->dc, highlight_attributes(), r.left, r.top, r.right, r.bottom, colors::white);
            }
            return 0;
        case OBJ_PEN_WIDTH:
        case OBJ_QUERY_43:
        case OBJ_QUERY_45:
        case OBJ_QUERY_46: return 1;
        case OBJ_CURSOR_HIT:
            if (!message || object.has(object_flag::removed) || message->code != 0 ||
                !object.bounds.contains(message->point)) {
                return 0;
            }
            // The hit is reported with -1 in place of the object's own id.
            message->object_id = ObjectId{-1};
            return 1;
        default: return 0;
    }
}

void dsp_add_redraw_rect(DisplayObject& object, const Rect& rect) { add_to(object.redraw, rect); }
void dsp_add_erase_rect(DisplayObject& object, const Rect& rect) { add_to(object.erase, rect); }

void dsp_hide_object(DisplayObject& object) { (void)object.send(OBJ_HIDE); }

ObjectList& dsp_main_list() { return stage().main_list; }
WindowId dsp_window() { return stage().window; }
void dsp_set_window(WindowId window) { stage().window = window; }
const Rect& dsp_stage_rect() { return stage().stage_rect; }
// Areas marked earlier keep the cut made with the former rectangle.
void dsp_set_stage_rect(const Rect& rect) { stage().stage_rect = rect; }

bool dsp_update_pending() { return stage().update_pending; }
// Raises the flag without marking any area.
void dsp_request_update() { stage().update_pending = true; }
void dsp_clear_update() { stage().update_pending = false; }

RectList& dsp_front_pending() { return stage().front_pending; }

void dsp_set_front_copy_hook(FrontCopyHook hook) { stage().front_copy_hook = std::move(hook); }
const FrontCopyHook& dsp_front_copy_hook() { return stage().front_copy_hook; }

void dsp_set_debug_flash(bool on) { stage().debug_flash = on; }
bool dsp_debug_flash() { return stage().debug_flash; }

ColorRef dsp_back_color() { return stage().back_color; }

void dsp_set_back_color(ColorRef color) {
    // Setting the colour already in force neither repaints nor builds a brush. White on a fresh
    // stage therefore leaves back_brush empty, and dsp_fill_background falls back to the stock
    // white one.
    if (color == stage().back_color) return;
    stage().back_color = color;
    dsp_update_back_brush();
}

// Matches the back colour to one the device can show, then rebuilds the brush from it. The stage
// is marked for redrawing only when there is a window.
void dsp_update_back_brush() {
    if (stage().window != WindowId::none) scr_invalidate_rect(stage().stage_rect, object_flag::back);
    // The palette has to be selected first, because the nearest colour is looked up among the
    // colours the context has at that moment.
    auto nearest = [](gfx::DeviceContext& dc) {
        clr_select_palette(dc);
        return dc.nearest_color(stage().back_color);
    };
    // Stays as the answer if the window yields no context.
    ColorRef color = stage().back_color;
    if (stage().window != WindowId::none) {
        if (ui::WindowDc window = ui::get_dc(stage().window)) color = nearest(*window);
    } else {
        // Before there is a stage the screen answers, without making up its pixels.
        gfx::DeviceContext screen = ui::screen_information_context();
        color = nearest(screen);
    }
    stage().back_brush = gfx::Brush::solid(gfx_palette_color(color));
}

void dsp_fill_background(const RectList& areas, gfx::DeviceContext& dc) {
    rl_fill(areas, dc, stage().back_brush ? *stage().back_brush : gfx::stock::white_brush());
}

// Until dsp_update_back_brush runs again, the background is filled white whatever the back colour.
void dsp_free_back_brush() { stage().back_brush.reset(); }

void dsp_reset_stage() {
    Stage& s = stage();
    // Objects get OBJ_FREE while the list, window and stage rectangle are still in place, so their
    // procedures can use them. The update flag and pending areas are cleared afterwards, which
    // also discards whatever those procedures marked.
    for (DisplayObject& object : s.main_list) (void)object.send(OBJ_FREE);
    s.main_list.clear();
    s.window = WindowId::none;
    s.stage_rect = {};
    s.update_pending = false;
    s.front_pending = {};
    s.front_copy_hook = nullptr;
    s.debug_flash = false;
    s.back_color = colors::white;
    s.back_brush.reset();
}

}  // namespace qs
