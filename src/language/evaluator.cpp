#include "language/evaluator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "language/compiled_expression.h"
#include "language/language_seams.h"
#include "language/tokens.h"
#include "platform/os/integers.h"

namespace qs {
namespace {

// A concatenation keeps at most this many characters, the right part cut first.
constexpr size_t concatenation_limit = 30000;

// What a step does: the opcodes as stored, in their order, then the fused forms that the common sequences of
// statements and conditions become, and the step that fails.
enum class Action : uint8_t {
    end,
    push_real,
    push_string,
    push_true,
    push_on,
    push_false,
    push_off,
    push_integer,
    push_variable,
    push_reference,
    assign,
    unary,
    binary,
    compare,
    call,
    collapse,
    logical_and,
    logical_or,
    jump_if_false,
    jump,
    pop,
    assign_and_pop,                       // 10 20: an assignment statement
    binary_with_integer,                  // 7 12: an operator with a literal right operand
    compare_and_branch,                   // 13 15 18: the condition of an if or a loop
    compare_integer_and_branch,           // 7 13 15 18: the same against a literal
    variable_with_integer,                // 8 7 12: a variable and a literal
    variable_compare_integer_and_branch,  // 8 7 13 15 18: a variable against a literal
    fail,
};

// An instruction made ready to run: its pool operand read and checked once, so that the loop does no decoding.
// A stored instruction that cannot be run becomes a step that fails with its error when reached.
struct Step {
    Action action = Action::end;
    EvError failure = EvError::none;
    TokenCode token = TokenCode::end;
    uint32_t target = 0;  // jump index, or argument count
    union {
        int32_t integer = 0;
        double real;
        FunctionId function;
        const char* text;
    };
    VariableRef ref;
    uint32_t text_length = 0;
    uint32_t next = 0;  // where a fused step goes on
};

struct Machine {
    Value stack[value_stack_size];
    size_t top = 0;
    EvError error = EvError::none;
    IconId icon = IconId::none;
    int no_assignment = 0;
};

Machine machine;

bool accepts_unary(TokenCode t) { return t == TokenCode::plus || t == TokenCode::minus || t == TokenCode::logical_not; }
bool accepts_binary(TokenCode t) {
    return (t >= TokenCode::times && t <= TokenCode::minus) || t == TokenCode::concatenate || t == TokenCode::power;
}
bool accepts_compare(TokenCode t) { return t >= TokenCode::equal && t <= TokenCode::not_equal; }

bool valid_variable(VariableId id) { return is_user_variable(id) || is_system_variable(id) || is_runtime_variable(id); }

bool is_jump(Action action) {
    return action == Action::logical_and || action == Action::logical_or || action == Action::jump_if_false ||
           action == Action::jump;
}

// Joins the sequences that statements and conditions compile to into single steps, where no jump lands inside
// them. The steps they cover stay in place, unreached.
void fuse(std::vector<Step>& steps, size_t count) {
    std::vector<bool> landing(count + 1, false);
    for (size_t i = 0; i < count; ++i) {
        if (is_jump(steps[i].action)) landing[steps[i].target] = true;
    }
    const auto follows = [&](size_t i, Action action) { return i < count && !landing[i] && steps[i].action == action; };
    for (size_t i = 0; i < count; ++i) {
        Step& step = steps[i];
        if (step.action == Action::compare && follows(i + 1, Action::collapse) &&
            follows(i + 2, Action::jump_if_false)) {
            step.action = Action::compare_and_branch;
            step.target = steps[i + 2].target;
            step.next = static_cast<uint32_t>(i + 3);
        } else if (step.action == Action::push_integer && follows(i + 1, Action::compare) &&
                   follows(i + 2, Action::collapse) && follows(i + 3, Action::jump_if_false)) {
            step.action = Action::compare_integer_and_branch;
            step.token = steps[i + 1].token;
            step.target = steps[i + 3].target;
            step.next = static_cast<uint32_t>(i + 4);
        } else if (step.action == Action::push_integer && follows(i + 1, Action::binary) &&
                   steps[i + 1].token != TokenCode::concatenate) {
            step.action = Action::binary_with_integer;
            step.token = steps[i + 1].token;
            step.next = static_cast<uint32_t>(i + 2);
        } else if (step.action == Action::assign && follows(i + 1, Action::pop)) {
            step.action = Action::assign_and_pop;
            step.next = static_cast<uint32_t>(i + 2);
        }
    }
    // A variable read just before one of the literal forms joins it, from the end so that each joins once.
    for (size_t i = count; i-- > 0;) {
        Step& step = steps[i];
        if (step.action != Action::push_variable || i + 1 >= count || landing[i + 1]) continue;
        const Step& then = steps[i + 1];
        if (then.action != Action::binary_with_integer && then.action != Action::compare_integer_and_branch) continue;
        step.action = then.action == Action::binary_with_integer ? Action::variable_with_integer
                                                                 : Action::variable_compare_integer_and_branch;
        step.token = then.token;
        step.integer = then.integer;
        step.target = then.target;
        step.next = then.next;
    }
}

// Checks every operand against the block: pool offsets must lie in the pool, jumps inside the code, argument
// counts within the stack and variables within their ranges.
std::vector<Step> prepare(ByteSpan block, EvError& error) {
    std::vector<Step> steps;
    const std::optional<CompiledHeader> header = CompiledHeader::decode(block);
    if (!header) {
        error = EvError::bad_code;
        return steps;
    }
    const size_t count = header->instruction_count();
    const ByteSpan pool = block.first(header->code_start());
    steps.resize(count + 1);
    ByteReader code{block, header->code_start()};
    for (size_t i = 0; i < count; ++i) {
        const Instruction instruction = decode_instruction(code);
        Step& step = steps[i];
        const auto offset = static_cast<uint16_t>(instruction.operand);
        ByteReader literal{pool};
        literal.seek(offset < compiled_header_size ? pool.size() + 1 : offset);
        const auto bad = [&](EvError why) {
            step.action = Action::fail;
            step.failure = why;
        };
        if (instruction.opcode >= Opcode::end && instruction.opcode <= Opcode::pop) {
            step.action = static_cast<Action>(instruction.opcode);
        }
        switch (instruction.opcode) {
            case Opcode::end:
            case Opcode::collapse:
            case Opcode::pop: break;
            case Opcode::push_real: step.real = literal.f64(); break;
            case Opcode::push_string: {
                const std::string_view text = literal.c_string();
                step.text = text.data();
                step.text_length = static_cast<uint32_t>(text.size());
                break;
            }
            case Opcode::push_true:
            case Opcode::push_on:
            case Opcode::push_false:
            case Opcode::push_off: step.integer = instruction.operand; break;
            case Opcode::push_integer: step.integer = literal.i32(); break;
            case Opcode::push_variable:
            case Opcode::push_reference:
            case Opcode::assign: {
                const uint16_t icon = literal.u16();
                step.ref = {icon, literal.u16()};
                if (literal.ok() && !valid_variable(step.ref.id)) bad(EvError::bad_code);
                break;
            }
            case Opcode::unary:
            case Opcode::binary:
            case Opcode::compare: {
                step.token = static_cast<TokenCode>(instruction.operand);
                const bool accepted = instruction.opcode == Opcode::unary    ? accepts_unary(step.token)
                                      : instruction.opcode == Opcode::binary ? accepts_binary(step.token)
                                                                             : accepts_compare(step.token);
                if (!accepted || instruction.operand < 0) bad(EvError::bad_operator);
                break;
            }
            case Opcode::call: {
                const int16_t arguments = literal.i16();
                step.function = literal.i16();
                step.target = static_cast<uint32_t>(arguments);
                if (literal.ok() && (arguments < 0 || static_cast<size_t>(arguments) > value_stack_size)) {
                    bad(EvError::bad_code);
                }
                break;
            }
            case Opcode::logical_and:
            case Opcode::logical_or:
            case Opcode::jump_if_false:
            case Opcode::jump:
                step.target = static_cast<uint16_t>(instruction.operand);
                if (step.target > count) bad(EvError::bad_code);
                break;
            default: bad(EvError::bad_code); break;
        }
        if (!literal.ok() && step.action != Action::fail) {
            const bool uses_pool =
                instruction.opcode == Opcode::push_real || instruction.opcode == Opcode::push_string ||
                instruction.opcode == Opcode::push_integer || instruction.opcode == Opcode::push_variable ||
                instruction.opcode == Opcode::push_reference || instruction.opcode == Opcode::assign ||
                instruction.opcode == Opcode::call;
            if (uses_pool) bad(EvError::bad_code);
        }
    }
    fuse(steps, count);
    return steps;
}

void set_error(EvError error) {
    if (machine.error == EvError::none) machine.error = error;
}

class Run {
public:
    Run(IconId icon, const std::vector<Step>& steps)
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
            if (machine.error != EvError::none) break;
            const Step& step = steps_[pc++];
            switch (step.action) {
                case Action::end: finish(); return;
                case Action::push_real: push(Value::of_real(step.real)); break;
                case Action::push_string: push(Value::of_pointer(step.text, step.text_length)); break;
                case Action::push_true:
                case Action::push_on:
                case Action::push_false:
                case Action::push_off:
                case Action::push_integer:
                    if (machine.top >= value_stack_size) {
                        set_error(EvError::too_complex);
                    } else {
                        stack[machine.top++].set_int(step.integer);
                    }
                    break;
                case Action::push_variable: push_variable(step.ref); break;
                case Action::push_reference: push(Value::of_reference(step.ref)); break;
                case Action::assign: assign(step.ref); break;
                case Action::unary:
                    if (Value* value = top()) unary(*value, step.token);
                    break;
                case Action::binary:
                    if (machine.top - base_ < 2) {
                        set_error(EvError::stack_underflow);
                    } else {
                        Value& left = stack[machine.top - 2];
                        Value& right = stack[machine.top - 1];
                        if (left.is_integer() && right.is_integer() && step.token == TokenCode::plus) {
                            left.set_int(wrapping_add(left.integer(), right.integer()));
                        } else if (left.is_integer() && right.is_integer() && step.token == TokenCode::minus) {
                            left.set_int(wrapping_sub(left.integer(), right.integer()));
                        } else {
                            binary(left, right, step.token);
                        }
                        stack[--machine.top].drop();
                    }
                    break;
                case Action::compare:
                    if (machine.top - base_ < 2) {
                        set_error(EvError::stack_underflow);
                    } else {
                        const int32_t truth = compare(stack[machine.top - 2], stack[machine.top - 1], step.token);
                        stack[machine.top - 1].set_int(truth);
                    }
                    break;
                case Action::call: call(step.function, step.target); break;
                case Action::collapse:
                    if (machine.top - base_ < 2) {
                        set_error(EvError::stack_underflow);
                    } else {
                        stack[machine.top - 2] = std::move(stack[machine.top - 1]);
                        --machine.top;
                    }
                    break;
                case Action::logical_and:
                case Action::logical_or:
                    if (Value* value = top()) {
                        const int32_t truth = truth_of(*value);
                        if (truth == (step.action == Action::logical_or ? 1 : 0)) {
                            pc = step.target;
                        } else {
                            --machine.top;
                        }
                    }
                    break;
                case Action::jump_if_false:
                    if (machine.top == base_) {
                        pc = step.target;
                    } else {
                        Value& value = stack[--machine.top];
                        if (truth_of(value) == 0) pc = step.target;
                        value.drop();
                    }
                    break;
                case Action::jump: pc = step.target; break;
                case Action::pop:
                    if (machine.top > base_) stack[--machine.top].drop();
                    break;
                case Action::assign_and_pop:
                    assign(step.ref);
                    if (machine.top > base_) stack[--machine.top].drop();
                    pc = step.next;
                    break;
                case Action::binary_with_integer:
                    if (binary_with_integer(step.token, step.integer)) pc = step.next;
                    break;
                case Action::variable_with_integer:
                    if (push_variable(step.ref) && binary_with_integer(step.token, step.integer)) pc = step.next;
                    break;
                case Action::compare_and_branch:
                    if (machine.top - base_ < 2) {
                        set_error(EvError::stack_underflow);
                    } else {
                        Value& left = stack[machine.top - 2];
                        Value& right = stack[machine.top - 1];
                        const int32_t truth = left.is_integer() && right.is_integer()
                                                  ? compare_integers(left.integer(), right.integer(), step.token)
                                                  : compare(left, right, step.token);
                        stack[--machine.top].drop();
                        stack[--machine.top].drop();
                        pc = truth ? step.next : step.target;
                    }
                    break;
                case Action::compare_integer_and_branch:
                    if (const int truth = compare_with_integer(step.token, step.integer); truth >= 0) {
                        pc = truth ? step.next : step.target;
                    }
                    break;
                case Action::variable_compare_integer_and_branch:
                    if (!push_variable(step.ref)) break;
                    if (const int truth = compare_with_integer(step.token, step.integer); truth >= 0) {
                        pc = truth ? step.next : step.target;
                    }
                    break;
                default: set_error(step.failure == EvError::none ? EvError::bad_code : step.failure); break;
            }
        }
        unwind();
    }

private:
    // False when the value could not be pushed, or its read raised an error.
    bool push_variable(VariableRef ref) {
        if (machine.top >= value_stack_size) {
            set_error(EvError::too_complex);
            return false;
        }
        Value& slot = machine.stack[machine.top++];
        variables_.var_get(icon_, ref.id, icon_in_world_of(icon_, ref.icon), slot);
        if (slot.is_string() && slot.storage() == StringStorage::runtime_record && !ev_value_make_own(slot)) {
            set_error(EvError::out_of_memory);
        }
        return machine.error == EvError::none;
    }

