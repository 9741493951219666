#include "engine/session/drawing_state.h"

#include <algorithm>
#include <array>

#include "platform/os/bytes.h"

namespace qs {

namespace {

constexpr uint16_t clear_entry_flag = 0x0001;

struct DrawingState {
    uint16_t flags = 0;
    // As the graphics functions saved them; kept whole from session to session.
    std::array<uint8_t, drawing_attributes_size> attributes{};
};
DrawingState drawing;

}  // namespace

Error ex_misc_state_handler(ModuleMessage& message) {
    switch (message.code) {
        case ModuleCode::new_session:
            message.size = drawing_state_block_size;
            drawing.flags |= clear_entry_flag;
            drawing.attributes = {};
            return Error::none;
        case ModuleCode::restore: {
            if (message.size != drawing_state_block_size || message.block.size() < size_t{drawing_state_block_size}) {
                return session_error::size_mismatch;
            }
            ByteReader in{message.block};
            drawing.flags = in.u16();
            const ByteSpan attributes = in.bytes(drawing_attributes_size);
            std::copy(attributes.begin(), attributes.end(), drawing.attributes.begin());
            return Error::none;
        }
        case ModuleCode::save: {
            ByteWriter out;
            out.u16(drawing.flags).bytes(drawing.attributes);
            std::copy_n(out.view().begin(), std::min(out.size(), message.block.size()), message.block.begin());
            return Error::none;
        }
        case ModuleCode::end_session:
        case ModuleCode::discard: drawing.flags = 0; return Error::none;
        default: return Error::none;
    }
}

bool ex_misc_clear_entry() { return (drawing.flags & clear_entry_flag) != 0; }

void ex_misc_set_clear_entry(bool clear) {
    drawing.flags = clear ? drawing.flags | clear_entry_flag : drawing.flags & ~clear_entry_flag;
}

}  // namespace qs
