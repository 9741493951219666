// SDL behind the host seam. Windows are shown through their window surfaces, so presenting is a copy of the
// dirty rectangle; audio is queued without a callback, as the player polls its buffers anyway.
#include "platform/host/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/sdl_keys.h"
#include "platform/host/x11_errors.h"
#include "platform/os/clock.h"
#include "platform/os/codepage.h"

namespace qs::host {

namespace {

uint8_t modifiers_of(uint16_t mod) {
    uint8_t modifiers = 0;
    if (mod & KMOD_SHIFT) modifiers |= modifier::shift;
    if (mod & KMOD_CTRL) modifiers |= modifier::control;
    if (mod & KMOD_ALT) modifiers |= modifier::alt;
    if (mod & KMOD_CAPS) modifiers |= modifier::caps_lock;
    if (mod & KMOD_NUM) modifiers |= modifier::num_lock;
    return modifiers;
}

MouseButton button_of(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_RIGHT: return MouseButton::right;
        case SDL_BUTTON_MIDDLE: return MouseButton::middle;
        default: return MouseButton::left;
    }
}

SDL_SystemCursor sdl_cursor_of(SystemCursor cursor) {
    switch (cursor) {
        case SystemCursor::arrow: return SDL_SYSTEM_CURSOR_ARROW;
        case SystemCursor::ibeam: return SDL_SYSTEM_CURSOR_IBEAM;
        case SystemCursor::wait: return SDL_SYSTEM_CURSOR_WAIT;
        case SystemCursor::cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case SystemCursor::hand: return SDL_SYSTEM_CURSOR_HAND;
        case SystemCursor::size_all: return SDL_SYSTEM_CURSOR_SIZEALL;
        case SystemCursor::size_nwse: return SDL_SYSTEM_CURSOR_SIZENWSE;
        case SystemCursor::size_nesw: return SDL_SYSTEM_CURSOR_SIZENESW;
        case SystemCursor::size_we: return SDL_SYSTEM_CURSOR_SIZEWE;
        case SystemCursor::size_ns: return SDL_SYSTEM_CURSOR_SIZENS;
        case SystemCursor::no: return SDL_SYSTEM_CURSOR_NO;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

// A key-down that types a printable character without Ctrl or Alt, yet brought no text: the desktop is composing,
// so the key was an accent waiting for the next one. Only keys that can be accents count, so that a late text
// from an input method is not taken for one.
bool is_dead_key(const SDL_Keysym& key) {
    if (key.mod & (KMOD_CTRL | KMOD_ALT)) return false;
    if (key.sym >= 0x80 && key.sym < 0x100) return true;
    switch (key.sym) {
        case '`':
        case '\'':
        case '^':
        case '~':
        case '"': return true;
        default: return false;
    }
}

class SdlHost final : public Host {
public:
    ~SdlHost() override {
        for (auto& [id, cursor] : cursors_) SDL_FreeCursor(cursor);
        for (auto& [id, device] : audio_) SDL_CloseAudioDevice(device.device);
        if (beep_device_) SDL_CloseAudioDevice(beep_device_);
        for (auto& [id, window] : windows_) SDL_DestroyWindow(window);
        for (const Retired& retired : retired_) SDL_DestroyWindow(retired.window);
        SDL_Quit();
    }

    uint32_t now_ms() override { return os::steady_now_ms(); }

    std::optional<Event> poll_event() override {
        if (pending_text_) {
            Event text = std::move(*pending_text_);
            pending_text_.reset();
            return text;
        }
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (auto translated = translate(event)) return translated;
        }
        return std::nullopt;
    }

    void wait_event(std::optional<uint32_t> timeout_ms) override {
        if (pending_text_) return;
        if (headless_) {
            // Without a display the library can only wait by looking every millisecond; here nothing but a signal
            // arrives, so look seldom. The caller waits again for whatever time is left.
            SDL_PumpEvents();
            if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return;
            SDL_Delay(std::min<uint32_t>(timeout_ms.value_or(headless_wait_ms), headless_wait_ms));
            return;
        }
        if (!timeout_ms) {
            SDL_WaitEvent(nullptr);
        } else if (*timeout_ms > 0) {
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<uint32_t>(*timeout_ms, 0x7FFFFFFF)));
        }
    }

