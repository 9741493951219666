// The Motion icon: it moves the object of another icon to a point, along its path (to the end or to a calculated
// position), to a calculated point on a line or in an area, in a given time or at a given speed, once, while the
// flowline goes on, or perpetually as its variables change.
#pragma once

#include <cstdint>

#include "engine/display/engine_objects.h"
#include "engine/kernel/kernel.h"
#include "foundation/flowline/property_tags.h"
#include "foundation/geometry/fixed_point.h"
#include "language/values.h"

namespace qs {

enum class MotionType : int32_t { to_point = 0, to_path_end = 1, to_path_position = 2, on_line = 3, in_area = 4 };
enum class BeyondRange : int32_t { stop = 0, loop = 1, go_past = 2 };

// Installs the procedure of the Motion icons' triggers.
void ex_anim_install();
int32_t ex_motion_icon_handler(IconMessage& message);

// Starts the Motion icon's motion: 1 when the icon must wait until it arrives.
int32_t ex_anim_start(IconId motion_icon);
void ex_anim_property_changed(IconId motion_icon, PropertyTag property, const Value& value);
// A motion the icon started has arrived: the object takes its own layer again and the icon's wait ends.
void ex_anim_finished(IconId motion_icon);
// The icon no longer waits on a motion (its object went, or another motion or a drag took it).
void ex_anim_release(IconId motion_icon);

// Moves the centre of the icon's object of the kind to the point, at once or over the duration; with `reset` a
// motion to a point that the object had is dropped.
void ex_anim_move_to(IconId icon, ObjectKind kind, Point to, uint32_t duration_ms, bool reset);

uint32_t ex_anim_duration(IconId motion_icon, double rate, Fixed16 from, Fixed16 to, int32_t path_length);
// (position - begin) / (end - begin) of the icon's properties; 1.0 when begin and end are equal.
Fixed16 ex_anim_position_fraction(IconId icon, PropertyTag begin, PropertyTag position, PropertyTag end,
                                  double* begin_out = nullptr, double* end_out = nullptr);
Fixed16 ex_anim_clamp(Fixed16 fraction, BeyondRange mode);
int32_t ex_anim_lerp(Fixed16 fraction, int32_t a, int32_t b);
// The point of the area (property item 16) that the icon's position properties give; the start point when the
// icon has no area.
Point ex_anim_area_point(IconId motion_icon, BeyondRange mode, Point start);

}  // namespace qs
