/*
 * Implements the operations on Value: storing and copying texts, converting between types, and
 * comparing. Code that needs a string's characters goes mostly through ValueText, which hides
 * where the text lies and keeps it readable while the object lives. New texts pass through
 * ev_value_set_text, which chooses between inline storage and an owned block. Conversions change
 * the value in place and report false only when a text found no storage.
 */
#include "language/values.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/messages/string_table.h"
#include "foundation/strings/bounded_strings.h"
#include "foundation/strings/intl_settings.h"
#include "foundation/strings/number_format.h"
#include "language/language_seams.h"
#include "platform/os/codepage.h"
#include "platform/os/integers.h"

namespace qs {
namespace {

constexpr StringId true_words{53};
constexpr StringId false_words{54};
// Text is read as a number from its first 49 characters.
constexpr size_t number_text_size = 50;
// Texts this long are read as reals, as are the literals of ten digits and more.
constexpr size_t real_text_length = 10;

// Tries each entry of a comma-separated list: for "yes,on" the text "On" fails on the first word
// and matches the second. The lengths must agree as well as the comparison, and an empty list
// matches nothing.
bool is_one_of_words(std::string_view text, std::string_view words) {
    while (!words.empty()) {
        const size_t comma = words.find(',');
        const std::string_view word = words.substr(0, comma);
        if (os::compare_text_ignoring_case(word, text) == 0 && word.size() == text.size()) return true;
        if (comma == std::string_view::npos) break;
        words.remove_prefix(comma + 1);
    }
    return false;
}

// The standard library's text-to-number readers, which the filtered text meets: an optional sign, then digits.
int32_t read_long(std::string_view digits) {
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    int64_t magnitude = 0;
    size_t i = 0;
    for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i) {
        // Capping at 2^32 on each step keeps a long run of digits from overflowing 64 bits, yet
        // stays beyond the 32-bit range, so the result still saturates: "-3000000000" gives
        // -2147483648.
        magnitude = std::min<int64_t>(magnitude * 10 + (digits[i] - '0'), int64_t{1} << 32);
    }
    // Out of range, the reader gives the nearest 32-bit long.
    return saturate<int32_t>(negative ? -magnitude : magnitude);
}

double read_double(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // from_chars takes no plus sign, so signs are handled above. It would also accept a second
    // minus and words such as "inf"; this test turns those into 0.
    if (text.empty() || (text[0] != '.' && (text[0] < '0' || text[0] > '9'))) return 0.0;
    double result = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range)
        result = std::numeric_limits<double>::infinity();
    else if (error != std::errc{})
        result = 0.0;
    return negative ? -result : result;
}

bool has_decimal_character(std::string_view text) {
    return text.find('.') != std::string_view::npos || text.find_first_of(intl_decimal_set()) != std::string_view::npos;
}

}  // namespace

ValueText::ValueText(const Value& value) {
    if (!value.is_string()) return;
    switch (value.storage()) {
        case StringStorage::inline_text: text_ = value.inline_text(); break;
        case StringStorage::block:
            // The lock is a member, so the view into the block stays valid as long as this object
            // does.
            lock_ = MemLock{value.block()};
            if (lock_) text_ = text_before_nul(lock_.bytes());
            break;
        case StringStorage::piece_record:
        case StringStorage::runtime_record:
            fetched_ = ev_variables().record_text(value);
            // The view points into fetched_, which keeps the record's text alive for it.
            text_ = fetched_;
            break;
        case StringStorage::pointer:
            if (value.pointer()) text_ = {value.pointer(), value.text_length()};
            break;
    }
}

void ev_value_init(Value& value) { value.clear(); }

// A number is not empty, not even 0.
bool ev_value_is_empty(const Value& value) { return value.is_string() && ValueText{value}.text().empty(); }

void ev_value_set_int(int32_t number, Value& value) { value.set_int(number); }

void ev_value_free(Value& value) { value.drop(); }

