/*
 * Keeps a learner's session counts, time spent and sync clock in one TimingState.
 * ex_perm_state_handler turns module messages into changes of that state and copies it to and from
 * the message block, while the ex_perm functions read or change it directly. The sync clock is no
 * counter but a base reading: the time elapsed is now, or the pause time, minus the base, and a
 * pause is taken out by moving the base forward. A pending sync point keeps waits from finishing
 * until ex_perm_sync_reached matches it and restarts the clock.
 */
#include "engine/session/session_timing.h"

#include <algorithm>

#include "foundation/flowline/nodes.h"
#include "platform/os/clock.h"
#include "platform/os/integers.h"

namespace qs {

namespace {

constexpr double seconds_per_ms = 0.001;

struct TimingState {
    SessionTiming saved;
    // Equal to the sync base while the sync clock runs.
    uint32_t pause_time = 0;
};
TimingState timing;

// Clock readings wrap; their differences do not.
int32_t elapsed_between(uint32_t from, uint32_t to) { return static_cast<int32_t>(to - from); }

// Equal base and pause time mean a running clock; clearing icon and mode drops the pending sync
// point.
void restart_sync_clock() {
    timing.saved.sync_base = timing.pause_time = os::now_ms();
    timing.saved.sync_icon = 0;
    timing.saved.sync_mode = 0;
}

// A begin that is not fresh leaves counts and start times as they are and restarts only the sync
// clock.
void begin(bool fresh) {
    if (fresh) {
        const TimeValue now = intl_now();
        timing.saved =
            SessionTiming{.sessions = 1, .first_start = now, .current_start = now, .start_clock = os::now_ms()};
    }
    restart_sync_clock();
}

void restore(const SessionTiming& saved) {
    timing.saved = saved;
    SessionTiming& t = timing.saved;
    const uint32_t now = os::now_ms();
    t.sessions = static_cast<uint16_t>(t.sessions + 1);
    // The old readings are used only as differences, since the clock of this run need not follow
    // on from them. With base 2000, save 5000 and now 100000 the base becomes 97000, so 3000 ms
    // have still elapsed.
    if (t.save_clock != 0) {
        // The sync clock goes on from where it stood at the save.
        if (elapsed_between(t.sync_base, t.save_clock) >= 0) t.sync_base = now - (t.save_clock - t.sync_base);
        t.earlier_seconds = wrapping_add(t.earlier_seconds, elapsed_between(t.start_clock, t.save_clock) / 1000);
    }
    timing.pause_time = t.sync_base;
    t.previous_start = t.current_start;
    t.current_start = intl_now();
    t.start_clock = now;
    // Cleared so that the old save reading is not paired with the new start_clock.
    t.save_clock = 0;
}

void save() {
    const uint32_t now = os::now_ms();
    timing.saved.save_clock = now;
    // The saved block has no pause time, so the pause so far is moved into the base. With base
    // 1000, paused at 4000 and saved at 9000, the base becomes 6000: 3000 ms have elapsed before
    // and after, and restore finds the same from save_clock.
    if (ex_perm_sync_paused()) {
        timing.saved.sync_base += now - timing.pause_time;
        timing.pause_time = now;
    }
}

void pause() {
    const uint32_t now = os::now_ms();
    // A paused clock is one whose pause time differs from its base.
    timing.pause_time = now == timing.saved.sync_base ? now + 1 : now;
}

void resume() {
    // With a sync point pending the clock does not count as paused, and base and pause time stay
    // as they are.
    if (!ex_perm_sync_paused()) return;
    timing.saved.sync_base += os::now_ms() - timing.pause_time;
    timing.pause_time = timing.saved.sync_base;
}

// Copies no more than the block can hold.
void write_block(std::span<uint8_t> block) {
    ByteWriter out;
    timing.saved.encode(out);
    std::copy_n(out.view().begin(), std::min(out.size(), block.size()), block.begin());
}

}  // namespace

// The order must match encode: 2 bytes for the sessions and nine fields of 4 make the 38 of
// SessionTiming::size.
SessionTiming SessionTiming::decode(ByteReader& in) {
    SessionTiming t;
    t.sessions = in.u16();
    t.first_start = in.u32();
    t.previous_start = in.u32();
    t.current_start = in.u32();
    t.start_clock = in.u32();
    t.save_clock = in.u32();
    t.earlier_seconds = in.i32();
    t.sync_base = in.u32();
    t.sync_icon = in.i32();
    t.sync_mode = in.i32();
    return t;
}

void SessionTiming::encode(ByteWriter& out) const {
    out.u16(sessions).u32(first_start).u32(previous_start).u32(current_start).u32(start_clock).u32(save_clock);
    out.i32(earlier_seconds).u32(sync_base).i32(sync_icon).i32(sync_mode);
}

Error ex_perm_state_handler(ModuleMessage& message) {
    switch (message.code) {
        case ModuleCode::new_session:
            begin(message.fresh);
            message.size = SessionTiming::size;
            write_block(message.block);
            return Error::none;
        case ModuleCode::restore: {
            // A block of another size is refused before any state changes; begin_with_timing in
            // session.cpp counts on this very error.
            if (message.size != SessionTiming::size || message.block.size() < SessionTiming::size) {
                return session_error::size_mismatch;
            }
            ByteReader in{message.block};
            restore(SessionTiming::decode(in));
            return Error::none;
        }
        case ModuleCode::save:
            save();
            write_block(message.block);
            return Error::none;
        case ModuleCode::pause: pause(); return Error::none;
        case ModuleCode::resume: resume(); return Error::none;
        default: return Error::none;
    }
}

SessionTiming ex_perm_get_state() { return timing.saved; }

// Paused time counts too, since start_clock is never shifted. Each session drops its part second:
// 1900 ms add 1.
int32_t ex_perm_total_seconds() {
    return wrapping_add(timing.saved.earlier_seconds, elapsed_between(timing.saved.start_clock, os::now_ms()) / 1000);
}

void ex_perm_set_sync_point(int32_t mode, IconId icon) {
    timing.saved.sync_mode = mode;
    timing.saved.sync_icon = icon;
}

bool ex_perm_sync_reached(int32_t mode, IconKind kind, IconId icon) {
    const SessionTiming& t = timing.saved;
    if (t.sync_mode == 0 || t.sync_mode != mode || t.sync_icon == 0) return false;
    // A given icon must be the pending one itself, and its kind is not looked at; with 0 the
    // pending icon's kind decides. A match clears the point, so it is met once.
    const bool matched = icon != 0 ? icon == t.sync_icon : nd_get_kind(t.sync_icon) == kind;
    if (matched) restart_sync_clock();
    return matched;
}

bool ex_perm_sync_paused() {
    return timing.saved.sync_mode == 0 && timing.saved.sync_icon == 0 && timing.pause_time != timing.saved.sync_base;
}

uint32_t ex_perm_sync_elapsed() {
    // The unsigned difference holds across a wrap of the clock: base 0xFFFFFF00 and now 0x100 give
    // 512 ms.
    return (ex_perm_sync_paused() ? timing.pause_time : os::now_ms()) - timing.saved.sync_base;
}

// A paused clock answers true at once, and a pending sync point answers false however long it
// lasts. Otherwise a wait of 2 seconds is done from 2000 ms on.
bool ex_perm_sync_wait_done(double seconds) {
    if (ex_perm_sync_paused()) return true;
    const bool pending = timing.saved.sync_mode != 0 || timing.saved.sync_icon != 0;
    return !pending && ex_perm_sync_elapsed() * seconds_per_ms >= seconds;
}

}  // namespace qs
