// text/embedded_values.cpp: the values shown in display text.
#include "presentation/text/embedded_values.h"

#include <algorithm>
#include <string_view>

#include "foundation/flowline/library_links.h"
#include "foundation/flowline/property_groups.h"
#include "language/evaluator.h"
#include "language/language_seams.h"
#include "presentation/text/text_accessors.h"
#include "presentation/text/text_editing.h"

namespace qs {
namespace {

// A view of one character with no terminating null, so its length must go with it.
constexpr std::string_view placeholder_text{&embed_placeholder, 1};

bool is_place(const TextItem& item) { return item.kind == TextItemKind::embedded_value; }

// While a display's expressions run, system variables that describe "this icon" describe the display, also
// when the expressions are a library icon's.
class [[nodiscard]] ContextIcon {
public:
    // The setter returns the icon it replaces, and the destructor restores that one, so nested
    // uses unwind to the outer display's icon.
    explicit ContextIcon(IconId icon) : previous_(ev_system_variables().sv_set_context_icon(icon)) {}
    ContextIcon(const ContextIcon&) = delete;
    ContextIcon& operator=(const ContextIcon&) = delete;
    ~ContextIcon() { (void)ev_system_variables().sv_set_context_icon(previous_); }

private:
    IconId previous_;
};

}  // namespace

// Works on a copy, because the conversion to a string changes the value in place and the caller's
// must stay as it is. If the copy fails, the text is left alone.
void ev_embed_insert_value(TextEdit& text, const Value& value, int32_t from, int32_t to) {
    Value shown;
    if (!ev_value_copy(shown, value)) return;
    if (!shown.is_string()) {
        const auto format = static_cast<uint32_t>(ed_number_format_at(text, from));
        (void)ev_convert_ex(shown, ValueType::string, false, format);
    }
    {
        // The block ends `characters` before the value it was made from is freed.
        const ValueText characters(shown);
        ed_replace_range(text, characters.text(), from, to);
    }
    ev_value_free(shown);
}

// The code is read from and run for the resolved icon, while the context icon stays the one passed
// in. An icon that resolves to 0 leaves the text unchanged.
void ev_embed_evaluate_item(TextEdit& text, IconId icon, PropertyTag expression, int32_t from, int32_t to) {
    const IconId resolved = lib_resolve_icon(icon);
    if (resolved == 0) return;
    Value value;
    {
        const ContextIcon context(icon);
        // A copy: the expression may change the icon's properties while it runs.
        std::optional<Bytes> code;
        if (const PropertyAccess item = nd_lock_prop(resolved, expression); item) code = copy_of(item.data());
        if (code) (void)ev_evaluate(resolved, *code, value, true);
    }
    // Reached without such a property too: the value is then still the default one. The context
    // icon has already been put back.
    ev_embed_insert_value(text, value, from, to);
    ev_value_free(value);
}

void ev_embed_refresh(TextEdit& text, IconId icon, EmbedMode mode) {
    // By index: each replacement moves the places after it.
    for (size_t n = 0; n < text.items.size(); ++n) {
        // A copy, so the range passed on stays fixed while the replacement moves items. If [5, 8)
        // receives five characters, a place at [10, 12) moves to [12, 14), and the next round
        // reads it there.
        const TextItem item = text.items[n];
        if (!is_place(item)) continue;
        const auto expression = static_cast<PropertyTag>(item.data);
        switch (mode) {
            case EmbedMode::values:
                if (item.data != 0) {
                    ev_embed_evaluate_item(text, icon, expression, item.start, item.end);
                } else {
                    ed_replace_range(text, {}, item.start, item.end);
                }
                break;
            case EmbedMode::placeholders:
                // Places with an expression keep the text they have.
                if (item.data == 0) ed_replace_range(text, placeholder_text, item.start, item.end);
                break;
            case EmbedMode::empty: ed_replace_range(text, {}, item.start, item.end); break;
        }
    }
}

int32_t ev_embed_find(const TextEdit& text, PropertyTag expression, TextItem* found) {
    for (size_t n = 0; n < text.items.size(); ++n) {
        const TextItem& item = text.items[n];
        if (!is_place(item) || item.data != expression) continue;
        if (found) *found = item;
        // The position counts items of every kind: a place that follows one link word is 2.
        // Subtract 1 to index text.items.
        return static_cast<int32_t>(n + 1);
    }
    return 0;
}

// Nothing is evaluated here, and a text without such a place stays unchanged.
void ev_embed_set_value(TextEdit& text, PropertyTag expression, const Value& value) {
    TextItem item;
    if (ev_embed_find(text, expression, &item) == 0) return;
    ev_embed_insert_value(text, value, item.start, item.end);
}

// Places without an expression count as well.
int32_t ev_embed_count(const TextEdit& text) {
    return static_cast<int32_t>(std::count_if(text.items.begin(), text.items.end(), is_place));
}

std::optional<ExpressionRange> ev_embed_number_range(const TextEdit& text) {
    std::optional<ExpressionRange> range;
    for (const TextItem& item : text.items) {
        if (item.kind != TextItemKind::embedded_value && item.kind != TextItemKind::link_word) continue;
        const auto number = static_cast<PropertyTag>(item.data);
        if (!range) {
            // The first number sets both ends, so the default 0 does not enter the comparison: 12,
            // 7 and 9 give 7 to 12.
            range = ExpressionRange{number, number};
        } else {
            range->lowest = std::min(range->lowest, number);
            range->highest = std::max(range->highest, number);
        }
    }
    return range;
}

}  // namespace qs
