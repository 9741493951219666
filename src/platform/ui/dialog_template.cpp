// The readable source of dialog templates, and the names of the styles and ids it may use.
#include <array>
#include <charconv>
#include <utility>

#include "platform/os/resources.h"
#include "platform/ui/dialogs.h"

namespace qs::ui {

namespace {

// Turns the text source of a dialog into a DialogTemplate, one line at a time. Each line is split
// at tabs into fields, the first field picks the keyword, and small helpers turn the rest into
// rectangles, style bits, ids and numbers. The helpers hold no state and answer nullopt for bad
// input, which the parser turns into one message with a line number, giving up at the first error.
// The pieces they pass around are views into the source, so the parser copies what it keeps into
// strings.
struct Named {
    std::string_view name;
    uint32_t value;
};

// The style words a template may use. The same bit means different things in different classes, so each name
// stands for its own value and nothing checks that it suits the class.
constexpr std::array style_names{
    Named{"WS_OVERLAPPED", WS_OVERLAPPED},
    Named{"WS_POPUP", WS_POPUP},
    Named{"WS_CHILD", WS_CHILD},
    Named{"WS_VISIBLE", WS_VISIBLE},
    Named{"WS_DISABLED", WS_DISABLED},
    Named{"WS_CAPTION", WS_CAPTION},
    Named{"WS_BORDER", WS_BORDER},
    Named{"WS_DLGFRAME", WS_DLGFRAME},
    Named{"WS_SYSMENU", WS_SYSMENU},
    Named{"WS_THICKFRAME", WS_THICKFRAME},
    Named{"WS_MINIMIZEBOX", WS_MINIMIZEBOX},
    Named{"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
    Named{"WS_VSCROLL", WS_VSCROLL},
    Named{"WS_HSCROLL", WS_HSCROLL},
    Named{"WS_GROUP", WS_GROUP},
    Named{"WS_TABSTOP", WS_TABSTOP},
    Named{"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
    Named{"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
    Named{"DS_ABSALIGN", DS_ABSALIGN},
    Named{"DS_SYSMODAL", DS_SYSMODAL},
    Named{"DS_3DLOOK", DS_3DLOOK},
    Named{"DS_SETFONT", DS_SETFONT},
    Named{"DS_MODALFRAME", DS_MODALFRAME},
    Named{"DS_SETFOREGROUND", DS_SETFOREGROUND},
    Named{"DS_CONTROL", DS_CONTROL},
    Named{"DS_CENTER", DS_CENTER},
    Named{"SS_LEFT", SS_LEFT},
    Named{"SS_CENTER", SS_CENTER},
    Named{"SS_RIGHT", SS_RIGHT},
    Named{"SS_ICON", SS_ICON},
    Named{"SS_BLACKRECT", SS_BLACKRECT},
    Named{"SS_GRAYRECT", SS_GRAYRECT},
    Named{"SS_WHITERECT", SS_WHITERECT},
    Named{"SS_BLACKFRAME", SS_BLACKFRAME},
    Named{"SS_GRAYFRAME", SS_GRAYFRAME},
    Named{"SS_WHITEFRAME", SS_WHITEFRAME},
    Named{"SS_SIMPLE", SS_SIMPLE},
    Named{"SS_LEFTNOWORDWRAP", SS_LEFTNOWORDWRAP},
    Named{"SS_ETCHEDHORZ", SS_ETCHEDHORZ},
    Named{"SS_ETCHEDFRAME", SS_ETCHEDFRAME},
    Named{"SS_NOPREFIX", SS_NOPREFIX},
    Named{"SS_SUNKEN", SS_SUNKEN},
    Named{"BS_PUSHBUTTON", BS_PUSHBUTTON},
    Named{"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
    Named{"BS_CHECKBOX", BS_CHECKBOX},
    Named{"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
    Named{"BS_RADIOBUTTON", BS_RADIOBUTTON},
    Named{"BS_3STATE", BS_3STATE},
    Named{"BS_AUTO3STATE", BS_AUTO3STATE},
    Named{"BS_GROUPBOX", BS_GROUPBOX},
    Named{"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
    Named{"BS_OWNERDRAW", BS_OWNERDRAW},
    Named{"BS_LEFTTEXT", BS_LEFTTEXT},
    Named{"ES_LEFT", ES_LEFT},
    Named{"ES_CENTER", ES_CENTER},
    Named{"ES_RIGHT", ES_RIGHT},
    Named{"ES_MULTILINE", ES_MULTILINE},
    Named{"ES_UPPERCASE", ES_UPPERCASE},
    Named{"ES_LOWERCASE", ES_LOWERCASE},
    Named{"ES_PASSWORD", ES_PASSWORD},
    Named{"ES_AUTOVSCROLL", ES_AUTOVSCROLL},
    Named{"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
    Named{"ES_NOHIDESEL", ES_NOHIDESEL},
    Named{"ES_READONLY", ES_READONLY},
    Named{"ES_WANTRETURN", ES_WANTRETURN},
    Named{"ES_NUMBER", ES_NUMBER},
    Named{"LBS_NOTIFY", LBS_NOTIFY},
    Named{"LBS_SORT", LBS_SORT},
    Named{"LBS_MULTIPLESEL", LBS_MULTIPLESEL},
    Named{"LBS_EXTENDEDSEL", LBS_EXTENDEDSEL},
    Named{"LBS_OWNERDRAWFIXED", LBS_OWNERDRAWFIXED},
    Named{"LBS_HASSTRINGS", LBS_HASSTRINGS},
    Named{"LBS_NOINTEGRALHEIGHT", LBS_NOINTEGRALHEIGHT},
    Named{"LBS_DISABLENOSCROLL", LBS_DISABLENOSCROLL},
    Named{"LBS_WANTKEYBOARDINPUT", LBS_WANTKEYBOARDINPUT},
    Named{"LBS_STANDARD", LBS_STANDARD},
    Named{"CBS_SIMPLE", CBS_SIMPLE},
    Named{"CBS_DROPDOWN", CBS_DROPDOWN},
    Named{"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
    Named{"CBS_AUTOHSCROLL", CBS_AUTOHSCROLL},
    Named{"CBS_SORT", CBS_SORT},
    Named{"CBS_HASSTRINGS", CBS_HASSTRINGS},
    Named{"WS_EX_DLGMODALFRAME", WS_EX_DLGMODALFRAME},
    Named{"WS_EX_TOPMOST", WS_EX_TOPMOST},
    Named{"WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW},
    Named{"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE},
    Named{"WS_EX_WINDOWEDGE", WS_EX_WINDOWEDGE},
};

// Values are unsigned because the styles share the type, so the -1 of IDC_STATIC is stored as
// 0xFFFFFFFF and id_of casts it back to -1.
constexpr std::array id_names{
    Named{"IDOK", IDOK},         Named{"IDCANCEL", IDCANCEL},
    Named{"IDABORT", IDABORT},   Named{"IDRETRY", IDRETRY},
    Named{"IDIGNORE", IDIGNORE}, Named{"IDYES", IDYES},
    Named{"IDNO", IDNO},         Named{"IDC_STATIC", static_cast<uint32_t>(-1)},
};

// Reads a whole field as decimal or, after 0x, as hexadecimal: "-12" gives -12 and "0x40" gives
// 64. The result is 64 bits wide so that a 32-bit style such as 0x80000000 stays positive; the
// callers apply their own narrower ranges.
std::optional<int64_t> number_of(std::string_view text) {
    int base = 10;
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // from_chars does not accept a 0x prefix itself, so it is removed here. A bare "0x" is too
    // short to match, is read as decimal, and fails on the "x" left over.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Stopping before the end counts as failure, so "12px" is refused instead of being read as 12.
    // A value too big for 64 bits is reported through the error code.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return negative ? -value : value;
}

// Carriage returns count as blanks, so a source with CRLF line ends parses like one with plain
// newlines.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Splits at tabs, leaving out empty fields, so that fields may be lined up with several tabs.
std::vector<std::string_view> fields_of(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    // The start may equal the size, after a trailing tab or for an empty line; substr allows that
    // and gives an empty field, which is dropped.
    while (start <= line.size()) {
        const size_t tab = line.find('\t', start);
        const std::string_view field = trim(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (!field.empty()) fields.push_back(field);
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return fields;
}

// Splits at spaces and bars alike and drops empty words, so "WS_POPUP | WS_CAPTION" and "WS_POPUP
// WS_CAPTION" give the same two words.
std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of(" |", start);
        const std::string_view word = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!word.empty()) words.push_back(word);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return words;
}

// Turns x, y, width and height into edges: "140 8 50 14" becomes the rectangle 140, 8, 190, 22.
// Exactly four words are needed.
std::optional<Rect> rect_of(std::string_view text) {
    const std::vector<std::string_view> words = words_of(text);
    if (words.size() != 4) return std::nullopt;
    int32_t values[4];
    for (size_t i = 0; i < 4; ++i) {
        const auto value = number_of(words[i]);
        // Limiting each number to signed 16 bits also means that the sums below, at most 65534,
        // cannot overflow.
        if (!value || *value < -32768 || *value > 32767) return std::nullopt;
        values[i] = static_cast<int32_t>(*value);
    }
    // Positions may be negative but sizes may not, so the right and bottom edges never come before
    // the left and top ones. A size of zero is accepted.
    if (values[2] < 0 || values[3] < 0) return std::nullopt;
    return Rect{values[0], values[1], values[0] + values[2], values[1] + values[3]};
}

// Styles add up; "hidden" takes WS_VISIBLE away and "disabled" adds WS_DISABLED.
struct Styles {
    uint32_t style = 0;
    uint32_t extended = 0;
    // Kept apart from the bits because WS_VISIBLE is not in them yet: the parser adds it to a
    // control afterwards, unless this is set.
    bool hidden = false;
};

std::optional<Styles> styles_of(std::string_view text) {
    Styles styles;
    for (const std::string_view word : words_of(text)) {
        if (word == "-") {
            continue;  // no styles, for a control that has a text
        } else if (word == "hidden") {
            styles.hidden = true;
        } else if (word == "disabled") {
            styles.style |= WS_DISABLED;
        } else if (word.substr(0, 6) == "WS_EX_") {
            const auto value = style_of_name(word);
            if (!value) return std::nullopt;
            styles.extended |= *value;
        } else if (const auto value = style_of_name(word)) {
            styles.style |= *value;
        } else {
            return std::nullopt;
        }
    }
    return styles;
}

// The range takes in both signed and unsigned 16-bit ids. They are not folded together: 65535
// stays 65535 and does not become the -1 of IDC_STATIC.
std::optional<int32_t> id_of(std::string_view text) {
    for (const Named& named : id_names)
        if (named.name == text) return static_cast<int32_t>(named.value);
    const auto value = number_of(text);
    if (!value || *value < -32768 || *value > 65535) return std::nullopt;
    return static_cast<int32_t>(*value);
}

}  // namespace

// Names are matched exactly, case included, before the word is tried as a number. Zero is a valid
// answer, so callers must test the optional and not the value.
std::optional<uint32_t> style_of_name(std::string_view name) {
    for (const Named& named : style_names)
        if (named.name == name) return named.value;
    const auto value = number_of(name);
    if (!value || *value < 0 || *value > 0xFFFFFFFF) return std::nullopt;
    return static_cast<uint32_t>(*value);
}

// Lines may come in any order. A repeated property replaces the earlier one, except that extended
// styles add up, and controls keep the order of the source.
std::optional<DialogTemplate> parse_dialog_template(std::string_view source, std::string* error) {
    DialogTemplate layout;
    bool have_dialog = false;
    size_t number = 0;
    // Captures the line counter by reference, so the message names the line being read when it is
    // called. On success the caller's error string is left untouched.
    auto fail = [&](std::string_view why) -> std::optional<DialogTemplate> {
        if (error) *error = "line " + std::to_string(number) + ": " + std::string(why);
        return std::nullopt;
    };
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        const std::string_view line = source.substr(start, end - start);
        start = end + 1;
        // Counted before blank lines and comments are skipped, so that reported numbers match the
        // source as an editor shows it.
        ++number;
        const std::string_view bare = trim(line);
        // Only a "#" that starts the line makes a comment; later on it is ordinary text. Skipping
        // blank lines here also guarantees that fields[0] below exists.
        if (bare.empty() || bare.front() == '#') continue;
        const std::vector<std::string_view> fields = fields_of(line);
        const std::string_view keyword = fields[0];
        if (keyword == "dialog") {
            const auto rect = fields.size() == 2 ? rect_of(fields[1]) : std::nullopt;
            if (!rect) return fail("dialog wants x y cx cy");
            layout.rect = *rect;
            // A flag is needed because a rectangle of zeros is valid and could not tell a given
            // dialog line from a missing one.
            have_dialog = true;
        } else if (keyword == "caption") {
            layout.caption = fields.size() > 1 ? std::string(fields[1]) : std::string();
        } else if (keyword == "style" || keyword == "exstyle") {
            const auto styles = fields.size() == 2 ? styles_of(fields[1]) : std::nullopt;
            if (!styles) return fail("unknown style");
            if (keyword == "style") {
                // The ordinary style replaces the template's default, so a style line must list
                // everything it wants, WS_POPUP and WS_CAPTION included. Extended bits are merged
                // instead, so style and exstyle lines can come in either order.
                layout.style = styles->style;
                layout.extended_style |= styles->extended;
            } else {
                // Both halves are merged, which lets an exstyle line give its bits as a plain
                // number.
                layout.extended_style |= styles->style | styles->extended;
            }
        } else if (keyword == "font") {
            const auto points = fields.size() == 3 ? number_of(fields[1]) : std::nullopt;
            if (!points || *points <= 0 || *points > 72) return fail("font wants a size and a face");
            layout.font_points = static_cast<int32_t>(*points);
            layout.font_face = std::string(fields[2]);
        } else if (keyword == "class") {
            if (fields.size() != 2) return fail("class wants a name");
            layout.class_name = std::string(fields[1]);
        } else if (keyword == "control") {
            // control  class  id  x y cx cy  [styles]  [text]
            if (fields.size() < 4 || fields.size() > 6) return fail("control wants class, id, x y cx cy, styles, text");
            DialogItemTemplate item;
            item.class_name = std::string(fields[1]);
            const auto id = id_of(fields[2]);
            const auto rect = rect_of(fields[3]);
            if (!id) return fail("bad control id");
            if (!rect) return fail("control wants x y cx cy");
            item.id = *id;
            item.rect = *rect;
            Styles styles;
            // Fields count by position after empty ones are dropped, so a control with a text but
            // no styles needs "-" in fifth place; otherwise its text would be read as styles.
            if (fields.size() >= 5) {
                const auto parsed = styles_of(fields[4]);
                if (!parsed) return fail("unknown style");
                styles = *parsed;
            }
            // WS_CHILD is added to every control and WS_VISIBLE unless "hidden" was given: "hidden
            // WS_TABSTOP" gives WS_CHILD and WS_TABSTOP.
            item.style = WS_CHILD | (styles.hidden ? 0 : WS_VISIBLE) | styles.style;
            item.extended_style = styles.extended;
            if (fields.size() == 6) item.text = std::string(fields[5]);
            layout.items.push_back(std::move(item));
        } else {
            return fail("unknown keyword");
        }
    }
    // Checked after the loop, so the number reported is that of the last line, or 0 for an empty
    // source.
    if (!have_dialog) return fail("no dialog line");
    return layout;
}

// The name "about" looks up "dialogs/about.txt". A missing or empty resource and a malformed one
// give the same empty answer; to learn the line at fault, call parse_dialog_template with an error
// string.
std::optional<DialogTemplate> find_dialog_template(std::string_view name) {
    const std::string path = "dialogs/" + std::string(name) + ".txt";
    const std::string_view source = os::find_resource(path);
    if (source.empty()) return std::nullopt;
    return parse_dialog_template(source);
}

}  // namespace qs::ui
