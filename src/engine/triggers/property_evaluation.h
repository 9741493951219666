// How the engine runs an icon's expression properties and its attached calculation: the compiled expression
// stored under the property's tag, evaluated for the icon with assignments allowed.
#pragma once

#include <cstdint>

#include "foundation/flowline/node_record.h"
#include "foundation/flowline/property_tags.h"
#include "language/language_errors.h"
#include "language/values.h"

namespace qs {

// The attached calculation of any icon, a Calc icon's script among them.
inline constexpr PropertyTag attached_calculation = 1001;
// What ex_eval_property answers for an icon without the property.
inline constexpr EvError no_such_property = static_cast<EvError>(1000);

// The evaluator's result; no_such_property, with the value the empty string, when the icon has no such property.
EvError ex_eval_property(IconId icon, PropertyTag property, Value& out);
// The value converted; the default when the property is absent.
bool ex_eval_bool_property(IconId icon, PropertyTag property, bool default_value);
int32_t ex_eval_int_property(IconId icon, PropertyTag property, int32_t default_value);
double ex_eval_real_property(IconId icon, PropertyTag property, double default_value);

// Runs the icon's attached calculation, when its node says it has one, as a calculation icon's code (functions
// kept for calculations may be called), then the trigger updates. A Calc icon linked to a library icon, without
// a script of its own, runs the library icon's script for itself.
void ex_eval_run_calc(IconId icon);

}  // namespace qs
