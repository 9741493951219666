/*
 * Compiles source text or a token stream into a block of instructions for a stack machine, by
 * recursive descent with one method per precedence level. Operands are emitted before their
 * operators; literals, variable references and call records go to a pool and are named by offset.
 * Forward jumps are emitted first and patched once their target is known. The first error ends the
 * parse and keeps the offset of its token, which a second scan maps back to a place in the source.
 */
#include "language/parser.h"

#include <charconv>
#include <optional>
#include <vector>

#include "language/compiled_expression.h"
#include "language/language_seams.h"
#include "language/token_cursor.h"

namespace qs {
namespace {

// One value for the whole process, not one per Parser; parse_call reads it when it meets a
// calculation-only function.
uint8_t compile_flags = compile_flag::initial;

// Reals are read from the first 100 characters of their literal.
constexpr size_t real_literal_limit = 100;
// No instruction has a negative index, so -1 can end a list of jumps linked through their
// operands.
constexpr int16_t end_of_chain = -1;

// The range tests here and in is_operator rest on the order of the TokenCode enumerators: a code
// inserted between equal and not_equal would count as a comparison.
bool is_comparison(TokenCode code) { return code >= TokenCode::equal && code <= TokenCode::not_equal; }
bool is_logical(TokenCode code) { return code == TokenCode::logical_and || code == TokenCode::logical_or; }
// Serves only to choose the error in parse_operand: a missing operand after an operator, as in 2 *
// ), is reported differently from one after an opening parenthesis.
bool is_operator(TokenCode code) {
    return (code >= TokenCode::times && code <= TokenCode::assign) || code == TokenCode::concatenate ||
           code == TokenCode::power;
}
// Words such as else and end are absent, which is how parse_statements comes to a stop at the
// close of a block.
bool starts_statement(TokenCode code) {
    switch (code) {
        case TokenCode::identifier:
        case TokenCode::function_call:
        case TokenCode::test_word:
        case TokenCode::if_word:
        case TokenCode::repeat_word:
        case TokenCode::exit_word:
        case TokenCode::next_word: return true;
        default: return false;
    }
}

uint16_t word_at(ByteSpan body, size_t offset) {
    ByteReader in{body, offset};
    return in.u16();
}

class Parser {
public:
    Parser(IconId file_icon, ByteSpan tokens) : file_icon_(file_icon), tokens_(tokens), cursor_(tokens) {
        // Room for the header comes first, so the first pooled item has offset
        // compiled_header_size and not 0.
        pool_.zeros(compiled_header_size);
    }

    ParseResult parse(bool expression) {
        const bool ok = expression ? parse_whole_expression() : parse_script();
        ParseResult result;
        if (ok) {
            // Jumps patched to the end of the code need an instruction to land on: when a one-line
            // if is the last statement, its false branch goes to this one.
            emit(Opcode::end, 0);
            if (std::optional<Bytes> block = assemble_compiled(pool_.view(), code_, tokens_)) {
                result.block = std::move(*block);
                return result;
            }
            fail(EvError::out_of_memory);
        }
        result.error = error_ == EvError::none ? EvError::syntax : error_;
        result.stop_offset = stop_offset_;
        return result;
    }

private:
    // Nesting of statements, expressions and operands, held to the limit.
    class Depth {
    public:
        explicit Depth(Parser& parser) : parser_(parser) { ++parser_.depth_; }
        ~Depth() { --parser_.depth_; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
        // The constructor has already counted this level, so a depth equal to the limit still
        // passes. A parenthesis costs two levels, one for the operand and one for the expression
        // inside: x alone reaches 2, (x) reaches 4.
        bool ok() { return parser_.depth_ <= parse_depth_limit || parser_.fail(EvError::too_complex); }

    private:
        Parser& parser_;
    };

    // Only the first error and its token offset are kept, so a later call while the parse unwinds
    // cannot hide the cause. The result is false in each case, which lets callers return it
    // directly.
    bool fail(EvError error) {
        if (error_ == EvError::none) {
            error_ = error;
            stop_offset_ = cursor_.current().offset;
        }
        return false;
    }

    TokenCode code() const { return cursor_.code(); }
    void advance() { cursor_.advance(); }
    // On failure the unexpected token stays current, so the recorded offset points at it.
    bool expect(TokenCode wanted, EvError otherwise) {
        if (code() != wanted) return fail(otherwise);
        advance();
        return true;
    }