    Screen screen() override {
        Screen screen;
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(0, &bounds) == 0) screen.size = {bounds.w, bounds.h};
        SDL_Rect usable;
        screen.work_area = SDL_GetDisplayUsableBounds(0, &usable) == 0
                               ? Rect::at({usable.x, usable.y}, {usable.w, usable.h})
                               : Rect::at({}, screen.size);
        return screen;
    }

    // A window made hidden is only a record until it is first shown; it is made then, at the place and size it has
    // by then, so that the desktop maps it once rather than placing it and following every move before it shows.
    Result<HostWindow> create_window(const WindowSpec& spec) override {
        const HostWindow id{next_window_++};
        kinds_[id] = {spec.decorated, spec.takes_focus};
        if (!spec.visible) {
            unmade_[id] = {spec};
            return id;
        }
        SDL_Window* window = make(id, spec);
        if (!window) {
            forget(id);
            return Error::out_of_memory;
        }
        windows_[id] = window;
        return id;
    }

    // A window that the player closes is hidden and kept for the next one of its kind, rather than destroyed.
    // While the library waits for events it wakes itself through its newest window, sending that from a second
    // connection to the display; a window destroyed just after such a wait could be gone by the time the
    // display reads the message, and the display would report a bad window.
    void destroy_window(HostWindow window) override {
        if (unmade_.erase(window) != 0) {
            forget(window);
            return;
        }
        SDL_Window* sdl = find(window);
        if (!sdl) return;
        SDL_HideWindow(sdl);
        if (retired_.size() < max_retired) {
            retired_.push_back({sdl, kinds_[window]});
        } else {
            SDL_DestroyWindow(sdl);
        }
        windows_.erase(window);
        forget(window);
    }

    void set_window_title(HostWindow window, std::string_view title) override {
        if (const auto unmade = unmade_.find(window); unmade != unmade_.end()) unmade->second.spec.title = title;
        if (SDL_Window* sdl = find(window)) SDL_SetWindowTitle(sdl, os::utf8_from_ansi(title).c_str());
    }

    void set_window_content(HostWindow window, Rect content) override {
        if (const auto unmade = unmade_.find(window); unmade != unmade_.end()) unmade->second.spec.content = content;
        if (const auto placing = placing_.find(window); placing != placing_.end()) placing->second = content.top_left();
        SDL_Window* sdl = find(window);
        if (!sdl) return;
        SDL_SetWindowPosition(sdl, content.left, content.top);
        const Size size{std::max(content.width(), 1), std::max(content.height(), 1)};
        int width = 0, height = 0;
        SDL_GetWindowSize(sdl, &width, &height);
        if (size == Size{width, height}) return;
        SDL_SetWindowSize(sdl, size.width, size.height);
        presented_.erase(window);
    }

    void show_window(HostWindow window, bool visible) override {
        if (const auto unmade = unmade_.find(window); unmade != unmade_.end()) {
            if (visible) make_shown(window);
            return;
        }
        if (SDL_Window* sdl = find(window)) visible ? SDL_ShowWindow(sdl) : SDL_HideWindow(sdl);
    }

    void raise_window(HostWindow window) override {
        if (const auto unmade = unmade_.find(window); unmade != unmade_.end()) {
            unmade->second.raised = true;
            return;
        }
        SDL_Window* sdl = find(window);
        if (!sdl) return;
        SDL_RaiseWindow(sdl);
        // A window manager keeps owned windows in front of their owner by itself, and raising them too would ask
        // it to activate them instead. Without one they are raised here, after their owner.
        if (window_manager_present()) return;
        for (const auto& [owned, owner] : owners_) {
            SDL_Window* shown = owner == window ? find(owned) : nullptr;
            if (shown && (SDL_GetWindowFlags(shown) & SDL_WINDOW_SHOWN)) SDL_RaiseWindow(shown);
        }
    }

    void minimize_window(HostWindow window, bool minimized) override {
        if (const auto unmade = unmade_.find(window); unmade != unmade_.end()) unmade->second.minimized = minimized;
        if (SDL_Window* sdl = find(window)) minimized ? SDL_MinimizeWindow(sdl) : SDL_RestoreWindow(sdl);
    }

    // Kept also while either window is still unmade, and told to the desktop once both are made.
    void set_window_owner(HostWindow window, HostWindow owner) override {
        if (!kinds_.count(window) || !kinds_.count(owner)) return;
        owners_[window] = owner;
        SDL_Window* sdl = find(window);
        SDL_Window* sdl_owner = find(owner);
        if (sdl && sdl_owner) SDL_SetWindowModalFor(sdl, sdl_owner);
    }

    void present(HostWindow window, const gfx::Bitmap& pixels, Rect area) override {
        SDL_Window* sdl = find(window);
        if (!sdl || pixels.is_mono()) return;
        SDL_Surface* surface = SDL_GetWindowSurface(sdl);
        if (!surface) return;
        // A surface made for a new size starts black: it takes the whole picture, which kept what still fits.
        const Size surface_size{surface->w, surface->h};
        if (const auto last = presented_.find(window); last == presented_.end() || last->second != surface_size) {
            area = pixels.bounds();
            presented_[window] = surface_size;
        }
        const Rect common = area.intersection(pixels.bounds()).intersection(Rect{0, 0, surface->w, surface->h});
        if (common.empty()) return;
        const bool same_layout = surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0x00FF0000 &&
                                 surface->format->Gmask == 0x0000FF00 && surface->format->Bmask == 0x000000FF;
        SDL_LockSurface(surface);
        auto* target = static_cast<uint8_t*>(surface->pixels);
        for (int32_t y = common.top; y < common.bottom; ++y) {
            uint8_t* row = target + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch);
            const Pixel* source = pixels.row32(y) + common.left;
            if (same_layout) {
                std::memcpy(row + static_cast<size_t>(common.left) * 4, source,
                            static_cast<size_t>(common.width()) * 4);
            } else {
                SDL_ConvertPixels(
                    common.width(), 1, SDL_PIXELFORMAT_RGB888, source, common.width() * 4, surface->format->format,
                    row + static_cast<size_t>(common.left) * surface->format->BytesPerPixel, surface->pitch);
            }
        }
        SDL_UnlockSurface(surface);
        const SDL_Rect rect{common.left, common.top, common.width(), common.height()};
        SDL_UpdateWindowSurfaceRects(sdl, &rect, 1);
    }

    void capture_mouse(bool on) override { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

    HostCursor system_cursor(SystemCursor cursor) override {
        const HostCursor id{static_cast<uint32_t>(cursor) + 1};
        if (!cursors_.count(id)) {
            SDL_Cursor* sdl = SDL_CreateSystemCursor(sdl_cursor_of(cursor));
            if (!sdl) return HostCursor::none;
            cursors_[id] = sdl;
        }
        return id;
    }

    Result<HostCursor> create_cursor(const CursorImage& image) override {
        // SDL takes rows of whole bytes and its own mask sense: data 1 mask 1 black, 0 1 white, 0 0 transparent,
        // 1 0 inverted; a Windows AND/XOR pair maps onto it as mask = ~AND, data = ~(AND ^ XOR).
        const int32_t width = image.size.width, height = image.size.height;
        if (width <= 0 || height <= 0 || width > 256 || height > 256) return Error::invalid_parameter;
        const size_t windows_row = static_cast<size_t>((width + 15) / 16) * 2;
        const size_t sdl_row = static_cast<size_t>((width + 7) / 8);
        const size_t needed = windows_row * static_cast<size_t>(height);
        if (image.and_mask.size() < needed || image.xor_mask.size() < needed) return Error::invalid_parameter;
        const int32_t sdl_width = static_cast<int32_t>(sdl_row * 8);
        std::vector<Uint8> data(sdl_row * static_cast<size_t>(height)), mask(data.size());
        for (int32_t y = 0; y < height; ++y) {
            for (size_t x = 0; x < sdl_row; ++x) {
                const size_t from = static_cast<size_t>(y) * windows_row + x;
                const size_t to = static_cast<size_t>(y) * sdl_row + x;
                // Bits past the cursor's width are transparent.
                const int32_t used = std::min<int32_t>(8, width - static_cast<int32_t>(x) * 8);
                const auto keep = static_cast<uint8_t>(0xFF00 >> used);
                mask[to] = static_cast<Uint8>(~image.and_mask[from] & keep);
                data[to] = static_cast<Uint8>(~(image.and_mask[from] ^ image.xor_mask[from]) & keep);
            }
        }
        SDL_Cursor* cursor =
            SDL_CreateCursor(data.data(), mask.data(), sdl_width, height, image.hot_spot.x, image.hot_spot.y);
        if (!cursor) return Error::out_of_memory;
        const HostCursor id{next_cursor_++};
        cursors_[id] = cursor;
        return id;
    }

    void destroy_cursor(HostCursor cursor) override {
        const auto found = cursors_.find(cursor);
        if (found == cursors_.end() || raw(cursor) < first_custom_cursor) return;
        if (shown_cursor_ == cursor) set_cursor(system_cursor(SystemCursor::arrow));
        SDL_FreeCursor(found->second);
        cursors_.erase(found);
    }

    void set_cursor(HostCursor cursor) override {
        shown_cursor_ = cursor;
        const auto found = cursors_.find(cursor);
        if (found == cursors_.end()) {
            SDL_ShowCursor(SDL_DISABLE);
            return;
        }
        SDL_SetCursor(found->second);
        SDL_ShowCursor(SDL_ENABLE);
    }

    Point mouse_position() override {
        int x = 0, y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        return {x, y};
    }

    std::optional<std::string> clipboard_text() override {
        if (!SDL_HasClipboardText()) return std::nullopt;
        char* text = SDL_GetClipboardText();
        if (!text) return std::nullopt;
        std::string converted = os::ansi_from_utf8(text);
        SDL_free(text);
        return converted;
    }

    void set_clipboard_text(std::string_view text) override { SDL_SetClipboardText(os::utf8_from_ansi(text).c_str()); }

    uint32_t audio_device_count() override {
        if (!start_audio()) return 0;
        const int count = SDL_GetNumAudioDevices(0);
        return count < 0 ? 1 : static_cast<uint32_t>(count);  // -1: the driver cannot list them, but has one
    }

    Result<AudioFormat> open_audio(AudioFormat wanted, AudioStream& stream) override {
        if (!start_audio()) return Error::not_ready;
        SDL_AudioSpec want{};
        want.freq = wanted.rate;
        want.format = AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(wanted.channels);
        want.samples = 1024;
        SDL_AudioSpec have{};
        const SDL_AudioDeviceID device =
            SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device == 0) {
            note_no_sound();
            return Error::not_ready;
        }
        stream = AudioStream{next_stream_++};
        audio_[stream] = {device, have.channels};
        return AudioFormat{have.freq, have.channels};
    }

    void close_audio(AudioStream stream) override {
        if (auto found = audio_.find(stream); found != audio_.end()) {
            SDL_CloseAudioDevice(found->second.device);
            audio_.erase(found);
        }
    }

    void queue_audio(AudioStream stream, std::span<const int16_t> samples) override {
        if (const SDL_AudioDeviceID device = audio(stream))
            SDL_QueueAudio(device, samples.data(), static_cast<Uint32>(samples.size_bytes()));
    }

    size_t queued_audio_frames(AudioStream stream) override {
        const auto found = audio_.find(stream);
        if (found == audio_.end()) return 0;
        return SDL_GetQueuedAudioSize(found->second.device) / (2 * static_cast<size_t>(found->second.channels));
    }

    void pause_audio(AudioStream stream, bool paused) override {
        if (const SDL_AudioDeviceID device = audio(stream)) SDL_PauseAudioDevice(device, paused ? 1 : 0);
    }

    void clear_audio(AudioStream stream) override {
        if (const SDL_AudioDeviceID device = audio(stream)) SDL_ClearQueuedAudio(device);
    }

    // The desktop has no beep of its own to ask for, so a short soft tone is played on a device kept for it.
    void beep() override {
        if (!beep_device_) {
            if (!start_audio()) return;
            SDL_AudioSpec want{};
            want.freq = beep_rate;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = 512;
            beep_device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
            if (!beep_device_) {
                note_no_sound();
                return;
            }
            SDL_PauseAudioDevice(beep_device_, 0);
        }
        if (SDL_GetQueuedAudioSize(beep_device_) > 0) return;  // one beep at a time
        constexpr int samples = beep_rate / 8;                 // an eighth of a second
        std::vector<int16_t> tone(samples);
        for (int i = 0; i < samples; ++i) {
            // A square wave at 800 Hz, faded in and out so that it does not click.
            const int edge = std::min(std::min(i, samples - i), 200);
            const int level = (i * 800 * 2 / beep_rate) % 2 ? 4000 : -4000;
            tone[static_cast<size_t>(i)] = static_cast<int16_t>(level * edge / 200);
        }
        SDL_QueueAudio(beep_device_, tone.data(), static_cast<Uint32>(tone.size() * sizeof(int16_t)));
    }

    bool interactive() override { return !sdl_host_is_headless(); }

