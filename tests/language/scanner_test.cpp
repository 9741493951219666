/*
 * Tests the way from source text to the stored token stream and back. The Scanner fixture
 * registers variables, a function and an icon in a LanguageWorld, and its scan helper opens the
 * piece on first use and then scans in the wanted mode. Streams are compared byte by byte, since
 * the stored form has to match exactly; for faulty source the error, its position and its length
 * are compared. Text rebuilt from a stream is normalized, so it may differ from what was typed.
 */
#include "language/scanner.h"
#include "language/token_text.h"

#include <gtest/gtest.h>

#include "foundation/strings/intl_settings.h"
#include "support/hex.h"
#include "support/language_world.h"
#include "support/scratch_folder.h"

namespace qs {
namespace {

class Scanner : public ::testing::Test {
protected:
    Scanner() {
        world.add_variable("x");                           // 1
        world.add_variable("Total Score");                 // 2
        world.add_system_variable("IconTitle", false, 1);  // 8193
        world.add_system_variable("Correct", true, 0);     // 8194
        world.add_function("f", 31001, {1, {ValueType::number}, true}, [](std::span<Value>, Value&) {});
        world.add_icon("Title");
    }

    ScanResult scan(std::string_view source, ScanMode mode = ScanMode::expression, ScanOptions options = {}) {
        // The piece is opened once, at the first scan, so a test can still add icons before it.
        if (!opened_) world.open_piece();
        opened_ = true;
        // The mode argument replaces whatever mode the options carry; callers set only the other
        // fields there.
        options.mode = mode;
        return ev_scan_source(world.icon, source, options);
    }

