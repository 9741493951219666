/*
 * Puts an icon's picture on the stage as one DisplayGraphicsObject and keeps it up to date.
 * ex_disp_show refreshes and places the object already there, or sets the transition and builds a
 * new one from the graphic record, turning embedded texts and OLE objects into members. From then
 * on ex_disp_handler answers the stage's messages, fetching the record again to draw or hit-test
 * and leaving the members to gfx_group_handler. Moves need an order: OBJ_SAVE_BOUNDS comes before
 * OBJ_SET_RECT, which shifts from the saved rectangles.
 */
#include "engine/display/display_icons.h"

#include <algorithm>
#include <optional>

#include "engine/display/display_text.h"
#include "engine/display/presentation_state.h"
#include "engine/icons/icon_types.h"
#include "engine/icons/sequence_numbers.h"
#include "engine/session/engine_alerts.h"
#include "engine/triggers/property_evaluation.h"
#include "engine/triggers/triggers.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/selectors.h"
#include "foundation/store/record_files.h"
#include "language/system_functions.h"
#include "ole/ole_objects.h"
#include "platform/gfx/geometry_codec.h"
#include "platform/os/scope.h"
#include "presentation/pictures/cached_pictures.h"
#include "presentation/pictures/picture_bitmap_drawing.h"
#include "presentation/pictures/picture_hits.h"
#include "presentation/pictures/picture_placement.h"
#include "presentation/pictures/picture_records.h"
#include "presentation/pictures/picture_silhouettes.h"
#include "presentation/pictures/picture_stream.h"
#include "presentation/stage/display_objects.h"
#include "presentation/transitions/transitions.h"

