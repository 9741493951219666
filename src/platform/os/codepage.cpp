#include "platform/os/codepage.h"

#include <array>
#include <string_view>
#include <utility>

namespace qs::os {
namespace {

// The code points of bytes 0x80 to 0x9F; 0x81, 0x8D, 0x8F, 0x90 and 0x9D are undefined and keep their own.
constexpr char32_t high_controls[32] = {
    U'€', 0x81, U'‚', U'ƒ', U'„', U'…', U'†', U'‡', U'ˆ', U'‰', U'Š', U'‹', U'Œ', 0x8D, U'Ž', 0x8F,
    0x90, U'‘', U'’', U'“', U'”', U'•', U'–', U'—', U'˜', U'™', U'š', U'›', U'œ', 0x9D, U'ž', U'Ÿ',
};

constexpr char32_t unicode_of(unsigned byte) { return byte >= 0x80 && byte < 0xA0 ? high_controls[byte - 0x80] : byte; }

// The byte of a code point, or -1 when the character set lacks it. Used to build the tables below from readable text.
constexpr int byte_of(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<int>(code);
    for (int i = 0; i < 32; ++i) {
        if (high_controls[i] == code) return 0x80 + i;
    }
    return -1;
}

constexpr uint8_t byte_in_set(char32_t code) {
    const int byte = byte_of(code);
    if (byte < 0) throw "character outside the character set";  // fails the build, never runs
    return static_cast<uint8_t>(byte);
}

// Case pairs beyond ASCII, lower then upper.
constexpr std::u32string_view case_pairs = U"šŠœŒžŽÿŸàÀáÁâÂãÃäÄåÅæÆçÇèÈéÉêÊëËìÌíÍîÎïÏðÐñÑòÒóÓôÔõÕöÖøØùÙúÚûÛüÜýÝþÞ";
constexpr std::u32string_view lower_only = U"ƒªµºß";

enum ClassBit : uint8_t {
    alpha_bit = 1,
    upper_bit = 2,
    lower_bit = 4,
    digit_bit = 8,
    space_bit = 16,
    control_bit = 32,
};

struct CaseTables {
    std::array<uint8_t, 256> upper{};
    std::array<uint8_t, 256> lower{};
    std::array<uint8_t, 256> classes{};
};

constexpr CaseTables make_case_tables() {
    CaseTables t;
    for (unsigned b = 0; b < 256; ++b) {
        t.upper[b] = t.lower[b] = static_cast<uint8_t>(b);
    }
    const auto letter_pair = [&t](uint8_t lower, uint8_t upper) {
        t.upper[lower] = upper;
        t.lower[upper] = lower;
        t.classes[lower] |= alpha_bit | lower_bit;
        t.classes[upper] |= alpha_bit | upper_bit;
    };
    for (unsigned c = 'a'; c <= 'z'; ++c) letter_pair(static_cast<uint8_t>(c), static_cast<uint8_t>(c - 32));
    for (size_t i = 0; i < case_pairs.size(); i += 2) {
        letter_pair(byte_in_set(case_pairs[i]), byte_in_set(case_pairs[i + 1]));
    }
    for (const char32_t c : lower_only) t.classes[byte_in_set(c)] |= alpha_bit | lower_bit;
    for (unsigned c = '0'; c <= '9'; ++c) t.classes[c] |= digit_bit;
    for (unsigned c = '\t'; c <= '\r'; ++c) t.classes[c] |= space_bit;
    for (const unsigned c : {0x20u, 0xA0u}) t.classes[c] |= space_bit;
    for (unsigned c = 0; c < 0x20; ++c) t.classes[c] |= control_bit;
    for (const unsigned c : {0x7Fu, 0x81u, 0x8Du, 0x8Fu, 0x90u, 0x9Du}) t.classes[c] |= control_bit;
    return t;
}

constexpr CaseTables case_tables = make_case_tables();

bool has_class(uint8_t byte, uint8_t bits) { return (case_tables.classes[byte] & bits) != 0; }

// Collation. Each byte has a primary weight (which letter or symbol), a secondary one (which accent) and a tertiary
// one (which case); æ, œ and ß also carry the primary weight of their second letter. Hyphen and apostrophe have no
// primary weight at all and are compared only when everything else is equal.
struct CollationKey {
    uint16_t primary = 0;    // 0: weighs only at the last level
    uint16_t expansion = 0;  // primary weight of a second letter, or 0
    uint8_t secondary = 0;
    uint8_t tertiary = 0;
};

// Punctuation and symbols in sorting order, after the control characters and before the digits.
constexpr std::u32string_view symbol_order =
    U"\t\n\v\f\r \u00A0–—!¡\"“”„«»‹›#$%‰&()*,.…/:;?¿@[\\]^ˆ_`´¨¯¸˜{|¦}~‘’‚•·†‡§¶©®™°+±<=>×÷¬¢£¤¥€";
constexpr std::u32string_view little_weight = U"-'\u00AD";  // and the soft hyphen

// Letters in sorting order. Each group is one letter: pairs of lower and upper case, the plain form first and then
// its accented forms in the order they sort; "-" stands for a missing upper case.
constexpr std::u32string_view letter_groups[] = {
    U"aAª-áÁàÀâÂäÄãÃåÅ",
    U"bB",
    U"cCçÇ",
    U"dDðÐ",
    U"eEéÉèÈêÊëË",
    U"fFƒ-",
    U"gG",
    U"hH",
    U"iIíÍìÌîÎïÏ",
    U"jJ",
    U"kK",
    U"lL",
    U"mM",
    U"nNñÑ",
    U"oOº-óÓòÒôÔöÖõÕøØ",
    U"pP",
    U"qQ",
    U"rR",
    U"sSšŠ",
    U"tT",
    U"uUúÚùÙûÛüÜ",
    U"vV",
    U"wW",
    U"xX",
    U"yYýÝÿŸ",
    U"zZžŽ",
    U"þÞ",
    U"µ-",
};

// Ligatures that sort as two letters, after the same two letters written out: lower, upper, first, second.
constexpr std::u32string_view ligatures[] = {U"æÆae", U"œŒoe", U"ß-ss"};
constexpr uint8_t ligature_accent = 15;

using CollationTable = std::array<CollationKey, 256>;

constexpr CollationTable make_collation() {
    CollationTable t{};
    uint16_t weight = 1;
    for (unsigned b = 0; b < 256; ++b) {
        if ((case_tables.classes[b] & control_bit) != 0 && (b < '\t' || b > '\r')) t[b].primary = weight++;
    }
    for (const char32_t c : symbol_order) t[byte_in_set(c)].primary = weight++;
    for (unsigned c = '0'; c <= '9'; ++c) t[c].primary = weight++;
    // Superscript digits and fractions sort after every digit, in their own order.
    for (const char32_t c : std::u32string_view{U"¹²³¼½¾"}) t[byte_in_set(c)].primary = weight++;
    for (const std::u32string_view group : letter_groups) {
        for (size_t i = 0; i < group.size(); i += 2) {
            const auto accent = static_cast<uint8_t>(i / 2);
            t[byte_in_set(group[i])] = {weight, 0, accent, 0};
            if (group[i + 1] != U'-') t[byte_in_set(group[i + 1])] = {weight, 0, accent, 1};
        }
        ++weight;
    }
    for (const std::u32string_view ligature : ligatures) {
        const CollationKey first = t[byte_in_set(ligature[2])];
        const CollationKey second = t[byte_in_set(ligature[3])];
        t[byte_in_set(ligature[0])] = {first.primary, second.primary, ligature_accent, 0};
        if (ligature[1] != U'-') t[byte_in_set(ligature[1])] = {first.primary, second.primary, ligature_accent, 1};
    }
    return t;
}

constexpr CollationTable collation = make_collation();

constexpr bool every_byte_weighs() {
    int little = 0;
    for (unsigned b = 1; b < 256; ++b) {
        if (collation[b].primary == 0) ++little;
    }
    return little == static_cast<int>(little_weight.size());
}
static_assert(every_byte_weighs(), "every byte but the marks of little weight has a place in the sorting order");

std::string_view before_nul(std::string_view text) { return text.substr(0, text.find('\0')); }

// Walks the collation elements of a text at one level: one per weighing byte, two for a ligature.
class ElementWalk {
public:
    explicit ElementWalk(std::string_view text) : text_(text) {}

