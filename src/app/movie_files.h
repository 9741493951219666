// Finding the file of a movie that a driver plays, from the reference its Movie icon stores, where the running
// piece's files are looked for.
#pragma once

#include <optional>
#include <string>

#include "foundation/flowline/node_record.h"
#include "platform/os/bytes.h"

namespace qs {

// The movie file's Windows path: the search path, the piece's folder and the standard places, else the one the
// learner chooses in the open-file dialog; none when cancelled.
std::optional<std::string> app_find_movie_file(IconId icon, ByteSpan reference);

}  // namespace qs
