// Embedded objects on the stage: the display objects that a picture's stored objects become, drawing each (through
// its server, or as the picture stored with it), running its trigger on a click, and keeping it in the run state.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "ole/embedded_objects.h"
#include "ole/stored_ole_object.h"
#include "presentation/stage/display_objects.h"

namespace qs {

class OleDisplayObject : public DisplayObject {
public:
    // The class data after the stored header: a null object pointer, the trigger, the iconic flag and a null
    // picture handle.
    static constexpr size_t class_data_size = 20;

    std::unique_ptr<EmbeddedObject> embedded;  // none when loading failed
    OleTriggerKind trigger_kind = OleTriggerKind::none;
    int16_t trigger_verb = 0;
    int32_t trigger_option = 0;
    bool iconic = false;
    Bytes picture;  // the stored picture, a packed DIB

    std::unique_ptr<DisplayObject> relocate() override;
    size_t stored_data_size() const override { return class_data_size; }
    void encode_data(ByteWriter& out) const override;
};

int32_t ole_object_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message);

// The display object of a stored record, shown in the back plane; null when the record cannot be read, and without
// an embedded object when the object's server cannot load it.
std::unique_ptr<OleDisplayObject> ole_new_display_object(ByteSpan record);
// Rebuilds the embedded object from a stored record; false (the object left without one) when it cannot be read.
bool ole_load_stored_object(ByteSpan record, OleDisplayObject& object);
// The object's stored record, its picture drawn afresh while embedded objects run; none when the object cannot be
// closed or saved.
std::optional<Bytes> ole_pack_object(OleDisplayObject& object);

// The class as saved lists know it, given once at start-up.
void ole_install();

}  // namespace qs
