/*
 * Binds script-callable names to handlers that hand their work to the entry field, the inactivity
 * clock and the engine's task list. The handlers keep no state of their own, so what a call
 * changes lives in those modules. Those defined here set the result to 0, except for Initialize,
 * which passes it on to the shared sf_Initialize.
 */
#include "builtins/interaction_functions.h"

#include "engine/interaction/entry_field.h"
#include "engine/interaction/time_limit_clocks.h"
#include "engine/session/engine_tasks.h"
#include "language/variable_store.h"

namespace qs {

namespace {

constexpr uint32_t ms_per_minute = 60000;
// The records written once, at the next tick.
constexpr int32_t write_once = 0;
constexpr int32_t write_repeatedly = 1;

void sf_TextCopy(std::span<Value>, Value& result) {
    ex_textq_copy();
    result.set_int(0);
}

void sf_TextCut(std::span<Value>, Value& result) {
    ex_textq_cut();
    result.set_int(0);
}

void sf_TextPaste(std::span<Value>, Value& result) {
    ex_textq_paste();
    result.set_int(0);
}

void sf_TimeOutGoTo(std::span<Value> arguments, Value& result) {
    ex_clock_set_timeout_icon(sf_int_or(arguments, 0, 0));
    result.set_int(0);
}

void sf_SaveRecords(std::span<Value> arguments, Value& result) {
    const int32_t minutes = sf_int_or(arguments, 0, 0);
    // Both kinds of task go first, since an earlier call may have left either one; the new request
    // then replaces it instead of running beside it.
    ex_task_remove(EngineTaskKind::record_writing, write_once, 0);
    ex_task_remove(EngineTaskKind::record_writing, write_repeatedly, 0);
    // Minutes beyond what a period can hold write as seldom as it can.
    const uint32_t period =
        minutes >= 1 ? static_cast<uint32_t>(std::min<int64_t>(int64_t{minutes} * ms_per_minute, UINT32_MAX)) : 0;
    // 5 minutes give a period of 300000 ms; 71583 minutes would pass 32 bits and are held at
    // UINT32_MAX. Zero, a negative number or no argument adds a single write with period 0.
    ex_task_add(EngineTaskKind::record_writing, minutes >= 1 ? write_repeatedly : write_once, 0, period);
    result.set_int(0);
}

void sf_initialize_with_time_out(std::span<Value> arguments, Value& result) {
    sf_Initialize(arguments, result);
    // Only a call without arguments resets the target to 0; one that names what to initialize
    // leaves the time-out alone.
    if (arguments.empty()) ex_clock_set_timeout_icon(0);
}

constexpr SysFuncBinding functions[] = {
    {"TextCopy", sf_TextCopy},       {"TextCut", sf_TextCut},         {"TextPaste", sf_TextPaste},
    {"TimeOutGoTo", sf_TimeOutGoTo}, {"SaveRecords", sf_SaveRecords}, {"Initialize", sf_initialize_with_time_out},
};

}  // namespace

std::span<const SysFuncBinding> sf_interaction_functions() { return functions; }

}  // namespace qs
