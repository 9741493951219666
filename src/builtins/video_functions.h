// The video functions: the author's own control of the video devices, each opening the devices first.
#pragma once

#include <span>

#include "builtins/handler_support.h"

namespace qs {

std::span<const SysFuncBinding> sf_video_functions();

}  // namespace qs
