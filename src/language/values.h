// The value that every variable, argument, result and stack entry is: a string, a 32-bit integer, a real or a
// variable reference. Numbers live in the value itself and never allocate; texts of up to 7 characters are inline,
// longer ones in a movable block the value owns, or elsewhere (a record, or memory someone else owns).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/memory/memory.h"
#include "language/language_ids.h"

namespace qs {

enum class ValueType : int16_t { string = 0, integer = 1, real = 2, number = 3, reference = 4, any = 6 };

// Where a string's text lies.
enum class StringStorage : int16_t {
    inline_text = 0,     // in the value, up to 7 characters
    block = 1,           // in a movable block the value owns
    piece_record = 2,    // in a record of an open piece or library
    runtime_record = 3,  // in a record of the run-time record store
    pointer = 4,         // in memory owned by someone else (a compiled block, a caller's buffer)
};

inline constexpr size_t inline_text_limit = 7;

class Value {
public:
    Value() = default;
    ~Value() { release(); }
    Value(Value&& other) noexcept { take(other); }
    Value& operator=(Value&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;

    static Value of_int(int32_t number) {
        Value v;
        v.type_ = ValueType::integer;
        v.integer_ = number;
        return v;
    }
    static Value of_real(double number) {
        Value v;
        v.type_ = ValueType::real;
        v.real_ = number;
        return v;
    }
    static Value of_reference(VariableRef ref) {
        Value v;
        v.type_ = ValueType::reference;
        v.reference_ = {ref.icon, ref.id};
        return v;
    }
    // A string whose text (and NUL) lies in memory that outlives the value.
    static Value of_pointer(const char* text, size_t length) {
        Value v;
        v.storage_ = StringStorage::pointer;
        v.pointer_ = text;
        v.length_ = static_cast<int32_t>(length + 1);
        return v;
    }
    static Value of_record(StringStorage storage, uint16_t record, int16_t slot, int32_t length) {
        Value v;
        v.storage_ = storage;
        v.record_ = {record, slot};
        v.length_ = length;
        return v;
    }
    // Takes the block, which holds `length` characters and a NUL.
    static Value of_block(MemHandle block, size_t length) {
        Value v;
        v.storage_ = StringStorage::block;
        v.block_ = block;
        v.length_ = static_cast<int32_t>(length + 1);
        return v;
    }
    // The first 7 characters at most.
    static Value of_inline(std::string_view text) {
        Value v;
        v.set_inline(text);
        return v;
    }

    ValueType type() const { return type_; }
    bool is_string() const { return type_ == ValueType::string; }
    bool is_integer() const { return type_ == ValueType::integer; }
    bool is_real() const { return type_ == ValueType::real; }
    StringStorage storage() const { return storage_; }
    int32_t integer() const { return integer_; }
    double real() const { return real_; }
    VariableRef reference() const { return {reference_.icon, reference_.id}; }
    // The length of a string's text with its NUL.
    int32_t length() const { return length_; }
    size_t text_length() const { return length_ > 0 ? static_cast<size_t>(length_ - 1) : 0; }
    uint16_t record() const { return record_.number; }
    int16_t slot() const { return record_.slot; }
    MemHandle block() const { return block_; }
    const char* pointer() const { return pointer_; }
    std::string_view inline_text() const { return {inline_, text_length()}; }

    void set_int(int32_t number) {
        release();
        type_ = ValueType::integer;
        integer_ = number;
    }
    void set_real(double number) {
        release();
        type_ = ValueType::real;
        real_ = number;
    }
    // The empty string.
    void clear() {
        release();
        type_ = ValueType::string;
        storage_ = StringStorage::inline_text;
        length_ = 1;
        std::memset(inline_, 0, sizeof inline_);
    }
    void set_inline(std::string_view text) {
        release();
        type_ = ValueType::string;
        storage_ = StringStorage::inline_text;
        const size_t n = text.size() < inline_text_limit ? text.size() : inline_text_limit;
        std::memset(inline_, 0, sizeof inline_);
        if (n != 0) std::memcpy(inline_, text.data(), n);
        length_ = static_cast<int32_t>(n + 1);
    }
    // Frees an owned block, leaving the empty string; anything else stays as it is.
    void drop() {
        if (type_ == ValueType::string && storage_ == StringStorage::block) clear();
    }

private:
    void release() {
        if (type_ == ValueType::string && storage_ == StringStorage::block) {
            mem_free(block_);
            storage_ = StringStorage::inline_text;
        }
    }
    void take(Value& other) {
        type_ = other.type_;
        storage_ = other.storage_;
        length_ = other.length_;
        std::memcpy(inline_, other.inline_, sizeof inline_);
        other.type_ = ValueType::string;
        other.storage_ = StringStorage::inline_text;
        other.length_ = 1;
        std::memset(other.inline_, 0, sizeof other.inline_);
    }

    // Plain members, as a union wants them.
    struct RawReference {
        uint16_t icon;
        VariableId id;
    };
    struct RecordText {
        uint16_t number;
        int16_t slot;
    };

    ValueType type_ = ValueType::string;
    StringStorage storage_ = StringStorage::inline_text;
    int32_t length_ = 1;
    union {
        int32_t integer_;
        double real_;
        RawReference reference_;
        char inline_[8] = {};
        MemHandle block_;
        RecordText record_;
        const char* pointer_;
    };
};

// A string's text, held readable for a scope: owned blocks stay locked, record texts are fetched through the
// variable store. Any other value reads as an empty text.
class [[nodiscard]] ValueText {
public:
    explicit ValueText(const Value& value);
    std::string_view text() const { return text_; }

private:
    MemLock lock_;
    std::string fetched_;
    std::string_view text_;
};

void ev_value_init(Value& value);
bool ev_value_is_empty(const Value& value);
void ev_value_set_int(int32_t number, Value& value);
// Frees an owned block and leaves the empty string; other values are left as they are.
void ev_value_free(Value& value);
// Inline when the text fits in 7 characters, else a new block; when none can be had, the first 7 characters inline
// and false.
bool ev_value_set_text(Value& value, std::string_view text);
// A movable block for a text of `length` characters and its NUL, the NUL in place; none when it cannot be had.
// Texts are not limited to 16-bit lengths.
MemHandle ev_text_block(size_t length);
// Takes a block holding NUL-terminated text: short texts are copied inline and the block freed.
void ev_value_set_handle(Value& value, MemHandle block);
// Numbers as they are, strings into storage of their own; false (the inline part kept) when memory runs out.
[[nodiscard]] bool ev_value_copy(Value& destination, const Value& source);
// A copy of a string that lies in a record or in someone else's memory into storage of its own.
[[nodiscard]] bool ev_value_make_own(Value& value);

// Conversions in place with the language's default number formats. False only when a text could not get storage
// (the value then keeps what fits inline).
[[nodiscard]] bool ev_convert(Value& value, ValueType target);
// With `default_format` false, numbers become text with the caller's number format.
[[nodiscard]] bool ev_convert_ex(Value& value, ValueType target, bool default_format, uint32_t format);
// Converts in place to integer 0 or 1 and returns it.
int32_t ev_value_to_bool(Value& value);
[[nodiscard]] bool ev_number_to_text(const Value& number, Value& text, bool default_format, uint32_t format);

// Text to number as the language reads it: the words for true and false, else the digits, signs and decimal
// characters of the first 49 characters.
int32_t ev_text_to_int(std::string_view text);
double ev_text_to_real(std::string_view text);
// Truncation toward zero that keeps the low 32 bits of a value out of range; infinities and NaN give 0.
int32_t ev_real_to_int(double number);

bool ev_values_equal(const Value& a, const Value& b);
int ev_compare_text(const Value& a, const Value& b);

// The text of a string value, or the text a number converts to, as a new std::string.
std::string ev_value_text(const Value& value);

}  // namespace qs
