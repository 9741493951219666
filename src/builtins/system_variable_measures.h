// What the system variables read of an icon and its run: where its display lies and on which layer, where its
// object stands on the scale of its motion, how an Interaction's responses were matched, the numbers and words of
// its entry text, and the frames of a media icon.
#pragma once

#include <cstdint>
#include <string>

#include "builtins/system_variable_table.h"
#include "engine/display/engine_objects.h"
#include "foundation/flowline/node_record.h"

namespace qs {

// The first response of an Interaction judged correct, and its position among the responses; none when it has none.
struct FirstCorrectResponse {
    IconId response = 0;
    unsigned position = 0;
};
FirstCorrectResponse sv_first_correct_response(IconId interaction);

// An Interaction's entry text; the n-th number (from 1) in it, as its characters, empty when it has fewer; the
// count of its numbers, and of its words.
std::string sv_entry_text(IconId interaction);
std::string sv_entry_number(IconId interaction, int n);
int32_t sv_entry_number_count(IconId interaction);
int32_t sv_entry_word_count(IconId interaction);

// A response's branching as BranchPath numbers it; an assignment of a number that names no branching does nothing.
int32_t sv_branch_path(IconId response);
void sv_set_branch_path(IconId response, int32_t path);

bool sv_was_left(IconId icon);
int32_t sv_times_chosen(IconId icon);
bool sv_is_checked(IconId icon);

// How the responses of an Interaction (or the paths of a Decision) were matched: at least once, and split by their
// judgement.
struct MatchCounts {
    int32_t matched = 0;
    int32_t correct = 0;
    int32_t correct_matched = 0;
    int32_t wrong_matched = 0;
    int32_t children = 0;
};
MatchCounts sv_match_counts(IconId container);

// Where the icon's display lies on the stage (DisplayX to DisplayHeight); all 0 when it shows nothing.
int32_t sv_display_measure(SysVar variable, IconId icon);
// The layer of the icon's display; -1 when it shows nothing.
int32_t sv_icon_layer(IconId icon);

// How the object the icon's position variables describe moves: the icon's own display, else the object a Motion
// icon moved last.
MotionKind sv_motion_of(IconId icon);
// Where that object lies (PathPosition, PositionX, PositionY) on the scale its begin and end values give.
double sv_scale_position(SysVar variable, IconId icon);

// The media variables of a Movie, Video or Sound icon: the frame shown, the frames in all, and whether it plays.
int32_t sv_media_position(IconId icon);
int32_t sv_media_length(IconId icon);
bool sv_media_playing(IconId icon);

}  // namespace qs