    // The next weight of the level, or -1 at the end.
    template <typename Level>
    int next(Level level) {
        for (;;) {
            if (pending_ >= 0) return std::exchange(pending_, -1);
            if (position_ == text_.size()) return -1;
            const CollationKey& key = collation[static_cast<uint8_t>(text_[position_++])];
            if (key.primary == 0) continue;
            const std::pair<int, int> weights = level(key);
            if (key.expansion != 0) pending_ = weights.second;
            return weights.first;
        }
    }

private:
    std::string_view text_;
    size_t position_ = 0;
    int pending_ = -1;
};

template <typename Level>
int compare_level(std::string_view a, std::string_view b, Level level) {
    ElementWalk left{a};
    ElementWalk right{b};
    for (;;) {
        const int x = left.next(level);
        const int y = right.next(level);
        if (x != y) return x < y ? -1 : 1;
        if (x < 0) return 0;
    }
}

// The last level: the hyphens and apostrophes, compared by character and then by where they stand.
int compare_little_weights(std::string_view a, std::string_view b) {
    size_t i = 0;
    size_t j = 0;
    for (;;) {
        while (i < a.size() && collation[static_cast<uint8_t>(a[i])].primary != 0) ++i;
        while (j < b.size() && collation[static_cast<uint8_t>(b[j])].primary != 0) ++j;
        if (i == a.size() || j == b.size()) return (i < a.size()) - (j < b.size());
        if (a[i] != b[j]) return static_cast<uint8_t>(a[i]) < static_cast<uint8_t>(b[j]) ? -1 : 1;
        if (i != j) return i > j ? -1 : 1;  // a later mark weighs less
        ++i, ++j;
    }
}

int compare(std::string_view a, std::string_view b, bool with_case) {
    a = before_nul(a);
    b = before_nul(b);
    if (int order = compare_level(a, b, [](const CollationKey& k) {
            return std::pair<int, int>{k.primary, k.expansion};
        })) {
        return order;
    }
    if (int order = compare_level(a, b, [](const CollationKey& k) { return std::pair<int, int>{k.secondary, 0}; })) {
        return order;
    }
    if (with_case) {
        if (int order = compare_level(a, b, [](const CollationKey& k) {
                return std::pair<int, int>{k.tertiary, k.tertiary};
            })) {
            return order;
        }
    }
    return compare_little_weights(a, b);
}

void append_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `position`, advancing past it; a malformed one yields -1 and skips one byte.
long decode_utf8(std::string_view text, size_t& position) {
    const auto lead = static_cast<uint8_t>(text[position++]);
    if (lead < 0x80) return lead;
    int length = 0;
    long code = 0;
    long minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 1, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3, code = lead & 0x07, minimum = 0x10000;
    } else {
        return -1;
    }
    if (text.size() - position < static_cast<size_t>(length)) return -1;
    for (int i = 0; i < length; ++i) {
        const auto next = static_cast<uint8_t>(text[position + i]);
        if ((next & 0xC0) != 0x80) return -1;
        code = code << 6 | (next & 0x3F);
    }
    position += length;
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
    return code;
}

}  // namespace

