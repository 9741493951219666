/*
 * Picks the home folder from the environment on each call, first match first, and neither creates
 * it nor checks that it exists.
 */
#include "platform/os/home.h"

#include <cstdlib>

namespace qs::os {
namespace {

const char* variable(const char* name) {
    // A variable set to an empty text counts as unset, so the next choice is tried.
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

std::filesystem::path quillscape_home() {
    if (const char* home = variable("QUILLSCAPE_HOME")) return home;
    if (const char* data = variable("XDG_DATA_HOME")) return std::filesystem::path{data} / "quillscape";
    const char* user = variable("HOME");
    return std::filesystem::path{user != nullptr ? user : "."} / ".local" / "share" / "quillscape";
}

}  // namespace qs::os
