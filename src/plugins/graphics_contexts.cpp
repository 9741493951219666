// Graphics contexts for plug-ins: a descriptor that names a device context by id, with whether the context owns
// it (and gives it back when replaced or gone) and whether it is locked against being pointed elsewhere; and the
// one drawing operation, a stretching blit between two contexts.
#include <map>
#include <variant>

#include "platform/gfx/region.h"
#include "plugins/player_classes.h"
#include "plugins/plugin_host.h"
#include "presentation/stage/colors.h"

namespace qs {
namespace {

// --- the device contexts plug-ins know by id

using LentDc = std::variant<gfx::DeviceContext*, ui::WindowDc>;
// Both kinds of entry share one table and counter: a plain pointer still belongs to its lender,
// while a ui::WindowDc is held here by value until its id is released.
struct LentDcs {
    std::map<DcId, LentDc> contexts;
    // Starts at 1, so the zero dc of a fresh ContextData finds nothing.
    uint32_t next = 1;
};
LentDcs lent;

DcId lend(LentDc dc) {
    // Ids are never used twice in a run, so that a stale one finds nothing.
    const DcId id{lent.next++};
    lent.contexts.emplace(id, std::move(dc));
    return id;
}

// --- the class

struct ContextData {
    BoaContextDescriptor descriptor{};
    // When set, replacing the descriptor or finalizing the instance releases the id for everyone
    // who uses it.
    bool owned = false;
    // Checked by context_set alone; context_set_ex can replace a locked context and change the
    // lock.
    bool locked = false;
};

ContextData& context_of(const void* self) { return plg_class_data_of<ContextData>(self); }

// The range test relies on the kinds between these two constants all being valid.
bool valid_kind(int32_t kind) { return kind >= BOA_CONTEXT_WINDOW && kind <= BOA_CONTEXT_OFFSCREEN; }

// The id is looked up at each use and no pointer is kept, so a context whose id has been released
// gives null here and its callers answer PLG_E_BAD_STATE.
gfx::DeviceContext* dc_of(const ContextData& data) { return plg_find_dc(DcId{data.descriptor.dc}); }

// Both setters come through here. The descriptor is checked before the old id is released, so a
// refused call leaves the context as it was.
BoaResult set_context(ContextData& data, const BoaContextDescriptor* descriptor, bool owned, bool locked) {
    if (descriptor == nullptr || !valid_kind(descriptor->kind)) return PLG_E_INVALID_ARG;
    if (data.owned) plg_release_dc(DcId{data.descriptor.dc});
    data.descriptor = *descriptor;
    data.owned = owned;
    data.locked = locked;
    return PLG_OK;
}

Rect rect_of(const BoaRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

BoaResult context_get_bounds(IBoaGraphicsContext* self, int32_t* bounds) {
    if (bounds == nullptr) return PLG_E_INVALID_ARG;
    gfx::DeviceContext* dc = dc_of(context_of(self));
    if (dc == nullptr) return PLG_E_BAD_STATE;
    const Point origin = dc->viewport_origin();
    const Size extent = dc->viewport_extent();
    // Edges rather than sizes: an origin of 10, 20 with an extent of 100 by 50 gives 10, 20, 110,
    // 70.
    bounds[0] = origin.x;
    bounds[1] = origin.y;
    bounds[2] = origin.x + extent.width;
    bounds[3] = origin.y + extent.height;
    return PLG_OK;
}
BoaResult context_get_depth(IBoaGraphicsContext* self, int32_t* depth) {
    if (depth == nullptr) return PLG_E_INVALID_ARG;
    gfx::DeviceContext* dc = dc_of(context_of(self));
    if (dc == nullptr) return PLG_E_BAD_STATE;
    *depth = dc->bits_per_pixel();  // one plane
    return PLG_OK;
}
// Copies the descriptor without looking its id up, so it succeeds even when the id is stale.
BoaResult context_get(IBoaGraphicsContext* self, BoaContextDescriptor* out) {
    if (out == nullptr) return PLG_E_INVALID_ARG;
    *out = context_of(self).descriptor;
    return PLG_OK;
}
BoaResult context_set(IBoaGraphicsContext* self, const BoaContextDescriptor* descriptor) {
    ContextData& data = context_of(self);
    if (data.locked) return static_cast<BoaResult>(-1);
    // Set this way, the context is neither owned nor locked, so the new id is not released by it.
    return set_context(data, descriptor, false, false);
}

// A colour of the blit: an RGB colour, or an index into the current palette.
ColorRef blit_color(const BoaColor& color) {
    if (color.kind == BOA_COLOR_RGB) return rgb(color.red, color.green, color.blue);
    // An index travels in the red field. With a palette, index 5 becomes the colour of entry 5;
    // without one, the 5 is passed on marked with the palette_index flag.
    if (const std::shared_ptr<gfx::Palette>& palette = clr_get_palette())
        return gfx::color_of(palette->entry(color.red));
    return ColorRef{color_flag::palette_index | color.red};
}

// An unlisted mode gives no operation, which context_blit turns into PLG_E_UNSUPPORTED.
std::optional<gfx::RasterOp> blit_op(int32_t mode) {
    switch (mode) {
        case BOA_BLIT_COPY: return gfx::rop::srccopy;
        case BOA_BLIT_ERASE: return gfx::rop::srcerase;
        case BOA_BLIT_NOT_COPY: return gfx::rop::notsrccopy;
        case BOA_BLIT_NOT_ERASE: return gfx::rop::notsrcerase;
        default: return std::nullopt;
    }
}

BoaResult context_blit(IBoaGraphicsContext* self, const BoaRect* destination, IBoaGraphicsContext* source,
                       const BoaRect* source_rect, int32_t mode, const BoaBlitColors* colors, const BoaRect* clip) {
    if (destination == nullptr || source == nullptr || source_rect == nullptr) return PLG_E_INVALID_ARG;
    // Both colours are checked before anything on the target is changed.
    if (colors != nullptr) {
        for (const BoaColor& color : {colors->foreground, colors->background})
            if (color.kind != BOA_COLOR_INDEX && color.kind != BOA_COLOR_RGB) return PLG_E_INVALID_ARG;
    }
    BoaContextDescriptor from{};
    // The source is asked through its own table, so nothing here assumes a ContextData behind it.
    if (const BoaResult result = source->vtbl->GetContext(source, &from); result != PLG_OK) return result;
    const std::optional<gfx::RasterOp> op = blit_op(mode);
    if (!op) return PLG_E_UNSUPPORTED;
    gfx::DeviceContext* target = dc_of(context_of(self));
    gfx::DeviceContext* drawing = plg_find_dc(DcId{from.dc});
    if (target == nullptr || drawing == nullptr) return PLG_E_BAD_STATE;
    // Stands ahead of the colour and clip changes, so that the state saved is the one from before
    // them.
    const gfx::SavedDc saved(*target);
    if (colors != nullptr) {
        (void)target->set_text_color(blit_color(colors->foreground));
        (void)target->set_background_color(blit_color(colors->background));
    }
    if (clip != nullptr) {
        const gfx::Region region(rect_of(*clip));
        (void)target->select_clip_region(&region);
    }
    const Rect to = rect_of(*destination);
    const Rect of = rect_of(*source_rect);
    (void)target->stretch_blt({to.left, to.top}, {to.width(), to.height()}, drawing, {of.left, of.top},
                              {of.width(), of.height()}, *op);
    // Results of the drawing calls are dropped, so PLG_OK means that the arguments and both
    // contexts were accepted.
    return PLG_OK;
}

const IBoaGraphicsContextVtbl context_operations{PLG_OBJECT_SLOTS(IBoaGraphicsContext),
                                                 context_get_bounds,
                                                 context_get_depth,
                                                 context_get,
                                                 context_set,
                                                 context_blit};

BoaResult context_set_ex(IBoaGraphicsContext2* self, const BoaContextDescriptor* descriptor, int32_t owned,
                         int32_t locked) {
    return set_context(context_of(self), descriptor, owned != 0, locked != 0);
}

// A second table over the same instance: what is set here is what the operations of the first
// table see.
const IBoaGraphicsContext2Vtbl context2_operations{PLG_OBJECT_SLOTS(IBoaGraphicsContext2), context_set_ex};

BoaResult context_init(BoaPluginInstance* instance) { return plg_construct_data<ContextData>(instance); }
BoaResult context_finalize(BoaPluginInstance* instance) {
    ContextData& data = plg_class_data<ContextData>(instance);
    // Must come before the data is destroyed, since ContextData has no destructor of its own that
    // gives the id back.
    if (data.owned) plg_release_dc(DcId{data.descriptor.dc});
    return plg_destroy_data<ContextData>(instance);
}

constexpr PlayerInterface context_interfaces[] = {
    {&IID_IBoaGraphicsContext, plg_make_object<&context_operations>},
    {&IID_IBoaGraphicsContext2, plg_make_object<&context2_operations>},
};

}  // namespace

const PlayerClass& plg_context_class() {
    static const PlayerClass served{&CLSID_BoaGraphicsContext, plg_instance_size<ContextData>(), context_init,
                                    context_finalize, context_interfaces};
    return served;
}

// Only the address is stored, so the id must be released before the device context goes away.
DcId plg_lend_dc(gfx::DeviceContext& dc) { return lend(&dc); }
DcId plg_hold_window_dc(ui::WindowDc dc) { return lend(std::move(dc)); }

gfx::DeviceContext* plg_find_dc(DcId id) {
    const auto found = lent.contexts.find(id);
    if (found == lent.contexts.end()) return nullptr;
    if (auto* held = std::get_if<ui::WindowDc>(&found->second)) return held->get();
    return std::get<gfx::DeviceContext*>(found->second);
}

// Erasing destroys a held ui::WindowDc, while for a lent pointer just the entry goes. An unknown
// id does nothing.
void plg_release_dc(DcId id) { lent.contexts.erase(id); }

// The counter is not reset, so ids given out earlier are not handed out again for new contexts.
void plg_release_all_dcs() { lent.contexts.clear(); }

}  // namespace qs