    // The index the next emitted instruction will get, used as the target of jumps to this point.
    int16_t here() const { return static_cast<int16_t>(code_.size()); }
    int16_t emit(Opcode opcode, int16_t operand) {
        code_.push_back({opcode, operand});
        return static_cast<int16_t>(code_.size() - 1);
    }
    void patch(int16_t at, int16_t target) { code_[static_cast<size_t>(at)].operand = target; }
    // Unpatched jumps form a list: each operand holds the index of the jump before it. With the
    // head at 12, then 9, then 4, all three end up at `target`. The link must be read before patch
    // overwrites it.
    void patch_chain(int16_t chain, int16_t target) {
        while (chain != end_of_chain) {
            const int16_t next = code_[static_cast<size_t>(chain)].operand;
            patch(chain, target);
            chain = next;
        }
    }

    // The operand keeps the 16 bits of the offset: 40000 is stored as -25536, and a cast to
    // uint16_t gives 40000 again.
    int16_t pool_offset() const { return static_cast<int16_t>(static_cast<uint16_t>(pool_.size())); }
    // Copies the body of the current token, so this and the literal methods below must run before
    // advance().
    int16_t pool_body() {
        const int16_t offset = pool_offset();
        pool_.bytes(cursor_.current().body);
        return offset;
    }
    int16_t pool_integer() {
        const std::string_view digits = text_of(cursor_.current().body);
        int64_t value = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9') break;
            value = value * 10 + (c - '0');
            // Stopping here keeps the int64_t from overflowing on a long literal; the clamp below
            // then stores INT32_MAX, so 3000000000 becomes 2147483647.
            if (value > INT32_MAX) break;
        }
        const int16_t offset = pool_offset();
        pool_.i32(static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX)));
        return offset;
    }
    int16_t pool_real() {
        const std::string_view text = text_of(cursor_.current().body).substr(0, real_literal_limit);
        // from_chars leaves the value alone when it can read no number, so such a literal is 0.0.
        // The fixed format takes no exponent.
        double value = 0.0;
        (void)std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
        const int16_t offset = pool_offset();
        pool_.f64(value);
        return offset;
    }
    int16_t pool_string() {
        const int16_t offset = pool_offset();
        pool_.bytes(cursor_.current().body).u8(0);
        return offset;
    }
    // A call has one operand but needs two numbers, so the argument count and then the function id
    // go to the pool as 16-bit values.
    int16_t pool_call(size_t count, FunctionId id) {
        const int16_t offset = pool_offset();
        pool_.i16(static_cast<int16_t>(count)).i16(id);
        return offset;
    }

    // expression: name := expression | logical
    bool parse_expression() {
        Depth depth{*this};
        if (!depth.ok()) return false;
        // Both forms begin with an identifier, so one token of lookahead tells an assignment from
        // a read.
        if (code() == TokenCode::identifier && cursor_.peek() == TokenCode::assign) {
            const int16_t ref = pool_body();
            advance();
            advance();
            // Recursing on the right lets assignments chain: a := b := 3 emits push 3, assign b,
            // assign a. The assigned value stays on the stack as the value of the expression.
            if (!parse_expression()) return false;
            emit(Opcode::assign, ref);
            return true;
        }
        return parse_logical();
    }

    bool parse_logical() {
        if (!parse_comparison()) return false;
        // And and or share one level and group from the left, so a | b & c is (a | b) & c.
        while (is_logical(code())) {
            const Opcode opcode = code() == TokenCode::logical_and ? Opcode::logical_and : Opcode::logical_or;
            advance();
            const int16_t jump = emit(opcode, 0);
            if (!parse_comparison()) return false;
            // The jump lands just past the right operand, so that operand can be skipped. For a &
            // b the code is push a, logical_and to 3, push b, and 3 is the next instruction.
            patch(jump, here());
        }
        return true;
    }

