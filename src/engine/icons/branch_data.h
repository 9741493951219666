// Branch data (module slot 8): a record for every container that has been used, holding its tries, the path it
// chose, its timers, its flags and the erase entries of its displays. Getters leave an icon without a record as it
// is and answer 0; setters make the record.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/session/module_protocol.h"
#include "foundation/containers/sets.h"
#include "foundation/flowline/node_record.h"
#include "foundation/time/stopwatch.h"
#include "platform/os/bytes.h"

namespace qs {

namespace branch_flag {
inline constexpr uint16_t call_active = 0x0001;  // a call from inside the icon is under way
inline constexpr uint16_t force_caps = 0x0002;
inline constexpr uint16_t continue_choosing = 0x0004;
inline constexpr uint16_t time_expired = 0x0008;
inline constexpr uint16_t status_mask = 0x0030;
inline constexpr unsigned status_shift = 4;
inline constexpr uint16_t erase_mask = 0xFF00;
inline constexpr unsigned erase_shift = 8;
}  // namespace branch_flag

struct BranchDataRecord {
    static constexpr size_t size = 38;

    IconId icon = 0;
    IconId selected_path = 0;
    // Stored as an i16; counted wider, so that a Decision repeated more often than that still ends.
    int32_t tries = 0;
    uint16_t path_count = 0;
    uint16_t flags = 0;
    Stopwatch timer;
    Stopwatch response_timer;
    int32_t response_time = 0;
    std::optional<Set16> erase_entries;
    int32_t matched_object = 0;

    static BranchDataRecord decode(ByteReader& in, bool& has_set);
    void encode(ByteWriter& out) const;
};

inline constexpr int16_t branch_data_block_size = 48;

Error ex_brdata_state_handler(ModuleMessage& message);

// The icon's record, made when asked for; null without one.
BranchDataRecord* ex_brdata_find(IconId icon, bool create);

int32_t ex_brdata_get_tries(IconId icon);
void ex_brdata_set_tries(IconId icon, int32_t tries);
int32_t ex_brdata_add_tries(IconId icon, int32_t count);
uint16_t ex_brdata_get_path_count(IconId icon);
IconId ex_brdata_get_selected_path(IconId icon);
void ex_brdata_set_selected_path(IconId icon, IconId path);
int32_t ex_brdata_get_status(IconId icon);
void ex_brdata_set_status(IconId icon, int32_t status);
int32_t ex_brdata_get_erase_bits(IconId icon);
void ex_brdata_set_erase_bits(IconId icon, int32_t bits);
bool ex_brdata_get_call_flag(IconId icon);
void ex_brdata_set_call_flag(IconId icon, bool on);
bool ex_brdata_get_time_expired(IconId icon);
void ex_brdata_set_time_expired(IconId icon, bool on);
bool ex_brdata_get_force_caps(IconId icon);
void ex_brdata_set_force_caps(IconId icon, bool on);
bool ex_brdata_set_continue(IconId icon, bool on);
// True for an icon without a record.
bool ex_brdata_get_continue(IconId icon);
void ex_brdata_set_timer(IconId icon, StopwatchCommand command);
uint32_t ex_brdata_get_elapsed(IconId icon);
void ex_brdata_restart_response_timer(IconId icon);
void ex_brdata_stop_response_timer(IconId icon);
int32_t ex_brdata_get_response_time(IconId icon);
const Set16* ex_brdata_get_list(IconId icon);
void ex_brdata_set_list(IconId icon, std::optional<Set16> entries);
int32_t ex_brdata_get_object_matched(IconId icon);
void ex_brdata_set_object_matched(IconId icon, int32_t object);

// Visits every record, for renumbering.
void ex_brdata_visit(const std::function<void(BranchDataRecord&)>& visit);

}  // namespace qs
