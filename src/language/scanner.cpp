/*
 * Turns source text into the byte stream of tokens that the parser reads. ev_scan_source drives
 * the loop: ev_scan_token picks a scanner by the character at the cursor, StatementCheck judges
 * the token in its statement and may change its code, and the result is appended to the stream.
 * Names are resolved during the scan, so the stream holds variable and function ids rather than
 * their spelling. Scanners advance a shared cursor and report error offsets relative to the
 * token's start, which the driver turns into source positions. The first error ends the scan and
 * empties the stream.
 */
#include "language/scanner.h"

#include <algorithm>
#include <array>

#include "foundation/flowline/icon_titles.h"
#include "foundation/flowline/nodes.h"
#include "foundation/memory/memory.h"
#include "foundation/strings/intl_settings.h"
#include "language/language_seams.h"

namespace qs {
namespace {

// A token's text has room for this many characters; runs of white space for one less.
constexpr size_t token_text_limit = line_length_limit - 1;
// Compared with > in scan_white, so a run of line_length_limit - 2 blanks still passes.
constexpr size_t blank_run_limit = line_length_limit - 2;
// Ten digits or more do not fit a 32-bit integer literal.
constexpr size_t integer_digit_limit = 9;
// The stored block, with its code and pool, cannot pass what a 16-bit offset reaches.
constexpr size_t stream_size_limit = mem_resize_limit;

constexpr char cr = '\r';
constexpr char lf = '\n';

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_word_char(char c) { return is_ascii_letter(c) || is_ascii_digit(c) || c == '_'; }
// The carriage return is left out on purpose: it ends a line and makes a token, while a bare line
// feed counts as a blank.
bool is_white(char c) { return c == ' ' || c == '\t' || c == lf || c == '\v' || c == '\f'; }

// Reading past the end gives a zero character, which belongs to no character class here, so the
// scanning loops stop without a bounds test of their own.
char at(std::string_view text, size_t i) { return i < text.size() ? text[i] : '\0'; }

// The library's own icons hang below icon 2 of their file.
bool in_library_area(IconId file_icon) {
    return nd_is_within(file_icon, icon_id(world_of(file_icon), icon_number::library_root));
}

std::string_view trim_trailing_blanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::string unescape_title(std::string_view quoted) {
    std::string title;
    for (size_t i = 0; i < quoted.size(); ++i) {
        // A backslash gives way to the character after it, whatever that is; one at the very end
        // has nothing to escape and is kept.
        if (quoted[i] == '\\' && i + 1 < quoted.size()) ++i;
        title += quoted[i];
    }
    return title;
}

char decimal_or_locale(char decimal) { return decimal ? decimal : intl_settings().decimal; }
char list_or_locale(char list) { return list ? list : intl_settings().list; }

// error_offset counts from the token's start, and for most errors the length of text becomes the
// length of the marked source.
ScannedToken fail(EvError status, size_t error_offset = 0, std::string text = {}) {
    ScannedToken token;
    token.status = status;
    token.error_offset = error_offset;
    token.text = std::move(text);
    return token;
}

ScannedToken token_of(TokenCode code, std::string text = {}) {
    ScannedToken token;
    token.code = code;
    token.text = std::move(text);
    return token;
}

ScannedToken scan_white(std::string_view source, size_t& cursor) {
    const size_t start = cursor;
    while (is_white(at(source, cursor))) ++cursor;
    const char next = at(source, cursor);
    // Blanks before a line's end or the text's end are folded into that token, so they are not
    // held to the run limit below.
    if (next == cr) {
        ++cursor;
        if (at(source, cursor) == lf) ++cursor;
        return token_of(TokenCode::line_end);
    }
    if (next == '\0') return token_of(TokenCode::end);
    if (cursor - start > blank_run_limit) return fail(EvError::part_too_long);
    return token_of(TokenCode::skipped, std::string{source.substr(start, cursor - start)});
}

// The comment runs to the line's end or to a continuation mark. The byte that closes a skipped-text body cannot be
// kept inside one, so it is left out.
ScannedToken scan_comment(std::string_view source, size_t& cursor, size_t marker_length) {
    // The stored text begins with a semicolon whichever marker the source used: "-- note" is kept
    // as "; note".
    std::string text = ";";
    cursor += marker_length;
    for (char c = at(source, cursor); c != '\0' && c != cr && c != continuation_mark; c = at(source, ++cursor)) {
        if (c != static_cast<char>(TokenCode::skipped)) text += c;
    }
    if (text.size() >= line_length_limit) return fail(EvError::part_too_long);
    return token_of(TokenCode::skipped, std::move(text));
}

ScannedToken scan_number(std::string_view source, size_t& cursor, char decimal) {
    std::string digits;
    bool real = false;
    while (is_ascii_digit(at(source, cursor))) digits += source[cursor++];
    if (at(source, cursor) == decimal) {
        real = true;
        // The stream stores a point whatever the decimal character is, so "1,5" under a decimal
        // comma becomes "1.5". A bare "3," is also real, stored as "3.".
        digits += '.';
        ++cursor;
        while (is_ascii_digit(at(source, cursor))) digits += source[cursor++];
    }
    if (digits.size() > token_text_limit) return fail(EvError::part_too_long);
    // Digits are counted, not valued: 999999999 is an integer, while 1000000000 becomes a real
    // although it would fit 32 bits.
    const bool is_real = real || digits.size() > integer_digit_limit;
    return token_of(is_real ? TokenCode::real : TokenCode::integer, std::move(digits));
}

// Expects the cursor on the opening quote and leaves it after the closing one. A string cannot run
// over a line's end; the error then points at the place where the text broke off.
ScannedToken scan_string(std::string_view source, size_t& cursor) {
    const size_t start = cursor++;
    std::string text;
    for (;;) {
        if (text.size() > token_text_limit) return fail(EvError::part_too_long);
        const char c = at(source, cursor);
        if (c == '\0' || c == cr) return fail(EvError::missing_quote, cursor - start);
        if (c == '"') break;
        // The byte that closes a string body cannot stand inside one.
        if (c == static_cast<char>(TokenCode::string)) return fail(EvError::unknown_operator, cursor - start);
        if (c == '\\') {
            const char escaped = at(source, cursor + 1);
            const char meant = escaped == '"'    ? '"'
                               : escaped == '\\' ? '\\'
                               : escaped == 'n'  ? lf
                               : escaped == 'r'  ? cr
                               : escaped == 't'  ? '\t'
                                                 : '\0';
            // An escape takes two source characters and stores one. With an unknown escape such as
            // \q the backslash is stored as ordinary text, and the q follows on the next turn.
            if (meant != '\0') {
                text += meant;
                cursor += 2;
                continue;
            }
        }
        text += c;
        ++cursor;
    }
    ++cursor;
    return token_of(TokenCode::string, std::move(text));
}

struct Operator {
    std::string_view text;
    TokenCode code;
};

// Two-character operators first, so that they win over their first character.
constexpr std::array<Operator, 18> operators = {{
    {"**", TokenCode::power},
    {":=", TokenCode::assign},
    {"<=", TokenCode::less_or_equal},
    {"<>", TokenCode::not_equal},
    {">=", TokenCode::greater_or_equal},
    {"&", TokenCode::logical_and},
    {"(", TokenCode::open_parenthesis},
    {")", TokenCode::close_parenthesis},
    {"*", TokenCode::times},
    {"+", TokenCode::plus},
    {"-", TokenCode::minus},
    {"/", TokenCode::divide},
    {"<", TokenCode::less},
    {"=", TokenCode::equal},
    {">", TokenCode::greater},
    {"^", TokenCode::concatenate},
    {"|", TokenCode::logical_or},
    {"~", TokenCode::logical_not},
}};

ScannedToken scan_operator(std::string_view source, size_t& cursor, char list) {
    const char c = source[cursor];
    // The separator is tried before the table, so a list character that is also an operator reads
    // as a separator. Zero means there is none.
    if (list != '\0' && c == list) {
        ++cursor;
        return token_of(TokenCode::separator, std::string(1, c));
    }
    for (const Operator& op : operators) {
        // substr clips at the end of the source, so a final "<" fails against "<=" and goes on to
        // match "<".
        if (source.substr(cursor, op.text.size()) == op.text) {
            cursor += op.text.size();
            return token_of(op.code, std::string{op.text});
        }
    }
    return fail(c == '@' ? EvError::misused_operator : EvError::unknown_operator, 0, std::string(1, c));
}

// Low byte first, icon before id: icon 0x0102 with id 0x0304 gives the bytes 02 01 04 03.
// StatementCheck::reference_of reads this layout back, so the two must change together.
std::string body_of(VariableRef ref) {
    const std::array<char, identifier_body_size> bytes = {
        static_cast<char>(ref.icon & 0xFF), static_cast<char>(ref.icon >> 8), static_cast<char>(ref.id & 0xFF),
        static_cast<char>(ref.id >> 8)};
    return {bytes.begin(), bytes.end()};
}

std::string body_of(FunctionId id) {
    const auto word = static_cast<uint16_t>(id);
    return {static_cast<char>(word & 0xFF), static_cast<char>(word >> 8)};
}

// Tries a keyword, then a function call, then a variable with an optional icon title. The cursor
// moves just on success, so error offsets count from the start of the name.
ScannedToken scan_name(IconId file_icon, std::string_view source, size_t& cursor) {
    const std::string_view rest = source.substr(cursor);
    const size_t extent = ev_scan_reference_length(rest);
    if (extent >= line_length_limit) return fail(EvError::part_too_long);
    const std::string_view word = rest.substr(0, extent);
    const size_t name_length = ev_scan_name_length(rest);
    // Equal lengths mean that no "@" part follows, and just such a plain name can be a keyword or
    // a function.
    if (name_length == extent) {
        if (const TokenCode keyword = ev_scan_keyword(word); keyword != TokenCode::end) {
            cursor += extent;
            return token_of(keyword, std::string{word});
        }
        // Blanks and line ends may stand between a function's name and its parenthesis. They are
        // looked past but not consumed, so they still make tokens of their own.
        size_t next = extent;
        while (is_white(at(rest, next)) || at(rest, next) == cr) ++next;
        if (at(rest, next) == '(') {
            FunctionId id = 0;
            if (const EvError error = ev_functions().lookup(file_icon, word, id); error != EvError::none) {
                return fail(error, 0, std::string{word});
            }
            cursor += extent;
            return token_of(TokenCode::function_call, body_of(id));
        }
    }
    const std::string_view name = trim_trailing_blanks(word.substr(0, name_length));
    VariableRef ref;
    EvError error = EvError::none;
    size_t title_offset = 0;
    std::string title;
    const size_t at_sign = word.find('@', name_length);
    if (at_sign == std::string_view::npos) {
        error = ev_resolve_name(file_icon, name, nullptr, 0, ref);
    } else {
        std::string_view part = trim_trailing_blanks(word.substr(at_sign + 1));
        title_offset = at_sign + 1;
        // The size test matters for a title that is a lone quote, which would be both front and
        // back.
        if (part.size() >= 2 && part.front() == '"' && part.back() == '"') {
            title = unescape_title(part.substr(1, part.size() - 2));
            ++title_offset;
        } else {
            title = std::string{part};
        }
        // The title goes by pointer, so that no title (null) stays distinct from an empty one,
        // which ev_resolve_name refuses.
        const std::string_view title_view = title;
        error = ev_resolve_name(file_icon, name, &title_view, 0, ref);
    }
    if (error != EvError::none) {
        // These errors concern the title, so the mark goes on it, past the "@" and any opening
        // quote; other errors mark the whole reference.
        if (error == EvError::unknown_icon || error == EvError::ambiguous_title || error == EvError::reserved_title) {
            return fail(error, title_offset, title);
        }
        return fail(error, 0, std::string{word});
    }
    cursor += extent;
    return token_of(TokenCode::identifier, body_of(ref));
}

// The checks that make a script's statements assignments, calls or keywords, also after then, else and with.
class StatementCheck {
public:
    explicit StatementCheck(ScanMode mode) : script_(mode == ScanMode::script), expecting_(script_) {}

