// Sharing rules between every opener of a file, in this player and in others: each open marks what it does and what
// it refuses to share with locks on bytes far past any end of file, and a new open first looks for a mark it clashes
// with. Locks of open file descriptions clash even within one process, so one player's own opens see each other.
#pragma once

namespace qs::os {

struct ShareRequest {
    bool read = false;
    bool write = false;
    bool share_read = false;
    bool share_write = false;
    bool share_delete = false;
};

// Marks the file behind `descriptor` as opened for `request`; false when an open elsewhere clashes with it.
// File systems that take no locks share everything.
bool take_share_marks(int descriptor, const ShareRequest& request);

// Whether someone holds the file open for reading, for writing, or without sharing its deletion.
bool held_for_reading(int descriptor);
bool held_for_writing(int descriptor);
bool held_against_delete(int descriptor);

}  // namespace qs::os
