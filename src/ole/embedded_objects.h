// What a display object of an embedded object holds: the object itself, either run by its server through the
// container (a live object) or, while embedded objects do not run, kept as its stored data (the picture-only
// object, which draws as the picture stored with it). Both keep the trigger and the iconic flag.
#pragma once

#include <cstdint>
#include <optional>

#include "ole/stored_ole_object.h"

namespace qs {

class OleDisplayObject;
class LiveObject;

class EmbeddedObject {
public:
    virtual ~EmbeddedObject() = default;

    // The object's data as a compound file in memory; none when it cannot be saved.
    virtual std::optional<Bytes> save() = 0;
    // Shows the object as its icon or as its content; false when it cannot switch.
    virtual bool set_iconic(bool on) = 0;
    virtual LiveObject* live() { return nullptr; }

    void reset_trigger() {
        trigger_kind = OleTriggerKind::none;
        trigger_verb = -1;  // the show verb, until one is set
        trigger_option = 1;
        loaded = false;
    }

    bool iconic = false;
    OleTriggerKind trigger_kind = OleTriggerKind::none;
    int32_t trigger_verb = -1;
    int32_t trigger_option = 1;
    bool loaded = false;
    OleDisplayObject* display = nullptr;  // the display object that shows it
};

class PictureOnlyObject final : public EmbeddedObject {
public:
    explicit PictureOnlyObject(Bytes stored) : data(std::move(stored)) {}
    std::optional<Bytes> save() override { return data; }
    bool set_iconic(bool on) override {
        iconic = on;
        return true;
    }

    Bytes data;
};

}  // namespace qs
