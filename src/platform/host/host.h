// The one seam between the player and the machine it runs on: host windows and presenting their pixels, input
// events, the millisecond clock, the audio device, the clipboard's text and the mouse cursor. There are two
// implementations, SDL for use and the scripted host of the tests; everything above them is the same code.
// Text crosses this seam as Windows-1252; only the SDL side sees UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/geometry.h"
#include "platform/os/error.h"

namespace qs::host {

enum class HostWindow : uint32_t { none };
enum class HostCursor : uint32_t { none };
enum class AudioStream : uint32_t { none };

// The cursors that the desktop draws itself; the ui floor maps the standard cursor ids onto them.
enum class SystemCursor : uint8_t {
    arrow,
    ibeam,
    wait,
    cross,
    hand,
    size_all,
    size_nwse,
    size_nesw,
    size_we,
    size_ns,
    no
};

enum class MouseButton : uint8_t { left, right, middle };

// The keyboard's state when an event happened.
namespace modifier {
inline constexpr uint8_t shift = 0x01;
inline constexpr uint8_t control = 0x02;
inline constexpr uint8_t alt = 0x04;
inline constexpr uint8_t caps_lock = 0x08;
inline constexpr uint8_t num_lock = 0x10;
}  // namespace modifier

// Positions in events are relative to the window's content, whose top-left corner is (0, 0).
struct MouseMoved {
    HostWindow window{};
    Point at;
};
struct MouseButtonChanged {
    HostWindow window{};
    Point at;
    MouseButton button = MouseButton::left;
    bool down = false;
};
struct MouseWheel {
    HostWindow window{};
    Point at;
    int32_t clicks = 0;  // away from the user is positive
};

// A key went down or up. A key-down carries the character it types, so that the two reach the message queue
// together; Enter, Tab, Backspace and Escape carry theirs (CR, TAB, BS, ESC) although the desktop types none.
struct KeyChanged {
    HostWindow window{};
    uint8_t virtual_key = 0;  // Windows virtual-key code
    uint8_t scan_code = 0;
    bool extended = false;  // right-hand Ctrl and Alt, the cursor block, the numeric keypad's Enter and slash
    bool down = false;
    bool repeat = false;    // the desktop's auto-repeat
    uint8_t character = 0;  // Windows-1252, 0 when the key types nothing
    bool dead = false;      // the character is an accent that waits for the next key
    uint8_t modifiers = 0;
};

// Characters that no key-down carries (composed by an input method).
struct TextTyped {
    HostWindow window{};
    std::string text;  // Windows-1252
};

enum class WindowChange : uint8_t { close_requested, exposed, focus_gained, focus_lost, minimized, restored, moved };
struct WindowChanged {
    HostWindow window{};
    WindowChange change = WindowChange::exposed;
    Point position;  // of the content on the screen, for `moved`
};

// The desktop session is ending.
struct QuitRequested {};

using Event =
    std::variant<MouseMoved, MouseButtonChanged, MouseWheel, KeyChanged, TextTyped, WindowChanged, QuitRequested>;

struct Screen {
    Size size{800, 600};
    Rect work_area{0, 0, 800, 600};  // the screen less the desktop's panels
};

struct WindowSpec {
    Rect content;             // on the screen
    bool decorated = true;    // with the desktop's title bar and border; a pop-up has neither
    bool takes_focus = true;  // false for pull-down menus and tips, which the desktop must not activate
    bool visible = false;
    std::string title;  // Windows-1252
};

// 16-bit signed samples, channels interleaved.
struct AudioFormat {
    int32_t rate = 44100;
    int32_t channels = 2;
};

// A cursor drawn from two 1-bit masks (rows of `width` bits, padded to 16 bits, leftmost pixel in the highest
// bit): AND 0 XOR 0 black, 0 1 white, 1 0 transparent, 1 1 the inverse of the screen.
struct CursorImage {
    Size size;
    Point hot_spot;
    std::span<const uint8_t> and_mask;
    std::span<const uint8_t> xor_mask;
};

class Host {
public:
    virtual ~Host() = default;

    // Milliseconds since some moment well before the player started; wraps after 49.7 days. A host that runs in
    // real time answers os::steady_now_ms().
    virtual uint32_t now_ms() = 0;

    // The next waiting event, if any; never blocks.
    virtual std::optional<Event> poll_event() = 0;
    // When the event that poll_event gave last happened, on the same clock.
    virtual uint32_t last_event_time() { return now_ms(); }
    // Sleeps until an event waits or `timeout_ms` has passed; nullopt sleeps until an event.
    virtual void wait_event(std::optional<uint32_t> timeout_ms) = 0;

    virtual Screen screen() = 0;

    virtual Result<HostWindow> create_window(const WindowSpec& spec) = 0;
    virtual void destroy_window(HostWindow window) = 0;
    virtual void set_window_title(HostWindow window, std::string_view title) = 0;
    virtual void set_window_content(HostWindow window, Rect content) = 0;
    virtual void show_window(HostWindow window, bool visible) = 0;
    // Brings a window to the front and asks the desktop to activate it.
    virtual void raise_window(HostWindow window) = 0;
    // Down to the desktop's task bar, or back.
    virtual void minimize_window(HostWindow window, bool minimized) = 0;
    // Keeps a window in front of its owner, as dialogs stay in front of the window that opened them, also when
    // the owner is raised.
    virtual void set_window_owner(HostWindow window, HostWindow owner) = 0;
    // Copies `area` of `pixels` (32-bit) to the same place of the window's content.
    virtual void present(HostWindow window, const gfx::Bitmap& pixels, Rect area) = 0;

    // Keeps mouse events coming to the window that has them while a button is held outside it.
    virtual void capture_mouse(bool on) = 0;
    virtual HostCursor system_cursor(SystemCursor cursor) = 0;
    virtual Result<HostCursor> create_cursor(const CursorImage& image) = 0;
    virtual void destroy_cursor(HostCursor cursor) = 0;
    virtual void set_cursor(HostCursor cursor) = 0;  // none hides it
    virtual Point mouse_position() = 0;              // on the screen

    virtual std::optional<std::string> clipboard_text() = 0;  // Windows-1252, line ends as the desktop keeps them
    virtual void set_clipboard_text(std::string_view text) = 0;

    // 0 when the machine has no sound output.
    virtual uint32_t audio_device_count() = 0;
    virtual Result<AudioFormat> open_audio(AudioFormat wanted, AudioStream& stream) = 0;
    virtual void close_audio(AudioStream stream) = 0;
    virtual void queue_audio(AudioStream stream, std::span<const int16_t> samples) = 0;
    virtual size_t queued_audio_frames(AudioStream stream) = 0;  // queued and not yet heard
    virtual void pause_audio(AudioStream stream, bool paused) = 0;
    virtual void clear_audio(AudioStream stream) = 0;

    virtual void beep() = 0;

    // Whether somebody can answer a question: not under SDL's dummy video driver, nor in a test that says so.
    // Without anybody, an alert takes its default button and the file dialog is cancelled.
    virtual bool interactive() = 0;
};

// The host that the player runs on. app/ installs the SDL host at start-up, a test its scripted one. Installing a
// host also puts its clock behind os::now_ms(), which every timing of the player reads.
Host* current();
void install(Host* host);

// Installs a host for the length of a scope.
class [[nodiscard]] Installed {
public:
    explicit Installed(Host& host) : previous_(current()) { install(&host); }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;
    ~Installed() { install(previous_); }

private:
    Host* previous_;
};

}  // namespace qs::host
