// A stage with no piece behind it: a plain window of the scripted host that the screen update draws into, with the
// colours started, for the tests and benchmarks of what display objects show. Everything goes when it ends.
#pragma once

#include <memory>
#include <vector>

#include "foundation/geometry/rectangles.h"
#include "platform/gfx/color.h"
#include "presentation/stage/display_objects.h"
#include "support/ui_session.h"

namespace qs::test {

class PlainStage {
public:
    explicit PlainStage(Size size);
    ~PlainStage();
    PlainStage(const PlainStage&) = delete;
    PlainStage& operator=(const PlainStage&) = delete;

    // The stage's pixels, row by row from its top left.
    std::vector<ColorRef> pixels() { return session.pixels(window, size_); }
    // Shows an object as the engine does: puts it at the end of the main list and marks its area.
    DisplayObject& add(std::unique_ptr<DisplayObject> object);

    UiSession session;
    WindowId window{};

private:
    Size size_;
};

}  // namespace qs::test
