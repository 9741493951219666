// quillscape PIECE: plays a piece on the desktop. The exit status is 0 after a piece ran and closed, 1 when no piece
// could be opened, no display could be had, or a fatal error ended the run.
#include <cstdio>
#include <memory>
#include <string>

#include "app/start_up.h"
#include "platform/audio/wave_out.h"
#include "platform/host/host.h"
#include "platform/host/sdl_host.h"
#include "platform/os/windows_paths.h"
#include "platform/ui/windows.h"

namespace {

constexpr int exit_usage = 2;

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
        std::fprintf(stderr, "quillscape: no display can be had (error %d)\n", static_cast<int>(host.error()));
        return qs::exit_failure;
    }
    qs::host::install(host->get());
    qs::ui::ui_start(**host);
    const int status = qs::app_run(piece);
    qs::audio::wave_out_stop_all();
    qs::ui::ui_stop();
    qs::host::install(nullptr);
    return status;
}
