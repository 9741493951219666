// Time limits (module slot 18): the clock of a time-limit response, a timed Decision or a timed Wait, an engine
// object that fills a pie as its limit runs down and tells its owner when it ran out; and the inactivity time-out,
// which sends the flowline to an icon when the learner has given no input for a while.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/engine_objects.h"
#include "engine/session/module_protocol.h"
#include "foundation/flowline/node_record.h"
#include "foundation/flowline/property_tags.h"
#include "foundation/time/stopwatch.h"
#include "platform/gfx/geometry.h"
#include "platform/os/bytes.h"

namespace qs {

class ClockObject final : public EngineObject {
public:
    // The stored class part: the object's header and these fields make 70 bytes.
    static constexpr size_t stored_size = 20;

    Stopwatch watch;
    int32_t limit = 0;  // milliseconds
    bool for_response = false;
    bool run_out = false;
    IconId owner = 0;
    // The pie as drawn last, from the centre (not stored): a tick redraws the clock only when it would change.
    enum class Pie : uint8_t { none, empty, sector, full };
    Pie drawn = Pie::none;
    Point drawn_end;

    size_t class_data_size() const override { return stored_size; }
    void encode_class(ByteWriter& out) const override;

protected:
    std::unique_ptr<EngineObject> clone_class() const override;
};

// A time-limit property in seconds as a clock's milliseconds: 0 for none or less, at most 2147483647.
int32_t ex_clock_limit_ms(IconId icon, PropertyTag seconds);

// Nothing when the owner has a clock already. `show` puts it on the stage at the owner's clock position.
void ex_clock_create(IconId owner, int32_t limit_ms, bool show, bool for_response);
int32_t ex_clock_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message);
std::unique_ptr<EngineObject> ex_clock_decode_class(ByteReader& in);
// The routine of the clock tasks: (icon, 0) for a clock, (1, 1) for the inactivity time-out.
bool ex_clock_task(int32_t first, int32_t second);

// Starts the owner's clock again from 0 (a clock that ran out only without `skip_if_run_out`).
void ex_clock_restart(IconId owner, int32_t limit_ms, bool skip_if_run_out);
void ex_clock_pause(IconId owner);
void ex_clock_resume(IconId owner);
// Stops the clocks of the Interaction's responses, as it is left through an exit branch.
void ex_clock_stop_children(IconId interaction);
bool ex_clock_exists(IconId owner);
// The smallest time left over the running clocks of the icon and its children, in milliseconds; 0 for none.
int32_t ex_clock_time_remaining(IconId icon);

// The inactivity time-out, as TimeOutGoTo and TimeOutLimit set it.
void ex_clock_set_timeout_icon(IconId icon);
void ex_clock_set_timeout_limit(double seconds);
double ex_clock_get_timeout_limit();
void ex_clock_start_timeout();
void ex_clock_stop_timeout();
void ex_clock_set_timeout(IconId icon, int32_t ms);
void ex_clock_cancel_timeout();
// Input restarts the full period of a configured time-out.
void ex_clock_input_arrived();
// A configured time-out that can run but does not is started.
void ex_clock_keep_timeout();

Error ex_clock_state_handler(ModuleMessage& message);

// The routine of engine task kind 3: writes the user records to their file; stays queued only with the flag.
bool ex_task_save_records(int32_t flag, int32_t unused);

}  // namespace qs
