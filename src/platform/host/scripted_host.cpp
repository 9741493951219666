/*
 * Stands in for a desktop with nothing behind it but memory. The input helpers turn pointer moves,
 * key presses and text into events stamped with the virtual clock, and poll_event hands them out
 * in the order they were queued. Window, cursor and audio calls change records held in maps by id,
 * which the accessors read back. Time and sound meet in advance, which moves the clock and then
 * drains the streams that are not paused; wait_event goes through it when the queue is empty and a
 * timeout is given.
 */
#include "platform/host/scripted_host.h"

#include <algorithm>
#include <cstring>

#include "platform/os/virtual_keys.h"

namespace qs::host {

namespace {

// The keys of a US keyboard that type the punctuation of `type`, unshifted and shifted.
struct PunctuationKey {
    char plain;
    char shifted;
    uint8_t virtual_key;
};
// Digit keys have their own character code as virtual key, so they are written as characters here.
// '!' matches the shifted column of the '1' row and becomes Shift with key '1'.
constexpr PunctuationKey punctuation_keys[] = {
    {';', ':', os::VK_OEM_1},
    {'=', '+', os::VK_OEM_PLUS},
    {',', '<', os::VK_OEM_COMMA},
    {'-', '_', os::VK_OEM_MINUS},
    {'.', '>', os::VK_OEM_PERIOD},
    {'/', '?', os::VK_OEM_2},
    {'`', '~', os::VK_OEM_3},
    {'[', '{', os::VK_OEM_4},
    {'\\', '|', os::VK_OEM_5},
    {']', '}', os::VK_OEM_6},
    {'\'', '"', os::VK_OEM_7},
    {'1', '!', '1'},
    {'2', '@', '2'},
    {'3', '#', '3'},
    {'4', '$', '4'},
    {'5', '%', '5'},
    {'6', '^', '6'},
    {'7', '&', '7'},
    {'8', '*', '8'},
    {'9', '(', '9'},
    {'0', ')', '0'},
};

// A virtual_key of 0 means that no key types the character; type() tests for it.
struct TypedKey {
    uint8_t virtual_key = 0;
    bool shift = false;
};

// A letter's virtual key is its capital's code, so 'q' and 'Q' both give 0x51 and differ only in
// shift. A character found nowhere, such as '\n' or an accented byte, ends in the empty TypedKey.
TypedKey key_for(char c) {
    if (c >= 'a' && c <= 'z') return {static_cast<uint8_t>(c - 'a' + 'A'), false};
    if (c >= 'A' && c <= 'Z') return {static_cast<uint8_t>(c), true};
    switch (c) {
        case ' ': return {os::VK_SPACE, false};
        case '\r': return {os::VK_RETURN, false};
        case '\t': return {os::VK_TAB, false};
        case '\b': return {os::VK_BACK, false};
        case '\x1b': return {os::VK_ESCAPE, false};
    }
    for (const auto& key : punctuation_keys) {
        if (key.plain == c) return {key.virtual_key, false};
        if (key.shifted == c) return {key.virtual_key, true};
    }
    return {};
}

}  // namespace

ScriptedHost::ScriptedHost() {
    // The quit is only queued, so the player meets it at its next poll_event and not inside the
    // wait.
    on_starved = [](ScriptedHost& host) { host.queue(QuitRequested{}); };
}

void ScriptedHost::advance(uint32_t ms) {
    // Unsigned, so the clock wraps to 0 past 0xFFFFFFFF. set_time and the step in now_ms move the
    // clock without playing audio.
    now_ += ms;
    play_audio(ms);
}

void ScriptedHost::move_mouse(HostWindow window, Point at) {
    // mouse_ is in screen coordinates while the event keeps window ones: with content at (100,
    // 50), a move to (10, 5) puts the mouse at (110, 55). An unknown window leaves mouse_ alone,
    // but the event is still queued.
    if (const auto* state = this->window(window)) mouse_ = state->spec.content.top_left() + at;
    queue(MouseMoved{window, at});
}

void ScriptedHost::press(HostWindow window, Point at, MouseButton button) {
    move_mouse(window, at);
    queue(MouseButtonChanged{window, at, button, true});
}

void ScriptedHost::release(HostWindow window, Point at, MouseButton button) {
    move_mouse(window, at);
    queue(MouseButtonChanged{window, at, button, false});
}

void ScriptedHost::click(HostWindow window, Point at, MouseButton button) {
    press(window, at, button);
    release(window, at, button);
}

void ScriptedHost::key(HostWindow window, uint8_t virtual_key, bool down, uint8_t character, bool dead, bool repeat) {
    KeyChanged change{.window = window, .virtual_key = virtual_key, .down = down, .repeat = repeat};
    change.scan_code = virtual_key;  // any stable number will do for a script
    change.character = down ? character : 0;
    change.dead = dead;
    change.modifiers = modifiers_;
    queue(change);
}

void ScriptedHost::key_down(HostWindow window, uint8_t virtual_key, uint8_t character, bool repeat) {
    // The modifier changes before the event is built, so Shift's own key-down already reports
    // Shift, and its key-up no longer does.
    if (virtual_key == os::VK_SHIFT) set_bits(modifiers_, modifier::shift, true);
    if (virtual_key == os::VK_CONTROL) set_bits(modifiers_, modifier::control, true);
    if (virtual_key == os::VK_MENU) set_bits(modifiers_, modifier::alt, true);
    key(window, virtual_key, true, character, false, repeat);
}

void ScriptedHost::key_up(HostWindow window, uint8_t virtual_key) {
    if (virtual_key == os::VK_SHIFT) set_bits(modifiers_, modifier::shift, false);
    if (virtual_key == os::VK_CONTROL) set_bits(modifiers_, modifier::control, false);
    if (virtual_key == os::VK_MENU) set_bits(modifiers_, modifier::alt, false);
    key(window, virtual_key, false, 0, false, false);
}

void ScriptedHost::dead_key(HostWindow window, uint8_t virtual_key, uint8_t accent) {
    key(window, virtual_key, true, accent, true, false);
    key(window, virtual_key, false, 0, false, false);
}

void ScriptedHost::type(HostWindow window, std::string_view text) {
    for (const char c : text) {
        const auto character = static_cast<uint8_t>(c);
        const TypedKey typed = key_for(c);
        if (!typed.virtual_key) {
            // With no key to press, the character arrives as text alone, without key-down or
            // key-up.
            queue(TextTyped{window, std::string(1, c)});
            continue;
        }
        // A Shift that the test already holds is neither pressed again nor released, so it
        // outlasts the text. Otherwise "A" makes four events: Shift down, A down, A up, Shift up.
        const bool shift_held = modifiers_ & modifier::shift;
        if (typed.shift && !shift_held) key_down(window, os::VK_SHIFT);
        key_down(window, typed.virtual_key, character);
        key_up(window, typed.virtual_key);
        if (typed.shift && !shift_held) key_up(window, os::VK_SHIFT);
    }
}

// The pointer stays good while other windows come and go, as map entries do not move; destroying
// this window ends it.
const ScriptedHost::WindowState* ScriptedHost::window(HostWindow window) const {
    const auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : &found->second;
}

std::vector<HostWindow> ScriptedHost::windows() const {
    std::vector<HostWindow> all;
    for (const auto& [id, state] : windows_) all.push_back(id);
    return all;
}

const gfx::Bitmap& ScriptedHost::frame(HostWindow window) const {
    // Gives the returned reference something lasting to refer to when the window is unknown.
    static const gfx::Bitmap none;
    const auto* state = this->window(window);
    return state ? state->frame : none;
}

const ScriptedHost::StreamState* ScriptedHost::stream(AudioStream stream) const {
    const auto found = streams_.find(stream);
    return found == streams_.end() ? nullptr : &found->second;
}

std::optional<Event> ScriptedHost::poll_event() {
    if (events_.empty()) return std::nullopt;
    Timed next = std::move(events_.front());
    events_.pop_front();
    // The time of queueing, not of polling: an event queued at 1000 and taken at 1500 reports
    // 1000.
    last_event_time_ = next.time;
    return std::move(next.event);
}

void ScriptedHost::wait_event(std::optional<uint32_t> timeout_ms) {
    if (!events_.empty()) return;
    if (timeout_ms) {
        advance(*timeout_ms);
        return;
    }
    // Counted before the callback runs, so the callback sees its own starvation in
    // starved_count().
    ++starved_;
    if (on_starved) on_starved(*this);
}

Result<HostWindow> ScriptedHost::create_window(const WindowSpec& spec) {
    const HostWindow id{next_window_++};
    WindowState& state = windows_[id];
    state.spec = spec;
    state.frame = gfx::Bitmap(gfx::PixelFormat::rgb32, spec.content.size());
    return id;
}

void ScriptedHost::destroy_window(HostWindow window) { windows_.erase(window); }

void ScriptedHost::set_window_title(HostWindow window, std::string_view title) {
    if (auto found = windows_.find(window); found != windows_.end()) found->second.spec.title = std::string(title);
}

void ScriptedHost::set_window_content(HostWindow window, Rect content) {
    const auto found = windows_.find(window);
    if (found == windows_.end()) return;
    WindowState& state = found->second;
    // The desktop keeps what it can of the old picture, as a real one would until the next paint.
    if (content.size() != state.spec.content.size()) state.frame = gfx::resized_picture(state.frame, content.size());
    // Stored last, because the size comparison above needs the old content. A move without a new
    // size leaves the frame as it was.
    state.spec.content = content;
}

void ScriptedHost::show_window(HostWindow window, bool visible) {
    if (auto found = windows_.find(window); found != windows_.end()) found->second.spec.visible = visible;
}

void ScriptedHost::raise_window(HostWindow window) { raised_.push_back(window); }

void ScriptedHost::minimize_window(HostWindow window, bool minimized) {
    if (auto found = windows_.find(window); found != windows_.end()) found->second.minimized = minimized;
}

void ScriptedHost::set_window_owner(HostWindow window, HostWindow owner) {
    if (auto found = windows_.find(window); found != windows_.end()) found->second.owner = owner;
}

void ScriptedHost::present(HostWindow window, const gfx::Bitmap& pixels, Rect area) {
    const auto found = windows_.find(window);
    if (found == windows_.end() || pixels.is_mono()) return;
    WindowState& state = found->second;
    // Source and target share content coordinates, so one rectangle clipped to both bitmaps keeps
    // every row copy within bounds.
    const Rect common = area.intersection(pixels.bounds()).intersection(state.frame.bounds());
    for (int32_t y = common.top; y < common.bottom; ++y)
        std::memcpy(state.frame.row32(y) + common.left, pixels.row32(y) + common.left,
                    static_cast<size_t>(common.width()) * 4);
    ++state.presents;
}

HostCursor ScriptedHost::system_cursor(SystemCursor cursor) { return HostCursor{static_cast<uint32_t>(cursor) + 1}; }

Result<HostCursor> ScriptedHost::create_cursor(const CursorImage& image) {
    const HostCursor id{next_cursor_++};
    std::vector<uint8_t>& masks = custom_cursors_[id];
    masks.assign(image.and_mask.begin(), image.and_mask.end());
    masks.insert(masks.end(), image.xor_mask.begin(), image.xor_mask.end());
    return id;
}

void ScriptedHost::destroy_cursor(HostCursor cursor) {
    custom_cursors_.erase(cursor);
    // Keeps cursor() from naming a cursor that has just been destroyed.
    if (cursor_ == cursor) cursor_ = HostCursor::none;
}

Result<AudioFormat> ScriptedHost::open_audio(AudioFormat, AudioStream& stream) {
    if (!audio_available_) return Error::not_ready;
    // The stream is written only on success. It starts paused, and a later set_audio_format does
    // not change it.
    stream = AudioStream{next_stream_++};
    streams_[stream].format = audio_format_;
    return audio_format_;
}

void ScriptedHost::close_audio(AudioStream stream) { streams_.erase(stream); }

void ScriptedHost::queue_audio(AudioStream stream, std::span<const int16_t> samples) {
    if (auto found = streams_.find(stream); found != streams_.end())
        found->second.queued.insert(found->second.queued.end(), samples.begin(), samples.end());
}

size_t ScriptedHost::queued_audio_frames(AudioStream stream) {
    const auto* state = this->stream(stream);
    // Samples are interleaved, so 882 queued samples in stereo are 441 frames.
    return state ? state->queued.size() / static_cast<size_t>(state->format.channels) : 0;
}

void ScriptedHost::pause_audio(AudioStream stream, bool paused) {
    if (auto found = streams_.find(stream); found != streams_.end()) found->second.paused = paused;
}

void ScriptedHost::clear_audio(AudioStream stream) {
    if (auto found = streams_.find(stream); found != streams_.end()) found->second.queued.clear();
}

void ScriptedHost::play_audio(uint32_t ms) {
    for (auto& [id, state] : streams_) {
        // A paused stream gathers no owed time, so resuming it does not release a burst.
        if (state.paused) continue;
        // At 44100 Hz, 1 ms owes 44.1 frames: 44 can play and 0.1 is carried over. Without the
        // carry, many short steps would play too slowly.
        state.owed_frames += static_cast<double>(ms) * state.format.rate / 1000.0;
        const auto channels = static_cast<size_t>(state.format.channels);
        // With 441 frames owed and 100 queued, 100 play and the other 341 are dropped below, so
        // samples queued later do not rush out to catch up.
        const size_t frames = std::min(static_cast<size_t>(state.owed_frames), state.queued.size() / channels);
        state.owed_frames -= static_cast<double>(frames);
        // A device that ran dry owes nothing: it played silence meanwhile.
        if (state.queued.size() / channels == frames) state.owed_frames = 0;
        // Cutting at a whole frame keeps the channels in step. The copy must come before the
        // erase, which invalidates these iterators.
        const auto end = state.queued.begin() + static_cast<std::ptrdiff_t>(frames * channels);
        state.played.insert(state.played.end(), state.queued.begin(), end);
        state.queued.erase(state.queued.begin(), end);
    }
}

}  // namespace qs::host
