/*
 * Executes prepared steps of compiled code on a value stack that the whole program shares.
 * ev_evaluate sets aside the error and icon of the evaluation around it, has the block turned into
 * steps, lets a Run execute them above the current stack top, pops the one result and puts the
 * saved state back. The loop in Run goes on until the end step or the first error, and both ways
 * out leave exactly one entry above the base. Called functions report errors back through
 * ev_set_error, which the loop notices before its next step.
 */
#include "language/evaluator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "language/language_seams.h"
#include "language/prepared_code.h"
#include "language/tokens.h"
#include "platform/os/integers.h"

namespace qs {
namespace {

// A concatenation keeps at most this many characters, the right part cut first.
constexpr size_t concatenation_limit = 30000;

// State that outlives a single run. Entries below `top` are in use, and `no_assignment` counts the
// evaluations in progress that forbid assignment, so one of them is enough to bind all those
// nested inside it.
struct Machine {
    Value stack[value_stack_size];
    size_t top = 0;
    EvError error = EvError::none;
    IconId icon = IconId{};
    int no_assignment = 0;
};

// Nested evaluations share this one instance by stacking on top of each other, which works only
// while they end in reverse order of their start. There is no lock, so evaluations must not
// overlap on two threads.
Machine machine;

// Later errors are often consequences of the first, so they do not replace it.
void set_error(EvError error) {
    if (machine.error == EvError::none) machine.error = error;
}

// One evaluation in progress. It owns the stack entries from `base_` upwards and must not pop
// below that, because the entries beneath belong to the evaluation that it interrupted.
class Run {
public:
    // The stack height, the pause state and the window are recorded before the first step, as
    // later checks compare against these starting values.
    Run(IconId icon, const std::vector<CodeStep>& steps)
        : icon_(icon),
          steps_(steps),
          base_(machine.top),
          variables_(ev_variables()),
          functions_(ev_functions()),
          context_(ev_context()),
          paused_(context_.kernel_paused()),
          window_(context_.presentation_window()) {}