    // x > 1 & < 5 compares x again with each later operand, x read once.
    bool parse_comparison() {
        if (!parse_concatenation()) return false;
        if (!is_comparison(code())) return true;
        const TokenCode first = code();
        advance();
        if (!parse_concatenation()) return false;
        emit(Opcode::compare, static_cast<int16_t>(first));
        // Taken only when a comparison follows the and/or directly; otherwise the and/or is left
        // for parse_logical. In x > 1 & < 5 the code is push x, push 1, compare, logical_and to 6,
        // push 5, compare, collapse.
        while (is_logical(code()) && is_comparison(cursor_.peek())) {
            const Opcode opcode = code() == TokenCode::logical_and ? Opcode::logical_and : Opcode::logical_or;
            advance();
            const TokenCode next = code();
            advance();
            const int16_t jump = emit(opcode, 0);
            if (!parse_concatenation()) return false;
            emit(Opcode::compare, static_cast<int16_t>(next));
            patch(jump, here());
        }
        // Emitted after the last patch, so the skipping path and the full path both run it.
        emit(Opcode::collapse, 0);
        // Comparisons do not chain without an and/or: a < b < c is a syntax error.
        if (is_comparison(code())) return fail(EvError::syntax);
        return true;
    }

    // Emits each operator after its right operand and loops rather than recursing, which groups
    // from the left: 10 - 4 - 3 becomes 10, 4, minus, 3, minus, giving 3.
    template <typename Operand, typename Accepts>
    bool parse_binary(Operand operand, Accepts accepts) {
        if (!(this->*operand)()) return false;
        while (accepts(code())) {
            const TokenCode op = code();
            advance();
            if (!(this->*operand)()) return false;
            emit(Opcode::binary, static_cast<int16_t>(op));
        }
        return true;
    }

    // The order of calls from here down sets precedence, loosest first: concatenation, plus and
    // minus, times and divide, power. So 1 + 2 * 3 emits 1, 2, 3, times, plus.
    bool parse_concatenation() {
        return parse_binary(&Parser::parse_additive, [](TokenCode c) { return c == TokenCode::concatenate; });
    }
    bool parse_additive() {
        return parse_binary(&Parser::parse_multiplicative,
                            [](TokenCode c) { return c == TokenCode::plus || c == TokenCode::minus; });
    }
    bool parse_multiplicative() {
        return parse_binary(&Parser::parse_power,
                            [](TokenCode c) { return c == TokenCode::times || c == TokenCode::divide; });
    }
    // Left-associative: 2 ** 3 ** 2 is 64.
    bool parse_power() {
        return parse_binary(&Parser::parse_primary, [](TokenCode c) { return c == TokenCode::power; });
    }

    // One prefix, applied to the whole operand: -2 ** 2 is (-2) ** 2.
    bool parse_primary() {
        const TokenCode prefix = code();
        if (prefix != TokenCode::plus && prefix != TokenCode::minus && prefix != TokenCode::logical_not) {
            return parse_operand();
        }
        advance();
        // Goes to parse_operand, not back to parse_primary, so a second prefix needs parentheses:
        // -(-2) is accepted, - -2 is not.
        if (!parse_operand()) return false;
        emit(Opcode::unary, static_cast<int16_t>(prefix));
        return true;
    }

    bool parse_operand() {
        Depth depth{*this};
        if (!depth.ok()) return false;
        switch (code()) {
            case TokenCode::open_parenthesis:
                advance();
                return parse_expression() && expect(TokenCode::close_parenthesis, EvError::missing_close_parenthesis);
            case TokenCode::integer: emit(Opcode::push_integer, pool_integer()); break;
            case TokenCode::real: emit(Opcode::push_real, pool_real()); break;
            case TokenCode::string: emit(Opcode::push_string, pool_string()); break;
            case TokenCode::true_word: emit(Opcode::push_true, 1); break;
            case TokenCode::on_word: emit(Opcode::push_on, 1); break;
            case TokenCode::false_word: emit(Opcode::push_false, 0); break;
            case TokenCode::off_word: emit(Opcode::push_off, 0); break;
            case TokenCode::identifier: emit(Opcode::push_variable, pool_body()); break;
            // Calls and tests take their own closing parenthesis, so they return past the shared
            // advance() below, which is for one-token operands.
            case TokenCode::function_call: return parse_call();
            case TokenCode::test_word: return parse_test();
            default:
                return fail(is_operator(cursor_.previous()) ? EvError::operand_missing : EvError::expected_expression);
        }
        advance();
        return true;
    }