// The text is cut at its first NUL. It must not lie in the value's own inline bytes or, when
// short, in its own block, because set_inline releases and clears the storage before it copies.
bool ev_value_set_text(Value& value, std::string_view text) {
    text = text.substr(0, text.find('\0'));
    if (text.size() <= inline_text_limit) {
        value.set_inline(text);
        return true;
    }
    const MemHandle block = ev_text_block(text.size());
    if (block != MemHandle::none) std::memcpy(MemLock{block}.data(), text.data(), text.size());
    if (block == MemHandle::none) {
        // Without a block the value still becomes a valid string, holding the first seven
        // characters.
        value.set_inline(text);
        return false;
    }
    value = Value::of_block(block, text.size());
    return true;
}

MemHandle ev_text_block(size_t length) {
    // A Value keeps the length plus its NUL in an int32_t, so the longest text allowed is one
    // character short of that type's maximum.
    if (length >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) return MemHandle::none;
    const MemHandle block = mem_alloc(static_cast<uint32_t>(length + 1), mem_flag::movable);
    if (block == MemHandle::none) return block;
    // A movable block has an address only while locked. If it cannot be locked it is freed here,
    // so a returned handle has its NUL in place; the caller fills in the characters before it.
    const MemLock lock{block};
    if (!lock) {
        mem_free(block);
        return MemHandle::none;
    }
    lock.data()[length] = 0;
    return block;
}

// The caller gives up the block in every case: it is either kept by the value or freed here.
void ev_value_set_handle(Value& value, MemHandle block) {
    if (block == MemHandle::none) {
        value.clear();
        return;
    }
    std::string short_text;
    size_t length = 0;
    bool keep = false;
    {
        const MemLock lock{block};
        const std::string_view text = text_before_nul(lock.bytes());
        length = text.size();
        // Short texts live inline; a block whose text has no NUL cannot be handed over as it stands.
        keep = length > inline_text_limit && length < lock.size();
        // The characters are copied out because the block is freed before they are stored. Despite
        // its name this can also hold a long text, one that fills its block with no NUL;
        // ev_value_set_text then gives it a new block with room for one.
        if (!keep) short_text = text;
    }
    if (keep) {
        value = Value::of_block(block, length);
        return;
    }
    mem_free(block);
    (void)ev_value_set_text(value, short_text);
}

bool ev_value_copy(Value& destination, const Value& source) {
    switch (source.type()) {
        case ValueType::integer: destination.set_int(source.integer()); return true;
        case ValueType::real: destination.set_real(source.real()); return true;
        case ValueType::reference: destination = Value::of_reference(source.reference()); return true;
        default: break;
    }
    if (source.storage() == StringStorage::inline_text) {
        // The new value is built before the old one is replaced, so source and destination may be
        // the same object.
        destination = Value::of_inline(source.inline_text());
        return true;
    }
    const ValueText text{source};
    Value copy;
    // Text from a block, a record or a pointer is copied by its characters, so the copy shares no
    // storage with the source. It can come out inline when it is short.
    const bool ok = ev_value_set_text(copy, text.text());
    destination = std::move(copy);
    return ok;
}

bool ev_value_make_own(Value& value) {
    // Numbers, references, inline texts and owned blocks depend on nothing outside the value and
    // need no copy.
    if (!value.is_string() || value.storage() == StringStorage::inline_text ||
        value.storage() == StringStorage::block) {
        return true;
    }
    Value copy;
    const bool ok = ev_value_copy(copy, value);
    value = std::move(copy);
    return ok;
}

int32_t ev_real_to_int(double number) {
    if (!std::isfinite(number)) return 0;
    constexpr double two_to_32 = 4294967296.0;
    // The remainder keeps the sign of the number, so a negative one is moved up by 2^32 before the
    // cast. For example, -1.5 becomes -1, then 4294967295, and reads back as -1, while
    // 4294967297.5 gives 1.
    double low = std::fmod(std::trunc(number), two_to_32);
    if (low < 0) low += two_to_32;
    return static_cast<int32_t>(static_cast<uint32_t>(low));
}

int32_t ev_text_to_int(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    // The words come first, since the number filter below would not recognise them.
    if (is_one_of_words(text, res_string(true_words))) return 1;
    if (is_one_of_words(text, res_string(false_words))) return 0;
    return read_long(str_keep_number_chars(text, number_text_size));
}

double ev_text_to_real(std::string_view text) { return read_double(str_keep_number_chars(text, number_text_size)); }