namespace qs {

namespace {

// The stored offset of a display from the centre of its place: x and y, 16 bits each.
constexpr size_t stored_offset_size = 4;

// The LayerDisplay function's layer for the next show of one icon.
struct PendingLayer {
    IconId icon = 0;
    int32_t layer = 0;
};
// One slot for the whole program: setting a layer for a second icon replaces the first.
// ex_disp_show empties it at its end, whichever icon it was called for.
PendingLayer pending_layer;

// A click counts when it comes this close to a drawn shape.
constexpr int32_t hit_slop = 3;

// Integer division drops the half: the edges 10 and 15 give 12.
Point centre_of(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Null for an object of another class, so callers must test the answer before use.
DisplayGraphicsObject* graphics_of(DisplayObject& object) { return dynamic_cast<DisplayGraphicsObject*>(&object); }

// Layer 0 and the negative layers go to the back plane, layers from 1 up to the middle plane.
uint16_t plane_for(int32_t layer) { return layer > 0 ? object_flag::middle : object_flag::back; }

// A pending layer wins and is taken as it was set; otherwise the icon's layer expression is
// evaluated and clamped.
int32_t layer_for_show(IconId icon) {
    if (pending_layer.icon == icon) return pending_layer.layer;
    return ex_disp_icon_layer(icon, tag::expression::layer);
}

// The order matters: the save gives OBJ_SET_RECT its starting point, the erase covers the old
// place while the bounds still hold it, and the invalidation covers the new one. Bounds of 0, 0,
// 100, 50 have their centre at 50, 25; moved to 80, 45 they become 30, 20, 130, 70.
void move_centre_to(DisplayObject& object, Point centre) {
    (void)object.send(OBJ_SAVE_BOUNDS);
    DisplayMessage message;
    message.rect = object.bounds.offset(centre - centre_of(object.bounds));
    (void)object.send(OBJ_ERASE);
    (void)object.send(OBJ_SET_RECT, &message);
    (void)object.send(OBJ_INVALIDATE);
}

// Members are refreshed, then the bounds are theirs joined with the content.
void ex_disp_update_object(DisplayGraphicsObject& object) {
    (void)object.send(OBJ_ERASE);
    object.content = object.saved_content;
    Rect bounds = object.content;
    for (DisplayObject& member : object.list) {
        (void)member.send(OBJ_REFRESH);
        // Asked after the refresh, because new contents may have changed the member's size.
        DisplayMessage query;
        (void)member.send(OBJ_GET_RECT, &query);
        bounds = bounds.united(query.rect);
    }
    // Replaced between the erase and the invalidation, so that the first covers the old area and
    // the second the new.
    object.bounds = bounds;
    (void)object.send(OBJ_INVALIDATE);
}

// What parsing a picture into members carries from record to record.
struct MemberParse {
    DisplayGraphicsObject& object;
    // The file in which the texts look up their styles.
    int16_t file_slot = 0;
    // Whether triggers are set on the texts' embedded expressions.
    bool watch_values = false;
    // The index for the next text. It also advances for a text that cannot be read, so a later
    // text keeps the same index either way.
    int16_t count = 0;
};

PigResult ex_disp_add_item(PigStream& stream, MemberParse& parse) {
    const std::optional<PigEmbeddedObject> embedded = PigEmbeddedObject::decode(stream.record());
    if (!embedded) return PigResult::damaged;
    std::unique_ptr<DisplayTextMember> member =
        ex_textd_create(embedded->data, parse.object.tail.icon, parse.file_slot, parse.watch_values, parse.count++);
    if (!member) return PigResult::done;  // a text that cannot be read is left out; the picture goes on
    // Copied before the member is moved into the list, after which the pointer is empty.
    const Rect rect = member->bounds;
    (void)parse.object.list.insert(std::move(member), nullptr);
    parse.object.bounds = parse.object.bounds.united(rect);
    return PigResult::done;
}

// The functions whose answers a new embedded object may change.
constexpr std::string_view ole_query_functions[] = {"OLEGetTrigger", "OLEGetTriggerVerb", "OLEGetObjectVerbs"};

// An embedded object becomes a member of its own, drawn over the picture.
PigResult ex_disp_add_ole_item(PigStream& stream, MemberParse& parse) {
    const std::optional<PigEmbeddedObject> embedded = PigEmbeddedObject::decode(stream.record());
    if (!embedded) return PigResult::damaged;
    std::unique_ptr<OleDisplayObject> member = ole_new_display_object(embedded->data);
    if (!member) return PigResult::done;  // an object that cannot be read is left out, as text is
    const Rect rect = member->bounds;
    (void)parse.object.list.insert(std::move(member), nullptr);
    parse.object.bounds = parse.object.bounds.united(rect);
    // Expressions that ask these functions are notified, since the new member may change their
    // answers.
    for (const std::string_view name : ole_query_functions)
        ex_trig_notify(TriggerEvent::function_value, sfn_find_id(name));
    return PigResult::done;
}

// Built once, on first use. Only the two kinds of embedded object have an entry; the table's other
// entries stay value-initialised.
const PigTable<MemberParse>& member_table() {
    static const PigTable<MemberParse> table = [] {
        PigTable<MemberParse> built{};
        built[pig_op::text_object] = ex_disp_add_item;
        built[pig_op::ole_object] = ex_disp_add_ole_item;
        return built;
    }();
    return table;
}

// Fills the object's member list from the picture and widens its bounds to hold the members.
// Members added before a failure stay in the list, and of the failures only lack of memory is
// reported.
void ex_disp_parse_graphics(DisplayGraphicsObject& object, const HeldRecord& held, WorldNumber world) {
    std::optional<PigStream> stream = PigStream::over(held.bytes(), world);
    if (!stream) return;
    // Text resolves its styles in the file of the library icon that a linked icon shows.
    MemberParse parse{.object = object,
                      .file_slot = static_cast<int16_t>(world_of(lib_resolve_icon(object.tail.icon))),
                      .watch_values = nd_get_property(object.tail.icon, selector::display::updates_variables) != 0};
    if (pig_run(*stream, member_table(), parse) == PigResult::out_of_memory) {
        ex_report_display_memory(object.tail.icon);
    }
}

// Builds the object in the picture's own coordinates; the caller moves it to its place afterwards.
// The answer is false when there is no readable picture or when the object could not be created.
bool ex_disp_build_object(IconId icon, int32_t layer) {
    const RecordRef record = lib_get_graphic_record(icon);
    HeldRecord held = record ? HeldRecord::load(record.world, record.number) : HeldRecord{};
    const std::optional<Rect> bounds = held ? pig_get_bounds(held.bytes()) : std::nullopt;
    if (!bounds) {
        // An icon without a picture can still clear the stage, so the option is honoured before
        // giving up.
        if (nd_get_property(icon, selector::display::erase_below) != 0) ex_obj_erase_layers(layer);
        return false;
    }
    auto object = std::make_unique<DisplayGraphicsObject>();
    // All the rectangles start out equal, which makes picture_offset 0, 0 until the object is
    // moved.
    object->bounds = *bounds;
    object->content = *bounds;
    object->saved_content = *bounds;
    object->picture_bounds = *bounds;
    object->opaque = nd_get_property(icon, selector::display::opaque) != 0 ? 1 : 0;
    if (ex_obj_create(std::move(object), ex_disp_handler, icon, object_kind::display, plane_for(layer), layer) ==
        ObjectId::none) {
        ex_report_display_memory(icon);
        return false;
    }
    // Looked up again because ownership has passed to ex_obj_create. The members are parsed only
    // now, as they need the object's icon and its list.
    if (auto* made = graphics_of(*ex_obj_find(icon, object_kind::display))) {
        ex_disp_parse_graphics(*made, held, record.world);
        (void)made->send(OBJ_INVALIDATE);
    }
    return true;
}

// How far the picture lies from its own coordinates: content at 110, 70 with picture bounds at 10,
// 20 gives 100, 50. Add it to go from picture to stage, subtract it to go back.
Point picture_offset(const DisplayGraphicsObject& object) {
    return object.content.top_left() - object.picture_bounds.top_left();
}

// Draws the picture alone; the handler passes OBJ_DRAW on to the members afterwards. Nothing is
// drawn when rl_select_clip finds no area to paint.
void ex_disp_draw(DisplayGraphicsObject& object, gfx::DeviceContext& dc) {
    const IconId icon = object.tail.icon;
    const RecordRef record = lib_get_graphic_record(icon);
    const gfx::SavedDc saved(dc);
    if (!rl_select_clip(object.redraw, &object.bounds, dc)) return;
    // Shapes in the erase mode paint the stage's background.
    const ColorRef erase_color = pig_set_erase_color(dsp_back_color());
    // The erase colour is a setting shared by all picture drawing, so the former one is put back
    // on every way out.
    const ScopeExit restore_erase_color([erase_color] { (void)pig_set_erase_color(erase_color); });
    PigCacheRequest request;
    request.picture = record_id(record.world, record.number);
    request.dc = &dc;
    request.origin = object.content.top_left();
    // Embedded text and objects are drawn by the members, over the picture.
    request.text_object = [](gfx::DeviceContext&, const PigEmbeddedObject&, const PigClip&) { return PigResult::done; };
    request.ole_object = request.text_object;
    if (pig_draw_cached(request) != PigResult::done) {
        (void)object.send(OBJ_SKIP_DRAW);
        ex_report_display_error(icon, 0);
    }
}

// Tests in the picture's coordinates. With an offset of 100, 50 the stage point 130, 90 becomes
// 30, 40, and a shape counts when it meets the square from 27, 37 to 33, 43.
bool picture_hit(const DisplayGraphicsObject& object, Point point) {
    const RecordRef record = lib_get_graphic_record(object.tail.icon);
    const HeldRecord held = HeldRecord::load(record.world, record.number);
    if (!held) return false;
    const Point at = point - picture_offset(object);
    const Rect hit = Rect::between(at, at).inflated(hit_slop, hit_slop);
    return pig_hit_test(held.bytes(), record.world, at, hit, false) == PigResult::hit;
}

}  // namespace

// The offsets are signed. A rectangle 0, 0, 100, 50 with a stored 10 and -5 gives 60, 20. An item
// shorter than four bytes counts as absent.
std::optional<Point> ex_disp_item_position(IconId icon, const Rect& rect) {
    const PropertyAccess item = nd_lock_prop(icon, tag::icon::offset);
    if (!item || item.length() < stored_offset_size) return std::nullopt;
    ByteReader in{item.data()};
    const int16_t dx = in.i16();
    const int16_t dy = in.i16();
    return centre_of(rect) + Point{dx, dy};
}

// The order here is the one ex_disp_decode_class reads, and the size must agree with class_size:
// three rectangles of 16 bytes and a 4-byte option make 52. Change all three together.
void DisplayGraphicsObject::encode_class(ByteWriter& out) const {
    write_rect32(out, content);
    write_rect32(out, saved_content);
    write_rect32(out, picture_bounds);
    out.i32(opaque);
}

// Copies the fields of this class alone, so a new field must be added here as well as to the
// encoding.
std::unique_ptr<EngineObject> DisplayGraphicsObject::clone_class() const {
    auto copy = std::make_unique<DisplayGraphicsObject>();
    copy->content = content;
    copy->saved_content = saved_content;
    copy->picture_bounds = picture_bounds;
    copy->opaque = opaque;
    return copy;
}

std::unique_ptr<EngineObject> ex_disp_decode_class(ByteReader& in) {
    auto object = std::make_unique<DisplayGraphicsObject>();
    object->content = read_rect32(in);
    object->saved_content = read_rect32(in);
    object->picture_bounds = read_rect32(in);
    object->opaque = in.i32();
    // Checked once after all the reads: data that ends early gives null instead of a half-filled
    // object.
    if (!in.ok()) return nullptr;
    return object;
}

// Holds the layer within 16 bits, so 40000 becomes 32767. A movie icon gets at least layer 1: both
// 0 and -5 become 1.
int32_t ex_disp_clamp_layer(IconId icon, int32_t layer) {
    layer = std::clamp(layer, lowest_display_layer, highest_display_layer);
    if (nd_get_kind(icon) == IconKind::movie) layer = std::max(layer, 1);
    return layer;
}

int32_t ex_disp_icon_layer(IconId icon, PropertyTag property) {
    return ex_disp_clamp_layer(icon, ex_eval_int_property(icon, property, 0));
}

void ex_disp_set_pending_layer(IconId icon, int32_t layer) { pending_layer = {icon, layer}; }

// True only when the icon has a graphic record and that record can also be loaded.
bool ex_disp_has_graphics(IconId icon) {
    const RecordRef record = lib_get_graphic_record(icon);
    return record && HeldRecord::load(record.world, record.number);
}

// Shows the icon's picture, or brings the one already on the stage up to date. After the flags,
// sequence number and layer are settled, an object that still exists is refreshed and placed;
// otherwise the transition is set and a new object is built.
int16_t ex_disp_show(IconId icon, uint16_t flags) {
    const auto transition = static_cast<int32_t>(trn_icon_code(icon, TransitionUse::showing));
    // Renewing is pointless without a transition: on_entry, which is 6, drops to 4, and the object
    // is restacked in place. With a transition it stays 6, and renew is tested first.
    if (transition == 0) flags &= ~display_show::renew;

    int16_t sequence = 0;
    // An icon inside the library root takes no sequence number: it keeps 0, so 0 is also returned
    // for it and nothing is stored.
    if (!nd_is_within(icon, icon_id(world_of(icon), icon_number::library_root))) {
        if ((flags & display_show::keep_sequence) != 0) sequence = ex_seq_icon_number(icon);
        // Also reached with keep_sequence when the icon has no number yet.
        if (sequence == 0) sequence = ex_seq_next();
    }
    const int32_t layer = layer_for_show(icon);
    // Remembered because the refresh path changes the draw plane for a pending layer alone.
    const bool layer_was_pending = pending_layer.icon == icon;

    if (ex_obj_exists(icon, object_kind::display)) {
        ex_wind_clear_effect_state();
        if ((flags & display_show::renew) != 0) {
            // Erasing makes the lookup below find nothing, so the picture is built again with its
            // transition.
            ex_obj_erase(icon, object_kind::display);
            ex_wind_update_screen();
        } else if ((flags & display_show::restack) != 0) {
            (void)ex_obj_set_layer(icon, object_kind::display, layer, LayerTie::above);
        }
    }

    int16_t given = 0;
    if (EngineObject* found = ex_obj_find(icon, object_kind::display)) {
        if (auto* object = graphics_of(*found)) {
            ex_disp_update_object(*object);
            object->tail.mover = icon;
            const std::optional<Point> at = ex_disp_item_position(icon, object->bounds);
            // An interaction icon's object that is already on the stage is not moved back to its
            // stored offset; a newly built one is placed whatever the icon's kind.
            if (at && nd_get_kind(icon) != IconKind::interaction) move_centre_to(*object, *at);
            if (layer_was_pending) ex_obj_set_draw_plane(*object, plane_for(layer));
            object->tail.sequence = sequence;
            given = sequence;
        }
        ex_wind_update_screen();
    } else {
        // What is waiting to be drawn goes to the screen before the effect for this icon is set,
        // unless an effect is locked.
        if (transition == 0 && !ex_wind_effect_locked()) ex_wind_update_screen();
        (void)ex_wind_set_effect(transition, icon, tag::icon::transition_name);
        if (ex_disp_build_object(icon, layer)) {
            EngineObject* object = ex_obj_find(icon, object_kind::display);
            object->tail.sequence = sequence;
            // The property is a refusal, so it is inverted: non-zero gives erasable 0.
            object->tail.erasable = nd_get_property(icon, selector::computed::no_automatic_erase) != 0 ? 0 : 1;
            object->tail.mover = icon;
            if (const std::optional<Point> at = ex_disp_item_position(icon, object->bounds))
                move_centre_to(*object, *at);
            // Drops the areas gathered while the object was built and moved, then invalidates it
            // once at its final place.
            object->redraw = RectList{};
            (void)object->send(OBJ_INVALIDATE);
            // Fired once the object has its number and its place, so whatever reacts can already
            // find it there.
            ex_trig_fire_now(TriggerEvent::display_shown, icon);
            ex_w_zoom_object(icon, object_kind::display, ZoomDirection::showing);
            if (transition == 0 && !ex_wind_effect_locked()) ex_wind_update_screen();
            given = sequence;
        }
    }
    // When nothing was given the icon's stored number stays as it was.
    if (given != 0) ex_seq_set_icon_number(icon, given);
    pending_layer = PendingLayer{};
    return given;
}

// Refreshes an object on the stage without changing its sequence number, its layer or its authored
// place. An icon that is not on the stage is shown with no flags, and so gets a new number unless
// it lies in a library.
void ex_disp_redisplay(IconId icon) {
    if (auto* object = ex_obj_find(icon, object_kind::display); object && graphics_of(*object)) {
        ex_disp_update_object(*graphics_of(*object));
        ex_wind_update_screen();
        return;
    }
    (void)ex_disp_show(icon, 0);
}

void ex_disp_property_changed(IconId icon, PropertyTag property, const Value& value) {
    EngineObject* object = ex_obj_find(icon, object_kind::display);
    if (!object) return;
    // The change lives on this stack frame, so a handler may use message.data only during the
    // send.
    PropertyChange change{.property = property, .value = &value};
    DisplayMessage message;
    message.data = &change;
    (void)object->send(OBJ_PROPERTY_CHANGED, &message);
}

// Answers the stage for a picture object. The picture's part is done here and the members' part by
// gfx_group_handler; whether that comes before or after matters in several cases below. An object
// of another class goes straight to the group handler.
int32_t ex_disp_handler(DisplayObject& base, DisplayMessageCode code, DisplayMessage* message) {
    DisplayGraphicsObject* object = graphics_of(base);
    if (!object) return gfx_group_handler(base, code, message);
    (void)ex_obj_move_keep_size(base, code, message);
    // These messages need the graphic record. Answering 0 here when it is gone lets picture_hit
    // and the drawing code use the reference without testing it.
    const bool drawing_message =
        code == OBJ_DRAW || code == OBJ_HIT_TEST || code == OBJ_DRAW_HIGHLIGHT || code == OBJ_CURSOR_HIT;
    if (drawing_message && !lib_get_graphic_record(object->tail.icon)) return 0;
    switch (code) {
        case OBJ_DRAW:
            // The picture is drawn first so that its texts and embedded objects lie over it.
            if (message && message->dc) ex_disp_draw(*object, *message->dc);
            return gfx_group_handler(base, code, message);
        case OBJ_HIT_TEST: {
            if (!message || !object->bounds.contains(message->point)) return 0;
            // Members are asked first, which spares loading and testing the picture when one of
            // them is hit. Either way the display object itself is reported as the hit.
            if (gfx_group_handler(base, code, message) != 0 || picture_hit(*object, message->point)) {
                message->hit = object;
                message->data = object;
                return -1;
            }
            return 0;
        }
        case OBJ_INVALIDATE:
            dsp_add_redraw_rect(base, base.bounds);
            dsp_request_update();
            return gfx_group_handler(base, code, message);
        case OBJ_ERASE:
            dsp_add_erase_rect(base, base.bounds);
            dsp_request_update();
            return gfx_group_handler(base, code, message);
        case OBJ_COLLECT_ERASE: {
            const int32_t answer = gfx_group_handler(base, code, message);
            // What an opaque picture covers need not be rebuilt from below: the picture draws over it.
            if (message && base.send(OBJ_IS_OPAQUE) != 0) {
                RectList inside;
                RectList outside;
                // The part within the content goes to this object's own redraw list and only the
                // rest is passed down. An erased strip from 0 to 100 over content from 50 to 200
                // leaves 0 to 50 for the objects below.
                rl_split_by_rect(message->list, object->content, inside, outside);
                rl_concat(base.redraw, inside);
                message->list = std::move(outside);
            }
            return answer;
        }
        case OBJ_SET_RECT: {
            if (!message) return 0;
            // The saved content is mapped from the bounds saved with it, so that a motion may move the object
            // step by step after one save.
            const Rect& from = object->saved_bounds;
            const Rect& to = message->rect;
            const Rect& saved = object->saved_content;
            object->content = Rect::between(saved.top_left() + (to.top_left() - from.top_left()),
                                            saved.bottom_right() + (to.top_left() - from.top_left()));
            (void)gfx_group_handler(base, code, message);
            // Joined after the members have been handled, so that the bounds never leave out part
            // of the picture.
            object->bounds = to.united(object->content);
            return 0;
        }
        case OBJ_SAVE_BOUNDS: object->saved_content = object->content; return gfx_group_handler(base, code, message);
        case OBJ_FREE:
            // The triggers go with the object, since a new value would have nothing to redraw.
            ex_trig_remove_icon(object->tail.icon, TriggerKind::display);
            return gfx_group_handler(base, code, message);
        case OBJ_PROPERTY_CHANGED:
            (void)gfx_group_handler(base, code, message);
            // A text that changed its size may have changed the bounds; the picture must stay
            // inside them.
            object->bounds = object->bounds.united(object->content);
            return 0;
        case OBJ_IS_OPAQUE:
            // The option alone is not enough. Members reaching past the content make the bounds
            // larger, and that outer area is not covered by the picture, so the answer is then 0.
            return object->opaque != 0 && object->has(object_flag::shown) && object->bounds == object->content ? 1 : 0;
        case OBJ_DRAW_HIGHLIGHT:
            if (message && message->dc) {
                const RecordRef record = lib_get_graphic_record(object->tail.icon);
                const HeldRecord held = HeldRecord::load(record.world, record.number);
                // Draws the picture's mask, moved by its offset so that it falls on the picture as
                // shown.
                if (held && pig_draw_mask(*message->dc, held.handle(), record.world, picture_offset(*object)) !=
                                PigResult::done) {
                    ex_report_display_error(object->tail.icon, 0);
                }
            }
            return 0;
        case OBJ_CURSOR_HIT:
            if (!message || message->code != 0 || !object->bounds.contains(message->point)) return 0;
            // A member's own answer, such as the cursor of hot text, goes before the picture's.
            if (gfx_group_handler(base, code, message) != 0) return 1;
            if (picture_hit(*object, message->point)) {
                // Set when the picture itself was hit and no member answered.
                message->object_id = ObjectId{-1};
                return 1;
            }
            return 0;
        default: return gfx_group_handler(base, code, message);
    }
}

// A Display icon shows its picture on entry, anew when it has a transition, else restacked in place.
int32_t ex_display_handler(IconMessage& message) {
    // Other messages to the icon need nothing here; all are answered with 0.
    if (message.code == IconMessageCode::enter) (void)ex_disp_show(message.icon, display_show::on_entry);
    return 0;
}

OleDisplayObject* ex_ole_find_object(IconId icon) {
    EngineObject* display = ex_obj_find(icon, object_kind::display);
    if (display == nullptr) return nullptr;
    OleDisplayObject* found = nullptr;
    // The handler is compared first to pass over texts and other members, and the cast then
    // confirms the class. A non-zero answer marks the match.
    const ObjectCallback match = [&found](DisplayObject& object) {
        if (object.handler != ole_object_handler) return 0;
        found = dynamic_cast<OleDisplayObject*>(&object);
        return found != nullptr ? 1 : 0;
    };
    (void)dsp_find_by_callback(&display->list, match);
    return found;
}

}  // namespace qs
