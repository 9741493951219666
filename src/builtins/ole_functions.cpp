#include "builtins/ole_functions.h"

#include "engine/display/engine_objects.h"
#include "foundation/flowline/nodes.h"
#include "ole/ole_objects.h"

namespace qs {
namespace {

// The first embedded object among the members of the icon's display, when the first argument is a Display or
// Interaction icon that shows one.
OleDisplayObject* icon_object(std::span<Value> arguments) {
    if (arguments.empty() || !arguments[0].is_integer()) return nullptr;
    const auto icon = static_cast<IconId>(arguments[0].integer());
    if (!nd_is_valid(icon)) return nullptr;
    const IconKind kind = nd_get_kind(icon);
    if (kind != IconKind::display && kind != IconKind::interaction) return nullptr;
    EngineObject* display = ex_obj_find(icon, object_kind::display);
    if (display == nullptr) return nullptr;
    OleDisplayObject* found = nullptr;
    const ObjectCallback match = [&found](DisplayObject& object) {
        if (object.handler != ole_object_handler) return 0;
        found = dynamic_cast<OleDisplayObject*>(&object);
        return found != nullptr ? 1 : 0;
    };
    (void)dsp_find_by_callback(&display->list, match);
    return found;
}

// An object that shows only its stored picture has no server behind it: it enumerates no verbs and runs none,
// cannot switch to its icon and is linked to nothing. What it keeps is its stored record: the trigger kind and verb
// number, which are saved with it and decide which click it takes. So the trigger is read and set, verbs are asked
// for by name in vain, and the functions that would make the object act leave it as it is.
void sf_no_effect(std::span<Value>, Value& result) { result.set_int(0); }
void sf_no_verbs(std::span<Value>, Value& result) { sf_set_text(result, {}); }

void sf_OLESetTrigger(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    OleDisplayObject* object = icon_object(arguments);
    if (object == nullptr || !object->embedded) return;
    const int32_t kind = arguments.size() > 1 && arguments[1].is_integer() ? arguments[1].integer() : 0;
    object->trigger_kind = static_cast<OleTriggerKind>(static_cast<int16_t>(kind));
}

void sf_OLEGetTrigger(std::span<Value> arguments, Value& result) {
    const OleDisplayObject* object = icon_object(arguments);
    result.set_int(object != nullptr && object->embedded ? static_cast<int32_t>(object->trigger_kind) : 0);
}

// An empty or missing name is verb 0; any other name would have to match one of the verbs the object enumerates,
// which it has none of, and leaves the verb as it was.
void sf_OLESetTriggerVerb(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    OleDisplayObject* object = icon_object(arguments);
    if (object == nullptr || !object->embedded) return;
    if (arguments.size() < 2 || !arguments[1].is_string() || ev_value_text(arguments[1]).empty())
        object->trigger_verb = 0;
}

// Updating redraws the object even when nothing can update its contents.
void sf_OLEUpdateNow(std::span<Value> arguments, Value& result) {
    result.set_int(0);
    if (OleDisplayObject* object = icon_object(arguments)) (void)object->send(OBJ_ERASE);
}

constexpr SysFuncBinding functions[] = {
    {"OLEGetObjectVerbs", sf_no_verbs},  {"OLEDoVerb", sf_no_effect},
    {"OLEIconize", sf_no_effect},        {"OLESetAutoUpdate", sf_no_effect},
    {"OLEUpdateNow", sf_OLEUpdateNow},   {"OLESetTrigger", sf_OLESetTrigger},
    {"OLEGetTrigger", sf_OLEGetTrigger}, {"OLESetTriggerVerb", sf_OLESetTriggerVerb},
    {"OLEGetTriggerVerb", sf_no_verbs},
};

}  // namespace

std::span<const SysFuncBinding> sf_ole_functions() { return functions; }

}  // namespace qs
