// The motion of engine objects: an object moves to a point (or along a path) in a time, stepped by one engine
// task while anything moves, or is dragged along a path or inside an area while the learner holds the button.
// The records live in each object's engine tail; this file sets, reads, steps, stops, pauses and saves them.
#pragma once

#include <cstdint>

#include "engine/display/engine_objects.h"
#include "engine/motion/motion_blocks.h"

namespace qs {

// The object's motion to a point becomes the block (kind 0); the object goes into the middle plane and the motion
// timer runs. A Motion icon that still waits on the object's motion is done with it.
void ex_motion_set_point_motion(EngineObject& object, const PointMotion& block);
const PointMotion& ex_motion_get_point_motion(const EngineObject& object);
// The object is dragged as the block says (kind 1).
void ex_motion_set_path_motion(EngineObject& object, const PathMotion& block);
const PathMotion& ex_motion_get_path_motion(const EngineObject& object);
void ex_motion_set_movable(EngineObject& object, const MovableSpec& spec);
// The movable record with its position word filled in: a point motion's current fraction, or for a drag along a path
// the fraction at the object's centre.
MovableSpec ex_motion_get_movable(EngineObject& object);
// Both paths freed, kind 2, back in the plane the object was made in; trigger event 4.
void ex_motion_stop(EngineObject& object);

// The bounds the object had when its motion started (OBJ_GET_SAVED_RECT).
Rect ex_motion_saved_bounds(EngineObject& object);
// Erases the object, moves it so that its top-left corner is (left, top), and erases it there, so that it is drawn
// anew; trigger event 5 for its icon.
void ex_motion_move_object(EngineObject& object, int32_t left, int32_t top);
// Moves the object so that its centre is the point.
void ex_motion_centre_object(EngineObject& object, Point centre);

void ex_motion_start_timer();
void ex_motion_stop_timer();
// The engine task: advances every motion and ticks every active object. False when nothing moves any longer.
bool ex_motion_step(int32_t first, int32_t second);

// The learner's pointer moved to (x, y) while the button is held: every dragged object follows.
void ex_motion_drag_all(Point at);
// The press ended: each object dragged along a path keeps its position, and every drag is stopped.
void ex_motion_stop_all();
// The new centre of a dragged object for the pointer at (x, y).
Point ex_track_drag_point(PathMotion& block, Point at);
Fixed16 ex_track_path_position(PathMotion& block, Point at);

// What the engine object dispatcher hands the motion code: pausing (104), saving (105) and restoring (106) the
// blocks' paths, and freeing them (12).
void ex_motion_object_message(EngineObject& object, DisplayMessageCode code, DisplayMessage* message);
// The object leaves the stage: a Motion icon waiting on it is done.
void ex_motion_object_removed(EngineObject& object);

}  // namespace qs
