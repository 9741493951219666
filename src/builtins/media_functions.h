// MediaPlay, MediaPause and MediaSeek: the author's control of a Movie icon's movie and a Sound icon's sound;
// Unload and GetMovieInstance of the movies that drivers play.
#pragma once

#include <span>

#include "builtins/handler_support.h"

namespace qs {

std::span<const SysFuncBinding> sf_media_functions();

}  // namespace qs
