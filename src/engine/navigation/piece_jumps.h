// Jumps between pieces: handing over to another piece (JumpFile), handing over and coming back later
// (JumpFileReturn, then a quit back to the caller), and picking a chain of jumps up again in a later run
// (ResumeFile), with the author's variables carried across. The requests are posted from calculations and carried
// out after the kernel's step; closing and opening pieces is the shell's, which it lends through PieceShell.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/files/file_spec.h"
#include "platform/os/bytes.h"
#include "platform/os/error.h"

namespace qs {

// How a piece is opened, as the shell's open flags say it.
namespace piece_open {
inline constexpr uint32_t force_resume = 0x1;
inline constexpr uint32_t by_jump = 0x2;
inline constexpr uint32_t skip_resume_icon = 0x4;
}  // namespace piece_open

struct PieceShell {
    // The running piece's file and its user-record file; none while no piece runs.
    std::function<const FileSpec*()> piece;
    std::function<const FileSpec*()> records;
    // Saves the running piece's session before it closes (with `force` also without the resume option); false
    // when the closing is refused.
    std::function<bool(bool force)> file_closing;
    std::function<void()> close_piece;
    std::function<Error(const FileSpec& piece, const FileSpec* records, uint32_t flags)> open_piece;
    // Writes the user-record store, which lives in memory only, to a file.
    std::function<Error(const FileSpec& destination)> save_records_copy;
};
void jmp_set_shell(PieceShell hooks);
// The running piece's user-record file, as the shell knows it; none while no piece runs.
const FileSpec* jmp_running_records();

namespace jump_flag {
inline constexpr uint32_t restart_first = 0x1;
inline constexpr uint32_t force_resume = 0x2;
inline constexpr uint32_t with_return = 0x4;  // the session is saved with force, to be resumed on the return
inline constexpr uint32_t no_search = 0x8;    // a missing target is not looked for
}  // namespace jump_flag

// Where the running piece was left: its file and the records file its session was saved to.
struct PieceReturnPoint {
    FileSpec piece;
    FileSpec records;
};

// The records location names the folder of the target's records file. True when the target runs.
bool jmp_crs_jump_to_piece(const FileSpec& target, const FileSpec& records_location,
                           const std::optional<std::string>& names, uint32_t flags,
                           PieceReturnPoint* previous = nullptr);
// Pops the jump stack and goes back to that piece; false when the stack was empty.
bool jmp_crs_return_from_piece(bool restart);
// On quitting: keeps the jump stack (with the running piece on top) in the RESUME file when there is one or the
// piece resumes, else deletes that file.
void jmp_crs_save_resume();

// The request of JumpFile and JumpFileReturn, as a tagged group of stored file references.
struct PieceJumpRequest {
    FileSpec target;
    FileSpec records;
    bool with_return = false;
    std::optional<std::string> names;

    // None when a reference cannot be stored.
    std::optional<Bytes> encode() const;
    static std::optional<PieceJumpRequest> decode(ByteSpan stored);
};
// Posts the request to the kernel; it runs after the step.
void jmp_crs_request_jump(const PieceJumpRequest& request);
// Posts a resume from the RESUME file in the folder of `records`.
void jmp_crs_request_resume(const FileSpec& records);
// The request's work, as the kernel runs it.
void jmp_crs_run_jump(ByteSpan stored);
void jmp_crs_run_resume(const FileSpec& resume_file);

}  // namespace qs
