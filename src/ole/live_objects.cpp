/*
 * Runs one embedded object from its stored bytes to its release. Loading copies the bytes into a
 * storage of the object's own, builds the object from that storage and ties it to its site;
 * drawing, verbs, extent and saving then work on the object pointer, most of them under the
 * current display aspect. The document's list and the container's active pointer refer to the
 * object without owning it, so disconnecting clears both. Loading needs a running application, a
 * loaded support library and an open document.
 */
#include "ole/live_objects.h"

#include "ole/ole_container.h"
#include "ole/ole_sites.h"
#include "platform/os/scope.h"
#include "platform/ui/window_dc.h"
#include "presentation/stage/colors.h"
#include "presentation/stage/screen_update.h"

namespace qs {
namespace {

inline constexpr uint32_t own_storage_mode =
    QOLE_STORAGE_CREATE | QOLE_STORAGE_EXCLUSIVE | QOLE_STORAGE_READ_WRITE | QOLE_STORAGE_DELETE_ON_RELEASE;
inline constexpr uint32_t stored_storage_mode =
    QOLE_STORAGE_TRANSACTED | QOLE_STORAGE_EXCLUSIVE | QOLE_STORAGE_READ_WRITE;
inline constexpr uint32_t saved_storage_mode = own_storage_mode;
// An open object is hatched all over, as servers expect of their containers.
inline constexpr uint32_t open_shading = QOLE_SHADE_FULL_RECT;

QoleRect qole_rect(const Rect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// Null until the container has made its application and again after that is destroyed, so load,
// save and draw each test it.
IOleRunTime* run_time() {
    OleApplication* application = ole_application();
    return application != nullptr ? application->run_time : nullptr;
}

}  // namespace

LiveObject::LiveObject(OleDocument& owner) : document(&owner) {}

// The site goes last because disconnect still needs it: close ends a connection to the site's
// sink, and the site is told to forget its active object. When the document has already
// disconnected this object, document is null here and the list is left alone.
LiveObject::~LiveObject() {
    display = nullptr;  // it may be going too, so nothing it is closed by reaches it
    disconnect();
    site.reset();
}

// Closing comes first, while object, site and storage are all still there. The container and the
// document then drop their plain pointers to this object, and the storage is released after the
// object that was loaded from it. The display still owns this LiveObject afterwards and sees
// drawable as false.
void LiveObject::disconnect() {
    close();
    ole_object_gone(this);
    if (document != nullptr) document->remove(this);
    document = nullptr;
    ole_release(in_place);
    ole_release(object);
    if (site) site->forget_active_object();
    ole_release(storage);
    drawable = false;
}

// A false return may leave a site, a storage and an entry in the document's list;
// ole_create_object then destroys the object, and the disconnect in its destructor clears them.
bool LiveObject::load(ByteSpan data) {
    reset_trigger();
    aspect = QOLE_ASPECT_CONTENT;
    IOleRunTime* runtime = run_time();
    const OleSupportFunctions* support = ole_support();
    OleApplication* application = ole_application();
    if (runtime == nullptr || support == nullptr || document == nullptr) return false;
    document->add(this);
    site = std::make_unique<ObjectSite>(*this);
    storage = support->create_storage(0, 1, own_storage_mode);
    if (storage == nullptr) return false;

    IStorage* stored = nullptr;
    if (runtime->vtbl->OpenStorageOnMemory(runtime, data.data(), static_cast<uint32_t>(data.size()),
                                           stored_storage_mode, &stored) != QOLE_S_OK)
        return false;
    // The opened bytes serve only as the source of this copy. The object runs on its own storage,
    // which has to be filled and committed before Load reads it.
    const QoleResult copied = stored->vtbl->CopyTo(stored, storage);
    ole_release(stored);
    if (copied != QOLE_S_OK || storage->vtbl->Commit(storage, 0) != QOLE_S_OK) return false;

    void* made = nullptr;
    if (runtime->vtbl->Load(runtime, storage, &IID_IOleObject, site->client_site(), &made) != QOLE_S_OK ||
        made == nullptr)
        return false;
    object = static_cast<IOleObject*>(made);
    // When the status cannot be read, is_link keeps its value, and ole_set_auto_update and
    // ole_update_now go by that flag.
    uint32_t status = 0;
    if (object->vtbl->GetMiscStatus(object, QOLE_ASPECT_CONTENT, &status) == QOLE_S_OK)
        is_link = (status & QOLE_MISC_IS_LINK) != 0;

    // The view is optional: an object without one still loads, and a refused SetAdvise is ignored.
    auto* view = ole_query<IViewObject>(object, IID_IViewObject);
    if (view != nullptr) (void)view->vtbl->SetAdvise(view, aspect, QOLE_ADVISE_PRIME_FIRST, site->advise_sink());
    ole_release(view);
    // The chain stops at the first failure. If SetHostNames fails, Advise has already filled
    // advise_connection, and the close below uses it to end the connection before the object is
    // released.
    const bool set_up =
        object->vtbl->Advise(object, site->advise_sink(), &advise_connection) == QOLE_S_OK &&
        object->vtbl->SetHostNames(object, application->name.c_str(), document->file_name.c_str()) == QOLE_S_OK &&
        runtime->vtbl->SetContainedObject(runtime, reinterpret_cast<IOleUnknown*>(object), 1) == QOLE_S_OK;
    if (!set_up) {
        close();
        ole_release(object);
        return false;
    }
    iconic = false;
    load_succeeded = true;
    loaded = true;
    return true;
}

std::optional<Bytes> LiveObject::save() {
    IOleRunTime* runtime = run_time();
    if (runtime == nullptr || object == nullptr) return std::nullopt;
    IStorage* fresh = nullptr;
    if (runtime->vtbl->CreateStorageOnMemory(runtime, saved_storage_mode, &fresh) != QOLE_S_OK) return std::nullopt;
    // Releases the new storage on every return below, including the successful one.
    const ScopeExit release_fresh{[&] { ole_release(fresh); }};
    auto* persist = ole_query<IPersistStorage>(object, IID_IPersistStorage);
    if (persist == nullptr) return std::nullopt;
    const QoleResult saved = runtime->vtbl->Save(runtime, persist, fresh, 0);
    ole_release(persist);
    const void* bytes = nullptr;
    uint32_t size = 0;
    if (saved != QOLE_S_OK || runtime->vtbl->GetStorageMemory(runtime, fresh, &bytes, &size) != QOLE_S_OK ||
        (bytes == nullptr && size != 0))
        return std::nullopt;
    // The bytes are copied into the result before release_fresh runs, as a return value is built
    // before locals are destroyed. A null pointer with size 0 passes the test above and gives
    // empty Bytes.
    const auto* first = static_cast<const uint8_t*>(bytes);
    return Bytes(first, first + size);
}

// Asking for the aspect already in use succeeds without calling the library. Otherwise aspect is
// replaced before extent_changed runs, because extent measures the object under the current
// aspect.
bool LiveObject::set_iconic(bool on) {
    const OleSupportFunctions* support = ole_support();
    if (support == nullptr || object == nullptr) return false;
    const bool is_icon = aspect == QOLE_ASPECT_ICON;
    if (on == is_icon) return true;
    uint32_t switched = aspect;
    int32_t changed = 0;
    if (support->switch_display_aspect(object, &switched, on ? QOLE_ASPECT_ICON : QOLE_ASPECT_CONTENT, 0, 1, 1,
                                       site->advise_sink(), &changed) != QOLE_S_OK)
        return false;
    aspect = switched;
    extent_changed();
    if (changed != 0 && display != nullptr) ole_invalidate_object(*display);
    return true;
}

// The object's extent in pixels, at the resolution of the container window; none when it cannot say.
std::optional<Size> LiveObject::extent() const {
    const OleSupportFunctions* support = ole_support();
    QoleSize himetric{};
    QoleSize pixels{};
    if (support == nullptr || object == nullptr || object->vtbl->GetExtent(object, aspect, &himetric) != QOLE_S_OK)
        return std::nullopt;
    ui::WindowDc window_dc = ui::get_dc(static_cast<WindowId>(ole_container_window()));
    if (!window_dc) return std::nullopt;
    // Declared after window_dc, so the lent id is given back before the device context itself
    // goes.
    const LentDc lent(*window_dc);
    if (support->himetric_to_pixels(lent.id(), &himetric, &pixels) != QOLE_S_OK) return std::nullopt;
    return Size{pixels.width, pixels.height};
}

// The new size keeps the old top left corner: a rectangle at (10, 20) sized 100 by 50 with an
// extent of 120 by 60 asks for (10, 20) sized 120 by 60. The iconic flag is brought in line with
// the aspect even when no extent is known.
void LiveObject::extent_changed() {
    const std::optional<Size> size = extent();
    if (size && *size != rect.size() && display != nullptr)
        (void)ole_on_pos_rect_change(*display, Rect::at(rect.top_left(), *size));
    iconic = aspect == QOLE_ASPECT_ICON;
}

// Draws nothing while the object is active in place. The shading comes after the picture so that
// it lies over it.
void LiveObject::draw(gfx::DeviceContext& dc, const Rect& bounds) {
    IOleRunTime* runtime = run_time();
    if (runtime == nullptr || object == nullptr || in_place != nullptr) return;
    clr_select_palette(dc);
    const LentDc lent(dc);
    const QoleRect where = qole_rect(bounds);
    (void)runtime->vtbl->Draw(runtime, reinterpret_cast<IOleUnknown*>(object), aspect, lent.id(), &where);
    if (open) (void)ole_support()->draw_shading(&where, lent.id(), open_shading, 0);
}

// Any result from 0 up counts as success, so a server may answer with a success code other than
// QOLE_S_OK.
bool LiveObject::do_verb(int32_t verb) {
    if (object == nullptr || !site) return false;
    const QoleRect position = qole_rect(window_rect());
    return object->vtbl->DoVerb(object, verb, nullptr, site->client_site(), 0, ole_container_window(), &position) >= 0;
}

// Asks the server afresh on each call and keeps its order, which is what the numbers from 1 in
// ole_verb_name and ole_do_verb_index count. Each name is copied before the library's string is
// freed.
std::vector<ObjectVerb> LiveObject::verbs() const {
    std::vector<ObjectVerb> found;
    const OleSupportFunctions* support = ole_support();
    IEnumOLEVERB* listing = nullptr;
    if (support == nullptr || object == nullptr || object->vtbl->EnumVerbs(object, &listing) != QOLE_S_OK ||
        listing == nullptr)
        return found;
    QoleVerb verb{};
    uint32_t fetched = 0;
    while (listing->vtbl->Next(listing, 1, &verb, &fetched) == QOLE_S_OK && fetched == 1) {
        found.push_back({verb.verb, verb.name != nullptr ? verb.name : ""});
        if (verb.name != nullptr) support->free_string(verb.name, nullptr);
        verb = {};
    }
    ole_release(listing);
    return found;
}

// Ends in-place activation, then the advise connection, then the object itself, so Close reports
// nothing through that connection. Changes are not saved; call save first to keep them.
void LiveObject::close() {
    if (in_place != nullptr) (void)in_place->vtbl->InPlaceDeactivate(in_place);
    if (object == nullptr) return;
    if (advise_connection != 0) (void)object->vtbl->Unadvise(object, advise_connection);
    advise_connection = 0;
    (void)object->vtbl->Close(object, QOLE_CLOSE_NO_SAVE);
}

// With the stage origin at (100, 50), an object at (120, 80) lies at (20, 30) in the window.
Rect LiveObject::window_rect() const {
    const Point origin = scr_get_origin();
    return rect.offset({-origin.x, -origin.y});
}

}  // namespace qs
