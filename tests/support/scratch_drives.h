// A home of its own for a test: drive C: in a fresh host folder that goes when the test ends, the current folder at
// C:\, and helpers that put files there by host path.
#pragma once

#include <string>
#include <string_view>

#include "support/scratch_folder.h"

namespace qs::test {

class ScratchDrives {
public:
    ScratchDrives();
    ~ScratchDrives();
    ScratchDrives(const ScratchDrives&) = delete;
    ScratchDrives& operator=(const ScratchDrives&) = delete;

    // The host folder of drive C:, and a host path in it ("Data/notes.TXT").
    const std::string& c_folder() const { return c_folder_; }
    std::string host(std::string_view relative) const;

    // Makes a host file with the text, and its folders.
    void put(std::string_view relative, std::string_view content = {}) const;
    void make_folder(std::string_view relative) const;

    // A further host folder, for mounting as another drive.
    std::string extra_folder(std::string_view name) const;

    // The content of a host file; "<missing>" when it is not there.
    std::string read(std::string_view relative) const;
    bool exists(std::string_view relative) const;

private:
    ScratchFolder home_;
    std::string c_folder_;
};

}  // namespace qs::test