    // Test(condition, value [, value]): the value that the condition picks; 0 without a third.
    bool parse_test() {
        advance();
        if (!expect(TokenCode::open_parenthesis, EvError::missing_open_parenthesis) || !parse_expression()) {
            return false;
        }
        if (!expect(TokenCode::separator, EvError::test_arguments)) return false;
        // Only the chosen value is run. With one-instruction parts, Test(c, a) becomes 0 c, 1
        // jump_if_false to 4, 2 a, 3 jump to 5, 4 push_false.
        const int16_t to_else = emit(Opcode::jump_if_false, 0);
        if (!parse_expression()) return false;
        const int16_t to_end = emit(Opcode::jump, 0);
        patch(to_else, here());
        if (code() == TokenCode::separator) {
            advance();
            if (!parse_expression()) return false;
        } else {
            emit(Opcode::push_false, 0);
        }
        patch(to_end, here());
        return expect(TokenCode::close_parenthesis, EvError::missing_close_parenthesis);
    }

    bool parse_call() {
        // The id is in the token's body, so it must be read before advancing.
        const auto id = static_cast<FunctionId>(word_at(cursor_.current().body, 0));
        advance();
        if (!expect(TokenCode::open_parenthesis, EvError::missing_open_parenthesis)) return false;
        // The signature decides how the arguments are parsed, so a call cannot be compiled without
        // one.
        const std::optional<FunctionSignature> signature = ev_functions().signature(file_icon_, id);
        if (!signature) return fail(is_system_function(id) ? EvError::unknown_function : EvError::no_signature);
        if (signature->calculation_only && !(compile_flags & compile_flag::calculation_icon)) {
            return fail(EvError::calculation_only);
        }
        size_t count = 0;
        if (!ev_parse_call_args(*signature, count)) return false;
        // ev_parse_call_args succeeds only with the closing parenthesis current; this steps over
        // it.
        advance();
        emit(Opcode::call, pool_call(count, id));
        return true;
    }

    // The arguments as the signature asks for them, up to the closing ")", which stays current.
    bool ev_parse_call_args(const FunctionSignature& signature, size_t& count) {
        size_t position = 0;
        // Ends when the signature has no kind for the position. With last_kind_repeats the kinds
        // do not run out, so a missing separator ends the list instead.
        for (std::optional<ValueType> kind; (kind = signature.kind_at(position)); ++position) {
            // Checked for the first position only, so f() has no arguments, while a gap after a
            // separator is handled below.
            if (position == 0 && code() == TokenCode::close_parenthesis) break;
            if (position > 0) {
                if (code() != TokenCode::separator) break;
                advance();
            }
            if (*kind == ValueType::reference) {
                if (code() != TokenCode::identifier) {
                    // Leaves an optional reference out of the count; the check after the loop then
                    // decides whether the current token may follow.
                    if (position >= signature.required) break;
                    return fail(EvError::argument_not_variable);
                }
                emit(Opcode::push_reference, pool_body());
                advance();
            } else if (code() == TokenCode::separator || code() == TokenCode::close_parenthesis) {
                // An empty place still counts as an argument and pushes 0: with three value
                // parameters, f(a,,b) pushes a, 0 and b.
                emit(Opcode::push_false, 0);
            } else if (!parse_expression()) {
                return false;
            }
            ++count;
        }
        if (code() != TokenCode::close_parenthesis) {
            if (code() == TokenCode::end || code() == TokenCode::line_end) {
                return fail(EvError::missing_close_parenthesis);
            }
            if (signature.forgiving) {
                if (!skip_surplus_arguments()) return false;
            } else {
                // If the signature still has a kind for this position, the loop stopped for lack
                // of a separator, so a parenthesis is missing; otherwise there is one argument too
                // many.
                return fail(signature.kind_at(position) ? EvError::missing_close_parenthesis
                                                        : EvError::too_many_arguments);
            }
        }
        if (count < signature.required) {
            if (!signature.forgiving) return fail(EvError::not_enough_arguments);
            // Each filler raises `count` too, so the pooled count matches the values pushed: three
            // required and one given adds two zeros.
            for (; count < signature.required; ++count) emit(Opcode::push_false, 0);
        }
        return true;
    }

    // Up to the call's own ")", which stays current.
    bool skip_surplus_arguments() {
        int nesting = 0;
        // Parentheses inside the surplus are balanced, so only one at nesting 0 ends the loop.
        // Nothing is emitted for the skipped tokens, so these arguments are never evaluated.
        while (nesting > 0 || code() != TokenCode::close_parenthesis) {
            if (code() == TokenCode::end || code() == TokenCode::line_end) {
                return fail(EvError::missing_close_parenthesis);
            }
            if (code() == TokenCode::open_parenthesis) ++nesting;
            if (code() == TokenCode::close_parenthesis) --nesting;
            advance();
        }
        return true;
    }

