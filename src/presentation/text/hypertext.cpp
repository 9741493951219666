// text/hypertext.cpp: generated titles of Navigate icons.
#include "presentation/text/hypertext.h"

#include "foundation/flowline/icon_titles.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/selectors.h"
#include "foundation/strings/bounded_strings.h"

namespace qs {
namespace {

// Which description a kind of move has; kinds 12, 13 and 14 are described as 0, 8 and 9.
namespace description {
inline constexpr int fixed_page = 9;
inline constexpr int this_page = 11;
inline constexpr int none = 0;
}  // namespace description

int description_of(IconId navigate) {
    const int32_t kind = nd_get_property(navigate, selector::navigate::nav_kind);
    switch (kind) {
        case 0:
        case 12: {
            const auto target = static_cast<IconNumber>(nd_get_property(navigate, selector::navigate::fixed_page));
            if (target == 0) return description::none;
            return target == number_of(navigate) ? description::this_page : description::fixed_page;
        }
        case 1:
        case 2:
        case 3:
        case 4:
        case 5: return kind;
        case 6: return 7;
        case 7: return 6;
        case 8:
        case 13: return 10;
        case 9:
        case 14: return 8;
        default: return description::none;
    }
}

// A Navigate icon whose page is another untitled Navigate icon leading back would describe itself for ever.
bool describing = false;

}  // namespace

std::string hl_describe_target(IconId navigate, size_t capacity) {
    if (capacity == 0 || describing) return {};
    describing = true;
    const int n = description_of(navigate);
    std::string text{
        res_string(StringId{static_cast<uint16_t>(static_cast<uint16_t>(first_navigation_description) + n)})};
    if (n == description::fixed_page) {
        const auto target = static_cast<IconNumber>(nd_get_property(navigate, selector::navigate::fixed_page));
        const std::string title = nd_icon_title(icon_id(world_of(navigate), target), described_title_length + 1);
        const std::string quoted = str_quote(title, described_title_length);
        if (text.size() + quoted.size() < capacity) text += quoted;
    }
    describing = false;
    if (text.size() > capacity - 1) text.resize(capacity - 1);
    return text;
}

}  // namespace qs
