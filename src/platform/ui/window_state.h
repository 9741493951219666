// Inside the window layer: the records of windows, timers and the queues, shared by its files and by nobody else.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/ui/windows.h"

namespace qs::ui::detail {

struct Window {
    WindowId id{};
    std::shared_ptr<const WindowClass> window_class;
    WindowProc procedure;
    std::string text;
    WindowStyle style = 0;
    ExtendedStyle extended_style = 0;
    Rect rect;    // in the parent's client area, or on the screen for a top-level window
    Rect client;  // in window coordinates
    WindowId parent{};
    WindowId owner{};
    std::vector<WindowId> children;  // front to back
    int32_t control_id = 0;
    std::vector<uint8_t> extra;
    bool has_menu = false;
    bool minimized = false;
    bool maximized = false;
    Rect restored_rect;            // before minimizing or maximizing
    bool destroy_started = false;  // WM_DESTROY is on its way; destroying it again does nothing
    bool destroying = false;       // past WM_NCDESTROY: the table no longer finds it

    gfx::Region update;  // client coordinates
    bool erase_pending = false;
    gfx::Region painting;        // what the last take_update handed out, for erasing it
    bool frame_pending = false;  // the non-client area waits for WM_NCPAINT

    // Top-level windows only.
    host::HostWindow host{};
    std::shared_ptr<gfx::Bitmap> pixels;  // the host window's content
    Point content_offset;                 // of the host content in window coordinates
    gfx::Region dirty;                    // of `pixels`, not yet presented
    bool host_show_pending = false;       // shown while wholly off the screen: the host shows it when it comes on
    int32_t open_contexts = 0;            // device contexts in use, whose drawing is presented every time
    gfx::Region open_area;

    bool is_child() const { return (style & WS_CHILD) != 0; }
    bool visible() const { return (style & WS_VISIBLE) != 0; }
    bool enabled() const { return (style & WS_DISABLED) == 0; }
};

// Timers without a window get ids from here, as in Windows, so that they never meet a window's own small ids.
inline constexpr uint32_t first_thread_timer = 0x7F00;

struct Timer {
    WindowId window{};
    uint32_t id = 0;
    uint32_t interval = 0;
    uint32_t due = 0;
    TimerProc procedure;
};

struct State {
    host::Host* host = nullptr;
    std::map<WindowId, std::unique_ptr<Window>> windows;
    std::vector<WindowId> top_level;                                    // front to back
    std::map<std::string, std::shared_ptr<const WindowClass>> classes;  // by lower-case name
    uint32_t next_window = 0x10;
    WindowId desktop{};

    std::deque<Message> posted;
    std::deque<Message> input;
    std::vector<Timer> timers;
    uint32_t next_timer = first_thread_timer;
    bool quit_posted = false;
    int32_t quit_code = 0;
    Point last_point;

    WindowId active{};
    WindowId focus{};
    WindowId capture{};
    bool app_active = false;

    // The mouse: where it was, the buttons held, and the last button-down for double clicks.
    Point mouse;  // on the screen
    WindowId mouse_window{};
    uint32_t last_down_time = 0;
    Point last_down_point;
    MessageId last_down_message = 0;
    WindowId last_down_window{};
    HitTest last_down_hit = HTCLIENT;

    // The keys as the messages taken so far left them (what key_state answers), and as the host reported them
    // last (what turning host events into input sees). Bit 7 held, bit 0 toggled.
    uint8_t keys[256] = {};
    uint8_t async_keys[256] = {};
    uint32_t event_time = 0;
    bool alt_alone = false;  // Alt went down and no other key since, so letting go of it opens the menu bar  // of the
                             // host event being turned into input

    int32_t presenting = 0;
};

State& state();
Window* find(WindowId id);
Window& desktop();

// Geometry helpers.
Point client_origin_on_screen(const Window& window);
Point window_origin_on_screen(const Window& window);
Window* top_level_window_of(Window& window);
// The client or window origin of `window` in its top-level window's pixels.
Point surface_offset(const Window& window, bool client);
void compute_client(Window& window);
// The client area, in the coordinates of `window`, that the system leaves a style.
Rect default_client(const Rect& window, WindowStyle style, ExtendedStyle extended, bool has_menu);

// Queue helpers used by input.
void queue_input(const Message& message);
void pump_host();
void present_window(Window& top);
void mark_dirty(Window& top, const gfx::Region& area);

// Input.
void handle_host_event(const host::Event& event);
// The host's report of a key or button, as input sees it before the messages that carry it are taken.
void set_async_key_state(uint8_t virtual_key, bool down);
bool async_key_down(uint8_t virtual_key);
// A key or button message taken from the queue: the keyboard's state follows it.
void key_message_taken(const Message& message);
// Makes a top-level window the active one. `ask_desktop` is false when the desktop has activated it already:
// asking it again would answer each of its reports with a new request, and two windows would pass the focus
// back and forth for ever.
WindowId activate(WindowId id, bool ask_desktop);

// The caret, inverted into the pixels while it shows. Painting takes it off first; it comes back at its next blink.
void caret_hide_for_paint(WindowId window);
std::optional<uint32_t> caret_deadline();
void caret_tick(uint32_t now);
void caret_window_destroyed(WindowId window);

// Cursor.
void cursor_start();
void cursor_stop();

// Clipboard.
void clipboard_window_destroyed(WindowId window);
void clipboard_stop();

}  // namespace qs::ui::detail
