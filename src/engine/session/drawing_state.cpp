/*
 * Keeps one record of the clear-entry flag and the drawing attributes, and moves it to and from
 * the session's block as module messages arrive. A new session sets the block size and the
 * defaults; save and restore must keep the same order, flags before attributes. The accessors work
 * on that same record, so a change made through the returned reference goes into the next save.
 */
#include "engine/session/drawing_state.h"

#include <algorithm>
#include <array>

#include "platform/os/bytes.h"
#include "presentation/drawing/draw_attributes.h"

namespace qs {

namespace {

constexpr uint16_t clear_entry_flag = 0x0001;

struct DrawingState {
    uint16_t flags = 0;
    // What the graphics functions draw with.
    DrawAttributes attributes = ex_misc_initial_attributes();
};
DrawingState drawing;

}  // namespace

Error ex_misc_state_handler(ModuleMessage& message) {
    switch (message.code) {
        case ModuleCode::new_session:
            message.size = drawing_state_block_size;
            drawing.flags |= clear_entry_flag;
            drawing.attributes = ex_misc_initial_attributes();
            return Error::none;
        case ModuleCode::restore: {
            // The size must be exactly 50, 2 bytes of flags and 48 of attributes. The test
            // precedes the reading, so a refused block leaves the state untouched.
            if (message.size != drawing_state_block_size || message.block.size() < size_t{drawing_state_block_size}) {
                return session_error::size_mismatch;
            }
            ByteReader in{message.block};
            drawing.flags = in.u16();
            drawing.attributes = draw_attributes::decode_object(in);
            return Error::none;
        }
        case ModuleCode::save: {
            ByteWriter out;
            out.u16(drawing.flags);
            draw_attributes::encode_object(out, drawing.attributes);
            std::copy_n(out.view().begin(), std::min(out.size(), message.block.size()), message.block.begin());
            return Error::none;
        }
        case ModuleCode::end_session:
        // Only the flags are cleared; the attributes stay until the next new session or restore.
        case ModuleCode::discard: drawing.flags = 0; return Error::none;
        default: return Error::none;
    }
}

DrawAttributes ex_misc_initial_attributes() {
    DrawAttributes attributes;
    gfx_default_attributes(attributes);
    attributes.fill_on = 0;
    return attributes;
}

DrawAttributes& ex_misc_graphics_attributes() { return drawing.attributes; }

bool ex_misc_clear_entry() { return (drawing.flags & clear_entry_flag) != 0; }

void ex_misc_set_clear_entry(bool clear) {
    drawing.flags = clear ? drawing.flags | clear_entry_flag : drawing.flags & ~clear_entry_flag;
}

}  // namespace qs