    bool parse_whole_expression() {
        // An empty expression is valid and compiles to the closing end instruction alone.
        if (code() == TokenCode::end) return true;
        if (!parse_expression()) return false;
        return code() == TokenCode::end || fail(EvError::syntax);
    }

    bool parse_script() {
        bool at_start = true;
        if (!parse_statements(at_start)) return false;
        if (code() == TokenCode::line_end) advance();
        if (code() == TokenCode::end) return true;
        // After x := 1 y the leftover y follows a statement, which is a syntax error; a token that
        // cannot begin a statement at the start of a line gets bad_statement_start.
        return fail(at_start ? EvError::bad_statement_start : EvError::syntax);
    }

    // Statements separated by line ends, up to a token that starts none. `at_start` tells whether that token
    // stands where a statement could have started.
    bool parse_statements(bool& at_start) {
        for (;;) {
            at_start = true;
            while (code() == TokenCode::line_end) advance();
            if (!starts_statement(code())) return true;
            if (!parse_statement()) return false;
            at_start = false;
            // Two statements need a line end between them. Without one, control returns to the
            // caller, which checks whether the token may stand there.
            if (code() != TokenCode::line_end) return true;
        }
    }

    // The statements of a block, which must stop at one of its closing words.
    bool parse_block(bool allow_else) {
        bool at_start = true;
        if (!parse_statements(at_start)) return false;
        // The closing word stays current, so the caller can tell else from end.
        if (code() == TokenCode::end_word || (allow_else && code() == TokenCode::else_word)) return true;
        if (code() == TokenCode::end) return fail(EvError::expected_end);
        return fail(at_start ? EvError::bad_statement_start : EvError::syntax);
    }

    bool parse_end(TokenCode closing, EvError otherwise) {
        // Needed after a one-line else, where the line end before "end if" has not been read;
        // parse_block has already passed its line ends.
        if (code() == TokenCode::line_end) advance();
        return expect(TokenCode::end_word, EvError::expected_end) && expect(closing, otherwise);
    }

    // `ended` tells whether the statement was an if that took its "end if".
    bool parse_statement(bool* ended = nullptr) {
        Depth depth{*this};
        if (!depth.ok()) return false;
        if (ended) *ended = false;
        switch (code()) {
            case TokenCode::identifier: {
                const int16_t ref = pool_body();
                advance();
                if (!expect(TokenCode::assign, EvError::expected_assignment) || !parse_expression()) return false;
                emit(Opcode::assign, ref);
                // An assignment leaves its value on the stack. Dropping it, as for calls and
                // tests, keeps statements in a loop from piling up values.
                emit(Opcode::pop, 0);
                return true;
            }
            case TokenCode::function_call:
                if (!parse_call()) return false;
                emit(Opcode::pop, 0);
                return true;
            case TokenCode::test_word:
                if (!parse_test()) return false;
                emit(Opcode::pop, 0);
                return true;
            case TokenCode::if_word: return parse_if(ended);
            case TokenCode::repeat_word: return parse_repeat();
            case TokenCode::exit_word:
                advance();
                if (code() != TokenCode::repeat_word) {
                    // exit alone stops the whole expression, with the value on top of the stack.
                    emit(Opcode::end, 0);
                    return true;
                }
                // A negative target means that no loop encloses the statement.
                if (continue_target_ < 0) return fail(EvError::outside_loop);
                advance();
                // The target is not known yet, so the jump stores the former head of the exit list
                // and becomes the new head.
                exit_chain_ = emit(Opcode::jump, exit_chain_);
                return true;
            case TokenCode::next_word:
                advance();
                if (code() != TokenCode::repeat_word) return fail(EvError::expected_repeat);
                if (continue_target_ < 0) return fail(EvError::outside_loop);
                advance();
                emit(Opcode::jump, continue_target_);
                return true;
            default: return fail(EvError::bad_statement_start);
        }
    }

