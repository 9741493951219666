// Waiting inside the presentation's own loops (transitions, scroll-bar tracking): what was drawn is presented,
// and the player sleeps until the clock reaches the time given or input comes, never spinning on a message that
// the loop leaves in the queue.
#pragma once

#include <cstdint>
#include <optional>

namespace qs {

// With no time given, until input comes.
void stage_wait_until(std::optional<uint32_t> due);

}  // namespace qs
