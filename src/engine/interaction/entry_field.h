// The text-entry field of an Interaction with text responses: an engine object holding one editable text, where the
// learner types the answer. A terminating key, or a full field when the Interaction asks for that, judges the text;
// each change is kept as the Interaction's entry text. The clipboard functions act on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/display/engine_objects.h"
#include "foundation/containers/sets.h"
#include "foundation/flowline/node_record.h"
#include "platform/gfx/geometry.h"
#include "platform/os/bytes.h"

namespace qs {

class EntryFieldObject final : public EngineObject {
public:
    // The stored class part: the object's header and these bytes make 138.
    static constexpr size_t stored_size = 88;

    bool marker_shown = false;
    bool frame_shown = false;
    bool active = false;  // takes keys and clicks
    Set32 terminating_keys;
    int32_t line_height = 0;
    IconId interaction = 0;

    size_t class_data_size() const override { return stored_size; }
    void encode_class(ByteWriter& out) const override;

protected:
    std::unique_ptr<EngineObject> clone_class() const override;
};

// The field's rectangle as the Interaction places it; an existing field moves there.
Rect ex_textq_field_rect(IconId interaction);
void ex_textq_create(IconId interaction);
int32_t ex_textq_handler(DisplayObject& object, DisplayMessageCode code, DisplayMessage* message);
std::unique_ptr<EngineObject> ex_textq_decode_class(ByteReader& in);

// Each answers whether the Interaction has a field.
bool ex_textq_activate(IconId interaction, bool keep_selection);
bool ex_textq_deactivate(IconId interaction);
// Out of entry and down to layer 0, so that feedback may cover it.
void ex_textq_suspend(IconId interaction);
void ex_textq_pause(IconId interaction, bool resume);
void ex_textq_set_marker(IconId interaction, bool show);
// Replaces the whole text and activates the field with all of it selected.
void ex_textq_set_text(IconId interaction, std::string_view text);
// Keeps the field's text as the Interaction's entry text; whether it is not empty.
bool ex_textq_store_entry(IconId interaction);

// The clipboard on the field of the current Interaction; nothing without one.
void ex_textq_copy();
void ex_textq_cut();
void ex_textq_paste();

}  // namespace qs
