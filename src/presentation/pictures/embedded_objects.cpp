// pictures/embedded_objects.cpp: the embedded text objects of pictures.
#include "presentation/pictures/embedded_objects.h"

#include "foundation/flowline/library_links.h"
#include "presentation/text/embedded_values.h"
#include "presentation/text/packed_text.h"
#include "presentation/text/text_layout.h"
#include "presentation/text/text_painting.h"

namespace qs {

// Draws pictures together with their embedded text objects. pig_draw_with_objects hands pig_draw a
// callback that calls pig_draw_embedded_text for a text object. There the text is unpacked, its
// values are refreshed for the icon, and it is laid out, painted and destroyed.
PigResult pig_draw_embedded_text(gfx::DeviceContext& dc, const PigEmbeddedObject& object, IconId icon) {
    // The text takes its styles from the file of the icon it belongs to, a library's for a linked icon.
    const auto style_slot = static_cast<int16_t>(world_of(lib_resolve_icon(icon)));
    TextEditHandle text = ed_unpack_new(object.data, style_slot, WindowId::none);
    if (!text) return PigResult::damaged;
    // The values go in before the layout, since they can change the text that is to be laid out.
    ev_embed_refresh(*text, icon, EmbedMode::values);
    (void)ed_reflow(*text, &dc, nullptr, false, true);
    // When the layout ran out of memory nothing is painted, but the text is still destroyed before
    // the error is returned.
    const bool short_of_memory = ed_layout_error() == Error::out_of_memory;
    if (!short_of_memory) ed_draw(*text, dc, nullptr);
    ed_destroy(text);
    return short_of_memory ? PigResult::out_of_memory : PigResult::done;
}

PigResult pig_draw_with_objects(gfx::DeviceContext& dc, MemHandle picture, int file_slot, std::optional<Point> origin,
                                IconId icon, PigClip clip) {
    PigDrawRequest request;
    request.dc = &dc;
    request.picture = picture;
    request.file_slot = file_slot;
    request.origin = origin;
    request.clip = std::move(clip);
    request.text_object = [icon](gfx::DeviceContext& target, const PigEmbeddedObject& object, const PigClip&) {
        return pig_draw_embedded_text(target, object, icon);
    };
    return pig_draw(request);
}

}  // namespace qs