private:
    static constexpr uint32_t first_custom_cursor = 0x100;

    // Audio starts on first use, so that a piece without sound never opens the sound server.
    static bool start_audio() {
        if (SDL_WasInit(SDL_INIT_AUDIO) || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
        note_no_sound();
        return false;
    }

    // Without a sound device the piece plays on in silence; whoever started the player learns why, once.
    static void note_no_sound() {
        static bool noted = false;
        if (std::exchange(noted, true)) return;
        std::fprintf(stderr, "quillscape: no sound can be played (%s); pieces play on in silence\n", SDL_GetError());
    }

    // A window kept after the player closed it, of the kind asked for; the flags of either kind are fixed when
    // the library makes a window.
    SDL_Window* reuse(bool decorated, bool takes_focus) {
        const auto found = std::find_if(retired_.begin(), retired_.end(), [&](const Retired& retired) {
            return retired.kind.decorated == decorated && retired.kind.takes_focus == takes_focus;
        });
        if (found == retired_.end()) return nullptr;
        SDL_Window* window = found->window;
        retired_.erase(found);
        return window;
    }

    // A new window, shown or hidden as its WindowSpec asks; a hidden one of the same kind is taken again if any.
    SDL_Window* make(HostWindow id, const WindowSpec& spec) {
        const Size size{std::max(spec.content.width(), 1), std::max(spec.content.height(), 1)};
        SDL_Window* window = reuse(spec.decorated, spec.takes_focus);
        if (!window && spec.decorated) placing_[id] = spec.content.top_left();
        if (window) {
            SDL_SetWindowTitle(window, os::utf8_from_ansi(spec.title).c_str());
            SDL_SetWindowPosition(window, spec.content.left, spec.content.top);
            SDL_SetWindowSize(window, size.width, size.height);
            if (spec.visible) SDL_ShowWindow(window);
            return window;
        }
        Uint32 flags = spec.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
        if (!spec.decorated) flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
        if (!spec.takes_focus) flags |= SDL_WINDOW_POPUP_MENU;
        return SDL_CreateWindow(os::utf8_from_ansi(spec.title).c_str(), spec.content.left, spec.content.top, size.width,
                                size.height, flags);
    }

    // The window first shown: made hidden where it now lies, given to its owner, then shown, raised and minimized
    // as it was asked to be meanwhile.
    void make_shown(HostWindow id) {
        const Unmade unmade = unmade_[id];
        unmade_.erase(id);
        SDL_Window* window = make(id, unmade.spec);
        if (!window) {
            forget(id);
            return;
        }
        windows_[id] = window;
        for (const auto& [owned, owner] : owners_) {
            SDL_Window* sdl_owned = find(owned);
            SDL_Window* sdl_owner = find(owner);
            if ((owned == id || owner == id) && sdl_owned && sdl_owner) SDL_SetWindowModalFor(sdl_owned, sdl_owner);
        }
        SDL_ShowWindow(window);
        if (unmade.raised) raise_window(id);
        if (unmade.minimized) SDL_MinimizeWindow(window);
    }

    // The desktop frames a newly made window, at first with no frame known to the library, so that the frame's
    // corner goes where the content was asked for and the content one title bar lower; a window taken again was
    // framed before and is placed right. Once the desktop tells how thick the frame is, the window is put back
    // where its content belongs, once, and the desktop's first place is not told on, as the window does not stay
    // there. A desktop that places it elsewhere again, or frames it without saying so, has the last word, and the
    // window layer follows it.
    bool settle_place(HostWindow id, Point at) {
        const auto placing = placing_.find(id);
        if (placing == placing_.end()) return false;
        SDL_Window* sdl = find(id);
        int top = 0, left = 0, bottom = 0, right = 0;
        const bool framed = sdl && SDL_GetWindowBordersSize(sdl, &top, &left, &bottom, &right) == 0 &&
                            (top | left | bottom | right) != 0;
        const Point belongs = placing->second;
        placing_.erase(placing);
        if (at == belongs || !framed) return false;
        SDL_SetWindowPosition(sdl, belongs.x, belongs.y);
        return true;
    }

    void forget(HostWindow window) {
        kinds_.erase(window);
        placing_.erase(window);
        presented_.erase(window);
        owners_.erase(window);
        std::erase_if(owners_, [&](const auto& owned) { return owned.second == window; });
    }

    // Whether the desktop frames its windows, as a window manager does: a shown window with a title bar has
    // borders around it then.
    bool window_manager_present() {
        for (const auto& [id, window] : windows_) {
            const Uint32 flags = SDL_GetWindowFlags(window);
            if (!(flags & SDL_WINDOW_SHOWN) || (flags & SDL_WINDOW_BORDERLESS)) continue;
            int top = 0, left = 0, bottom = 0, right = 0;
            if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 && (top | left | bottom | right))
                return true;
        }
        return false;
    }

    SDL_Window* find(HostWindow window) {
        const auto found = windows_.find(window);
        return found == windows_.end() ? nullptr : found->second;
    }

    SDL_AudioDeviceID audio(AudioStream stream) {
        const auto found = audio_.find(stream);
        return found == audio_.end() ? 0 : found->second.device;
    }

    HostWindow window_of(Uint32 sdl_id) {
        SDL_Window* sdl = SDL_GetWindowFromID(sdl_id);
        for (auto& [id, window] : windows_)
            if (window == sdl) return id;
        return HostWindow::none;
    }

    std::optional<Event> translate(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT: return QuitRequested{};
            case SDL_MOUSEMOTION: return MouseMoved{window_of(event.motion.windowID), {event.motion.x, event.motion.y}};
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                return MouseButtonChanged{window_of(event.button.windowID),
                                          {event.button.x, event.button.y},
                                          button_of(event.button.button),
                                          event.type == SDL_MOUSEBUTTONDOWN};
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                const int32_t clicks = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
                return MouseWheel{window_of(event.wheel.windowID), {x, y}, clicks};
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: return translate_key(event.key);
            case SDL_TEXTINPUT: {
                std::string text = os::ansi_from_utf8(event.text.text);
                if (text.empty()) return std::nullopt;
                return TextTyped{window_of(event.text.windowID), std::move(text)};
            }
            case SDL_WINDOWEVENT: return translate_window(event.window);
            default: return std::nullopt;
        }
    }

    std::optional<Event> translate_key(const SDL_KeyboardEvent& key) {
        const WindowsKey windows = windows_key(key.keysym);
        KeyChanged change{.window = window_of(key.windowID),
                          .virtual_key = windows.virtual_key,
                          .scan_code = windows.scan_code,
                          .extended = windows.extended,
                          .down = key.state == SDL_PRESSED,
                          .repeat = key.repeat != 0,
                          .modifiers = modifiers_of(key.keysym.mod)};
        if (!change.down) return change;
        // The desktop sends the text a key types as an event of its own right behind the key; the two travel
        // together from here on. Only the very next event counts, or a later key's text would be taken.
        SDL_Event next;
        SDL_PumpEvents();
        if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_TEXTINPUT) {
            SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
            std::string text = os::ansi_from_utf8(next.text.text);
            if (!text.empty()) {
                change.character = static_cast<uint8_t>(text[0]);
                if (text.size() > 1) pending_text_ = TextTyped{change.window, text.substr(1)};
            }
        } else if (const uint8_t character = untyped_character(key.keysym)) {
            change.character = character;
        } else if (is_dead_key(key.keysym)) {
            change.character = key.keysym.sym < 0x80 ? static_cast<uint8_t>(key.keysym.sym) : 0xB4;
            change.dead = true;
        }
        return change;
    }

    std::optional<Event> translate_window(const SDL_WindowEvent& window) {
        const HostWindow id = window_of(window.windowID);
        switch (window.event) {
            case SDL_WINDOWEVENT_CLOSE: return WindowChanged{id, WindowChange::close_requested};
            case SDL_WINDOWEVENT_EXPOSED: return WindowChanged{id, WindowChange::exposed};
            // The desktop gave the window another size: its next surface is a new one.
            case SDL_WINDOWEVENT_SIZE_CHANGED: presented_.erase(id); return std::nullopt;
            case SDL_WINDOWEVENT_FOCUS_GAINED: return WindowChanged{id, WindowChange::focus_gained};
            case SDL_WINDOWEVENT_FOCUS_LOST: return WindowChanged{id, WindowChange::focus_lost};
            case SDL_WINDOWEVENT_MINIMIZED: return WindowChanged{id, WindowChange::minimized};
            case SDL_WINDOWEVENT_RESTORED: return WindowChanged{id, WindowChange::restored};
            case SDL_WINDOWEVENT_MOVED:
                if (settle_place(id, {window.data1, window.data2})) return std::nullopt;
                return WindowChanged{id, WindowChange::moved, {window.data1, window.data2}};
            default: return std::nullopt;
        }
    }

    std::map<HostWindow, SDL_Window*> windows_;
    uint32_t next_window_ = 1;
    struct Kind {
        bool decorated = true;
        bool takes_focus = true;
    };
    std::map<HostWindow, Kind> kinds_;
    std::map<HostWindow, HostWindow> owners_;  // owned window to its owner
    std::map<HostWindow, Size> presented_;     // the size of the surface each window was last presented on
    struct Unmade {
        WindowSpec spec;
        bool raised = false;
        bool minimized = false;
    };
    std::map<HostWindow, Unmade> unmade_;  // windows not shown yet
    std::map<HostWindow, Point> placing_;  // where the content of a window just shown belongs, until it is there
    struct Retired {
        SDL_Window* window = nullptr;
        Kind kind;
    };
    std::vector<Retired> retired_;
    static constexpr size_t max_retired = 16;
    std::map<HostCursor, SDL_Cursor*> cursors_;
    uint32_t next_cursor_ = first_custom_cursor;
    HostCursor shown_cursor_{};
    struct AudioDevice {
        SDL_AudioDeviceID device = 0;
        int channels = 2;
    };
    std::map<AudioStream, AudioDevice> audio_;
    uint32_t next_stream_ = 1;
    std::optional<TextTyped> pending_text_;
    static constexpr int beep_rate = 22050;
    SDL_AudioDeviceID beep_device_ = 0;
    static constexpr uint32_t headless_wait_ms = 50;
    const bool headless_ = sdl_host_is_headless();
};

}  // namespace

bool sdl_host_is_headless() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::string_view(driver) == "dummy";
}

Result<std::unique_ptr<Host>> start_sdl_host() {
    // The close box of the last window is the piece's to answer (it saves the session first), so it must not
    // end the program by itself.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Every pixel is drawn here and only changed rectangles are presented, which the window system's shared memory
    // does well; a texture on the graphics driver would add its libraries, tens of megabytes, to every start.
    // The environment can still ask for one.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    const char* display = std::getenv("DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (display && *display && (!driver || std::string_view(driver) == "x11")) x11_tolerate_stale_wakeups();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Error::not_ready;
    // Without a display SDL settles for one that draws nowhere; a player there would show its windows and alerts to
    // nobody and wait for ever. Only the environment may ask for such a display, as the tests' dummy one is asked for.
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string_view chosen = current ? current : "";
    if ((chosen == "offscreen" || chosen == "dummy") && !(driver && chosen == driver)) {
        SDL_Quit();
        return Error::not_ready;
    }
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_StartTextInput();
    return std::unique_ptr<Host>(new SdlHost());
}

}  // namespace qs::host
