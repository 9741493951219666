// quillscape PIECE: plays a piece on the desktop. The exit status is 0 after a piece ran and closed, 1 when no piece
// could be opened, no display could be had, or a fatal error ended the run.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/start_up.h"
#include "platform/audio/wave_out.h"
#include "platform/host/host.h"
#include "platform/host/sdl_host.h"
#include "platform/os/drives.h"
#include "platform/os/windows_paths.h"
#include "platform/ui/windows.h"

namespace {

constexpr int exit_usage = 2;

// Settings and the learners' records are kept on drive C:, in the player's home. A home that cannot hold it is told
// of at once: pieces that keep no records still play, and one that does says which file it cannot keep.
void warn_of_unusable_home() {
    const std::optional<std::string> fault = qs::os::home_drive_fault();
    if (!fault) return;
    std::fprintf(stderr,
                 "quillscape: %s/c cannot hold drive C: (%s); settings and learners' records cannot be kept there. "
                 "QUILLSCAPE_HOME names another home.\n",
                 qs::os::home().c_str(), fault->c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: quillscape [PIECE]\n");
        return exit_usage;
    }
    // Pieces see Windows paths; the one the desktop gave is converted before anything else looks at it.
    std::string piece;
    if (argc == 2) {
        auto converted = qs::os::windows_path_of_host(argv[1]);
        if (!converted) {
            std::fprintf(stderr, "quillscape: %s: the path cannot be given to a piece (error %d)\n", argv[1],
                         static_cast<int>(converted.error()));
            return qs::exit_failure;
        }
        piece = *converted;
    }
    auto host = qs::host::start_sdl_host();
    if (!host) {
        std::fprintf(stderr,
                     "quillscape: no display can be had; DISPLAY (or WAYLAND_DISPLAY) names the desktop to "
                     "play on\n");
        return qs::exit_failure;
    }
    warn_of_unusable_home();
    qs::host::install(host->get());
    qs::ui::ui_start(**host);
    const int status = qs::app_run(piece);
    qs::audio::wave_out_stop_all();
    qs::ui::ui_stop();
    qs::host::install(nullptr);
    return status;
}