    void execute() {
        Value* const stack = machine.stack;
        size_t pc = 0;
        for (;;) {
            // Tested before each step rather than after each call, so that steps can simply set an
            // error and break; whatever they assigned to `pc` no longer matters then.
            if (machine.error != EvError::none) break;
            // `pc` already points to the following step here; jumps overwrite it with `target`,
            // and fused steps with `next`.
            const CodeStep& step = steps_[pc++];
            switch (step.action) {
                case StepAction::end: finish(); return;
                case StepAction::push_real: push(Value::of_real(step.real)); break;
                // The value only points to the text, which is why ev_evaluate has to copy a result
                // of this kind before the block may go away.
                case StepAction::push_string: push(Value::of_pointer(step.text, step.text_length)); break;
                case StepAction::push_true:
                case StepAction::push_on:
                case StepAction::push_false:
                case StepAction::push_off:
                case StepAction::push_integer:
                    // Constants of these five kinds arrive as a plain integer in the step and are
                    // written straight into the entry, without a temporary value.
                    if (machine.top >= value_stack_size) {
                        set_error(EvError::too_complex);
                    } else {
                        stack[machine.top++].set_int(step.integer);
                    }
                    break;
                case StepAction::push_variable: push_variable(step.ref); break;
                case StepAction::push_reference: push(Value::of_reference(step.ref)); break;
                case StepAction::assign: assign(step.ref); break;
                case StepAction::unary:
                    if (Value* value = top()) unary(*value, step.token);
                    break;
                case StepAction::binary:
                    // Counted from the base, so that a malformed block cannot consume operands of
                    // an outer evaluation.
                    if (machine.top - base_ < 2) {
                        set_error(EvError::stack_underflow);
                    } else {
                        Value& left = stack[machine.top - 2];
                        Value& right = stack[machine.top - 1];
                        // Tries the quick integer path first. Either way the result replaces the
                        // left operand, and the right one is dropped afterwards.
                        if (!right.is_integer() || !integer_arithmetic(left, right.integer(), step.token)) {
                            binary(left, right, step.token);
                        }
                        stack[--machine.top].drop();
                    }
                    break;
                case StepAction::compare:
                    if (machine.top - base_ < 2) {
                        set_error(EvError::stack_underflow);
                    } else {
                        const int32_t truth = compare(stack[machine.top - 2], stack[machine.top - 1], step.token);
                        // The height stays the same: the truth replaces the right operand while
                        // the left one remains beneath it. With 3 and 5 under "less" the stack
                        // goes from 3, 5 to 3, 1, and a collapse step then reduces it to 1.
                        stack[machine.top - 1].set_int(truth);
                    }
                    break;
                case StepAction::call: call(step.function, step.target); break;
                case StepAction::collapse:
                    if (machine.top - base_ < 2) {
                        set_error(EvError::stack_underflow);
                    } else {
                        // Removes the entry under the top, keeping the top value.
                        stack[machine.top - 2] = std::move(stack[machine.top - 1]);
                        --machine.top;
                    }
                    break;
                case StepAction::logical_and:
                case StepAction::logical_or:
                    if (Value* value = top()) {
                        const int32_t truth = truth_of(*value);
                        // Short circuit: "and" jumps on 0 and "or" on 1, leaving the left operand
                        // as the result. Otherwise the operand is popped and the right side runs
                        // to supply the result.
                        if (truth == (step.action == StepAction::logical_or ? 1 : 0)) {
                            pc = step.target;
                        } else {
                            --machine.top;
                        }
                    }
                    break;
                case StepAction::jump_if_false:
                    // With nothing on this run's part of the stack the condition counts as false,
                    // and no underflow is raised.
                    if (machine.top == base_) {
                        pc = step.target;
                    } else {
                        Value& value = stack[--machine.top];
                        if (truth_of(value) == 0) pc = step.target;
                        value.drop();
                    }
                    break;
                case StepAction::jump: pc = step.target; break;
                case StepAction::pop:
                    if (machine.top > base_) stack[--machine.top].drop();
                    break;
                case StepAction::assign_and_pop:
                    // The pop follows even if the assignment failed; the error then ends the run
                    // at the top of the loop.
                    assign(step.ref);
                    if (machine.top > base_) stack[--machine.top].drop();
                    pc = step.next;
                    break;
                case StepAction::binary_with_integer:
                    if (binary_with_integer(step.token, step.integer)) pc = step.next;
                    break;
                case StepAction::variable_with_integer:
                    // The variable is really pushed before the arithmetic, so the entry limit
                    // applies just as it would to separate steps.
                    if (push_variable(step.ref) && binary_with_integer(step.token, step.integer)) pc = step.next;
                    break;
                case StepAction::compare_and_branch:
                    if (machine.top - base_ < 2) {
                        set_error(EvError::stack_underflow);
                    } else {
                        Value& left = stack[machine.top - 2];
                        Value& right = stack[machine.top - 1];
                        // Integers skip the general comparison, which would otherwise test both
                        // types again and work out an order first.
                        const int32_t truth = left.is_integer() && right.is_integer()
                                                  ? compare_integers(left.integer(), right.integer(), step.token)
                                                  : compare(left, right, step.token);
                        // Both operands go before the branch, right then left, so neither path
                        // finds them on the stack. A true comparison continues at `next`, a false
                        // one at `target`.
                        stack[--machine.top].drop();
                        stack[--machine.top].drop();
                        pc = truth ? step.next : step.target;
                    }
                    break;
                case StepAction::compare_integer_and_branch:
                    // A negative answer means that an error is already set, so no branch is
                    // chosen.
                    if (const int truth = compare_with_integer(step); truth >= 0) {
                        pc = truth ? step.next : step.target;
                    }
                    break;
                case StepAction::variable_compare_integer_and_branch:
                    if (!push_variable(step.ref)) break;
                    if (const int truth = compare_with_integer(step); truth >= 0) {
                        pc = truth ? step.next : step.target;
                    }
                    break;
                // A step without a known action reports the failure it carries, or bad_code when
                // it carries none.
                default: set_error(step.failure == EvError::none ? EvError::bad_code : step.failure); break;
            }
        }
        // Reached only through an error, since the end step returns directly.
        unwind();
    }

private:
    // False when the value could not be pushed, or its read raised an error.
    bool push_variable(VariableRef ref) {
        if (machine.top >= value_stack_size) {
            set_error(EvError::too_complex);
            return false;
        }
        // The entry is claimed before the read, so that an evaluation started during it would
        // build its own values above this one.
        Value& slot = machine.stack[machine.top++];
        variables_.var_get(icon_, ref.id, icon_in_world_of(icon_, ref.icon), slot);
        // A text kept in a runtime record is made the value's own at once, because the value may
        // stay on the stack while later steps run.
        if (slot.is_string() && slot.storage() == StringStorage::runtime_record && !ev_value_make_own(slot)) {
            set_error(EvError::out_of_memory);
        }
        // Also catches an error that the read itself reported through ev_set_error.
        return machine.error == EvError::none;
    }

