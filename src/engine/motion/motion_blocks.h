// The motion records of an engine object: where its position variables take their values from, its motion to a
// point (or along a path, in a time) and how it is dragged. They live in the object's engine tail and are saved
// with it at their fixed sizes; their paths' points are saved apart by the motion code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/motion/paths.h"
#include "foundation/flowline/node_record.h"
#include "foundation/geometry/fixed_point.h"
#include "foundation/time/stopwatch.h"
#include "platform/gfx/geometry.h"
#include "platform/os/bytes.h"

namespace qs {

struct MovableSpec {
    static constexpr size_t size = 40;

    IconId icon = 0;       // whose position variables describe the object's place; 0 none
    Fixed16 position = 0;  // the fraction reached on a path
    double begin_x = 0;    // the begin and end properties when a drag started
    double end_x = 0;
    double begin_y = 0;
    double end_y = 0;

    static MovableSpec decode(ByteReader& in);
    void encode(ByteWriter& out) const;
};

struct PointMotion {
    static constexpr size_t size = 42;

    uint32_t duration = 0;  // milliseconds
    Stopwatch stopwatch;
    Fixed16 from = 0;
    Fixed16 to = 0;
    Fixed16 current = 0;
    int32_t repeat = 0;  // start again at the end
    Path path;

    static PointMotion decode(ByteReader& in);
    void encode(ByteWriter& out) const;
};

enum class DragMode : int32_t { free = 0, along_path = 1, inside_area = 2 };

struct PathMotion;
// Called with the block after each drag step; never stored.
using DragCallback = void (*)(PathMotion& block);

struct PathMotion {
    static constexpr size_t size = 54;

    DragMode mode = DragMode::free;
    int32_t offset_x = 0;  // the object's centre minus the pointer at the press
    int32_t offset_y = 0;
    Rect area;  // inside_area
    int16_t segment = 0;
    int32_t end_reached = 0;
    DragCallback callback = nullptr;
    Path path;

    static PathMotion decode(ByteReader& in);
    void encode(ByteWriter& out) const;
};

}  // namespace qs