    // The top value with a literal right operand, which needs a stack entry of its own as the unfused code does.
    bool binary_with_integer(TokenCode token, int32_t number) {
        if (machine.top == base_) {
            set_error(EvError::stack_underflow);
            return false;
        }
        if (machine.top >= value_stack_size) {
            set_error(EvError::too_complex);
            return false;
        }
        Value& left = machine.stack[machine.top - 1];
        if (left.is_integer() && token == TokenCode::plus) {
            left.set_int(wrapping_add(left.integer(), number));
        } else if (left.is_integer() && token == TokenCode::minus) {
            left.set_int(wrapping_sub(left.integer(), number));
        } else {
            Value right = Value::of_int(number);
            binary(left, right, token);
        }
        return true;
    }

    // Pops the top value and compares it with a literal: 1 or 0, or -1 when the stack does not allow it.
    int compare_with_integer(TokenCode token, int32_t number) {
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

    static int32_t truth_of(Value& value) {
        if (value.is_integer()) {
            const int32_t truth = value.integer() != 0;
            value.set_int(truth);
            return truth;
        }
        return ev_value_to_bool(value);
    }

    static void to_number(Value& value) {
        if (!value.is_integer() && !value.is_real() && !ev_convert(value, ValueType::number)) {
            set_error(EvError::out_of_memory);
        }
    }
    static double real_of(const Value& value) { return value.is_real() ? value.real() : value.integer(); }

    void unary(Value& value, TokenCode token) {
        switch (token) {
            case TokenCode::minus:
                to_number(value);
                if (value.is_integer())
                    value.set_int(wrapping_sub(0, value.integer()));
                else
                    value.set_real(-value.real());
                break;
            case TokenCode::logical_not: value.set_int(ev_value_to_bool(value) ^ 1); break;
            default: break;
        }
    }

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
            const ValueText a{left};
            const ValueText b{right};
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
        if (machine.no_assignment > 0) {
            set_error(EvError::improper_assignment);
            return;
        }
        Value* value = top();
        if (!value) return;
        variables_.var_set(icon_, ref.id, icon_in_world_of(icon_, ref.icon), *value);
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
        const size_t first = machine.top - count;
        Value result;
        functions_.call(icon_, id, std::span<Value>{machine.stack + first, count}, result);
        while (machine.top > first) machine.stack[--machine.top].drop();
        push(std::move(result));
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
            machine.stack[base_] = std::move(machine.stack[machine.top - 1]);
            while (machine.top > base_ + 1) machine.stack[--machine.top].clear();
        }
    }

    void unwind() {
        while (machine.top > base_) machine.stack[--machine.top].clear();
        machine.stack[machine.top++].clear();
    }

    IconId icon_;
    const std::vector<Step>& steps_;
    size_t base_;
    VariableAccess& variables_;
    FunctionTable& functions_;
    PieceContext& context_;
    bool paused_;
    WindowId window_;
};

