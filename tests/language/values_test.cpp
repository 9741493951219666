/*
 * Checks how values are converted, printed, copied and compared, and how they are stored in
 * records of fixed size. Text, integers and reals pass through the conversion functions first,
 * with the decimal character taken from the international settings. The ValueRecord tests then
 * encode values, compare the bytes with records written out by hand and decode them again.
 * Numbers, references, inline texts and record references can be stored, while texts in blocks are
 * refused.
 */
#include "language/values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/strings/intl_settings.h"
#include "foundation/strings/string_blocks.h"
#include "language/value_record.h"
#include "support/hex.h"
#include "support/language_world.h"
#include "support/scratch_folder.h"

namespace qs {
namespace {

// EXPECT is used because ASSERT returns without a value, which a function returning Value cannot
// do.
Value text(std::string_view t) {
    Value v;
    EXPECT_TRUE(ev_value_set_text(v, t));
    return v;
}

TEST(Values, TextBecomesNumbersAsTheLanguageReadsIt) {
    const std::pair<const char*, int32_t> integers[] = {
        {"TRUE", 1},
        {"t", 1},
        {"Yes", 1},
        {"on", 1},
        {"OFF", 0},
        {"no", 0},
        {"1 2", 12},
        {"-7x", -7},
        {"abc", 0},
        {"3.9", 3},
        {"99999999999", 2147483647},
        {"", 0},
    };
    // Spaces between digits are skipped, so "1 2" gives 12, while a letter ends the number, so
    // "-7x" gives -7. A number too large stops at the greatest 32-bit integer.
    for (const auto& [t, expected] : integers) EXPECT_EQ(ev_text_to_int(t), expected) << t;
    EXPECT_EQ(ev_text_to_real("$1,234.5"), 1234.5);
    // The second sign ends the number before any digit was read, which leaves 0.
    EXPECT_EQ(ev_text_to_real("+-2"), 0.0);

    // Ten characters or a decimal character make a real.
    const std::pair<const char*, ValueType> numbers[] = {{"123456789", ValueType::integer},
                                                         {"1234567890", ValueType::real},
                                                         {"5.", ValueType::real},
                                                         {"TRUE", ValueType::integer}};
    // Nine digits always fit a 32-bit integer, since 999999999 is below 2147483647; ten may not.
    for (const auto& [t, type] : numbers) {
        Value v = text(t);
        ASSERT_TRUE(ev_convert(v, ValueType::number));
        EXPECT_EQ(v.type(), type) << t;
    }
}

TEST(Values, RealsTruncateAndKeepTheLowBitsOutOfRange) {
    EXPECT_EQ(ev_real_to_int(-3.9), -3);
    // Beyond the 32-bit range the low 32 bits remain: 2^32 + 5 leaves 5, and -(2^31 + 1) below
    // leaves 0x7FFFFFFF, which is 2147483647.
    EXPECT_EQ(ev_real_to_int(4294967296.0 + 5), 5);
    EXPECT_EQ(ev_real_to_int(-2147483649.0), 2147483647);
    EXPECT_EQ(ev_real_to_int(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(ev_real_to_int(std::nan("")), 0);
    EXPECT_EQ(ev_real_to_int(1e300), 0);
}

TEST(Values, NumbersPrintWithTheDefaultFormats) {
    const std::pair<double, const char*> reals[] = {
        {0.25, ".25"}, {-0.5, "-.5"}, {3.14159265358979, "3.14159265359"}, {100.0, "100"}, {1e300, "#"}};
    // The default format has no zero before the decimal character and at most eleven decimals
    // here. A number too large for it prints as "#".
    for (const auto& [r, expected] : reals) EXPECT_EQ(ev_value_text(Value::of_real(r)), expected) << r;
    EXPECT_EQ(ev_value_text(Value::of_int(-42)), "-42");

    test::ScratchFolder folder;
    // The decimal character from this file must serve both directions, or a printed real could not
    // be read back.
    intl_init(folder.write("WIN.INI", "[intl]\r\nsDecimal=,\r\n"));
    EXPECT_EQ(ev_value_text(Value::of_real(2.5)), "2,5");
    EXPECT_EQ(ev_text_to_real("2,5"), 2.5);
    // The settings outlive the test, so they are initialized again without the file for the tests
    // that follow.
    intl_init({});
}

// Inline text has eight bytes with its closing zero, which leaves room for seven characters.
TEST(Values, TextsAreInlineUpToSevenCharacters) {
    Value v = text("seven!!");
    EXPECT_EQ(v.storage(), StringStorage::inline_text);
    v = text("eight!!!");
    EXPECT_EQ(v.storage(), StringStorage::block);
    Value copy;
    ASSERT_TRUE(ev_value_copy(copy, v));
    // The copy has a block of its own, so releasing or changing one value leaves the other intact.
    EXPECT_NE(copy.block(), v.block());
    EXPECT_EQ(ev_value_text(copy), "eight!!!");

    Value taken;
    ev_value_set_handle(taken, str_to_handle("short"));
    // A handle does not decide the storage: a text short enough is moved inline when the value
    // takes it over.
    EXPECT_EQ(taken.storage(), StringStorage::inline_text);
    EXPECT_EQ(ev_value_text(taken), "short");
}

TEST(Values, EqualityForTriggersNeedsTheSameType) {
    EXPECT_TRUE(ev_values_equal(Value::of_int(3), Value::of_int(3)));
    EXPECT_FALSE(ev_values_equal(Value::of_int(3), Value::of_real(3.0)));
    EXPECT_TRUE(ev_values_equal(text("a long text here"), text("a long text here")));
    EXPECT_FALSE(ev_values_equal(text("abc"), text("ABC")));
    // Reals are equal unless one is less or greater than the other.
    EXPECT_TRUE(ev_values_equal(Value::of_real(std::nan("")), Value::of_real(1.0)));
    // Two strings of the same run-time record are the same text, whatever the record holds.
    test::LanguageWorld world;
    // No piece is open in this world, so the record's text cannot be read and the answer must come
    // from the matching record and slot.
    EXPECT_EQ(ev_compare_text(Value::of_record(StringStorage::runtime_record, 4, 0, 9),
                              Value::of_record(StringStorage::runtime_record, 4, 0, 9)),
              0);
}

// A record has 22 bytes, low byte first: a type word, six zero bytes and fourteen bytes for the
// value. A string starts those with a storage word and a length that counts the closing zero, so
// "abc" has length 4. A piece record follows with its record number and world slot.
TEST(ValueRecord, StoredFormAsWrittenOutByHand) {
    struct Case {
        const char* what;
        Bytes bytes;
        Value value;
    };
    Case cases[] = {
        {"integer", test::hex("0100 000000000000 F6FFFFFF 00000000000000000000"), Value::of_int(-10)},
        {"real", test::hex("0200 000000000000 000000000000F83F 000000000000"), Value::of_real(1.5)},
        {"inline", test::hex("0000 000000000000 0000 04000000 'abc' 0000000000"), Value::of_inline("abc")},
        {"empty", test::hex("0000 000000000000 0000 01000000 0000000000000000"), Value{}},
        {"piece record", test::hex("0000 000000000000 0200 20000000 0900 0300 00000000"),
         Value::of_record(StringStorage::piece_record, 9, 3, 32)},
        {"reference", test::hex("0400 000000000000 0700 0120 00000000000000000000"), Value::of_reference({7, 8193})},
    };
    for (const Case& c : cases) {
        ByteWriter out;
        ASSERT_TRUE(ValueRecord::encode(c.value, out)) << c.what;
        EXPECT_EQ(copy_of(out.view()), c.bytes) << c.what;
        ByteReader in{c.bytes};
        const std::optional<Value> read = ValueRecord::decode(in);
        ASSERT_TRUE(read) << c.what;
        EXPECT_EQ(read->type(), c.value.type()) << c.what;
        EXPECT_EQ(read->storage(), c.value.storage()) << c.what;
        // Strings are compared by length and record, since no piece is open from which the text of
        // the piece-record case could be read.
        EXPECT_TRUE(c.value.is_string() ? read->length() == c.value.length() && read->record() == c.value.record()
                                        : ev_values_equal(*read, c.value))
            << c.what;
    }
}

TEST(ValueRecord, OnlyStorableTextsTravel) {
    // A handle or a pointer means nothing in a file.
    for (const char* bytes : {"0000 000000000000 0100 10000000 01000000 00000000",
                              "0000 000000000000 0400 10000000 0000000001000000", "0300 000000000000"}) {
        const Bytes stored = test::hex(bytes);
        ByteReader in{stored};
        EXPECT_FALSE(ValueRecord::decode(in)) << bytes;
    }
    ByteWriter out;
    EXPECT_FALSE(ValueRecord::encode(text("too long for inline"), out));
    // A refused value writes nothing at all, so the writer holds no half record.
    EXPECT_EQ(out.size(), 0u);

    // All zeros differ from an assigned empty text only in the length, 0 against 1 for the closing
    // zero. Both decode to an empty value, but encoding it again writes length 1, so the mark of a
    // variable never assigned is lost on that path.
    const Bytes never = Bytes(value_record_size, 0);
    EXPECT_TRUE(ValueRecord::never_assigned(never));
    ByteReader in{never};
    const std::optional<Value> empty = ValueRecord::decode(in);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(ev_value_is_empty(*empty));
    ByteWriter again;
    ASSERT_TRUE(ValueRecord::encode(*empty, again));
    EXPECT_FALSE(ValueRecord::never_assigned(again.view()));
}

}  // namespace
}  // namespace qs
