// The session timing module (slot 2): how many sessions a learner has had, when they began, the time spent in
// them, and the synchronisation clock behind SyncPoint and SyncWait. Its block is kept in every session, also by
// a piece that does not resume, so the counts go on growing.
#pragma once

#include <cstdint>

#include "engine/session/module_protocol.h"
#include "foundation/flowline/node_record.h"
#include "foundation/time/time_value.h"
#include "platform/os/bytes.h"

namespace qs {

// The saved block of slot 2. Times of day are TimeValues, clocks are the millisecond clock.
struct SessionTiming {
    static constexpr int16_t size = 38;

    uint16_t sessions = 0;  // 1 in the first
    TimeValue first_start = 0;
    TimeValue previous_start = 0;
    TimeValue current_start = 0;
    uint32_t start_clock = 0;  // at the current session's start
    uint32_t save_clock = 0;   // at the last save; 0 none
    int32_t earlier_seconds = 0;
    uint32_t sync_base = 0;  // when the sync clock last started
    IconId sync_icon = 0;    // the pending sync point; 0 none
    int32_t sync_mode = 0;

    static SessionTiming decode(ByteReader& in);
    void encode(ByteWriter& out) const;
    friend bool operator==(const SessionTiming&, const SessionTiming&) = default;
};

// How an icon reached its sync point.
namespace sync_mode {
inline constexpr int32_t started = 1;   // a display drawn, media started, an erasing done
inline constexpr int32_t finished = 2;  // the icon left, media ended
inline constexpr int32_t matched = 3;   // an Interaction's response
}  // namespace sync_mode

Error ex_perm_state_handler(ModuleMessage& message);

SessionTiming ex_perm_get_state();
int32_t ex_perm_total_seconds();
// (0, 0) clears the sync point.
void ex_perm_set_sync_point(int32_t mode, IconId icon);
// An icon of the kind (or the icon itself, when not 0) reached the point in the mode: whether it was the pending
// sync point, which the sync clock then restarts from.
bool ex_perm_sync_reached(int32_t mode, IconKind kind, IconId icon);
bool ex_perm_sync_paused();
uint32_t ex_perm_sync_elapsed();
bool ex_perm_sync_wait_done(double seconds);

}  // namespace qs
