/*
 * Turns the pattern into code in one pass, without building a tree. A Scanner hands out one token
 * at a time, and a recursive-descent Compiler appends words as it reads, going back only to fill
 * in an operator's skip count once its right operand is known. The scanner needs the token before
 * to find an implicit and, so tokens must be taken strictly in order. The code keeps positions in
 * place of text, so whoever reads it needs the same pattern.
 */
#include "presentation/search/boolean_compiler.h"

#include <algorithm>

#include "foundation/messages/alerts.h"
#include "platform/os/codepage.h"
#include "platform/os/integers.h"

namespace qs {
namespace {

enum class Token : int8_t {
    unterminated_quote = -1,
    end = 0,
    open = 1,
    close = 2,
    and_then = 3,
    or_else = 4,
    negate = 5,
    term = 6,
};

class Scanner {
public:
    explicit Scanner(std::string_view pattern) : pattern_(pattern) {}

    Token next() {
        while (position_ < pattern_.size() && os::is_space(pattern_[position_])) ++position_;
        // scan() still sees the previous token in token_ here, which is how it tells that a term
        // or a ")" came before.
        token_ = scan();
        return token_;
    }
    Token token() const { return token_; }
    const BooleanTerm& term() const { return term_; }

private:
    static bool ends_term(char c) {
        return c == '&' || c == '|' || c == '!' || c == '(' || c == ')' || os::is_space(c);
    }

    Token scan() {
        if (position_ >= pattern_.size()) return Token::end;
        // What comes right after a term, or a "!" after ")", is joined to it by an and that takes no text.
        const bool after_term = token_ == Token::term;
        switch (pattern_[position_]) {
            case '!':
                // position_ stays on the "!", so the next call reads it again, now after an and,
                // and answers negate.
                if (after_term || token_ == Token::close) return Token::and_then;
                ++position_;
                return Token::negate;
            case '&': ++position_; return Token::and_then;
            case '|': ++position_; return Token::or_else;
            case '(': ++position_; return Token::open;
            case ')': ++position_; return Token::close;
            default: return after_term ? Token::and_then : scan_term();
        }
    }

    Token scan_term() {
        if (pattern_[position_] == '"') {
            const size_t start = ++position_;
            while (position_ < pattern_.size() && pattern_[position_] != '"') skip_escaped();
            if (position_ >= pattern_.size()) return Token::unterminated_quote;
            // Both quotes are left out: for "big cat" at the very start of the pattern this is
            // start 1, length 7.
            set_term(start, position_ - start, true);
            ++position_;
            return Token::term;
        }
        const size_t start = position_;
        while (position_ < pattern_.size() && !ends_term(pattern_[position_])) skip_escaped();
        set_term(start, position_ - start, false);
        return Token::term;
    }

    void skip_escaped() {
        // A backslash that ends the pattern has nothing to keep; without the size test position_
        // would pass the end.
        if (pattern_[position_] == '\\' && position_ + 1 < pattern_.size()) ++position_;
        ++position_;
    }

    void set_term(size_t start, size_t length, bool quoted) {
        // The casts lose nothing, as the pattern has been cut to 409 characters.
        term_ = {static_cast<int16_t>(start), static_cast<int16_t>(length), quoted};
    }

    std::string_view pattern_;
    size_t position_ = 0;
    Token token_ = Token::end;
    BooleanTerm term_{};
};

class Compiler {
public:
    Compiler(std::string_view pattern, BooleanSearchCode& code) : scanner_(pattern), code_(code) {}

    BooleanError compile() {
        code_.clear();
        scanner_.next();
        if (expression()) {
            if (scanner_.token() == Token::close) {
                fail(BooleanError::missing_left_parenthesis);
            } else if (scanner_.token() != Token::end) {
                fail(BooleanError::trailing_text);
            }
        }
        if (error_ == BooleanError::none) {
            code_.push_back(boolean_op::end);
        } else {
            code_.clear();
        }
        return error_;
    }

private:
    bool fail(BooleanError error) {
        // The innermost level fails first and the levels around it call this again on their way
        // out, so the first error has to stay.
        if (error_ == BooleanError::none) error_ = error;
        return false;
    }

    bool expression() {
        if (!operand()) return fail(BooleanError::missing_criteria);
        while (scanner_.token() == Token::and_then || scanner_.token() == Token::or_else) {
            code_.push_back(scanner_.token() == Token::and_then ? boolean_op::and_then : boolean_op::or_else);
            const size_t skip = code_.size();
            code_.push_back(0);
            scanner_.next();
            if (!operand()) return fail(BooleanError::syntax_error);
            // For "a & b" the count sits at word 5 and the code is now 10 words long, so it
            // becomes 5: itself and the four words of b. An empty right operand gives 1.
            code_[skip] = wrap16(static_cast<int64_t>(code_.size() - skip));
        }
        return true;
    }

    // Any token that cannot begin an operand makes an empty one: "a &" and "a | )" compile.
    bool operand() {
        const bool negated = scanner_.token() == Token::negate;
        if (negated) {
            code_.push_back(boolean_op::begin_not);
            scanner_.next();
        }
        if (scanner_.token() == Token::term) {
            const BooleanTerm& term = scanner_.term();
            // The words are copied before next() runs, since the reference is to the scanner's own
            // term, which the next term overwrites.
            code_.insert(code_.end(), {boolean_op::term, term.start, term.length, int16_t{term.quoted}});
            scanner_.next();
        } else if (scanner_.token() == Token::open) {
            scanner_.next();
            if (!expression()) return fail(BooleanError::possible_error);
            if (scanner_.token() != Token::close) return fail(BooleanError::missing_right_parenthesis);
            scanner_.next();
        }
        // The pair encloses the whole operand: "!(a | b)" negates the answer of both terms, while
        // in "!a | b" it closes right after a.
        if (negated) code_.push_back(boolean_op::end_not);
        return true;
    }

    Scanner scanner_;
    BooleanSearchCode& code_;
    BooleanError error_ = BooleanError::none;
};

}  // namespace

BooleanError srch_compile_boolean(std::string_view pattern, BooleanSearchCode& code) {
    pattern = pattern.substr(0, std::min(pattern.find('\0'), boolean_pattern_limit));
    return Compiler{pattern, code}.compile();
}

void srch_report_boolean_error(BooleanError error) {
    if (error != BooleanError::none) (void)msg_alert(alert::search_failed, int32_t{raw(error)});
}

}  // namespace qs