    // The top value with a literal right operand, which needs a stack entry of its own as the unfused code does.
    bool binary_with_integer(TokenCode token, int32_t number) {
        if (machine.top == base_) {
            set_error(EvError::stack_underflow);
            return false;
        }
        // The literal never reaches the stack, yet a full stack must fail here as it would if the
        // literal were pushed.
        if (machine.top >= value_stack_size) {
            set_error(EvError::too_complex);
            return false;
        }
        Value& left = machine.stack[machine.top - 1];
        // Anything but integer plus, minus and times goes through the general path, with the
        // literal wrapped as a right operand.
        if (!integer_arithmetic(left, number, token)) {
            Value right = Value::of_int(number);
            binary(left, right, token);
        }
        return true;
    }

    // Integers meet their operator here without leaving the loop; false for every other case.
    static bool integer_arithmetic(Value& left, int32_t right, TokenCode token) {
        if (!left.is_integer()) return false;
        switch (token) {
            case TokenCode::plus: left.set_int(wrapping_add(left.integer(), right)); return true;
            case TokenCode::minus: left.set_int(wrapping_sub(left.integer(), right)); return true;
            case TokenCode::times: left.set_int(wrapping_mul(left.integer(), right)); return true;
            default: return false;
        }
    }

    // Pops the top value and compares it with the step's literal: 1 or 0, or -1 when the stack does not allow it.
    int compare_with_integer(const CodeStep& step) {
        const size_t top = machine.top;
        // One test covers the common case. When it fails, the slow path sorts out whether the
        // stack is empty, full or just holds another type.
        if (top > base_ && top < value_stack_size && machine.stack[top - 1].is_integer()) {
            // Popping first is fine because the entry keeps its contents until something is pushed
            // over it.
            machine.top = top - 1;
            return compare_integers(machine.stack[top - 1].integer(), step.integer, step.token);
        }
        return compare_literal_slowly(step.token, step.integer);
    }

    // Tests for underflow before overflow and converts the operand if needed. The operand is
    // popped on success only; after a failure unwind clears it.
    int compare_literal_slowly(TokenCode token, int32_t number) {
        if (machine.top == base_) {
            set_error(EvError::stack_underflow);
            return -1;
        }
        if (machine.top >= value_stack_size) {
            set_error(EvError::too_complex);
            return -1;
        }
        Value& left = machine.stack[machine.top - 1];
        int truth = 0;
        if (left.is_integer()) {
            truth = compare_integers(left.integer(), number, token);
        } else {
            Value right = Value::of_int(number);
            truth = compare(left, right, token);
        }
        machine.stack[--machine.top].drop();
        return truth;
    }

    // The top value of this run, or null with stack_underflow set when the run has none, so
    // callers need only skip their work.
    Value* top() {
        if (machine.top == base_) {
            set_error(EvError::stack_underflow);
            return nullptr;
        }
        return &machine.stack[machine.top - 1];
    }

    void push(Value value) {
        if (machine.top >= value_stack_size) {
            set_error(EvError::too_complex);
            return;
        }
        machine.stack[machine.top++] = std::move(value);
    }

    // An integer operand is rewritten as 0 or 1, so that "or" applied to 7 leaves 1 as its result
    // rather than 7.
    static int32_t truth_of(Value& value) {
        if (value.is_integer()) {
            const int32_t truth = value.integer() != 0;
            value.set_int(truth);
            return truth;
        }
        return ev_value_to_bool(value);
    }

    // Integers and reals keep their type, so that integer arithmetic stays exact; other values are
    // converted in place.
    static void to_number(Value& value) {
        if (!value.is_integer() && !value.is_real() && !ev_convert(value, ValueType::number)) {
            set_error(EvError::out_of_memory);
        }
    }
    // Expects a value that has been through to_number; an integer is widened to double.
    static double real_of(const Value& value) { return value.is_real() ? value.real() : value.integer(); }

    void unary(Value& value, TokenCode token) {
        switch (token) {
            case TokenCode::minus:
                to_number(value);
                // Wrapping subtraction gives the smallest integer a defined negation: -2147483648
                // stays as it is.
                if (value.is_integer())
                    value.set_int(wrapping_sub(0, value.integer()));
                else
                    value.set_real(-value.real());
                break;
            // The exclusive or relies on ev_value_to_bool answering exactly 0 or 1.
            case TokenCode::logical_not: value.set_int(ev_value_to_bool(value) ^ 1); break;
            default: break;
        }
    }