    // The code may change from "=" to assignment; an error names its length in the source.
    EvError check(TokenCode& code, const std::string& body, size_t& error_length) {
        // Blanks, comments and continued line ends leave the state untouched, so they may stand
        // between a variable and its assignment.
        if (code == TokenCode::skipped) return EvError::none;
        if (awaiting_assignment_) {
            // An identifier that opens a statement must be assigned to, so "x = 5" becomes an
            // assignment there, while the same "=" deeper in an expression stays a comparison.
            if (code != TokenCode::assign && code != TokenCode::equal) return EvError::expected_assignment;
            code = TokenCode::assign;
            awaiting_assignment_ = false;
        }
        if (code == TokenCode::assign && !after_variable_) {
            error_length = body.size();
            return EvError::improper_assignment;
        }
        if (expecting_ && code != TokenCode::line_end && code != TokenCode::end) {
            switch (code) {
                case TokenCode::integer:
                case TokenCode::string:
                case TokenCode::real: return EvError::expected_statement;
                case TokenCode::identifier: awaiting_assignment_ = true; break;
                case TokenCode::test_word:
                    in_test_ = true;
                    // The depth at the test word is kept so that its own separators can be told
                    // from those of calls nested in it.
                    test_depth_ = depth_;
                    break;
                default: break;
            }
            expecting_ = false;
        }
        if (code == TokenCode::line_end) {
            // This catches a line that stops right after a separator in a test, where a statement
            // is due. Empty lines pass, and so do lines ending in then, else or with, because
            // those set at_line_start_.
            if (expecting_ && !at_line_start_) return EvError::expected_assignment;
            at_line_start_ = true;
            expecting_ = script_;
            in_test_ = false;
            // Parentheses and tests are not followed across a line end; a continuation mark keeps
            // both, as it arrives as a skipped token.
            depth_ = 0;
        }
        if (code == TokenCode::open_parenthesis) ++depth_;
        if (code == TokenCode::close_parenthesis) --depth_;
        // A separator directly inside the test's parentheses starts a statement. In a test of the
        // form (a = 1, b = f(2, 3)) the first "=" compares, the first comma makes the second "="
        // an assignment, and the comma at depth 2 changes nothing.
        if (code == TokenCode::separator && in_test_ && depth_ == test_depth_ + 1) expecting_ = true;
        if (code == TokenCode::then_word || code == TokenCode::else_word || code == TokenCode::with_word) {
            expecting_ = true;
            at_line_start_ = true;
        } else if (code != TokenCode::line_end && code != TokenCode::end) {
            at_line_start_ = false;
        }
        // Remembered for the next token that is not skipped, which may be an assignment sign.
        // System variables that cannot be assigned give false.
        after_variable_ = code == TokenCode::identifier && ev_name_is_variable(reference_of(body));
        return EvError::none;
    }

