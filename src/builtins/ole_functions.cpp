/*
 * Lets scripts read and run the verbs of an icon's OLE object, and change its look, updating and
 * trigger. Every handler finds the object through icon_object and treats null as nothing to do, so
 * a wrong icon never raises an error. Handlers that act set the result to 0 before they look for
 * the object and drop what the container reports. Handlers that read answer an empty text or 0
 * when there is no object.
 */
#include "builtins/ole_functions.h"

#include "engine/display/display_icons.h"
#include "foundation/flowline/nodes.h"
#include "ole/ole_container.h"

namespace qs {
namespace {

// Verb names are given out at most this long.
inline constexpr size_t verb_name_limit = 40;
inline constexpr char verb_separator = '\r';

// The object of the first argument, when it is a Display or Interaction icon that shows one.
OleDisplayObject* icon_object(std::span<Value> arguments) {
    // The tests build on each other: the argument must exist and be an integer before it is read,
    // and the id must be valid before its kind is asked. The final lookup may still find no
    // object, so callers test for null.
    if (arguments.empty() || !arguments[0].is_integer()) return nullptr;
    const auto icon = static_cast<IconId>(arguments[0].integer());
    if (!nd_is_valid(icon)) return nullptr;
    const IconKind kind = nd_get_kind(icon);
    if (kind != IconKind::display && kind != IconKind::interaction) return nullptr;
    return ex_ole_find_object(icon);
}

// The second argument as a name: empty unless it is a text.
std::string name_argument(std::span<Value> arguments) {
    // A number is not turned into text: a second argument of 5 gives an empty name, not "5".
    // Callers pass the empty name on to the container as it is.
    return arguments.size() > 1 && arguments[1].is_string() ? ev_value_text(arguments[1]) : std::string();
}

// The second argument as a switch: on unless it is the integer 0.
bool switch_argument(std::span<Value> arguments) {
    // A missing argument or a text therefore means on, so OLEIconize with the icon alone turns the
    // look on; 2 is on as well.
    return !(arguments.size() > 1 && arguments[1].is_integer() && arguments[1].integer() == 0);
}

void sf_OLEGetObjectVerbs(std::span<Value> arguments, Value& result) {
    std::string verbs;
    if (const OleDisplayObject* object = icon_object(arguments)) {
        // Verbs are numbered from 1. The first number without a name ends the list, even if the
        // count promises more.
        for (int32_t n = 1; n <= ole_verb_count(*object); ++n) {
            const std::optional<std::string> name = ole_verb_name(*object, n, true);
            if (!name) break;
            // Shorter names stay whole; a name of 45 bytes loses its last 5.
            verbs += name->substr(0, verb_name_limit);
            // The separator follows every name, the last one too: two verbs Edit and Open give
            // "Edit\rOpen\r", and no verbs give an empty text.
            verbs += verb_separator;
        }
    }
    sf_set_text(result, verbs);
}

void sf_OLEDoVerb(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    if (OleDisplayObject* object = icon_object(arguments)) (void)ole_do_verb_by_name(*object, name_argument(arguments));
}

void sf_OLEIconize(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    if (OleDisplayObject* object = icon_object(arguments)) (void)ole_set_iconic(*object, switch_argument(arguments));
}

void sf_OLESetAutoUpdate(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    if (OleDisplayObject* object = icon_object(arguments))
        (void)ole_set_auto_update(*object, switch_argument(arguments));
}

void sf_OLEUpdateNow(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    if (OleDisplayObject* object = icon_object(arguments)) (void)ole_update_now(*object);
}

void sf_OLESetTrigger(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    OleDisplayObject* object = icon_object(arguments);
    if (object == nullptr) return;
    // A missing or non-integer kind counts as 0. The cast that follows keeps the low 16 bits, so
    // 65537 arrives as 1.
    const int32_t kind = arguments.size() > 1 && arguments[1].is_integer() ? arguments[1].integer() : 0;
    (void)ole_set_trigger(*object, static_cast<OleTriggerKind>(static_cast<int16_t>(kind)));
}

void sf_OLEGetTrigger(std::span<Value> arguments, Value& result) {
    const OleDisplayObject* object = icon_object(arguments);
    // The trigger goes out as the number of its enum value, the same numbering OLESetTrigger
    // takes. A result of 0 can also mean that there is no object.
    result.set_int(object != nullptr ? static_cast<int32_t>(ole_get_trigger(*object)) : 0);
}

void sf_OLESetTriggerVerb(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    if (OleDisplayObject* object = icon_object(arguments))
        (void)ole_set_trigger_verb(*object, name_argument(arguments));
}

void sf_OLEGetTriggerVerb(std::span<Value> arguments, Value& result) {
    const OleDisplayObject* object = icon_object(arguments);
    sf_set_text(result, object != nullptr ? ole_get_trigger_verb(*object) : std::string());
}

constexpr SysFuncBinding functions[] = {
    {"OLEGetObjectVerbs", sf_OLEGetObjectVerbs},
    {"OLEDoVerb", sf_OLEDoVerb},
    {"OLEIconize", sf_OLEIconize},
    {"OLESetAutoUpdate", sf_OLESetAutoUpdate},
    {"OLEUpdateNow", sf_OLEUpdateNow},
    {"OLESetTrigger", sf_OLESetTrigger},
    {"OLEGetTrigger", sf_OLEGetTrigger},
    {"OLESetTriggerVerb", sf_OLESetTriggerVerb},
    {"OLEGetTriggerVerb", sf_OLEGetTriggerVerb},
};

}  // namespace

std::span<const SysFuncBinding> sf_ole_functions() { return functions; }

}  // namespace qs