// Runs the steps, leaving one result on the stack above where it began.
void ev_run(IconId icon, const std::vector<Step>& steps) { Run{icon, steps}.execute(); }

}  // namespace

EvError ev_evaluate(IconId icon, ByteSpan compiled, Value& result, bool allow_assignment) {
    const EvError saved_error = std::exchange(machine.error, EvError::none);
    const IconId saved_icon = std::exchange(machine.icon, icon);
    if (!allow_assignment) ++machine.no_assignment;

    EvError prepare_error = EvError::none;
    const std::vector<Step> steps = prepare(compiled, prepare_error);
    if (prepare_error != EvError::none) {
        machine.error = prepare_error;
        result.clear();
    } else {
        ev_run(icon, steps);
        Value& top = machine.stack[--machine.top];
        result = std::move(top);
        if (result.is_string() && result.storage() == StringStorage::pointer && !ev_value_make_own(result)) {
            set_error(EvError::out_of_memory);
        }
    }

    const EvError error = machine.error;
    machine.error = saved_error;
    machine.icon = saved_icon;
    if (!allow_assignment) --machine.no_assignment;
    return error == EvError::stopped ? EvError::none : error;
}

IconId ev_current_icon() { return machine.icon; }

void ev_set_error(EvError error) { set_error(error); }
EvError ev_error() { return machine.error; }

size_t ev_stack_depth() { return machine.top; }

}  // namespace qs