bool ev_number_to_text(const Value& number, Value& text, bool default_format, uint32_t format) {
    std::string printed;
    if (number.is_integer()) {
        printed = intl_format_int(number.integer(), default_format ? number_format::default_integer : format);
    } else if (number.is_real()) {
        printed = intl_format_real(number.real(), default_format ? number_format::default_real : format);
    }
    // A value that is neither integer nor real leaves the printed text empty, so the result is the
    // empty string.
    return ev_value_set_text(text, printed);
}

bool ev_convert_ex(Value& value, ValueType target, bool default_format, uint32_t format) {
    // An integer asked to become an integer returns here, so the cases below deal only with a real
    // change of type or with the target number.
    if (target == ValueType::any || value.type() == target) return true;
    if (value.type() == ValueType::reference) {
        // A reference is not a value of its own: it converts to the empty value of the target.
        if (target == ValueType::real)
            value.set_real(0.0);
        else if (target == ValueType::string)
            value.clear();
        else
            value.set_int(0);
        return true;
    }
    switch (target) {
        case ValueType::string: {
            Value text;
            const bool ok = ev_number_to_text(value, text, default_format, format);
            // The text is built apart because the number is still being read from value; when
            // memory runs out, value becomes the shortened text.
            value = std::move(text);
            return ok;
        }
        case ValueType::integer:
            if (value.is_real())
                value.set_int(ev_real_to_int(value.real()));
            else
                value.set_int(ev_text_to_int(ValueText{value}.text()));
            return true;
        case ValueType::real:
            if (value.is_integer())
                value.set_real(value.integer());
            else
                value.set_real(ev_text_to_real(ValueText{value}.text()));
            return true;
        case ValueType::number: {
            // Integers and reals both count as numbers already, so only strings need a choice.
            if (!value.is_string()) return true;
            bool real = false;
            {
                const ValueText text{value};
                // Nine digits such as "123456789" fit an integer; ten or more may not, so
                // "1234567890" becomes a real, as does "3.5". The length counts all characters,
                // not only digits.
                real = text.text().size() >= real_text_length || has_decimal_character(text.text());
            }
            return ev_convert_ex(value, real ? ValueType::real : ValueType::integer, default_format, format);
        }
        // Nothing converts into a reference: the value stays as it is and the call still succeeds.
        default: return true;
    }
}

bool ev_convert(Value& value, ValueType target) { return ev_convert_ex(value, target, true, 0); }

int32_t ev_value_to_bool(Value& value) {
    int32_t truth = 0;
    switch (value.type()) {
        case ValueType::integer: truth = value.integer() != 0; break;
        // The real is tested as it stands, so 0.5 is true although truncating it first would give
        // 0.
        case ValueType::real: truth = value.real() != 0.0; break;
        case ValueType::string: truth = ev_text_to_int(ValueText{value}.text()) != 0; break;
        // A reference counts as false.
        default: break;
    }
    value.set_int(truth);
    return truth;
}

int ev_compare_text(const Value& a, const Value& b) {
    // Two strings in the same place are equal without fetching the text. A run-time record is
    // known by its number alone, a piece record by number and slot together.
    if (a.storage() == b.storage() && a.record() == b.record()) {
        if (a.storage() == StringStorage::runtime_record) return 0;
        if (a.storage() == StringStorage::piece_record && a.slot() == b.slot()) return 0;
    }
    const ValueText left{a};
    const ValueText right{b};
    return os::compare_text(left.text(), right.text());
}

bool ev_values_equal(const Value& a, const Value& b) {
    // No conversion is made, so integer 1 and real 1.0 are not equal; callers that want them to be
    // must convert first.
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case ValueType::string: return ev_compare_text(a, b) == 0;
        case ValueType::integer: return a.integer() == b.integer();
        // Equal means neither less nor greater, so a NaN counts as equal to any real.
        case ValueType::real: return !(a.real() < b.real() || a.real() > b.real());
        case ValueType::reference: return a.reference() == b.reference();
        default: return false;
    }
}

std::string ev_value_text(const Value& value) {
    if (value.is_string()) return std::string{ValueText{value}.text()};
    // Conversion works in place and the argument is const, so a copy is converted. A reference
    // comes out as an empty text.
    Value copy;
    (void)ev_value_copy(copy, value);
    (void)ev_convert(copy, ValueType::string);
    return std::string{ValueText{copy}.text()};
}

}  // namespace qs
