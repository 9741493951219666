// The text display object: a laid-out text on the stage. Its class procedure draws the text (and a scrolling
// field's frame and bar), answers hit tests, moves and resizes it with a new layout, hands presses on the bar to
// the field, keeps the dirty lists up to date when the text changes, and frees the text with the object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/flowline/node_record.h"
#include "foundation/flowline/property_tags.h"
#include "language/values.h"
#include "platform/gfx/device_context.h"
#include "platform/os/bytes.h"
#include "platform/os/error.h"
#include "platform/os/handles.h"
#include "platform/ui/window_dc.h"
#include "presentation/stage/display_codec.h"
#include "presentation/stage/display_objects.h"
#include "presentation/stage/screen_update.h"
#include "presentation/text/text_edit.h"
#include "presentation/text/text_editing.h"

namespace qs {

// Saved class data: the header, bytes that stay 0 up to the text's place, the text's place (always written 0: the
// text itself is saved through the state messages), the grows-with-text word, then the fields of the classes that
// extend the text object, in their order, padded to the whole size.
namespace text_record {
inline constexpr size_t text_offset = 98;
inline constexpr size_t grows_offset = 102;
inline constexpr size_t extension_offset = 106;
inline constexpr size_t extension_room = display_record::text_member_size - extension_offset;
}  // namespace text_record

// The least room a text keeps beside its bar and its first-line indent.
inline constexpr int32_t text_least_width = 20;

class TextObject : public DisplayObject {
public:
    TextEditHandle text;
    // Not a scrolling field: the object's bottom follows the text's height.
    bool grows_with_text = true;

    std::unique_ptr<DisplayObject> relocate() override;
    size_t stored_data_size() const override { return display_record::text_member_size - display_record::header_size; }
    void encode_data(ByteWriter& out) const override;

protected:
    // What an extending class keeps after the grows word, at most extension_room bytes.
    virtual void encode_extension(ByteWriter&) const {}
    // Header, grows word and text move to the copy.
    void move_text_object_to(TextObject& copy);
};

int32_t txt_object_handler(DisplayObject& base, DisplayMessageCode code, DisplayMessage* message);

// Reads the text object's part of saved class data into `object`, leaving `data` at the extension.
void txt_object_decode_into(TextObject& object, ByteReader& data);
std::unique_ptr<DisplayObject> txt_object_decode(ByteReader& data);

// A new object of the text class in the planes given, without a text yet.
std::unique_ptr<TextObject> txt_object_new(uint16_t flags);

// The whole text packed, as pieces store it; empty without a text.
Bytes txt_object_pack(TextObject& object);
// A new text from the record in the file slot's styles, owned by the window, replacing the object's text; false
// when the record is refused (the object keeps its text).
[[nodiscard]] bool txt_object_unpack(ByteSpan record, int16_t file_slot, WindowId owner, TextObject& object);

// The word and line under a point that lies on a character; none elsewhere.
std::optional<WordAtPoint> txt_object_hot_hit(TextObject& object, int32_t x, int32_t y, size_t capacity);

enum class RefreshedList : uint8_t { none = 0, redraw = 1, erase = 2 };
// Lays the text out again and invalidates what changed; which list took it.
RefreshedList txt_object_refresh(TextObject& object, gfx::DeviceContext* dc);

// Applies new bounds with a new layout; the layout's error (8002 when the lines would not fit the table).
[[nodiscard]] Error txt_object_set_bounds(TextObject& object, const Rect& bounds, gfx::DeviceContext* dc);

// What OBJ_REFRESH carries in its data: whose expressions are shown, and how (the modes of ev_embed_refresh).
struct EmbedRefreshRequest {
    IconId icon = 0;
    int16_t mode = 0;
};
// What OBJ_PROPERTY_CHANGED carries in its data: the expression whose value changed, and the value.
struct PropertyChange {
    PropertyTag property = 0;
    const Value* value = nullptr;
};

// The context of one message: the one it brings, else one of the presentation window, for as long as this lives.
class [[nodiscard]] MessageDc {
public:
    explicit MessageDc(gfx::DeviceContext* given) : dc_(given) {
        if (dc_ != nullptr || dsp_window() == WindowId::none) return;
        window_ = scr_get_dc(dsp_window());
        dc_ = window_.get();
    }
    gfx::DeviceContext* get() const { return dc_; }

private:
    ui::WindowDc window_;
    gfx::DeviceContext* dc_;
};

// Whether a press on a scrolling field's bar is being tracked.
bool txt_tracking_scroll();

}  // namespace qs
