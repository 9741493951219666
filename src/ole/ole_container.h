// The container of embedded objects, as the rest of the player uses it: starting and stopping it with the support
// library, the document of the open piece, and each display object's embedded object: loading, drawing, saving,
// verbs, triggers and in-place activation. Embedded objects run only for a piece that asks for them and only
// while the support library is loaded; otherwise each is its stored data and picture, and every operation here
// answers without effect: those that would act on an object answer true, queries false or nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ole/ole_objects.h"
#include "platform/gfx/device_context.h"
#include "platform/gfx/palette.h"
#include "platform/os/handles.h"

namespace qs {

// ---- Life cycle

// How device contexts are lent to the library by id: the ids modules know, which the plug-in layer keeps. app/
// fills them at start-up; without them servers get no context to draw into.
struct OleDcHooks {
    std::function<DcId(gfx::DeviceContext&)> lend;
    std::function<gfx::DeviceContext*(DcId)> find;
    std::function<void(DcId)> release;
};
void ole_set_dc_hooks(OleDcHooks hooks);

// For a piece that asks for embedded objects to run (`wanted`): loads the support library and makes the
// application; false when that failed (the user gave up on the library, or the run time would not start).
bool ole_start(bool wanted);
void ole_stop();
bool ole_is_running();
// The document of the piece just opened, named by its file, and dropped as it closes.
bool ole_create_document(std::string_view piece_file_name);
bool ole_destroy_document();

// ---- Objects

// With embedded objects running, the object built from its stored data; otherwise a picture-only object with a
// copy of the data. False when the object could not be loaded.
bool ole_create_object(OleDisplayObject& display, ByteSpan data);
void ole_free_object(OleDisplayObject& display);
std::optional<Bytes> ole_get_object_data(OleDisplayObject& display);
void ole_draw_object(OleDisplayObject& display, gfx::DeviceContext& dc, const Rect& rect);
void ole_set_object_rect(OleDisplayObject& display, const Rect& rect);
void ole_attach_display(OleDisplayObject& display);
void ole_detach_display(OleDisplayObject& display);
// Leaves in-place activation and closes the object; false only without an object.
bool ole_close_object(OleDisplayObject& display);
bool ole_is_open(const OleDisplayObject& display);
bool ole_is_drawable(const OleDisplayObject& display);
// That object, or (for null) any object, active in place.
bool ole_is_active(const OleDisplayObject* display);
void ole_invalidate_object(OleDisplayObject& display);
std::shared_ptr<gfx::Palette> ole_create_object_palette(OleDisplayObject& display);

// ---- Verbs and triggers

int32_t ole_verb_count(const OleDisplayObject& display);
// The n-th verb's name (from 1); none past the last. Stripped, it loses every "&" and each part in brackets.
std::optional<std::string> ole_verb_name(const OleDisplayObject& display, int32_t n, bool strip);
std::string ole_strip_verb_name(std::string_view name);
bool ole_do_verb_index(OleDisplayObject& display, int32_t n);
bool ole_do_default_verb(OleDisplayObject& display);
// The first verb whose stripped name equals `name` ignoring case; the default verb for an empty name or none.
bool ole_do_verb_by_name(OleDisplayObject& display, std::string_view name);

bool ole_set_trigger(OleDisplayObject& display, OleTriggerKind kind);
OleTriggerKind ole_get_trigger(const OleDisplayObject& display);
// The verb whose name equals `name` ignoring case and "&"; verb 0 for an empty name; unchanged for no match.
bool ole_set_trigger_verb(OleDisplayObject& display, std::string_view name);
std::string ole_get_trigger_verb(const OleDisplayObject& display);
bool ole_do_trigger_verb(OleDisplayObject& display);
// The trigger, its option and the iconic flag, to and from the stored record.
void ole_get_trigger_settings(const OleDisplayObject& display, StoredOleObject& stored);
void ole_set_trigger_settings(OleDisplayObject& display, const StoredOleObject& stored);

bool ole_set_iconic(OleDisplayObject& display, bool on);
bool ole_set_auto_update(OleDisplayObject& display, bool on);
bool ole_update_now(OleDisplayObject& display);

// ---- In-place activation

// The object's in-place site reports it became UI-active (`on`) or left that state.
void ole_set_active_object(OleDisplayObject& display, bool on);
// Ends the in-place activation of the active object: a click on the stage outside it.
void ole_deactivate_active();
// Gives the keyboard focus to the active object's window; false when there is none.
bool ole_focus_active();
// The container window moved or was resized: the active object is told its rectangles again.
void ole_update_active_position();
// WM_PALETTECHANGED goes on to the active object's window; `handled` says whether it went.
void ole_forward_palette_changed(WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam, bool& handled);
// The object asks for a new rectangle (stage coordinates); false when the display object refused it.
bool ole_on_pos_rect_change(OleDisplayObject& display, const Rect& rect);

}  // namespace qs