    // The end of the text while an identifier still waits for its assignment.
    EvError finish() const { return awaiting_assignment_ ? EvError::expected_assignment : EvError::none; }

private:
    static VariableRef reference_of(const std::string& body) {
        if (body.size() != identifier_body_size) return {};
        // The step through uint8_t keeps a byte above 127 from being sign-extended and filling the
        // high bits of the result.
        const auto byte = [&](size_t i) { return static_cast<uint16_t>(static_cast<uint8_t>(body[i])); };
        return {static_cast<uint16_t>(byte(0) | byte(1) << 8), static_cast<VariableId>(byte(2) | byte(3) << 8)};
    }

    bool script_;
    bool expecting_;
    bool at_line_start_ = true;
    bool awaiting_assignment_ = false;
    bool after_variable_ = false;
    bool in_test_ = false;
    int depth_ = 0;
    int test_depth_ = 0;
};

// For the errors listed, the token's text is empty or does not give the extent to mark, so a fixed
// length is used.
size_t error_length_of(EvError status, const ScannedToken& token) {
    switch (status) {
        case EvError::part_too_long: return line_length_limit;
        case EvError::missing_quote:
        case EvError::unknown_operator:
        case EvError::misused_operator: return 1;
        default: return token.text.size();
    }
}

}  // namespace

bool ev_is_name_char(char c) { return is_word_char(c) || c == ' '; }

// A name may be several words joined by spaces, and it ends before a keyword. "total cost"
// followed by a keyword gives 10. A keyword in first place is returned alone, with its own length.
size_t ev_scan_name_length(std::string_view text) {
    if (text.empty() || !(is_ascii_letter(text[0]) || text[0] == '_')) return 0;
    size_t end = 0;
    size_t word_start = 0;
    for (bool first = true;; first = false) {
        size_t word_end = word_start;
        while (is_word_char(at(text, word_end))) ++word_end;
        const bool keyword = ev_is_keyword(text.substr(word_start, word_end - word_start));
        if (first) {
            end = word_end;
            if (keyword) return end;
        } else {
            if (keyword) return end;
            end = word_end;
        }
        // The look past the spaces does not move end, so spaces after the last word stay outside
        // the name. A later word may begin with a digit, as in "page 2".
        size_t next = word_end;
        while (at(text, next) == ' ') ++next;
        if (!is_word_char(at(text, next))) return end;
        word_start = next;
    }
}

// The extent of a name with its optional "@" title. For "Var@Icon one + 1" the bare title runs up
// to the "+", loses its trailing blank, and the result is 12.
size_t ev_scan_reference_length(std::string_view text) {
    const size_t name = ev_scan_name_length(text);
    // A keyword takes no title, so a following "@" is left for the next token.
    if (name > 0 && ev_is_keyword(text.substr(0, name))) return name;
    size_t i = name;
    while (at(text, i) == ' ') ++i;
    if (at(text, i) != '@') return name;
    ++i;
    if (at(text, i) == '"') {
        ++i;
        while (i < text.size() && text[i] != '"' && text[i] != cr) i += text[i] == '\\' && i + 1 < text.size() ? 2 : 1;
        // A quoted title without a closing quote ends at the line's end or the text's end, and the
        // length covers what was read.
        if (at(text, i) == '"') ++i;
        return i;
    }
    const size_t title_start = i;
    while (ev_is_name_char(at(text, i))) ++i;
    return title_start + trim_trailing_blanks(text.substr(title_start, i - title_start)).size();
}

// The result is the marker's length, so it serves both as a yes or no and as the count to skip.
int ev_scan_is_comment(std::string_view text) { return text.substr(0, 2) == "--" ? 2 : 0; }

// ref is filled in before the later checks, so it holds a usable value just when the result is
// none. A nonzero icon_number takes precedence over title.
EvError ev_resolve_name(IconId file_icon, std::string_view name, const std::string_view* title, uint16_t icon_number,
                        VariableRef& ref) {
    VariableAccess& variables = ev_variables();
    const bool referenced = title != nullptr || icon_number != 0;
    // An empty name, as in "@title", keeps this id and stands for the icon itself.
    ref = {0, variable_id::icon_itself};
    if (!name.empty()) {
        if (name.size() > name_length_limit) return EvError::name_too_long;
        const bool in_library = in_library_area(file_icon);
        // Runtime variables are looked up first and so win over others of the same name, but not
        // for library icons or while the kernel is paused.
        if (!in_library && !ev_context().kernel_paused()) {
            if (const VariableId runtime = variables.var_find_runtime_var(name); runtime != variable_id::none) {
                if (referenced) return EvError::user_variable_reference;
                ref = {0, runtime};
                return EvError::none;
            }
        }
        const VariableId id = variables.var_find(file_icon, name);
        // With a reference attached, an unknown name is reported as a misplaced reference rather
        // than as an unknown variable.
        if (id == variable_id::none) return referenced ? EvError::user_variable_reference : EvError::unknown_variable;
        if (!is_system_variable(id)) {
            if (referenced) return EvError::user_variable_reference;
            ref = {0, id};
            return EvError::none;
        }
        if (variables.is_refused_system(id)) return EvError::reserved_word;
        if (referenced && in_library) return EvError::reference_in_library;
        ref = {0, id};
    }
    if (!referenced) return EvError::none;
    if (variables.reference_mode(ref.id) == 0) return EvError::no_icon_reference;
    if (icon_number != 0) {
        ref.icon = icon_number;
        return EvError::none;
    }
    // title cannot be null here: a reference is present and icon_number is zero, so it must have
    // come from the title.
    if (title->empty() || nd_is_reserved_title(*title)) return EvError::reserved_title;
    bool unique = false;
    const IconId found = nd_find_by_name(world_of(file_icon), *title, 0, &unique);
    if (found == 0) return EvError::unknown_icon;
    if (!unique) return EvError::ambiguous_title;
    // Just the icon number is stored; the world is that of file_icon, in which the title was
    // searched.
    ref.icon = number_of(found);
    return EvError::none;
}

bool ev_name_is_variable(VariableRef ref) {
    return is_user_variable(ref.id) || is_runtime_variable(ref.id) ||
           (is_system_variable(ref.id) && ev_variables().is_assignable_system(ref.id));
}

std::string ev_format_name(IconId file_icon, VariableRef ref) { return ev_variables().var_format_ref(file_icon, ref); }

ScannedToken ev_scan_token(IconId file_icon, std::string_view source, size_t& cursor, char decimal, char list,
                           CommentStyle comments) {
    const char c = at(source, cursor);
    if (c == '\0') return token_of(TokenCode::end);
    if (c == cr) {
        ++cursor;
        if (at(source, cursor) == lf) ++cursor;
        return token_of(TokenCode::line_end);
    }
    if (is_white(c)) return scan_white(source, cursor);
    // The mark counts just when nothing but blanks lies between it and the line's end. The line
    // end is then swallowed into a skipped token, so the statement goes on in the next line.
    if (c == continuation_mark) {
        size_t next = cursor + 1;
        while (is_white(at(source, next))) ++next;
        if (at(source, next) == cr) {
            cursor = next + 1;
            if (at(source, cursor) == lf) ++cursor;
            return token_of(TokenCode::skipped, std::string(1, continuation_mark));
        }
    }
    // Comments come before operators; otherwise "--" would scan as two minus signs, as it does in
    // the semicolon style.
    if (comments == CommentStyle::dashes && ev_scan_is_comment(source.substr(cursor))) {
        return scan_comment(source, cursor, 2);
    }
    if (comments == CommentStyle::semicolon && c == ';') return scan_comment(source, cursor, 1);
    if (is_ascii_letter(c) || c == '_' || c == '@') return scan_name(file_icon, source, cursor);
    // A decimal character starts a number just when a digit follows, so ".5" is a real with the
    // text ".5".
    if (is_ascii_digit(c) || (c == decimal && is_ascii_digit(at(source, cursor + 1)))) {
        return scan_number(source, cursor, decimal);
    }
    if (c == '"') return scan_string(source, cursor);
    return scan_operator(source, cursor, list);
}

ScanResult ev_scan_source(IconId file_icon, std::string_view source, const ScanOptions& options,
                          std::vector<TokenSpan>* spans) {
    // Text after a zero character is ignored. The scanners take zero for the end, so this makes
    // both notions of the end agree.
    source = source.substr(0, source.find('\0'));
    const char decimal = decimal_or_locale(options.decimal);
    const char list = list_or_locale(options.list);
    ScanResult result;
    StatementCheck statements{options.mode};
    const auto failed = [&](EvError error, size_t position, size_t length) {
        result.error = error;
        result.error_position = std::min(position, source.size());
        result.error_length = length;
        result.tokens.clear();
        if (spans) spans->clear();
        return std::move(result);
    };
    size_t cursor = 0;
    for (;;) {
        // Measured from the cursor, which stands at the line's start after a line end, so the
        // first token of a line tests the whole of it.
        const size_t line_end = std::min(source.find(cr, cursor), source.size());
        if (line_end - cursor >= line_length_limit)
            return failed(EvError::expression_too_long, cursor, line_end - cursor);
        const size_t start = cursor;
        ScannedToken token = ev_scan_token(file_icon, source, cursor, decimal, list, options.comments);
        if (token.status != EvError::none) {
            return failed(token.status, start + token.error_offset, error_length_of(token.status, token));
        }
        size_t error_length = token.text.size();
        // The code goes by reference and may turn from "=" to assignment, so this must run before
        // the code is written to the stream.
        if (const EvError error = statements.check(token.code, token.text, error_length); error != EvError::none) {
            return failed(error, start, error_length);
        }
        if (token.code == TokenCode::end) {
            if (const EvError error = statements.finish(); error != EvError::none) return failed(error, start, 0);
        }
        // Recorded before the token's bytes are appended, so the first value is the stream offset
        // of its code byte, which ties a place in the stream back to the source.
        if (spans) spans->push_back({result.tokens.size(), start, cursor - start});
        const auto code = static_cast<uint8_t>(token.code);
        result.tokens.push_back(code);
        if (token_has_body(token.code)) {
            result.tokens.insert(result.tokens.end(), token.text.begin(), token.text.end());
            // The code byte is repeated to close the body: the string "ab" becomes code, a, b,
            // code. This is why strings and comments keep that byte out of their text.
            result.tokens.push_back(code);
        }
        if (result.tokens.size() > stream_size_limit) return failed(EvError::out_of_memory, 0, source.size());
        // The end token is already in the stream at this point, so a successful result finishes
        // with it.
        if (token.code == TokenCode::end) return result;
    }
}

}  // namespace qs
