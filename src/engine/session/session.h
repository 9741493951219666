// Sessions: one run of a piece for one user. Every execution module answers the module messages; a session begins
// with fresh state in each, is saved into the session record of the user-record store (chunk 1: one item per slot
// holding its saved block, and the session header), and is resumed from there at the same place in a later run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/session/module_protocol.h"
#include "engine/session/user_records.h"
#include "foundation/files/file_spec.h"
#include "platform/os/bytes.h"

namespace qs {

// The item of the session record that holds the header.
inline constexpr uint16_t session_header_tag = 10000;
// Items with tags from here on are no module's block.
inline constexpr uint16_t first_session_extra_tag = 10000;

// What a saved session must match before it is resumed: the piece file exactly as it was (its used-space end) and
// the kernel block the session was saved with.
struct SessionHeader {
    static constexpr size_t size = 14;
    static constexpr int16_t mark = 312;

    int32_t piece_used_end = -1;  // -1 when the piece's file slot is not open
    uint32_t kernel_check = 0;

    static SessionHeader decode(ByteReader& in);
    void encode(ByteWriter& out) const;
    friend bool operator==(const SessionHeader&, const SessionHeader&) = default;
};

// The header of the running piece for a kernel block.
SessionHeader ex_session_header_for(ByteSpan kernel_block);

// The handler's result; session_error::bad_session for a slot outside 1..22. A slot with no module answers 0 and
// reports an empty block.
[[nodiscard]] Error ex_module_send(int slot, ModuleMessage& message);
[[nodiscard]] Error ex_module_send(int slot, ModuleCode code);
// To slots 1 to 22 in order; results are ignored.
void ex_module_broadcast(ModuleCode code);

// Once at program start.
void ex_start();

// A fresh session on the records file, which is deleted first; without one the records live in memory only.
[[nodiscard]] Error ex_session_begin(const FileSpec* records);
// The saved session of the records file. session_error::no_session, size_mismatch or path_not_found tell the caller
// to begin a fresh one. Without the piece's resume option (or the force flag) only the session timing carries over,
// into a fresh session.
[[nodiscard]] Error ex_session_resume(const FileSpec& records, bool force);
// Writes every module's state and commits the store; alert 57 tells of a failure.
[[nodiscard]] Error ex_session_save(bool force);
void ex_session_end();
// The piece starts over from its first icon.
void ex_restart();
// Resumes (true) or pauses (false) the modules.
void ex_set_running(bool running);

bool ex_session_open();
bool ex_session_saving();

}  // namespace qs
