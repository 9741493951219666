// Transition plug-ins: the classes registered for the transition interface as transitions, and a run of one
// between the window and the new image of the stage.
#pragma once

#include "presentation/transitions/transitions.h"

namespace qs {

// What the transitions reach the plug-in host through.
TransitionPluginHost boa_transition_plugin_host();

}  // namespace qs