    // Leaves the result in `left`; `right` may be converted on the way, but removing it is the
    // caller's task.
    static void binary(Value& left, Value& right, TokenCode token) {
        if (left.is_integer() && right.is_integer()) {
            switch (token) {
                case TokenCode::plus: left.set_int(wrapping_add(left.integer(), right.integer())); return;
                case TokenCode::minus: left.set_int(wrapping_sub(left.integer(), right.integer())); return;
                case TokenCode::times: left.set_int(wrapping_mul(left.integer(), right.integer())); return;
                default: break;
            }
        }
        if (token == TokenCode::concatenate) {
            concatenate(left, right);
            return;
        }
        to_number(left);
        to_number(right);
        // Decided after conversion, since a text may turn out to be either kind of number.
        // Division and power are always computed as reals: 7 / 2 gives 3.5, while 7 * 2 stays the
        // integer 14.
        const bool real = left.is_real() || right.is_real() || token == TokenCode::divide || token == TokenCode::power;
        if (!real) {
            const int32_t a = left.integer();
            const int32_t b = right.integer();
            left.set_int(token == TokenCode::plus    ? wrapping_add(a, b)
                         : token == TokenCode::minus ? wrapping_sub(a, b)
                                                     : wrapping_mul(a, b));
            return;
        }
        const double a = real_of(left);
        const double b = real_of(right);
        switch (token) {
            case TokenCode::plus: left.set_real(a + b); break;
            case TokenCode::minus: left.set_real(a - b); break;
            case TokenCode::times: left.set_real(a * b); break;
            case TokenCode::divide:
                // Any zero divisor, of either sign, gives positive infinity.
                left.set_real(b == 0.0 ? std::numeric_limits<double>::infinity() : a / b);
                break;
            default: left.set_real(std::pow(a, b)); break;
        }
    }

    static void concatenate(Value& left, Value& right) {
        if (!ev_convert(left, ValueType::string) || !ev_convert(right, ValueType::string)) {
            set_error(EvError::out_of_memory);
            return;
        }
        std::string joined;
        {
            // The inner scope ends these two before `left` receives its new text, as the views
            // taken from them may refer to the text being replaced.
            const ValueText a{left};
            const ValueText b{right};
            // With 29,990 characters on the left only 10 of the right are taken; a left part of
            // 30,000 or more leaves no room for the right at all.
            const std::string_view first = a.text().substr(0, concatenation_limit);
            joined.reserve(first.size() + b.text().size());
            joined = first;
            joined += b.text().substr(0, concatenation_limit - first.size());
        }
        if (!ev_value_set_text(left, joined)) set_error(EvError::out_of_memory);
    }

    static int32_t compare_integers(int32_t a, int32_t b, TokenCode token) {
        switch (token) {
            case TokenCode::equal: return a == b;
            case TokenCode::greater: return a > b;
            case TokenCode::less: return a < b;
            case TokenCode::less_or_equal: return a <= b;
            case TokenCode::greater_or_equal: return a >= b;
            default: return a != b;
        }
    }

    // Two integers or two texts compare as they are; any other pair is compared as numbers.
    // Conversion happens in place, so an operand that stays on the stack afterwards stays
    // converted.
    static int32_t compare(Value& left, Value& right, TokenCode token) {
        int order = 0;
        bool equal = false;
        if (left.is_integer() && right.is_integer()) {
            order = left.integer() < right.integer() ? -1 : left.integer() > right.integer() ? 1 : 0;
            equal = order == 0;
        } else if (left.is_string() && right.is_string()) {
            order = ev_compare_text(left, right);
            equal = order == 0;
        } else {
            to_number(left);
            to_number(right);
            if (left.is_real() || right.is_real()) {
                const double a = real_of(left);
                const double b = real_of(right);
                equal = a == b;
                order = a < b ? -1 : a > b ? 1 : 0;
                // Reals use the operators directly because of NaN: it is neither less, equal nor
                // greater, whereas an order of 0 would make "less or equal" true.
                switch (token) {
                    case TokenCode::equal: return a == b;
                    case TokenCode::greater: return a > b;
                    case TokenCode::less: return a < b;
                    case TokenCode::less_or_equal: return a <= b;
                    case TokenCode::greater_or_equal: return a >= b;
                    default: return a != b;
                }
            }
            order = left.integer() < right.integer() ? -1 : left.integer() > right.integer() ? 1 : 0;
            equal = order == 0;
        }
        switch (token) {
            case TokenCode::equal: return equal;
            case TokenCode::greater: return order > 0;
            case TokenCode::less: return order < 0;
            case TokenCode::less_or_equal: return order <= 0;
            case TokenCode::greater_or_equal: return order >= 0;
            default: return !equal;
        }
    }