    // The part after else: a block up to "end if", or one statement on the same line (an else-if chain shares the
    // "end if" of its last if).
    bool parse_else(bool block_if, bool* ended) {
        advance();
        if (code() == TokenCode::line_end) {
            advance();
            *ended = true;
            // This form needs its own "end if", even when the if before it was written on one
            // line.
            return parse_block(false) && parse_end(TokenCode::if_word, EvError::expected_if);
        }
        bool inner_ended = false;
        if (!parse_statement(&inner_ended)) return false;
        *ended = inner_ended;
        // In else if b then with a block, the inner if has taken the "end if" and the outer one
        // must not ask for another. If the inner statement fits on one line, the "end if" after it
        // belongs to the outer if.
        if (block_if && !inner_ended) {
            *ended = true;
            return parse_end(TokenCode::if_word, EvError::expected_if);
        }
        return true;
    }

    bool parse_if(bool* ended) {
        bool took_end = false;
        advance();
        if (!parse_expression() || !expect(TokenCode::then_word, EvError::expected_then)) return false;
        // Without an else this jump goes past the statements. With one, it goes past the extra
        // jump that ends the true branch, to the first instruction of the else part.
        const int16_t to_else = emit(Opcode::jump_if_false, 0);
        if (code() == TokenCode::line_end) {
            advance();
            if (!parse_block(true)) return false;
            if (code() == TokenCode::else_word) {
                const int16_t to_end = emit(Opcode::jump, 0);
                patch(to_else, here());
                if (!parse_else(true, &took_end)) return false;
                patch(to_end, here());
            } else {
                patch(to_else, here());
                if (!parse_end(TokenCode::if_word, EvError::expected_if)) return false;
            }
            took_end = true;
        } else {
            if (!parse_statement()) return false;
            // An else on the next line belongs to this one-line if, even when a block if encloses
            // it. The lookahead leaves the line end unread when no else follows, so it can still
            // separate statements.
            const bool else_follows = code() == TokenCode::else_word ||
                                      (code() == TokenCode::line_end && cursor_.peek() == TokenCode::else_word);
            if (else_follows) {
                if (code() == TokenCode::line_end) advance();
                const int16_t to_end = emit(Opcode::jump, 0);
                patch(to_else, here());
                if (!parse_else(false, &took_end)) return false;
                patch(to_end, here());
            } else {
                patch(to_else, here());
            }
        }
        if (ended) *ended = took_end;
        return true;
    }

    bool parse_loop_body(int16_t continue_target) {
        continue_target_ = continue_target;
        // The loop's own test starts the exit list, so a finished loop and each exit repeat jump
        // to the same place.
        exit_chain_ = emit(Opcode::jump_if_false, end_of_chain);
        if (!expect(TokenCode::line_end, EvError::expected_line_end)) return false;
        if (!parse_block(false) || !parse_end(TokenCode::repeat_word, EvError::expected_repeat)) return false;
        emit(Opcode::jump, continue_target);
        // Uses the member, not the index emitted above, because exits in the body have moved the
        // head of the list.
        patch_chain(exit_chain_, here());
        return true;
    }

    bool parse_repeat() {
        // An inner loop overwrites both fields. They are restored after it, also on failure, so a
        // later exit repeat or next repeat acts on the outer loop again and the outer exits stay
        // linked.
        const int16_t outer_continue = continue_target_;
        const int16_t outer_exits = exit_chain_;
        advance();
        bool ok = false;
        if (code() == TokenCode::while_word) {
            advance();
            // Taken before the condition is parsed, so each round evaluates the condition again.
            const int16_t top = here();
            ok = parse_expression() && parse_loop_body(top);
        } else if (code() == TokenCode::with_word) {
            ok = parse_repeat_with();
        } else {
            ok = fail(EvError::expected_while_or_with);
        }
        continue_target_ = outer_continue;
        exit_chain_ = outer_exits;
        return ok;
    }