uint8_t upper_of(uint8_t byte) { return case_tables.upper[byte]; }
uint8_t lower_of(uint8_t byte) { return case_tables.lower[byte]; }

bool is_alpha(uint8_t byte) { return has_class(byte, alpha_bit); }
bool is_upper(uint8_t byte) { return has_class(byte, upper_bit); }
bool is_lower(uint8_t byte) { return has_class(byte, lower_bit); }
bool is_digit(uint8_t byte) { return has_class(byte, digit_bit); }
bool is_space(uint8_t byte) { return has_class(byte, space_bit); }
bool is_control(uint8_t byte) { return has_class(byte, control_bit); }
bool is_punct(uint8_t byte) { return !has_class(byte, alpha_bit | digit_bit | space_bit | control_bit); }

std::string to_upper(std::string_view text) {
    std::string out{text};
    for (char& c : out) c = upper_of(c);
    return out;
}

std::string to_lower(std::string_view text) {
    std::string out{text};
    for (char& c : out) c = lower_of(c);
    return out;
}

int compare_text(std::string_view a, std::string_view b) { return compare(a, b, true); }
int compare_text_ignoring_case(std::string_view a, std::string_view b) { return compare(a, b, false); }

char32_t code_point_of(uint8_t byte) { return unicode_of(byte); }

std::string utf8_from_ansi(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) append_utf8(out, unicode_of(static_cast<uint8_t>(c)));
    return out;
}

std::string ansi_from_utf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t position = 0; position < utf8.size();) {
        const long code = decode_utf8(utf8, position);
        const int byte = code < 0 ? -1 : byte_of(static_cast<char32_t>(code));
        out += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return out;
}

}  // namespace qs::os
