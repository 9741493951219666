// The change-notice class: a plug-in that draws for a display object tells the player which rectangles of the
// stage it changed, to be rebuilt from below or drawn again at the next screen update.
#include "plugins/player_classes.h"
#include "presentation/stage/display_objects.h"

namespace qs {
namespace {

struct NoticeData {
    DisplayObject* owner = nullptr;
};

NoticeData& notice_of(const void* self) { return plg_class_data_of<NoticeData>(self); }

// Plug-ins give rectangles as {top, left, bottom, right}, each in its low 16 bits.
Rect stage_rect(const BoaRect& rect) {
    const auto word = [](int32_t value) -> int32_t { return static_cast<int16_t>(value & 0xFFFF); };
    return {word(rect.left), word(rect.top), word(rect.right), word(rect.bottom)};
}

template <void (*Add)(DisplayObject&, const Rect&)>
BoaResult add_rect(IBoaChangeNotice* self, const BoaRect* rect) {
    if (rect == nullptr) return PLG_E_INVALID_ARG;
    // Without an owner there is no list to add to.
    DisplayObject* owner = notice_of(self).owner;
    if (owner == nullptr) return PLG_E_BAD_STATE;
    Add(*owner, stage_rect(*rect));
    return PLG_OK;
}

const IBoaChangeNoticeVtbl notice_operations{PLG_OBJECT_SLOTS(IBoaChangeNotice), add_rect<dsp_add_erase_rect>,
                                             add_rect<dsp_add_redraw_rect>};

BoaResult owner_set(IBoaOwner* self, void* display_object) {
    notice_of(self).owner = static_cast<DisplayObject*>(display_object);
    return PLG_OK;
}

const IBoaOwnerVtbl owner_operations{PLG_OBJECT_SLOTS(IBoaOwner), owner_set};

BoaResult notice_init(BoaPluginInstance* instance) { return plg_construct_data<NoticeData>(instance); }
BoaResult notice_finalize(BoaPluginInstance* instance) { return plg_destroy_data<NoticeData>(instance); }

constexpr PlayerInterface notice_interfaces[] = {
    {&IID_IBoaChangeNotice, plg_make_object<&notice_operations>},
    {&IID_IBoaOwner, plg_make_object<&owner_operations>},
};

}  // namespace

const PlayerClass& plg_notice_class() {
    static const PlayerClass served{&CLSID_BoaChangeNotice, plg_instance_size<NoticeData>(), notice_init,
                                    notice_finalize, notice_interfaces};
    return served;
}

}  // namespace qs
