// Embedded values: places in a display's text that show the current value of one of the icon's expressions. Each
// place is a kind-4 item of the text holding the expression's number, which is the tag of the icon's compiled
// property; its characters are replaced by the value's text, numbers in the number format of the style there.
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/flowline/node_record.h"
#include "foundation/flowline/property_tags.h"
#include "language/values.h"
#include "presentation/text/text_edit.h"

namespace qs {

enum class EmbedMode : int16_t {
    values = 0,        // every place shows its value; one without an expression shows nothing
    placeholders = 1,  // a place without an expression shows a backslash; the others stay
    empty = 2,         // every place shows nothing
};

// What a place without an expression shows in placeholder mode.
inline constexpr char embed_placeholder = '\\';

// The places in item order.
void ev_embed_refresh(TextEdit& text, IconId icon, EmbedMode mode);
// Evaluates the expression for the icon (a library icon's, for an icon linked to one) and puts its text over
// [from, to). Errors are not reported: the place shows what the evaluation left.
void ev_embed_evaluate_item(TextEdit& text, IconId icon, PropertyTag expression, int32_t from, int32_t to);
// The first place of the expression shows the value.
void ev_embed_set_value(TextEdit& text, PropertyTag expression, const Value& value);
// The first place of the expression, from 1; 0 when there is none.
int32_t ev_embed_find(const TextEdit& text, PropertyTag expression, TextItem* found = nullptr);
int32_t ev_embed_count(const TextEdit& text);

struct ExpressionRange {
    PropertyTag lowest = 0;
    PropertyTag highest = 0;
};
// The lowest and highest expression numbers of the places and of the link words; none without either.
std::optional<ExpressionRange> ev_embed_number_range(const TextEdit& text);

// Puts the value's text over [from, to): a number in the format of the style at `from`.
void ev_embed_insert_value(TextEdit& text, const Value& value, int32_t from, int32_t to);

}  // namespace qs
