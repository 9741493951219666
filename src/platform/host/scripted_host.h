// The tests' host: a virtual clock that only the test moves, input that the test queues, and the pixels and
// samples that the player gave it, kept for the test to look at. Waiting advances the virtual clock to the end
// of the wait, so a test never sleeps.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace qs::host {

class ScriptedHost final : public Host {
public:
    // Where the virtual clock starts: well above 0, as on a machine that has been running a while.
    static constexpr uint32_t start_time = 0x00A0'0000;

    ScriptedHost();

    // Moves the virtual clock; audio streams play what was queued meanwhile.
    void advance(uint32_t ms);
    void set_time(uint32_t now) { now_ = now; }
    // Each reading of the clock moves it on by this much, as if the work between two readings took that long.
    void set_clock_step(uint32_t ms) { clock_step_ = ms; }

    // Events happen when they are queued, by the virtual clock.
    void queue(Event event) { events_.push_back({std::move(event), now_}); }
    void move_mouse(HostWindow window, Point at);
    void press(HostWindow window, Point at, MouseButton button = MouseButton::left);
    void release(HostWindow window, Point at, MouseButton button = MouseButton::left);
    void click(HostWindow window, Point at, MouseButton button = MouseButton::left);
    void key_down(HostWindow window, uint8_t virtual_key, uint8_t character = 0, bool repeat = false);
    void key_up(HostWindow window, uint8_t virtual_key);
    // A dead key: its down carries the accent as a dead character; the key that follows brings the composed one.
    void dead_key(HostWindow window, uint8_t virtual_key, uint8_t accent);
    // Each character of `text` as a key-down with its character and a key-up, with Shift around capitals;
    // "\r", "\t" and "\b" are Enter, Tab and Backspace.
    void type(HostWindow window, std::string_view text);
    void set_modifiers(uint8_t modifiers) { modifiers_ = modifiers; }
    bool events_pending() const { return !events_.empty(); }

    // Called when the player would wait for ever with nothing queued; by default the desktop session ends, so
    // that a test that forgot some input finishes instead of hanging.
    std::function<void(ScriptedHost&)> on_starved;
    int starved_count() const { return starved_; }

    struct WindowState {
        WindowSpec spec;
        gfx::Bitmap frame;  // what has been presented, content-sized
        HostWindow owner{};
        bool minimized = false;
        int presents = 0;
    };
    const WindowState* window(HostWindow window) const;
    // The windows that the player asked the desktop to bring forward and activate, in order.
    const std::vector<HostWindow>& raised() const { return raised_; }
    std::vector<HostWindow> windows() const;
    const gfx::Bitmap& frame(HostWindow window) const;

    // The samples that a stream has played, and those still queued.
    struct StreamState {
        AudioFormat format;
        std::vector<int16_t> played;
        std::deque<int16_t> queued;
        bool paused = true;
        double owed_frames = 0;  // the part of a frame that the clock has run but not yet played
    };
    const StreamState* stream(AudioStream stream) const;
    // The format every stream gets, whatever it asks for, as a sound card has its own.
    void set_audio_format(AudioFormat format) { audio_format_ = format; }
    void set_audio_available(bool available) { audio_available_ = available; }

    HostCursor cursor() const { return cursor_; }
    // A made cursor's AND mask followed by its XOR mask; null for a system cursor or one destroyed.
    const std::vector<uint8_t>* cursor_masks(HostCursor cursor) const {
        const auto found = custom_cursors_.find(cursor);
        return found == custom_cursors_.end() ? nullptr : &found->second;
    }
    bool mouse_captured() const { return captured_; }
    int beeps() const { return beeps_; }
    void set_screen(Screen screen) { screen_ = screen; }

    // Host
    uint32_t now_ms() override { return now_ += clock_step_; }
    std::optional<Event> poll_event() override;
    uint32_t last_event_time() override { return last_event_time_; }
    void wait_event(std::optional<uint32_t> timeout_ms) override;
    Screen screen() override { return screen_; }
    Result<HostWindow> create_window(const WindowSpec& spec) override;
    void destroy_window(HostWindow window) override;
    void set_window_title(HostWindow window, std::string_view title) override;
    void set_window_content(HostWindow window, Rect content) override;
    void show_window(HostWindow window, bool visible) override;
    void raise_window(HostWindow window) override;
    void minimize_window(HostWindow window, bool minimized) override;
    void set_window_owner(HostWindow window, HostWindow owner) override;
    void present(HostWindow window, const gfx::Bitmap& pixels, Rect area) override;
    void capture_mouse(bool on) override { captured_ = on; }
    HostCursor system_cursor(SystemCursor cursor) override;
    Result<HostCursor> create_cursor(const CursorImage& image) override;
    void destroy_cursor(HostCursor cursor) override;
    void set_cursor(HostCursor cursor) override { cursor_ = cursor; }
    Point mouse_position() override { return mouse_; }
    std::optional<std::string> clipboard_text() override { return clipboard_; }
    void set_clipboard_text(std::string_view text) override { clipboard_ = std::string(text); }
    uint32_t audio_device_count() override { return audio_available_ ? 1 : 0; }
    Result<AudioFormat> open_audio(AudioFormat wanted, AudioStream& stream) override;
    void close_audio(AudioStream stream) override;
    void queue_audio(AudioStream stream, std::span<const int16_t> samples) override;
    size_t queued_audio_frames(AudioStream stream) override;
    void pause_audio(AudioStream stream, bool paused) override;
    void clear_audio(AudioStream stream) override;
    void beep() override { ++beeps_; }
    bool interactive() override { return interactive_; }
    void set_interactive(bool interactive) { interactive_ = interactive; }

private:
    void play_audio(uint32_t ms);
    void key(HostWindow window, uint8_t virtual_key, bool down, uint8_t character, bool dead, bool repeat);

    uint32_t now_ = start_time;
    uint32_t clock_step_ = 0;
    struct Timed {
        Event event;
        uint32_t time = 0;
    };
    std::deque<Timed> events_;
    uint32_t last_event_time_ = start_time;
    std::map<HostWindow, WindowState> windows_;
    uint32_t next_window_ = 1;
    std::vector<HostWindow> raised_;
    std::map<AudioStream, StreamState> streams_;
    uint32_t next_stream_ = 1;
    AudioFormat audio_format_{44100, 2};
    bool audio_available_ = true;
    std::map<HostCursor, std::vector<uint8_t>> custom_cursors_;
    uint32_t next_cursor_ = 0x100;  // below it are the system cursors
    HostCursor cursor_{};
    bool captured_ = false;
    Point mouse_;
    uint8_t modifiers_ = 0;
    std::optional<std::string> clipboard_;
    Screen screen_;
    int starved_ = 0;
    int beeps_ = 0;
    bool interactive_ = false;
};

}  // namespace qs::host
