// The kernel's one context, shared by the files of the kernel: the stepping, the call stack and the saved block.
#pragma once

#include <array>
#include <vector>

#include "engine/kernel/kernel.h"
#include "engine/session/user_records.h"

namespace qs {

struct KernelContext {
    KernelRequest request;
    KernelPosition position;
    // The icon of the current position, or the target of a path notice under way.
    IconId context = 0;
    bool paused = false;

    std::vector<CallFrame> frames;  // bottom first; the depth is their count
    ChunkNumber stack_chunk = ChunkNumber::none;

    int16_t log_length = 0;  // 0: no log
    int16_t log_position = 0;
    bool log_wrapped = false;
    ChunkNumber log_chunk = ChunkNumber::none;
    std::array<IconId, icon_log_capacity + 1> log{};

    bool resume = false;
    bool one_shot_armed = false;
    bool one_shot_fired = false;
    IconNumber resume_icon = 0;
    IconId nav_from = 0;
    IconId nav_to = 0;
    int32_t navigating = 0;
};

KernelContext& kernel();

// The context of a new session: the root of the running piece current, about to be entered.
void ex_kernel_reset();
void ex_kernel_log_icon(IconId icon);
void ex_kernel_push_call(IconId called);

}  // namespace qs