    void assign(VariableRef ref) {
        // Refused before the store is touched, so a forbidden assignment has no effect on the
        // variable.
        if (machine.no_assignment > 0) {
            set_error(EvError::improper_assignment);
            return;
        }
        // The value is not popped: it remains as the result of the assignment until a later step
        // removes it.
        Value* value = top();
        if (!value) return;
        variables_.var_set(icon_, ref.id, icon_in_world_of(icon_, ref.icon), *value);
        // Repeated after the store for the same reason as in push_variable, since the value on the
        // stack is still in use.
        if (value->is_string() && value->storage() == StringStorage::runtime_record && !ev_value_make_own(*value)) {
            set_error(EvError::out_of_memory);
        }
        // Only system variables reach into the engine, and may close the window or pause the kernel.
        if (is_system_variable(ref.id)) check_still_running();
    }

    void call(FunctionId id, uint32_t count) {
        if (machine.top - base_ < count) {
            set_error(EvError::stack_underflow);
            return;
        }
        // With 5 entries in use and 2 arguments, the arguments are entries 3 and 4, the earliest
        // pushed first; the result then lands in entry 3.
        const size_t first = machine.top - count;
        Value result;
        // Arguments are passed where they lie and stay counted during the call, so an evaluation
        // that the function starts builds above them. The result is kept apart until they have
        // been dropped.
        functions_.call(icon_, id, std::span<Value>{machine.stack + first, count}, result);
        while (machine.top > first) machine.stack[--machine.top].drop();
        push(std::move(result));
        // If the function has already set an error of its own, that one is kept instead of
        // `stopped`.
        check_still_running();
    }

    // A function that quit, jumped or closed the presentation window ends the run without an error to report.
    void check_still_running() {
        if (context_.kernel_paused() != paused_ || context_.presentation_window() != window_) {
            set_error(EvError::stopped);
        }
    }

    // One result stays above the base: the top value, or the empty string when there is none.
    void finish() {
        if (machine.top == base_) {
            machine.stack[machine.top++].clear();
            return;
        }
        if (machine.top > base_ + 1) {
            // With a base of 2 and 5 entries in use, entry 4 moves to entry 2 and the leftovers
            // above it are cleared.
            machine.stack[base_] = std::move(machine.stack[machine.top - 1]);
            while (machine.top > base_ + 1) machine.stack[--machine.top].clear();
        }
    }

    // Clears what the failed run left and adds one empty value, because ev_evaluate pops a result
    // without asking how the run ended.
    void unwind() {
        while (machine.top > base_) machine.stack[--machine.top].clear();
        machine.stack[machine.top++].clear();
    }

    IconId icon_;
    // Held by reference: the vector in ev_evaluate has to outlive the run.
    const std::vector<CodeStep>& steps_;
    size_t base_;
    VariableAccess& variables_;
    FunctionTable& functions_;
    PieceContext& context_;
    bool paused_;
    WindowId window_;
};

// Runs the steps, leaving one result on the stack above where it began.
void ev_run(IconId icon, const std::vector<CodeStep>& steps) { Run{icon, steps}.execute(); }

}  // namespace

EvError ev_evaluate(IconId icon, ByteSpan compiled, Value& result, bool allow_assignment) {
    // Starting from none lets a nested evaluation run even if the outer one already has an error.
    // The old value comes back at the end, so an inner error reaches the outer code only as the
    // return value.
    const EvError saved_error = std::exchange(machine.error, EvError::none);
    const IconId saved_icon = std::exchange(machine.icon, icon);
    if (!allow_assignment) ++machine.no_assignment;

    EvError prepare_error = EvError::none;
    const std::vector<CodeStep> steps = ev_prepare_code(compiled, prepare_error);
    if (prepare_error != EvError::none) {
        // Nothing has been pushed at this point, so the stack needs no clean-up and the result is
        // simply emptied.
        machine.error = prepare_error;
        result.clear();
    } else {
        ev_run(icon, steps);
        Value& top = machine.stack[--machine.top];
        result = std::move(top);
        // A text that still points into the compiled block would dangle once the caller releases
        // the block.
        if (result.is_string() && result.storage() == StringStorage::pointer && !ev_value_make_own(result)) {
            set_error(EvError::out_of_memory);
        }
    }

    // Read after the copy above, which may itself fail, and before the saved error overwrites it.
    const EvError error = machine.error;
    machine.error = saved_error;
    machine.icon = saved_icon;
    if (!allow_assignment) --machine.no_assignment;
    // A deliberate stop has done its work by ending the loop; the caller sees success with an
    // empty result.
    return error == EvError::stopped ? EvError::none : error;
}

IconId ev_current_icon() { return machine.icon; }

void ev_set_error(EvError error) { set_error(error); }

bool ev_assignment_allowed() { return machine.no_assignment == 0; }

size_t ev_stack_depth() { return machine.top; }

}  // namespace qs
