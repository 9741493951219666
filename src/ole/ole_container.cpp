/*
 * Keeps the single container of embedded objects: the hooks for device contexts, the application
 * with its run time and document, and the object active in place. Starting loads the support
 * library before the application is made, and a document has to be created before objects can run;
 * without one they hold only their data and picture. Most operations on a display object go
 * through live_of, whose null answer means there is no server to act on. Stopping goes the other
 * way: the document and its objects, the run time, the application, then the library.
 */
#include "ole/ole_container.h"

#include <algorithm>

#include "foundation/messages/string_table.h"
#include "foundation/messages/window_table.h"
#include "ole/live_objects.h"
#include "ole/ole_sites.h"
#include "platform/gfx/dib.h"
#include "platform/os/case_blind.h"
#include "platform/ui/windows.h"
#include "presentation/pictures/picture_bitmap_drawing.h"

namespace qs {
namespace {

inline constexpr StringId application_name_string{7017};
inline constexpr size_t application_name_limit = 40;
inline constexpr size_t caption_limit = 40;
// What the run time is told to queue for its calls back.
inline constexpr int32_t message_queue_size = 96;
// Verb names are compared and given out at most this long.
inline constexpr size_t verb_name_limit = 40;

// The hooks outlast the application: destroy_application clears the other two members and leaves
// them in place. The active pointer owns nothing, so ole_object_gone has to clear it before its
// object is destroyed.
struct Container {
    OleDcHooks dc_hooks;
    std::unique_ptr<OleApplication> application;
    LiveObject* active = nullptr;  // the object active in place; its display object is its back pointer
};
Container container;

// Null both for a display without an embedded object and for one with only a picture. Callers that
// must tell the two apart test display.embedded first.
LiveObject* live_of(const OleDisplayObject& display) { return display.embedded ? display.embedded->live() : nullptr; }

// The run time names the target by the id a LentDc lent it, and the find hook turns that id back
// into a device context. The mask drops the top byte of the color: 0x02FF8000 becomes 0x00FF8000.
void host_fill_rect(uint32_t dc, const QoleRect* rect, uint32_t color) {
    gfx::DeviceContext* target = container.dc_hooks.find ? container.dc_hooks.find(DcId{dc}) : nullptr;
    if (target == nullptr || rect == nullptr) return;
    (void)target->fill_rect({rect->left, rect->top, rect->right, rect->bottom},
                            gfx::Brush::solid(ColorRef{color & 0x00FFFFFF}));
}

uint32_t host_create_menu() { return static_cast<uint32_t>(ui::create_menu()); }
void host_destroy_menu(uint32_t menu) { (void)ui::destroy_menu(static_cast<ui::MenuId>(menu)); }

// Initialize is given the address of this table, so it has static lifetime and not that of a
// local.
constexpr QoleHost host{sizeof(QoleHost), host_fill_rect, host_create_menu, host_destroy_menu};

std::string cut(std::string_view text, size_t limit) { return std::string(text.substr(0, limit)); }

std::string without_ampersands(std::string_view name) {
    std::string kept;
    for (const char c : name)
        if (c != '&') kept.push_back(c);
    return kept;
}

// The stored picture, a packed DIB, stretched over the rectangle.
void draw_stored_picture(const OleDisplayObject& display, gfx::DeviceContext& dc, const Rect& rect) {
    // A picture that does not decode draws nothing and reports nothing.
    const Result<gfx::PackedDib> dib = gfx::PackedDib::decode(display.picture);
    if (!dib) return;
    const Size size{dib->info.header.width, dib->info.header.rows()};
    (void)pig_stretch_dib(dc, rect, {0, 0}, size, dib->bits, dib->info, gfx::rop::srccopy, gfx::ColorUsage::rgb);
}

// Needs the support library loaded already. A failure of Initialize leaves the application in the
// container with initialised false; ole_start then calls ole_stop, which releases the run time
// without uninitializing it.
bool make_application() {
    auto application = std::make_unique<OleApplication>();
    application->name = cut(res_string(application_name_string), application_name_limit);
    application->frame = std::make_unique<FrameObject>();
    IOleUnknown* found = ole_support()->query_interface(nullptr, &IID_IOleRunTime);
    application->run_time = reinterpret_cast<IOleRunTime*>(found);
    if (application->run_time == nullptr) return false;
    container.application = std::move(application);
    IOleRunTime* runtime = container.application->run_time;
    if (runtime->vtbl->Initialize(runtime, &host) != QOLE_S_OK) return false;
    container.application->initialised = true;
    (void)runtime->vtbl->SetMessageQueue(runtime, message_queue_size);
    container.application->main_menu = ui::window_menu(wnd_main_window());
    return true;
}

// The document goes first because its objects still call into the run time as they close. The run
// time is a reference to the application's own pointer, so it is released before the application
// is reset.
void destroy_application() {
    if (!container.application) return;
    (void)ole_destroy_document();
    IOleRunTime*& runtime = container.application->run_time;
    if (container.application->initialised && runtime != nullptr) runtime->vtbl->Uninitialize(runtime);
    ole_release(runtime);
    container.application.reset();
    container.active = nullptr;
}

}  // namespace

// ---- The document's list

void OleDocument::add(LiveObject* object) {
    // A plain pointer: the display's embedded member owns the object. LiveObject::disconnect takes
    // the entry out again, so the list holds no destroyed object.
    objects.push_back(object);
    changed = true;
}

// Fills the gap with the last entry, so order is not kept: removing A from A, B, C leaves C, B. An
// object not in the list is ignored, which lets a load that failed before add be cleaned up the
// same way.
void OleDocument::remove(LiveObject* object) {
    const auto found = std::find(objects.begin(), objects.end(), object);
    if (found == objects.end()) return;
    *found = objects.back();
    objects.pop_back();
}

// The id is valid only while this LentDc lives, so it has to stay in scope across the library call
// that uses it. Without a lend hook no id is obtained, and the destructor hands back nothing.
LentDc::LentDc(gfx::DeviceContext& dc) {
    if (container.dc_hooks.lend) id_ = container.dc_hooks.lend(dc);
}

LentDc::~LentDc() {
    if (id_ != DcId::none && container.dc_hooks.release) container.dc_hooks.release(id_);
}

void ole_set_dc_hooks(OleDcHooks hooks) { container.dc_hooks = std::move(hooks); }

// Called from LiveObject::disconnect, so the container is not left with a pointer to an object
// about to be destroyed. Another object's activation is untouched.
void ole_object_gone(const LiveObject* object) {
    if (container.active == object) container.active = nullptr;
}

OleApplication* ole_application() { return container.application.get(); }

OleDocument* ole_document() { return container.application ? container.application->document.get() : nullptr; }

// Takes the first window that exists: the active floating one, then the stage, then the main
// window, and 0 with none of them. The answer can change between calls, so it is asked for each
// time and not kept.
uint32_t ole_container_window() {
    for (const WindowId window : {wnd_active_floating(), dsp_window(), wnd_main_window()})
        if (window != WindowId::none) return static_cast<uint32_t>(window);
    return 0;
}

// ---- Life cycle

bool ole_start(bool wanted) {
    // A piece that wants no embedded objects counts as started, as does a container already
    // running; true therefore does not mean that objects will run, which is for ole_is_running to
    // say.
    if (!wanted || ole_is_running()) return true;
    if (!ole_load_support_library()) return false;
    if (make_application()) return true;
    // Undoes a half-made application and frees the library loaded just above.
    ole_stop();
    return false;
}

void ole_stop() {
    destroy_application();
    ole_free_support_library();
}

bool ole_is_running() { return container.application != nullptr && ole_support_loaded(); }

bool ole_create_document(std::string_view piece_file_name) {
    if (!ole_is_running()) return true;
    OleApplication& application = *container.application;
    auto document = std::make_unique<OleDocument>();
    document->file_name = std::string(piece_file_name);
    document->faces = std::make_unique<DocumentFaces>(*document);
    // The moniker is optional: if it cannot be made it is set to null and the document is still
    // created.
    IOleRunTime* runtime = application.run_time;
    if (runtime->vtbl->CreateItemMoniker(runtime, "\\", document->file_name.c_str(), &document->moniker) != QOLE_S_OK)
        document->moniker = nullptr;
    document->valid = true;
    application.document = std::move(document);
    return true;
}

// The loop walks a copy of the list because each disconnect removes its object from the original.
// The LiveObjects themselves stay with their displays, now without a server. This must run before
// the run time and the library go.
bool ole_destroy_document() {
    if (!container.application || !container.application->document) return true;
    OleDocument& document = *container.application->document;
    // Objects still shown lose their servers now: nothing may reach into the library once it is gone.
    for (LiveObject* object : std::vector<LiveObject*>(document.objects)) object->disconnect();
    ole_release(document.moniker);
    container.active = nullptr;
    container.application->document.reset();
    return true;
}

// ---- Objects

bool ole_create_object(OleDisplayObject& display, ByteSpan data) {
    // The old object is destroyed, and so closed and taken off the document's list, before a new
    // one is loaded. When loading fails the display is therefore left with no embedded object at
    // all, not with the earlier one.
    display.embedded.reset();
    OleDocument* document = ole_document();
    if (ole_is_running() && document != nullptr) {
        auto object = std::make_unique<LiveObject>(*document);
        if (!object->load(data)) return false;
        display.embedded = std::move(object);
    } else {
        display.embedded = std::make_unique<PictureOnlyObject>(Bytes(data.begin(), data.end()));
    }
    // Set only after a successful load, so the object gets its way back to the display once it is
    // complete.
    display.embedded->display = &display;
    return true;
}

// The back pointer is cut first, so closing the object cannot reach a display that is being
// emptied.
void ole_free_object(OleDisplayObject& display) {
    ole_detach_display(display);
    display.picture.clear();
    display.embedded.reset();
}

std::optional<Bytes> ole_get_object_data(OleDisplayObject& display) {
    if (!display.embedded) return std::nullopt;
    return display.embedded->save();
}

void ole_draw_object(OleDisplayObject& display, gfx::DeviceContext& dc, const Rect& rect) {
    if (ole_is_active(nullptr)) return;  // the active object draws itself, and no other is drawn meanwhile
    // A live object does not fall back to the stored picture: once disconnected, it draws nothing.
    if (LiveObject* live = live_of(display))
        live->draw(dc, rect);
    else
        draw_stored_picture(display, dc, rect);
}

void ole_set_object_rect(OleDisplayObject& display, const Rect& rect) {
    if (LiveObject* live = live_of(display)) live->rect = rect;
}

void ole_attach_display(OleDisplayObject& display) {
    if (display.embedded) display.embedded->display = &display;
}

void ole_detach_display(OleDisplayObject& display) {
    if (display.embedded) display.embedded->display = nullptr;
}

bool ole_close_object(OleDisplayObject& display) {
    if (!display.embedded) return false;
    LiveObject* live = live_of(display);
    if (live == nullptr) return true;
    live->close();
    ole_invalidate_object(display);
    return true;
}

bool ole_is_open(const OleDisplayObject& display) {
    const LiveObject* live = live_of(display);
    // An object edited in place counts as open even when its open flag is not set.
    return live != nullptr && (live->open || ole_is_active(&display));
}

bool ole_is_drawable(const OleDisplayObject& display) {
    if (!display.embedded) return false;
    const LiveObject* live = live_of(display);
    return live == nullptr || live->drawable;
}

// The null test on the active pointer matters for a display without a live object: live_of gives
// null there, and two nulls would otherwise compare as active.
bool ole_is_active(const OleDisplayObject* display) {
    return display == nullptr ? container.active != nullptr
                              : container.active != nullptr && container.active == live_of(*display);
}

void ole_invalidate_object(OleDisplayObject& display) { (void)display.send(OBJ_ERASE); }

// Null means there is no palette to use: no live object, no view, a failed query or an empty color
// set. The caller shares ownership of the result.
std::shared_ptr<gfx::Palette> ole_create_object_palette(OleDisplayObject& display) {
    LiveObject* live = live_of(display);
    if (live == nullptr) return nullptr;
    auto* view = ole_query<IViewObject>(live->object, IID_IViewObject);
    if (view == nullptr) return nullptr;
    QoleColorSet colors{};
    const QoleResult result = view->vtbl->GetColorSet(view, live->aspect, &colors);
    ole_release(view);
    if (result != QOLE_S_OK || colors.count == 0) return nullptr;
    std::vector<gfx::PaletteEntry> entries;
    // The count comes from the server, so it is held to the size of the array it describes.
    for (uint32_t i = 0; i < std::min<uint32_t>(colors.count, std::size(colors.colors)); ++i) {
        const auto color = ColorRef{colors.colors[i]};
        entries.push_back({red_of(color), green_of(color), blue_of(color), 0});
    }
    return std::make_shared<gfx::Palette>(std::move(entries));
}

// ---- Verbs and triggers

int32_t ole_verb_count(const OleDisplayObject& display) {
    const LiveObject* live = live_of(display);
    return live != nullptr ? static_cast<int32_t>(live->verbs().size()) : 0;
}

std::optional<std::string> ole_verb_name(const OleDisplayObject& display, int32_t n, bool strip) {
    const LiveObject* live = live_of(display);
    // Numbers below 1 are turned away before the cast to an unsigned type, where 0 or a negative
    // number would no longer compare as small.
    if (live == nullptr || n < 1) return std::nullopt;
    const std::vector<ObjectVerb> verbs = live->verbs();
    if (static_cast<size_t>(n) > verbs.size()) return std::nullopt;
    const std::string& name = verbs[static_cast<size_t>(n) - 1].name;
    return strip ? ole_strip_verb_name(name) : name;
}

// A verb's name as a menu shows it, less its mnemonic marks and any note in brackets; the space before a bracket
// stays, as it always has ("&Open (in server)" is "Open ").
std::string ole_strip_verb_name(std::string_view name) {
    std::string stripped;
    bool in_brackets = false;
    // Brackets are not nested: the first closing one ends the note, and a note left open drops the
    // rest, so "Edit (x" gives "Edit ".
    for (const char c : name) {
        if (in_brackets) {
            in_brackets = c != ')';
        } else if (c == '(') {
            in_brackets = true;
        } else if (c != '&') {
            stripped.push_back(c);
        }
    }
    return stripped;
}

// The position n only picks the entry; the server is given that entry's own verb number, which
// need not equal n. A picture-only object answers true and runs nothing.
bool ole_do_verb_index(OleDisplayObject& display, int32_t n) {
    if (!display.embedded) return false;
    LiveObject* live = live_of(display);
    if (live == nullptr) return true;
    const std::vector<ObjectVerb> verbs = live->verbs();
    if (n < 1 || static_cast<size_t>(n) > verbs.size()) return false;
    return live->do_verb(verbs[static_cast<size_t>(n) - 1].verb);
}

bool ole_do_default_verb(OleDisplayObject& display) {
    if (!display.embedded) return false;
    LiveObject* live = live_of(display);
    return live == nullptr || live->do_verb(QOLE_VERB_PRIMARY);
}

bool ole_do_verb_by_name(OleDisplayObject& display, std::string_view name) {
    if (!display.embedded) return false;
    LiveObject* live = live_of(display);
    if (live == nullptr) return true;
    if (!name.empty()) {
        // Only the verb's name is stripped before comparing, so "edit" finds "&Edit". The first
        // match decides, and its result is returned even when the server refuses the verb.
        for (const ObjectVerb& verb : live->verbs()) {
            if (os::equal_case_blind(cut(ole_strip_verb_name(verb.name), verb_name_limit), name))
                return live->do_verb(verb.verb);
        }
    }
    return ole_do_default_verb(display);
}

// The kind is kept both in the object, where ole_get_trigger reads it, and in the display. With a
// picture-only object neither is changed, though the answer is true.
bool ole_set_trigger(OleDisplayObject& display, OleTriggerKind kind) {
    if (!display.embedded) return false;
    if (live_of(display) == nullptr) return true;
    display.embedded->trigger_kind = kind;
    display.trigger_kind = kind;
    return true;
}

OleTriggerKind ole_get_trigger(const OleDisplayObject& display) {
    return live_of(display) != nullptr ? display.embedded->trigger_kind : OleTriggerKind::none;
}

bool ole_set_trigger_verb(OleDisplayObject& display, std::string_view name) {
    if (!display.embedded) return false;
    LiveObject* live = live_of(display);
    if (live == nullptr) return true;
    std::optional<int32_t> verb;
    if (name.empty()) {
        verb = QOLE_VERB_PRIMARY;
    } else {
        // Unlike ole_do_verb_by_name, this keeps notes in brackets in the comparison: "Open (in
        // server)" finds "&Open (in server)" and "Open" does not. Both sides are cut to the same
        // length, so long names compare by their first 40 characters.
        const std::string wanted = cut(without_ampersands(name), verb_name_limit);
        for (const ObjectVerb& candidate : live->verbs()) {
            if (os::equal_case_blind(cut(without_ampersands(candidate.name), verb_name_limit), wanted)) {
                verb = candidate.verb;
                break;
            }
        }
    }
    if (!verb) return true;  // a name that matches no verb leaves the trigger as it was
    // The object keeps the full verb number, the one ole_do_trigger_verb runs; the display keeps
    // it in 16 bits.
    live->trigger_verb = *verb;
    display.trigger_verb = static_cast<int16_t>(*verb);
    return true;
}

std::string ole_get_trigger_verb(const OleDisplayObject& display) {
    const LiveObject* live = live_of(display);
    if (live == nullptr) return {};
    // The trigger holds a verb number, so its name is looked up in the server's current list; the
    // result is empty when no verb has that number.
    for (const ObjectVerb& verb : live->verbs()) {
        if (verb.verb == live->trigger_verb) return cut(ole_strip_verb_name(verb.name), verb_name_limit);
    }
    return {};
}

bool ole_do_trigger_verb(OleDisplayObject& display) {
    if (!display.embedded) return false;
    LiveObject* live = live_of(display);
    return live == nullptr || live->do_verb(live->trigger_verb);
}

// Reads the members common to live and picture-only objects, so the settings survive saving when
// no server runs. Without an embedded object the record is left as it was.
void ole_get_trigger_settings(const OleDisplayObject& display, StoredOleObject& stored) {
    if (!display.embedded) return;
    const EmbeddedObject& object = *display.embedded;
    stored.trigger_kind = object.trigger_kind;
    stored.trigger_verb = static_cast<int16_t>(object.trigger_verb);
    stored.trigger_option = static_cast<int16_t>(object.trigger_option);
    stored.iconic = object.iconic;
}

void ole_set_trigger_settings(OleDisplayObject& display, const StoredOleObject& stored) {
    display.trigger_kind = stored.trigger_kind;
    display.trigger_verb = stored.trigger_verb;
    display.trigger_option = stored.trigger_option;
    display.iconic = stored.iconic;
    if (!display.embedded) return;
    EmbeddedObject& object = *display.embedded;
    object.trigger_kind = stored.trigger_kind;
    object.trigger_verb = stored.trigger_verb;
    object.trigger_option = stored.trigger_option;
    // The flag goes through set_iconic so that a live object really switches its aspect. If that
    // fails, it is still recorded, so ole_get_trigger_settings gives back what was stored.
    if (!object.set_iconic(stored.iconic)) object.iconic = stored.iconic;
}

bool ole_set_iconic(OleDisplayObject& display, bool on) {
    if (!display.embedded) return false;
    LiveObject* live = live_of(display);
    if (live == nullptr) return true;
    if (!live->set_iconic(on)) return false;
    // Taken from the object and not from the argument, so the display shows the state that
    // extent_changed derived from the aspect.
    display.iconic = live->iconic;
    return true;
}

// Only a linked object has update options; an embedded one answers true with nothing done.
bool ole_set_auto_update(OleDisplayObject& display, bool on) {
    if (!display.embedded) return false;
    LiveObject* live = live_of(display);
    if (live == nullptr || !live->is_link) return true;
    auto* link = ole_query<IOleLink>(live->object, IID_IOleLink);
    if (link == nullptr) return false;
    const QoleResult result = link->vtbl->SetUpdateOptions(link, on ? QOLE_UPDATE_ALWAYS : QOLE_UPDATE_ON_CALL);
    ole_release(link);
    return result == QOLE_S_OK;
}

// Only a link is asked to update, and its result is ignored; the display is invalidated in either
// case.
bool ole_update_now(OleDisplayObject& display) {
    if (!display.embedded) return false;
    LiveObject* live = live_of(display);
    if (live != nullptr && live->is_link && live->object != nullptr) (void)live->object->vtbl->Update(live->object);
    ole_invalidate_object(display);
    return true;
}

// ---- In-place activation

void ole_set_active_object(OleDisplayObject& display, bool on) {
    OleDocument* document = ole_document();
    const WindowId stage = dsp_window();
    if (on) {
        // Set before the display is invalidated, so ole_draw_object already finds an active object
        // and leaves the drawing to it.
        container.active = live_of(display);
        // The stage caption is kept here to be put back when the object leaves this state.
        if (document != nullptr && stage != WindowId::none)
            document->saved_caption = cut(ui::window_text(stage), caption_limit);
        ole_invalidate_object(display);
        return;
    }
    // Cleared only if this display's object is still the active one, so a late report from one
    // object does not end the activation of another. It comes before the invalidation because
    // ole_draw_object draws nothing while any object is active.
    if (ole_is_active(&display)) container.active = nullptr;
    if (document != nullptr && stage != WindowId::none) (void)ui::set_window_text(stage, document->saved_caption);
    ole_invalidate_object(display);
    if (wnd_main_window() != WindowId::none) (void)ui::invalidate_rect(wnd_main_window(), nullptr, true);
}

// Goes through the display when there is one, so that its area is also invalidated; an object
// already detached is simply closed.
void ole_deactivate_active() {
    if (container.active == nullptr) return;
    if (container.active->display != nullptr)
        (void)ole_close_object(*container.active->display);
    else
        container.active->close();
}

namespace {

// The window the active object edits in; none when no object is active or it has none.
WindowId active_window() {
    LiveObject* live = container.active;
    uint32_t window = 0;
    if (live == nullptr || live->in_place == nullptr ||
        live->in_place->vtbl->GetWindow(live->in_place, &window) != QOLE_S_OK)
        return WindowId::none;
    return static_cast<WindowId>(window);
}

}  // namespace

bool ole_focus_active() {
    const WindowId window = active_window();
    if (window == WindowId::none) return false;
    (void)ui::set_focus(window);
    return true;
}

// Both rectangles are in client coordinates of the container window: the object's own place, and
// the whole client area as its clip. Without an object active in place nothing is sent.
void ole_update_active_position() {
    LiveObject* live = container.active;
    if (live == nullptr || live->in_place == nullptr) return;
    const Rect client = ui::client_rect(static_cast<WindowId>(ole_container_window()));
    const Rect position = live->window_rect();
    const QoleRect at{position.left, position.top, position.right, position.bottom};
    const QoleRect clip{client.left, client.top, client.right, client.bottom};
    (void)live->in_place->vtbl->SetObjectRects(live->in_place, &at, &clip);
}

void ole_forward_palette_changed(WindowId, uint32_t message, uintptr_t wparam, intptr_t lparam, bool& handled) {
    // Cleared first, so the early return below reports that the message went nowhere.
    handled = false;
    const WindowId window = active_window();
    if (window == WindowId::none) return;
    (void)ui::send_message(window, message, wparam, lparam);
    handled = true;
}

// The display is erased while it still has its old rectangle, then given the new one, then
// invalidated there; erasing after the change would miss the old place.
bool ole_on_pos_rect_change(OleDisplayObject& display, const Rect& rect) {
    (void)display.send(OBJ_ERASE);
    DisplayMessage message;
    message.rect = rect;
    (void)display.send(OBJ_SET_RECT, &message);
    (void)display.send(OBJ_INVALIDATE);
    return true;
}

}  // namespace qs