    test::LanguageWorld world;
    bool opened_ = false;
};

TEST_F(Scanner, TokenStreamsAsStored) {
    struct Case {
        const char* source;
        ScanMode mode;
        const char* stream;
    };
    const ScanMode e = ScanMode::expression;
    const ScanMode s = ScanMode::script;
    // The same = is stored as 10, an assignment, where a statement starts, and as 07, a
    // comparison, inside an expression; after then it is an assignment even in expression mode.
    // Nine digits stay an integer and ten make a real. An icon reference holds the icon's number
    // first, 0700, and then the variable's id, 0120 for 8193.
    const Case cases[] = {
        {"x = 5", s, "16 0000 0100 16  19 ' ' 19  10  19 ' ' 19  11 '5' 11  00"},
        {"x = 5", e, "16 0000 0100 16  19 ' ' 19  07  19 ' ' 19  11 '5' 11  00"},
        {"if x then x = 1", e,
         "2A 19 ' ' 19 16 0000 0100 16 19 ' ' 19 2B 19 ' ' 19 16 0000 0100 16 19 ' ' 19 10 19 ' ' 19 11 '1' 11 00"},
        {"Total Score+1", e, "16 0000 0200 16  05  11 '1' 11  00"},
        {"123456789 1234567890 .5", e, "11 '123456789' 11  19 ' ' 19  13 '1234567890' 13  19 ' ' 19  13 '.5' 13  00"},
        {"\"a\\\"b\\q\\n\"", e, "12 'a\"b\\q' 0A 12  00"},
        {"x = 2 -- note \r", s, "16 0000 0100 16 19 ' ' 19 10 19 ' ' 19 11 '2' 11 19 ' ' 19 19 '; note ' 19 17 00"},
        {"x ** 2 <> 3 ^ ~x", e,
         "16 0000 0100 16 19 ' ' 19 25 19 ' ' 19 11 '2' 11 19 ' ' 19 0C 19 ' ' 19 11 '3' 11 19 ' ' 19 23 19 ' ' 19 0F "
         "16 0000 0100 16 00"},
        {"x + \xAC  \r\n1", e, "16 0000 0100 16 19 ' ' 19 05 19 ' ' 19 19 AC 19 11 '1' 11 00"},
        {"x\t\r\n-- c\r", e, "16 0000 0100 16 17 19 '; c' 19 17 00"},
        {"@\"Title\"", e, "16 0700 B620 16 00"},
        {"IconTitle@Title", e, "16 0700 0120 16 00"},
        {"f (1)", e, "21 1979 21 19 ' ' 19 01 11 '1' 11 02 00"},
    };
    for (const Case& c : cases) {
        const std::string source = c.source;
        const ScanResult result = scan(source, c.mode);
        ASSERT_EQ(result.error, EvError::none) << source;
        // The quoted parts of the expected stream are plain characters and the rest is hex,
        // little-endian in the two-byte numbers.
        EXPECT_EQ(result.tokens, test::hex(c.stream)) << source;
    }
}

TEST_F(Scanner, ErrorsNameTheFaultyText) {
    struct Case {
        std::string source;
        ScanMode mode;
        EvError error;
        size_t position;
        size_t length;
    };
    const ScanMode e = ScanMode::expression;
    const ScanMode s = ScanMode::script;
    // Positions count from 0 and may lie just past the text: the missing quote is reported at 9,
    // the length of that source. A bad title is marked without its quotes, but a reference that is
    // wrong as a whole is marked from its first letter. The byte 0x12 closes a stored string, so
    // it may not occur inside one.
    const Case cases[] = {
        {std::string(410, '1'), e, EvError::expression_too_long, 0, 410},
        {"x + \"open", e, EvError::missing_quote, 9, 1},
        {"x # 1", e, EvError::unknown_operator, 2, 1},
        {"x : 1", e, EvError::unknown_operator, 2, 1},
        {"\"a\x12"
         "b\"",
         e, EvError::unknown_operator, 2, 1},
        {"y + 1", e, EvError::unknown_variable, 0, 1},
        {"g(1)", e, EvError::unknown_function, 0, 1},
        {"x@\"Title\"", e, EvError::user_variable_reference, 0, 9},
        {"Correct@Title", e, EvError::no_icon_reference, 0, 13},
        {"@\"Nowhere\"", e, EvError::unknown_icon, 2, 7},
        {"@\"Untitled\"", e, EvError::reserved_title, 2, 8},
        {std::string(41, 'n'), e, EvError::name_too_long, 0, 41},
        {"x + 1", s, EvError::expected_assignment, 2, 1},
        {"x\r", s, EvError::expected_assignment, 1, 0},
        {"5 + x", s, EvError::expected_statement, 0, 1},
        {"IconTitle := 1", s, EvError::improper_assignment, 10, 2},
        {"1 := 2", e, EvError::improper_assignment, 2, 2},
    };
    for (const Case& c : cases) {
        const ScanResult result = scan(c.source, c.mode);
        EXPECT_EQ(result.error, c.error) << c.source;
        EXPECT_EQ(result.error_position, c.position) << c.source;
        EXPECT_EQ(result.error_length, c.length) << c.source;
        // A failed scan hands out no partial stream.
        EXPECT_TRUE(result.tokens.empty()) << c.source;
    }
    // One character fewer than the refused source above, so 409 is the greatest length allowed.
    EXPECT_EQ(scan(std::string(409, '1')).error, EvError::none);
}

TEST_F(Scanner, TwoIconsWithOneTitleAreAmbiguous) {
    // Titles are matched without regard to case, so this one competes with the fixture's Title.
    world.add_icon("title");
    const ScanResult result = scan("@\"Title\"");
    EXPECT_EQ(result.error, EvError::ambiguous_title);
    EXPECT_EQ(result.error_position, 2u);
    EXPECT_EQ(result.error_length, 5u);
}

TEST_F(Scanner, LibraryIconsTakeNoReferencesAndNoRunTimeVariables) {
    world.add_runtime_variable("Shared");
    const IconId library_calc = world.add_icon("Library calc", true);
    // The same name is found from an ordinary icon first, so the later failure can come only from
    // scanning on behalf of the library icon.
    EXPECT_EQ(scan("Shared").error, EvError::none);
    world.icon = library_calc;
    EXPECT_EQ(scan("IconTitle@Title").error, EvError::reference_in_library);
    EXPECT_EQ(scan("Shared").error, EvError::unknown_variable);
}

TEST_F(Scanner, NamesEndBeforeKeywords) {
    // Blanks inside a name count and trailing ones do not: "Score 2 " gives 7. A keyword ends a
    // name that has begun, but at the very start it is measured as a word itself. A result of 0
    // means that no name starts here.
    EXPECT_EQ(ev_scan_name_length("Total Score + 1"), 11u);
    EXPECT_EQ(ev_scan_name_length("a then b"), 1u);
    EXPECT_EQ(ev_scan_name_length("then b"), 4u);
    EXPECT_EQ(ev_scan_name_length("Score 2 "), 7u);
    EXPECT_EQ(ev_scan_name_length("2x"), 0u);
    // The escaped quote does not end the title: six characters up to the @ and eight for the
    // quoted part make 14.
    EXPECT_EQ(ev_scan_reference_length("Score@\"A \\\" b\" + 1"), 14u);
    EXPECT_EQ(ev_scan_reference_length("Score@My Icon  + 1"), 13u);
}

TEST_F(Scanner, TextRebuildsInTheLocalesCharacters) {
    test::ScratchFolder folder;
    // With a decimal comma the separator of arguments becomes the semicolon. The stream still
    // holds 1.5 with a point, so it does not depend on the locale; only the rebuilt text uses the
    // locale's characters.
    intl_init(folder.write("WIN.INI", "[intl]\r\nsDecimal=,\r\nsList=;\r\n"));
    const ScanResult result = scan("f(1,5; 2)");
    ASSERT_EQ(result.error, EvError::none);
    EXPECT_EQ(result.tokens, test::hex("21 1979 21 01 13 '1.5' 13 26 19 ' ' 19 11 '2' 11 02 00"));
    EXPECT_EQ(ev_stream_to_text(world.icon, result.tokens), "f(1,5; 2)");
    // The settings are global, so the defaults must return before the sources below are scanned.
    intl_init({});

    // An unknown escape comes back with its backslash doubled, a lone carriage return as a full
    // line end, and a bare title in quotes.
    const std::pair<const char*, const char*> rebuilt[] = {
        {"\"a\\qb\\tc\"", "\"a\\\\qb\\tc\""},
        {"x -- keep", "x -- keep"},
        {"x + \xAC\r1", "x + \xAC\r\n1"},
        {"IconTitle@Title", "IconTitle@\"Title\""},
    };
    for (const auto& [source, text] : rebuilt) {
        const ScanResult scanned = scan(source);
        ASSERT_EQ(scanned.error, EvError::none) << source;
        EXPECT_EQ(ev_stream_to_text(world.icon, scanned.tokens), text) << source;
    }
    ScanOptions semicolons;
    semicolons.comments = CommentStyle::semicolon;
    const ScanResult commented = scan("x ; note", ScanMode::expression, semicolons);
    // The stream keeps one form of comment for both styles, so a semicolon comment is rebuilt with
    // two dashes.
    EXPECT_EQ(ev_stream_to_text(world.icon, commented.tokens), "x -- note");
}

TEST_F(Scanner, ClosingBytesInsideACommentAreDropped) {
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape. 0x19 closes a stored comment; here it is left out, whereas a closing byte in a
    // string is an error.
    const ScanResult result = scan(
        "x -- a\x19"
        "b");
    ASSERT_EQ(result.error, EvError::none);
    EXPECT_EQ(result.tokens, test::hex("16 0000 0100 16 19 ' ' 19 19 '; ab' 19 00"));
}

}  // namespace
}  // namespace qs