    // The variable takes the first value, then steps by one until it passes the last; after a full run it holds
    // the value one step beyond.
    bool parse_repeat_with() {
        advance();
        if (code() != TokenCode::identifier) return fail(EvError::malformed_repeat_with);
        // Pooled once; reading and assigning the loop variable share this offset.
        const int16_t ref = pool_body();
        advance();
        if (!expect(TokenCode::assign, EvError::malformed_repeat_with) || !parse_expression()) return false;
        const bool down = code() == TokenCode::down_word;
        if (down) advance();
        if (!expect(TokenCode::to_word, EvError::malformed_repeat_with)) return false;
        // The first round skips the step. For i := 1 to 3: 0 push 1, 1 jump to 5, 2 push i, 3 push
        // 1, 4 plus, 5 assign i, 6 push 3, 7 compare, 8 collapse, 9 jump_if_false.
        const int16_t to_assign = emit(Opcode::jump, 0);
        const int16_t step = here();
        emit(Opcode::push_variable, ref);
        emit(Opcode::push_true, 1);
        emit(Opcode::binary, static_cast<int16_t>(down ? TokenCode::minus : TokenCode::plus));
        patch(to_assign, here());
        emit(Opcode::assign, ref);
        // No pop comes before this, so the assigned value is the left side of the comparison. The
        // last value is evaluated again in each round, and a change to it in the body takes
        // effect.
        if (!parse_expression()) return false;
        emit(Opcode::compare, static_cast<int16_t>(down ? TokenCode::greater_or_equal : TokenCode::less_or_equal));
        emit(Opcode::collapse, 0);
        // next repeat goes to the step, not to the test, so the variable still advances. After 1
        // to 3 it holds 4, and after 3 down to 1 it holds 0.
        return parse_loop_body(step);
    }

    IconId file_icon_;
    ByteSpan tokens_;
    TokenCursor cursor_;
    ByteWriter pool_;
    std::vector<Instruction> code_;
    EvError error_ = EvError::none;
    size_t stop_offset_ = 0;
    int depth_ = 0;
    int16_t continue_target_ = -1;
    int16_t exit_chain_ = end_of_chain;
};

}  // namespace

// Returns the former flags, so a caller can put them back after compiling.
uint8_t ev_set_compile_flags(uint8_t flags) { return std::exchange(compile_flags, flags); }

ParseResult ev_parse_tokens(IconId file_icon, ByteSpan tokens, bool expression) {
    return Parser{file_icon, tokens}.parse(expression);
}

CompileResult ev_compile(IconId file_icon, std::string_view source, const ScanOptions& options) {
    // Text from the first zero byte on is ignored, and the reported length counts only what comes
    // before it. With no zero byte, find gives npos and the whole text stays.
    source = source.substr(0, source.find('\0'));
    CompileResult result;
    ScanResult scanned = ev_scan_source(file_icon, source, options);
    if (scanned.error != EvError::none) {
        result.error = scanned.error;
        result.error_position = scanned.error_position;
        result.error_length = scanned.error_length;
        return result;
    }
    ParseResult parsed = ev_parse_tokens(file_icon, scanned.tokens, options.mode == ScanMode::expression);
    result.error = parsed.error;
    // Stands for expression_too_long and out_of_memory, which concern no single token; other parse
    // errors replace it below.
    result.error_length = source.size();
    if (parsed.error == EvError::none) {
        result.block = std::move(parsed.block);
    } else if (parsed.error != EvError::expression_too_long && parsed.error != EvError::out_of_memory) {
        const SourceSpan span = ev_locate_error(file_icon, source, options, parsed.stop_offset);
        result.error_position = span.position;
        result.error_length = span.length;
    }
    return result;
}

// `source` and `options` must be those of the failed parse, because `stop_offset` counts bytes in
// the token stream they produce.
SourceSpan ev_locate_error(IconId file_icon, std::string_view source, const ScanOptions& options, size_t stop_offset) {
    source = source.substr(0, source.find('\0'));
    std::vector<TokenSpan> spans;
    const ScanResult scanned = ev_scan_source(file_icon, source, options, &spans);
    const SourceSpan whole{0, source.size()};
    if (scanned.error != EvError::none) return whole;
    for (size_t i = 0; i < spans.size(); ++i) {
        // A token owns the bytes up to the start of the next, and the last one those up to the end
        // of the stream. With starts 0, 4 and 6, offset 5 belongs to the second token.
        const size_t next = i + 1 < spans.size() ? spans[i + 1].stream_offset : scanned.tokens.size();
        if (stop_offset < spans[i].stream_offset || stop_offset >= next) continue;
        // An error at the end token, such as a missing "end if", marks the whole source.
        if (scanned.tokens[spans[i].stream_offset] == static_cast<uint8_t>(TokenCode::end)) return whole;
        return {spans[i].source_position, spans[i].source_length};
    }
    return whole;
}

}  // namespace qs
