// Windows as the player and its modules know them: classes with window procedures, top-level, owned and child
// windows, stacking, showing, focus, activation, mouse capture, update regions and painting, and the message queue
// with send, post, filtered peek, timers and nested modal loops.
//
// A top-level window is a host window. The desktop draws its title bar and border, so the host window shows the
// rest of it (menu bar and client area) from a back buffer that the window and all its children draw into, at their
// offsets and clipped to what of them is visible. Whatever was drawn reaches the host whenever the player waits,
// peeks or polls for a message.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/region.h"
#include "platform/host/host.h"
#include "platform/os/handles.h"
#include "platform/ui/messages.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/window_styles.h"

namespace qs::ui {

// Starts the window layer on a host, and ends it: every window is destroyed, every timer killed.
void ui_start(host::Host& host);
void ui_stop();
bool ui_started();

// ---- Classes

using WindowProc = std::function<LResult(WindowId, MessageId, WParam, LParam)>;

enum class CursorId : uint32_t { none };

// The background a class erases its windows with (hbrBackground): nothing, a system colour, or a colour.
struct ClassBackground {
    enum class Kind : uint8_t { none, system, color } kind = Kind::none;
    ColorIndex system = 0;
    ColorRef color{};

    static ClassBackground of_system(ColorIndex index) { return {Kind::system, index, {}}; }
    static ClassBackground of_color(ColorRef color) { return {Kind::color, 0, color}; }
};

struct WindowClass {
    std::string name;  // compared without regard to case
    ClassStyle style = 0;
    WindowProc procedure;
    int32_t window_extra = 0;  // bytes of window data, read and written through window_long
    CursorId cursor{};         // none: the window sets its own
    ClassBackground background;
    uint32_t icon = 0;
};

// False when the name is taken or the class has no procedure.
[[nodiscard]] bool register_class(WindowClass window_class);
const WindowClass* find_class(std::string_view name);

// ---- Creating and destroying

struct CreateWindowSpec {
    std::string_view class_name;
    std::string_view text;
    WindowStyle style = 0;
    ExtendedStyle extended_style = 0;
    // The window rectangle: in the parent's client area for a child, on the screen otherwise.
    Rect rect;
    // The parent of a child window; the owner of any other.
    WindowId parent{};
    // A child's control id.
    int32_t id = 0;
    // What WM_NCCREATE and WM_CREATE hand the procedure in their lParam (a CreateWindowSpec*); creation params.
    void* create_param = nullptr;
};

// Sends WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE; a -1 from WM_CREATE (or 0 from WM_NCCREATE) undoes the window
// and answers none.
WindowId create_window(const CreateWindowSpec& spec);
// Sends WM_DESTROY to the window and then to its children, and WM_NCDESTROY from the children up; destroys
// its owned windows first.
bool destroy_window(WindowId id);
bool is_window(WindowId window);

// The procedure for everything a window leaves to the system.
LResult def_window_proc(WindowId id, MessageId message, WParam wparam, LParam lparam);

// Subclassing: the procedure that replaced it is answered, so that the new one can call on.
WindowProc set_window_proc(WindowId id, WindowProc procedure);
const WindowProc* window_proc(WindowId id);

// ---- Data of a window

std::string window_text(WindowId id);
bool set_window_text(WindowId id, std::string_view text);  // through WM_SETTEXT
std::string_view window_class_name(WindowId id);
WindowStyle window_style(WindowId id);
void set_window_style(WindowId id, WindowStyle style);
ExtendedStyle window_extended_style(WindowId id);
int32_t window_control_id(WindowId id);
// The class's window data, 32 bits at a byte offset; 0 outside it.
int32_t window_long(WindowId id, int32_t offset);
int32_t set_window_long(WindowId id, int32_t offset, int32_t value);

// ---- Relations and stacking

enum class Relation : uint8_t { first, last, next, previous, owner, child };

WindowId parent_window(WindowId id);  // none for a top-level window
WindowId set_parent(WindowId id, WindowId parent_id);
WindowId owner_window(WindowId id);
WindowId related_window(WindowId id, Relation relation);  // GetWindow
// Front to back.
std::vector<WindowId> child_windows(WindowId id);
std::vector<WindowId> top_level_windows();
WindowId child_by_id(WindowId parent, int32_t id);
WindowId top_level_of(WindowId id);
bool is_child(WindowId parent, WindowId id);  // at any depth
// The desktop: the screen's size, the parent of nothing.
WindowId desktop_window();

// ---- Geometry

// On the screen.
Rect window_rect(WindowId id);
// In the window's own client coordinates, so the top-left corner is (0, 0).
Rect client_rect(WindowId id);
Point client_to_screen(WindowId id, Point point);
Point screen_to_client(WindowId id, Point point);
// The window rectangle whose client area is `client`, for the style and with or without a menu bar.
Rect adjust_window_rect(const Rect& client, WindowStyle style, bool has_menu, ExtendedStyle extended_style = 0);

// `rect` is in the parent's client area for a child and on the screen otherwise.
bool move_window(WindowId id, const Rect& rect, bool repaint = true);
struct Placement {
    Stacking stacking = Stacking::behind;
    WindowId behind{};  // for Stacking::behind
};
bool set_window_pos(WindowId id, Placement placement, const Rect& requested, PositionFlags flags);
// What WM_GETMINMAXINFO points to in its lParam: where a maximized window goes, and the tracking limits.
struct MinMaxInfo {
    Size maximized_size;
    Point maximized_position;
    Size min_track_size;
    Size max_track_size;
};
// What WM_WINDOWPOSCHANGING (which may change it) and WM_WINDOWPOSCHANGED point to in their lParam.
struct WindowPos {
    WindowId window{};
    Placement placement;
    Rect rect;
    PositionFlags flags = 0;
};
bool bring_to_top(WindowId id);

// The non-client area: a menu bar of the nominal height below the caption. The menus own what it shows.
void set_window_has_menu(WindowId id, bool has_menu);
bool window_has_menu(WindowId id);
// The menu bar's rectangle in window coordinates (empty when there is none).
Rect menu_bar_rect(WindowId id);

// ---- Showing, enabling, activation, focus and capture

bool show_window(WindowId id, ShowCommand command);  // answers whether it was visible before
bool is_visible(WindowId id);                        // it and all its ancestors
bool is_minimized(WindowId id);
bool is_maximized(WindowId id);
bool enable_window(WindowId id, bool enable);  // answers whether it was disabled before
bool is_enabled(WindowId id);

// The active window is a top-level one: WM_NCACTIVATE and WM_ACTIVATE, and WM_ACTIVATEAPP when the player's
// activation changes.
WindowId set_active_window(WindowId id);
WindowId active_window();
WindowId set_focus(WindowId id);  // WM_KILLFOCUS and WM_SETFOCUS; answers the previous focus
WindowId focus_window();
WindowId set_capture(WindowId id);
bool release_capture();
WindowId capture_window();

// The innermost visible, enabled or not, window under a point of the screen; none over nothing.
WindowId window_from_point(Point screen);
// The child of `parent` (or `parent` itself) under a point of its client area.
WindowId child_window_from_point(WindowId parent, Point client);

// ---- Update regions and painting

// `rect` (client coordinates; nullptr: all of the client area) is added to the update region.
bool invalidate_rect(WindowId id, const Rect* rect, bool erase);
bool invalidate_region(WindowId id, const gfx::Region& region, bool erase);
bool validate_rect(WindowId id, const Rect* rect);
// The bounds of the update region, and whether it is not empty; with `erase`, a background still to be erased is
// erased now (WM_ERASEBKGND).
bool update_rect(WindowId id, Rect* bounds, bool erase);
gfx::Region update_region(WindowId id);
// Sends WM_PAINT now when the window has an update region.
bool update_window(WindowId id);

// Where a window's pixels are: the back buffer of its top-level window, the offset of its client area (or of the
// whole window) in it, and the part of the buffer that the window may draw on. WS_CLIPCHILDREN leaves out the
// children, WS_CLIPSIBLINGS the siblings in front; a hidden or minimized window has nothing visible.
struct WindowSurface {
    std::shared_ptr<gfx::Bitmap> pixels;
    Point origin;
    gfx::Region visible;
};
WindowSurface client_surface(WindowId window);
WindowSurface window_surface(WindowId window);  // from the window's top-left corner, non-client area included

// BeginPaint takes the update region (sending WM_ERASEBKGND first when it asks for erasing) and validates it.
struct PaintInfo {
    Rect paint;          // client coordinates
    gfx::Region region;  // client coordinates
    bool erase = false;  // the background still needs erasing (WM_ERASEBKGND answered 0)
};
PaintInfo take_update(WindowId id);
// Fills `client` (client coordinates) with the class background.
void erase_background(WindowId id, const Rect& client);
void fill_client(WindowId id, const Rect& client, ColorRef color);

// ---- The message queue

LResult send_message(WindowId id, MessageId message, WParam wparam = 0, LParam lparam = 0);
// A window of none posts to the player itself; the message then goes to no procedure.
bool post_message(WindowId window, MessageId message, WParam wparam = 0, LParam lparam = 0);
void post_quit_message(int32_t exit_code);

using PeekFlags = uint32_t;
inline constexpr PeekFlags PM_NOREMOVE = 0x0000;
inline constexpr PeekFlags PM_REMOVE = 0x0001;
inline constexpr PeekFlags PM_NOYIELD = 0x0002;

// With a filter window only its messages (and its children's) are looked at; with min and max both 0 every number.
// Posted messages come first, then input, then WM_PAINT, then WM_TIMER.
bool peek_message(Message& message, WindowId filter = {}, MessageId min = 0, MessageId max = 0,
                  PeekFlags flags = PM_NOREMOVE);
// Waits for a message; false for WM_QUIT.
bool get_message(Message& message, WindowId filter = {}, MessageId min = 0, MessageId max = 0);
// Presents what was drawn, then sleeps until a message waits or the clock reaches `until` (clock milliseconds).
// Answers whether a message waits.
bool wait_message(std::optional<uint32_t> until = std::nullopt);
// Queues the character messages of a key-down (WM_CHAR, WM_DEADCHAR and their Alt forms) so that they come next.
bool translate_message(const Message& message);
LResult dispatch_message(const Message& message);
// Whether any message waits, without taking it.
bool message_waiting();
Point message_point();

// A nested modal loop: takes and dispatches messages until `done` answers true. WM_QUIT ends it too and is
// queued again for the loop outside. Answers false when it ended through WM_QUIT.
bool run_modal_loop(const std::function<bool()>& done, const std::function<bool(Message&)>& filter = {});

// Copies what was drawn to the host. Waiting, peeking and getting messages present too.
void present();

// ---- Timers

using TimerProc = std::function<void(WindowId, uint32_t id, uint32_t time)>;

// WM_TIMER comes when the queue has nothing else, at most once per timer however late. With a window the id is
// the caller's and a second set_timer of it restarts it; without one a new id is answered. 0 on failure.
uint32_t set_timer(WindowId window, uint32_t id, uint32_t interval_ms, TimerProc procedure = {});
bool kill_timer(WindowId window, uint32_t id);

// ---- Keyboard state

// GetKeyState: bit 15 while the key is down, bit 0 when it is toggled (Caps Lock, Num Lock).
int16_t key_state(uint8_t virtual_key);
inline bool key_down(uint8_t virtual_key) { return (key_state(virtual_key) & 0x8000) != 0; }
// The key as the host reported it last, whatever messages still wait (GetAsyncKeyState); key_state follows the
// messages as they are taken.
int16_t async_key_state(uint8_t virtual_key);
void set_key_state(uint8_t virtual_key, bool down);

// ---- Other

// MessageBeep: every kind sounds the same here (MB_OK 0, MB_ICONHAND 0x10 ... 0xFFFFFFFF the simple beep).
void message_beep(uint32_t kind = 0);
host::Host& ui_host();
// The host window that shows a top-level window (none for children).
host::HostWindow host_window_of(WindowId id);
WindowId window_of_host(host::HostWindow window);

}  // namespace qs::ui
