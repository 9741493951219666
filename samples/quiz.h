// The sample course's quiz: a page for each question, each taking its answer in a way of its own (typed text with
// a limit on the tries, a key, a click on an object, a drag onto a target, a pull-down menu, check boxes under a
// condition, and typing against the clock), then the results, shown and written where a teacher collects them.
#pragma once

#include "support/piece_builder.h"

namespace qs::sample {

void add_quiz(test::PieceBuilder& piece);

}  // namespace qs::sample
