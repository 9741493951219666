/*
 * Computes the values behind system variables about responses, displayed objects and media. Each
 * function reads the present state of the engine or the flowline when called and caches nothing;
 * only sv_set_branch_path writes. Response counts come from walking an interaction's children and
 * reading their judgement and run flags. Positions come from the object that moved_object picks,
 * scaled between begin and end values. Where there is nothing to measure, the functions answer a
 * fixed value such as 0, -1 or an empty text.
 */
#include "builtins/system_variable_measures.h"

#include <algorithm>
#include <array>

#include "builtins/text_words.h"
#include "engine/icons/icon_flags.h"
#include "engine/icons/movie_icons.h"
#include "engine/icons/sound_icons.h"
#include "engine/icons/video_icons.h"
#include "engine/motion/motion.h"
#include "engine/session/response_statistics.h"
#include "engine/triggers/property_evaluation.h"
#include "foundation/flowline/nodes.h"
#include "foundation/geometry/fixed_point.h"
#include "foundation/geometry/rectangles.h"
#include "language/variable_store.h"

namespace qs {

namespace {

// A response's branching as BranchPath numbers it, by the value of its 2-bit field: 0 try again is 2, 1 exit is
// 1, 2 continue is 0, 3 return is 3.
constexpr std::array<int32_t, 4> branch_path_of_field = {2, 1, 0, 3};

// The object whose place the icon's position variables describe: the icon's own display, else the object that a
// Motion icon moved last.
EngineObject* moved_object(IconId icon) {
    // The result can be null, when the icon is 0 or no object fits, so callers must test it.
    if (icon == 0) return nullptr;
    if (EngineObject* own = ex_obj_find(icon, object_kind::display)) return own;
    // The callback answers false at the object wanted, which ends the search there.
    return ex_obj_for_each([icon](EngineObject& object) { return object.tail.movable.icon != icon; });
}

bool is_movie(IconId icon) { return icon != 0 && nd_get_kind(icon) == IconKind::movie; }
bool is_video(IconId icon) { return icon != 0 && nd_get_kind(icon) == IconKind::video; }

}  // namespace

// The position counts every child from 1, not just the correct ones: if the third child is the
// first correct one, the position is 3. Returning false stops the walk at it; if no child is
// correct, the result keeps its initial values.
FirstCorrectResponse sv_first_correct_response(IconId interaction) {
    FirstCorrectResponse found;
    unsigned position = 0;
    nd_walk(interaction, WalkMode::children, [&](IconId child) {
        ++position;
        if (nd_get_property(child, selector::response::judged_status) != judged::correct) return true;
        found = {child, position};
        return false;
    });
    return found;
}

// No entry reads as an empty text, so the number and word functions below need no case of their
// own for it.
std::string sv_entry_text(IconId interaction) { return std::string(var_entry_text(interaction).value_or("")); }

// Here n counts from 1. For n = 2 the first number lowers it to 1 and the second to 0, which
// returns that second number. Too large an n, or one of 0 or less, gives an empty text.
std::string sv_entry_number(IconId interaction, int n) {
    const std::string text = sv_entry_text(interaction);
    NumberScanner scanner{text};
    for (std::string_view number; scanner.next(number);) {
        // The number is only a view, so it is copied before the local text goes away.
        if (--n == 0) return std::string(number);
    }
    return {};
}

int32_t sv_entry_number_count(IconId interaction) {
    const std::string text = sv_entry_text(interaction);
    NumberScanner scanner{text};
    int32_t count = 0;
    for (std::string_view number; scanner.next(number);) ++count;
    return count;
}

int32_t sv_entry_word_count(IconId interaction) {
    const std::string text = sv_entry_text(interaction);
    int32_t count = 0;
    // Each search begins where the last word ended: after a word at 4 with length 3 it goes on
    // from 7.
    for (WordSpan word; sf_next_word(text, word.start + word.length, word);) ++count;
    return count;
}

int32_t sv_branch_path(IconId response) {
    // The mask leaves two bits, so the index below cannot pass the table's four entries.
    const unsigned field = (ex_data_flags(response) & icon_flag::branch_mask) >> icon_flag::branch_shift;
    return branch_path_of_field[field];
}

// Looks the path up in the same table backwards: its index is the field to store, so path 2, found
// at index 0, is stored as 0. A path outside the table, such as 4, changes nothing.
void sv_set_branch_path(IconId response, int32_t path) {
    const auto field = std::find(branch_path_of_field.begin(), branch_path_of_field.end(), path);
    if (field == branch_path_of_field.end()) return;
    const auto bits = static_cast<uint16_t>((field - branch_path_of_field.begin()) << icon_flag::branch_shift);
    // Both bits are cleared first because setting only adds bits: going from field 1 to 2 without
    // this would leave 3.
    ex_data_set_flags(response, icon_flag::branch_mask, false);
    ex_data_set_flags(response, bits, true);
}

bool sv_was_left(IconId icon) { return (ex_data_flags(icon) & icon_flag::left) != 0; }

int32_t sv_times_chosen(IconId icon) {
    // An icon without a run entry counts as never chosen.
    const IconRunEntry* entry = ex_data_entry(icon);
    return entry ? entry->times_chosen : 0;
}

bool sv_is_checked(IconId icon) {
    const IconRunEntry* entry = ex_data_entry(icon);
    return entry && (entry->watch & icon_watch::button_checked) != 0;
}

// Children and correct ones are counted whether used or not; the matched counts take only children
// whose left flag is set. With two correct children, one of them left, and one wrong child left,
// the counts are children 3, correct 2, matched 2, correct_matched 1 and wrong_matched 1. Every
// path returns true so that the walk reaches all children.
MatchCounts sv_match_counts(IconId container) {
    MatchCounts counts;
    nd_walk(container, WalkMode::children, [&counts](IconId child) {
        ++counts.children;
        const int32_t judgement = nd_get_property(child, selector::response::judged_status);
        if (judgement == judged::correct) ++counts.correct;
        // A matched child judged neither correct nor wrong raises matched alone, so the two judged
        // counts need not add up to it.
        if (!sv_was_left(child)) return true;
        ++counts.matched;
        if (judgement == judged::correct) ++counts.correct_matched;
        if (judgement == judged::wrong) ++counts.wrong_matched;
        return true;
    });
    return counts;
}

int32_t sv_display_measure(SysVar variable, IconId icon) {
    Rect bounds;
    Point centre;
    // Both the rectangle and the centre must be found, whichever is asked for. The 0 for a missing
    // display looks the same as a true coordinate of 0.
    if (!ex_obj_get_rect(icon, object_kind::display, bounds) ||
        !ex_obj_get_center(icon, object_kind::display, centre)) {
        return 0;
    }
    switch (variable) {
        case SysVar::display_x: return centre.x;
        case SysVar::display_y: return centre.y;
        case SysVar::display_top: return bounds.top;
        case SysVar::display_left: return bounds.left;
        case SysVar::display_width: return bounds.width();
        // Height is the answer for every variable not listed above.
        default: return bounds.height();
    }
}

int32_t sv_icon_layer(IconId icon) {
    const EngineObject* object = ex_obj_find(icon, object_kind::display);
    // Only the icon's own display counts here; an object it merely moved does not, and -1 means
    // there is none.
    return object != nullptr ? object->tail.layer : -1;
}

MotionKind sv_motion_of(IconId icon) {
    const EngineObject* object = moved_object(icon);
    return object ? object->tail.motion : MotionKind::still;
}

// Where the object lies on the scale its begin and end values give: along the path it moves or is dragged on, or
// across the area it is dragged in.
double sv_scale_position(SysVar variable, IconId icon) {
    EngineObject* object = moved_object(icon);
    if (object == nullptr) return 0.0;
    // This is a local value, so the begin and end put in below serve this reading only and do not
    // change the object.
    MovableSpec spec = ex_motion_get_movable(*object);
    // A Motion icon that moved the object last gives the scale its own begin and end.
    if (spec.icon != 0 && nd_get_kind(spec.icon) == IconKind::motion) {
        // The four ends are evaluated on every reading, so they follow the present values of their
        // expressions.
        spec.begin_x = ex_eval_real_property(spec.icon, tag::expression::begin_x, 0);
        spec.end_x = ex_eval_real_property(spec.icon, tag::expression::end_x, 0);
        spec.begin_y = ex_eval_real_property(spec.icon, tag::expression::begin_y, 0);
        spec.end_y = ex_eval_real_property(spec.icon, tag::expression::end_y, 0);
    }
    const PathMotion& drag = object->tail.path_motion;
    // The area stays the object's scale after the press ends, until a motion to a point takes over.
    const bool in_area = object->tail.motion != MotionKind::to_point && drag.mode == DragMode::inside_area;
    // PathPosition is measured along the path even while the object belongs to an area.
    if (variable == SysVar::path_position || !in_area) {
        // The position is fixed point, with fx16_one as the whole path: half of it, between begin
        // 10 and end 20, gives 15.
        const double fraction = static_cast<double>(spec.position) / fx16_one;
        if (variable == SysVar::position_y) return spec.begin_y + (spec.end_y - spec.begin_y) * fraction;
        return spec.begin_x + (spec.end_x - spec.begin_x) * fraction;
    }
    const Point centre = rc_center(object->bounds);
    // Maps a coordinate linearly from the area to the scale: at 150 in an area from 100 to 300,
    // with begin 0 and end 10, it gives 2.5. An area with no extent answers begin, which avoids
    // dividing by 0. Nothing is clamped, so a centre outside the area gives a value beyond the
    // scale.
    const auto across = [](int32_t at, int32_t low, int32_t high, double begin, double end) {
        return high == low ? begin : begin + (end - begin) * (at - low) / static_cast<double>(high - low);
    };
    if (variable == SysVar::position_x)
        return across(centre.x, drag.area.left, drag.area.right, spec.begin_x, spec.end_x);
    return across(centre.y, drag.area.top, drag.area.bottom, spec.begin_y, spec.end_y);
}

int32_t sv_media_position(IconId icon) {
    // The video calls take no icon, so the frame is that of the player, whichever video icon is
    // asked about.
    if (is_video(icon)) return vdo_refresh_frame();
    // An icon that is neither video nor movie answers position 1, though its length below is 0.
    return is_movie(icon) ? xmo_position(icon) : 1;
}

int32_t sv_media_length(IconId icon) {
    if (is_video(icon)) return vdo_get_length();
    return is_movie(icon) ? static_cast<int32_t>(xmo_frame_count(icon)) : 0;
}

bool sv_media_playing(IconId icon) {
    if (icon != 0 && nd_get_kind(icon) == IconKind::sound) return snd_current_icon() == icon;
    // The video player must both belong to this icon and be running; a stopped video still counts
    // as current.
    if (is_video(icon)) return vdo_current_icon() == icon && !vdo_is_stopped();
    // Icon 0 is let through to the movie engine on purpose, whereas an icon of any other kind is
    // simply not playing.
    return (icon == 0 || is_movie(icon)) && xmo_is_playing(icon);
}

}  // namespace qs
