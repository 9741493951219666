/*
 * Keeps Windows sharing rules between openers by locking single bytes of the file, one for each
 * kind of use or refusal. Marks are read locks, which many openers can hold together, and held
 * asks whether a write lock would fit, which any other opener's mark prevents. The locks belong to
 * the open file, so they end when its last descriptor is closed and nothing here removes them
 * except the guard.
 */
#include "platform/os/file_sharing.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>

namespace qs::os {
namespace {

// One byte per mark, at offsets no file reaches.
enum class Mark : off_t { guard, open, reading, writing, denies_reading, denies_writing };
constexpr off_t mark_base = off_t{0x7FFF'FFFF} << 32;

struct flock lock_of(Mark mark, short type) {
    // The braces zero the remaining fields; these lock calls require l_pid to be 0.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = mark_base + static_cast<off_t>(mark);
    lock.l_len = 1;
    return lock;
}

bool held(int descriptor, Mark mark) {
    struct flock lock = lock_of(mark, F_WRLCK);
    return ::fcntl(descriptor, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

bool mark(int descriptor, Mark mark) {
    struct flock lock = lock_of(mark, F_RDLCK);
    return ::fcntl(descriptor, F_OFD_SETLK, &lock) == 0;
}

void unmark(int descriptor, Mark mark) {
    struct flock lock = lock_of(mark, F_UNLCK);
    (void)::fcntl(descriptor, F_OFD_SETLK, &lock);
}

// Two players opening the same file at once check and mark under the guard; a descriptor opened for reading only
// cannot take it, and then checks unguarded.
class Guard {
public:
    explicit Guard(int descriptor) : descriptor_(descriptor) {
        struct flock lock = lock_of(Mark::guard, F_WRLCK);
        // Waits until another opener has finished checking and marking.
        held_ = ::fcntl(descriptor_, F_OFD_SETLKW, &lock) == 0;
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() {
        if (held_) unmark(descriptor_, Mark::guard);
    }

private:
    int descriptor_;
    bool held_;
};

}  // namespace

bool take_share_marks(int descriptor, const ShareRequest& request) {
    const Guard guard{descriptor};
    // The request is tested both ways: its uses against what others deny, and its own denials
    // against what others already do. An opener that reads without sharing reads thus refuses a
    // later reader, and is itself refused if one is already there.
    if ((request.read && held(descriptor, Mark::denies_reading)) ||
        (request.write && held(descriptor, Mark::denies_writing)) ||
        (!request.share_read && held(descriptor, Mark::reading)) ||
        (!request.share_write && held(descriptor, Mark::writing))) {
        return false;
    }
    if (request.read) (void)mark(descriptor, Mark::reading);
    if (request.write) (void)mark(descriptor, Mark::writing);
    if (!request.share_read) (void)mark(descriptor, Mark::denies_reading);
    if (!request.share_write) (void)mark(descriptor, Mark::denies_writing);
    // This mark stands for refused deletion, not for being open: an opener that shares deletion
    // leaves no trace for held_against_delete.
    if (!request.share_delete) (void)mark(descriptor, Mark::open);
    return true;
}

bool held_for_reading(int descriptor) { return held(descriptor, Mark::reading); }

bool held_for_writing(int descriptor) { return held(descriptor, Mark::writing); }

bool held_against_delete(int descriptor) { return held(descriptor, Mark::open); }

}  // namespace qs::os
