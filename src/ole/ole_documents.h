// The container's own objects while embedded objects run: the application (one per run of the support library,
// holding the object run time), the document of the open piece with its list of objects, and the counting helpers
// for the interfaces that cross to the library. Private to the container.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ole/ole_support.h"
#include "platform/gfx/device_context.h"
#include "platform/ui/menus.h"
#include "quillscape/ole_container.h"

namespace qs {

class LiveObject;
struct DocumentFaces;
struct FrameObject;

// Releases an interface of the library, whatever its type, and forgets it.
template <typename Interface>
void ole_release(Interface*& object) {
    if (object != nullptr) (void)object->vtbl->Release(object);
    object = nullptr;
}

// Another interface of an object, through the library; null when it has none.
template <typename Interface, typename Object>
Interface* ole_query(Object* object, const QoleGuid& iid);

struct OleDocument {
    bool valid = false;
    bool changed = false;
    IMoniker* moniker = nullptr;
    // In the order they were added; removing moves the last into the gap.
    std::vector<LiveObject*> objects;
    std::string saved_caption;  // the presentation window's, while an object is active in place
    std::string file_name;      // the piece's
    std::unique_ptr<DocumentFaces> faces;
    bool container_locked = false;

    void add(LiveObject* object);
    void remove(LiveObject* object);
};

struct OleApplication {
    IOleRunTime* run_time = nullptr;
    bool initialised = false;  // the frame object was made and the run time initialised
    ui::MenuId main_menu = ui::MenuId::none;
    std::unique_ptr<OleDocument> document;
    std::string name;  // the container application's, for servers to show
    std::unique_ptr<FrameObject> frame;
};

// Null while embedded objects do not run.
OleApplication* ole_application();
OleDocument* ole_document();

// A device context lent to the library by id for the length of a call; id 0 when nothing lends contexts.
class LentDc {
public:
    explicit LentDc(gfx::DeviceContext& dc);
    LentDc(const LentDc&) = delete;
    LentDc& operator=(const LentDc&) = delete;
    ~LentDc();
    uint32_t id() const { return static_cast<uint32_t>(id_); }

private:
    DcId id_ = DcId::none;
};

// An object is going: it is no longer the one active in place.
void ole_object_gone(const LiveObject* object);

// The window an object works in: the active floating window, else the presentation window, else the main window.
uint32_t ole_container_window();

template <typename Interface, typename Object>
Interface* ole_query(Object* object, const QoleGuid& iid) {
    const OleSupportFunctions* support = ole_support();
    if (object == nullptr || support == nullptr) return nullptr;
    // Every interface begins with the three slots of IOleUnknown.
    return reinterpret_cast<Interface*>(support->query_interface(reinterpret_cast<IOleUnknown*>(object), &iid));
}

}  // namespace qs
