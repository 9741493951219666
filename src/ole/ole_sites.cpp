/*
 * Supplies the interfaces through which object servers and the library call back into the player:
 * the application's frame object, the document's item container and, for each embedded object, a
 * site with six faces. Each interface has a constant table of functions, and a function that needs
 * its owner finds it through the face that begins with the interface pointer it was called on. The
 * faces are members of their owners, so the counts are only kept, and reaching zero frees nothing
 * here. In-place work runs through two faces of the site: in_place for activation and position,
 * frame for menus, caption and the active object.
 */
#include "ole/ole_sites.h"

#include <cstring>

#include "foundation/messages/string_table.h"
#include "foundation/messages/window_table.h"
#include "ole/live_objects.h"
#include "ole/ole_container.h"
#include "platform/ui/windows.h"
#include "presentation/stage/screen_update.h"

namespace qs {
namespace {

inline constexpr StringId file_menu_label{7007};
// The player's accelerator table, as servers are told of it.
inline constexpr uint32_t accelerator_resource = 2;
inline constexpr uint32_t accelerator_count = 3;
// Servers may draw anywhere in the container window.
inline constexpr QoleRect unclipped{0, 0, 0x7FFF, 0x7FFF};

// A null iid matches nothing, so a query with one ends in QOLE_E_NOINTERFACE.
bool same(const QoleGuid* iid, const QoleGuid& other) {
    return iid != nullptr && std::memcmp(iid->bytes, other.bytes, sizeof other.bytes) == 0;
}

// The edges are carried over unchanged; moving between window and stage coordinates is left to the
// callers.
QoleRect qole_rect(const Rect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }
Rect rect_of(const QoleRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// The cast does not check Owner. A table must therefore be built from functions that name the same
// owner type as the faces it is put into, or owner_of returns a pointer of the wrong type.
template <typename Owner, typename Interface>
Face<Interface, Owner>& face_of(Interface* self) {
    // A face begins with the interface the server holds.
    return *reinterpret_cast<Face<Interface, Owner>*>(self);
}

template <typename Owner, typename Interface>
Owner& owner_of(Interface* self) {
    return *face_of<Owner>(self).owner;
}

// Finishes a query: an interface not found also writes null, so the caller's pointer does not keep
// an old value. The count must already have been raised by the caller of this function.
QoleResult answer(void** out, void* found) {
    if (out == nullptr) return QOLE_E_POINTER;
    *out = found;
    return found != nullptr ? QOLE_S_OK : QOLE_E_NOINTERFACE;
}

// Window 0 is written out as well, but reported as a failure.
QoleResult give_window(uint32_t window, uint32_t* out) {
    if (out == nullptr) return QOLE_E_POINTER;
    *out = window;
    return window != 0 ? QOLE_S_OK : QOLE_E_FAIL;
}

uint32_t main_window() { return static_cast<uint32_t>(wnd_main_window()); }

// ---- The counts: a face of a site counts itself and the site.

template <typename Owner, typename Interface>
uint32_t face_add_ref(Interface* self) {
    auto& face = face_of<Owner>(self);
    // The site's count is the sum over its faces. Two references on the client face and one on the
    // sink face give face counts of 2 and 1 and a site count of 3. The other owners count per face
    // only.
    if constexpr (std::is_same_v<Owner, ObjectSite>) ++face.owner->count;
    return ++face.count;
}

// Both counts stop at 0, so one release too many does not wrap them round. The value returned is
// the face's own count, not the site's.
template <typename Owner, typename Interface>
uint32_t face_release(Interface* self) {
    auto& face = face_of<Owner>(self);
    if constexpr (std::is_same_v<Owner, ObjectSite>) {
        if (face.owner->count > 0) --face.owner->count;
    }
    if (face.count > 0) --face.count;
    return face.count;
}

// ---- The application's frame object

QoleResult frame_object_query(IOleUnknown* self, const QoleGuid* iid, void** out) {
    if (same(iid, QOLE_IID_IUnknown)) {
        (void)face_add_ref<FrameObject>(self);
        return answer(out, self);
    }
    return answer(out, nullptr);  // IClassFactory among the rest: the player makes no objects for others
}

constexpr IOleUnknownVtbl frame_object_table{frame_object_query, face_add_ref<FrameObject, IOleUnknown>,
                                             face_release<FrameObject, IOleUnknown>};

// ---- The document's interface object and item container

QoleResult document_query(IOleUnknown* self, const QoleGuid* iid, void** out) {
    // The parse, container and item container interfaces share one face, because the item
    // container's table begins with the slots of the other two. IUnknown has a face of its own.
    DocumentFaces& faces = owner_of<DocumentFaces>(self);
    if (same(iid, QOLE_IID_IUnknown)) {
        (void)face_add_ref<DocumentFaces>(self);
        return answer(out, self);
    }
    if (same(iid, IID_IParseDisplayName) || same(iid, IID_IOleContainer) || same(iid, IID_IOleItemContainer)) {
        (void)face_add_ref<DocumentFaces>(&faces.items.face);
        return answer(out, &faces.items.face);
    }
    return answer(out, nullptr);
}

constexpr IOleUnknownVtbl document_table{document_query, face_add_ref<DocumentFaces, IOleUnknown>,
                                         face_release<DocumentFaces, IOleUnknown>};

// Passed on to the document's own interface object, so that a query for IUnknown yields the same
// pointer from either face, as COM identity requires.
QoleResult items_query(IOleItemContainer* self, const QoleGuid* iid, void** out) {
    IOleUnknown* document = &owner_of<DocumentFaces>(self).unknown.face;
    return document->vtbl->QueryInterface(document, iid, out);
}

// The document names no items and lists no objects: a caller is told so and gets nothing back.
QoleResult items_parse_display_name(IOleItemContainer*, void*, const char*, uint32_t* eaten, IMoniker** out) {
    // The outputs are cleared before refusing, so a caller that overlooks the result does not use
    // stale values.
    if (eaten != nullptr) *eaten = 0;
    if (out != nullptr) *out = nullptr;
    return QOLE_E_NOTIMPL;
}

QoleResult items_enum_objects(IOleItemContainer*, uint32_t, IOleUnknown** out) {
    if (out != nullptr) *out = nullptr;
    return QOLE_E_NOTIMPL;
}

// The lock is a flag and not a count: two locks followed by one unlock leave the container
// unlocked.
QoleResult items_lock_container(IOleItemContainer* self, int32_t lock) {
    owner_of<DocumentFaces>(self).document.container_locked = lock != 0;
    return QOLE_S_OK;
}

QoleResult items_get_object(IOleItemContainer*, const char*, uint32_t, void*, const QoleGuid*, void** out) {
    if (out != nullptr) *out = nullptr;
    return QOLE_E_NOTIMPL;
}

QoleResult items_get_object_storage(IOleItemContainer*, const char*, void*, const QoleGuid*, void** out) {
    if (out != nullptr) *out = nullptr;
    return QOLE_E_NOTIMPL;
}

// Answers yes for any item name without looking at it.
QoleResult items_is_running(IOleItemContainer*, const char*) { return QOLE_S_OK; }

constexpr IOleItemContainerVtbl items_table{items_query,
                                            face_add_ref<DocumentFaces, IOleItemContainer>,
                                            face_release<DocumentFaces, IOleItemContainer>,
                                            items_parse_display_name,
                                            items_enum_objects,
                                            items_lock_container,
                                            items_get_object,
                                            items_get_object_storage,
                                            items_is_running};

// ---- The site

// The face, counted once more.
template <typename Interface>
void* counted(Face<Interface, ObjectSite>& face) {
    (void)face_add_ref<ObjectSite>(&face.face);
    // The count goes to the very face handed out, so the caller's release through that pointer
    // balances it.
    return &face.face;
}

// The one lookup for the site: each interface has its own face, and the one found is counted
// before it is returned. The frame face does not come through here when queried itself; it answers
// in frame_query.
QoleResult site_query(ObjectSite& site, const QoleGuid* iid, void** out) {
    void* found = nullptr;
    if (same(iid, QOLE_IID_IUnknown))
        found = counted(site.unknown);
    else if (same(iid, IID_IOleClientSite))
        found = counted(site.client);
    else if (same(iid, IID_IAdviseSink))
        found = counted(site.sink);
    else if (same(iid, IID_IOleInPlaceSite))
        found = counted(site.in_place);
    else if (same(iid, IID_IOleInPlaceFrame))
        found = counted(site.frame);
    else if (same(iid, IID_IOleInPlaceUIWindow))
        found = counted(site.ui_window);
    return answer(out, found);
}

QoleResult site_unknown_query(IOleUnknown* self, const QoleGuid* iid, void** out) {
    return site_query(owner_of<ObjectSite>(self), iid, out);
}

constexpr IOleUnknownVtbl site_table{site_unknown_query, face_add_ref<ObjectSite, IOleUnknown>,
                                     face_release<ObjectSite, IOleUnknown>};

// Each face but the frame answers for itself as IUnknown only through the site.
template <typename Interface>
QoleResult face_query(Interface* self, const QoleGuid* iid, void** out) {
    return site_query(owner_of<ObjectSite>(self), iid, out);
}

LiveObject& object_of(ObjectSite& site) { return site.object; }

// Objects without a display object have nothing on the stage to redraw.
void invalidate(LiveObject& object) {
    if (object.display != nullptr) ole_invalidate_object(*object.display);
}

// ---- IOleClientSite

QoleResult client_save_object(IOleClientSite* self) {
    LiveObject& object = object_of(owner_of<ObjectSite>(self));
    OleApplication* application = ole_application();
    // A query returns a counted interface, so persist is released on both ways out; ole_release
    // accepts the null of a failed query.
    auto* persist = ole_query<IPersistStorage>(object.object, IID_IPersistStorage);
    if (application == nullptr || persist == nullptr || object.storage == nullptr) {
        ole_release(persist);
        return QOLE_E_FAIL;
    }
    const QoleResult saved = application->run_time->vtbl->Save(application->run_time, persist, object.storage, 1);
    ole_release(persist);
    return saved;
}

// An item moniker made of a backslash as delimiter and the item's name. The caller owns the
// result; null when embedded objects do not run or the library fails.
IMoniker* item_moniker(const std::string& item) {
    OleApplication* application = ole_application();
    IMoniker* moniker = nullptr;
    if (application == nullptr || application->run_time->vtbl->CreateItemMoniker(application->run_time, "\\",
                                                                                 item.c_str(), &moniker) != QOLE_S_OK)
        return nullptr;
    return moniker;
}

// The object's moniker relative to the document, as `assign` asks for it.
IMoniker* relative_moniker(LiveObject& object, uint32_t assign) {
    switch (assign) {
        // Gives a moniker only after an earlier forced assignment has set moniker_assigned.
        case QOLE_ASSIGN_IF_THERE: return object.moniker_assigned ? item_moniker(object.item_name) : nullptr;
        // Makes a moniker but records nothing, so a later request with QOLE_ASSIGN_IF_THERE still
        // finds none.
        case QOLE_ASSIGN_TEMPORARY: return item_moniker(object.item_name);
        case QOLE_ASSIGN_FORCE: {
            IMoniker* moniker = item_moniker(object.item_name);
            if (moniker == nullptr) return nullptr;
            // Set only once the moniker exists, so a failed attempt leaves the object unassigned.
            // The object itself is then told its relative moniker.
            object.moniker_assigned = true;
            if (object.object != nullptr)
                (void)object.object->vtbl->SetMoniker(object.object, QOLE_WHICH_RELATIVE, moniker);
            return moniker;
        }
        // Clears the mark and returns null, which client_get_moniker passes on as QOLE_E_FAIL.
        case QOLE_ASSIGN_UNASSIGN: object.moniker_assigned = false; return nullptr;
        default: return nullptr;
    }
}

// The relative moniker is made first in all cases. It either goes to the caller as it stands or is
// joined behind the document's moniker; for the document alone there is no separate answer.
QoleResult client_get_moniker(IOleClientSite* self, uint32_t assign, uint32_t which, IMoniker** out) {
    if (out == nullptr) return QOLE_E_POINTER;
    *out = nullptr;
    LiveObject& object = object_of(owner_of<ObjectSite>(self));
    IMoniker* relative = relative_moniker(object, assign);
    if (relative == nullptr) return QOLE_E_FAIL;
    // Ownership passes to the caller here, so this path does not release it.
    if (which == QOLE_WHICH_RELATIVE) {
        *out = relative;
        return QOLE_S_OK;
    }
    OleApplication* application = ole_application();
    IMoniker* document = object.document != nullptr ? object.document->moniker : nullptr;
    IMoniker* composite = nullptr;
    // Without a document moniker, without the application or with another value of which,
    // composite stays null and the call fails.
    if ((which == QOLE_WHICH_CONTAINER || which == QOLE_WHICH_FULL) && application != nullptr && document != nullptr)
        (void)application->run_time->vtbl->CreateGenericComposite(application->run_time, document, relative,
                                                                  &composite);
    // On this path the caller receives only the composite, so the reference to the relative
    // moniker is given back whether or not joining worked.
    ole_release(relative);
    *out = composite;
    return composite != nullptr ? QOLE_S_OK : QOLE_E_FAIL;
}

// Hands out the document's item container as a plain container, which its table begins with. It is
// counted for the caller, who must release it.
QoleResult client_get_container(IOleClientSite* self, IOleContainer** out) {
    if (out == nullptr) return QOLE_E_POINTER;
    *out = nullptr;
    OleDocument* document = object_of(owner_of<ObjectSite>(self)).document;
    if (document == nullptr || !document->faces) return QOLE_E_FAIL;
    IOleItemContainer* items = &document->faces->items.face;
    (void)items->vtbl->AddRef(items);
    *out = reinterpret_cast<IOleContainer*>(items);
    return QOLE_S_OK;
}

QoleResult client_show_object(IOleClientSite*) {
    // Works on whichever object is active, not specifically on the one whose site was called.
    ole_update_active_position();
    return QOLE_S_OK;
}

// The server reports opening and closing its own window here. The object is redrawn both times,
// after the flag has changed.
QoleResult client_on_show_window(IOleClientSite* self, int32_t show) {
    LiveObject& object = object_of(owner_of<ObjectSite>(self));
    object.open = show != 0;
    invalidate(object);
    return QOLE_S_OK;
}

// Requests for a new layout are declined; a server changes its place through
// site_on_pos_rect_change.
QoleResult client_request_new_object_layout(IOleClientSite*) { return QOLE_E_NOTIMPL; }

constexpr IOleClientSiteVtbl client_table{face_query<IOleClientSite>,
                                          face_add_ref<ObjectSite, IOleClientSite>,
                                          face_release<ObjectSite, IOleClientSite>,
                                          client_save_object,
                                          client_get_moniker,
                                          client_get_container,
                                          client_show_object,
                                          client_on_show_window,
                                          client_request_new_object_layout};

// ---- IAdviseSink

void sink_on_data_change(IAdviseSink* self) {
    // New data only marks the document as changed. Redrawing waits for sink_on_view_change.
    OleDocument* document = object_of(owner_of<ObjectSite>(self)).document;
    if (document != nullptr) document->changed = true;
}

void sink_on_view_change(IAdviseSink* self, uint32_t, int32_t) {
    LiveObject& object = object_of(owner_of<ObjectSite>(self));
    if (object.document != nullptr) object.document->changed = true;
    // The document is marked as changed even when there is no window to redraw in.
    if (ole_container_window() != 0) invalidate(object);
}

// These notifications return nothing to the server, and the site keeps no state that depends on
// them.
void sink_on_rename(IAdviseSink*, IMoniker*) {}
void sink_on_save(IAdviseSink*) {}
void sink_on_close(IAdviseSink*) {}

constexpr IAdviseSinkVtbl sink_table{face_query<IAdviseSink>,
                                     face_add_ref<ObjectSite, IAdviseSink>,
                                     face_release<ObjectSite, IAdviseSink>,
                                     sink_on_data_change,
                                     sink_on_view_change,
                                     sink_on_rename,
                                     sink_on_save,
                                     sink_on_close};

// ---- IOleInPlaceSite

QoleResult site_get_window(IOleInPlaceSite*, uint32_t* window) { return give_window(ole_container_window(), window); }

QoleResult site_context_help(IOleInPlaceSite*, int32_t) { return QOLE_S_OK; }

// An object shown as an icon may not become active in place. QOLE_S_FALSE is a refusal here, not
// an error.
QoleResult site_can_activate(IOleInPlaceSite* self) {
    return object_of(owner_of<ObjectSite>(self)).aspect == QOLE_ASPECT_ICON ? QOLE_S_FALSE : QOLE_S_OK;
}

QoleResult site_on_activate(IOleInPlaceSite* self) {
    LiveObject& object = object_of(owner_of<ObjectSite>(self));
    // Released first so that a second activation does not lose the reference held from the one
    // before.
    ole_release(object.in_place);
    object.in_place = ole_query<IOleInPlaceObject>(object.object, IID_IOleInPlaceObject);
    // An object without the in-place interface leaves in_place null, and the other functions test
    // for that before using it.
    return object.in_place != nullptr ? QOLE_S_OK : QOLE_E_FAIL;
}

QoleResult site_on_ui_activate(IOleInPlaceSite* self) {
    LiveObject& object = object_of(owner_of<ObjectSite>(self));
    // site_on_ui_deactivate makes the same call with false.
    if (object.display != nullptr) ole_set_active_object(*object.display, true);
    return QOLE_S_OK;
}

QoleResult site_get_window_context(IOleInPlaceSite* self, IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                   QoleRect* position, QoleRect* clip, QoleFrameInfo* info) {
    ObjectSite& site = owner_of<ObjectSite>(self);
    // Each output is optional. The frame is the site's own frame face, counted for the caller, who
    // has to release it.
    if (frame != nullptr) {
        *frame = site.in_place_frame();
        (void)(*frame)->vtbl->AddRef(*frame);
    }
    if (document != nullptr) *document = nullptr;  // the frame is the only user-interface window
    // The position is the object's window rectangle, while the clip runs from 0 to 0x7FFF (32767)
    // both ways and so cuts nothing off in practice.
    if (position != nullptr) *position = qole_rect(site.object.window_rect());
    if (clip != nullptr) *clip = unclipped;
    if (info != nullptr) {
        info->mdi = 0;
        // The main window, as in frame_get_window, whereas site_get_window answers with the
        // container window.
        info->frame_window = main_window();
        info->accelerators = accelerator_resource;
        info->accelerator_count = accelerator_count;
    }
    return QOLE_S_OK;
}

QoleResult site_scroll(IOleInPlaceSite*, QoleSize) { return QOLE_S_OK; }

QoleResult site_on_ui_deactivate(IOleInPlaceSite* self, int32_t) {
    ObjectSite& site = owner_of<ObjectSite>(self);
    // Calling SetMenu with zeros takes the branch of frame_set_menu that puts the remembered menu
    // back. That happens before the object stops being the active one.
    IOleInPlaceFrame* frame = site.in_place_frame();
    (void)frame->vtbl->SetMenu(frame, 0, 0, 0);
    if (site.object.display != nullptr) ole_set_active_object(*site.object.display, false);
    // What servers have always been told here.
    return QOLE_E_FAIL;
}

QoleResult site_on_deactivate(IOleInPlaceSite* self) {
    LiveObject& object = object_of(owner_of<ObjectSite>(self));
    // Dropped before the verb runs, so any call that comes back during it finds no in-place
    // object.
    ole_release(object.in_place);
    (void)object.do_verb(QOLE_VERB_DISCARD_UNDO_STATE);
    return QOLE_S_OK;
}

QoleResult site_discard_undo_state(IOleInPlaceSite*) { return QOLE_S_OK; }

// Only deactivates the object. The reference in in_place is given back in site_on_deactivate.
QoleResult site_deactivate_and_undo(IOleInPlaceSite* self) {
    LiveObject& object = object_of(owner_of<ObjectSite>(self));
    if (object.in_place != nullptr) (void)object.in_place->vtbl->InPlaceDeactivate(object.in_place);
    return QOLE_S_OK;
}

// The server asks for a new place in window coordinates; the stage must accept it before the
// object is told to take it.
QoleResult site_on_pos_rect_change(IOleInPlaceSite* self, const QoleRect* position) {
    LiveObject& object = object_of(owner_of<ObjectSite>(self));
    if (position == nullptr || object.display == nullptr) return QOLE_E_FAIL;
    const Point origin = scr_get_origin();
    const Rect asked = rect_of(*position);
    // The origin turns window coordinates into stage coordinates: a left edge of 10 with an origin
    // at 100 is passed on as 110. If the stage refuses, the object's rectangles stay as they were.
    if (!ole_on_pos_rect_change(*object.display, asked.offset(origin))) return QOLE_E_FAIL;
    if (object.in_place != nullptr) {
        const Rect client = ui::client_rect(static_cast<WindowId>(ole_container_window()));
        // The object gets only the part inside the window. With a client area of 640 by 480, a
        // request for 600, 400, 700, 500 becomes 600, 400, 640, 480.
        const QoleRect clipped = qole_rect(asked.intersection(client));
        const QoleRect area = qole_rect(client);
        (void)object.in_place->vtbl->SetObjectRects(object.in_place, &clipped, &area);
    }
    return QOLE_S_OK;
}

constexpr IOleInPlaceSiteVtbl in_place_table{face_query<IOleInPlaceSite>,
                                             face_add_ref<ObjectSite, IOleInPlaceSite>,
                                             face_release<ObjectSite, IOleInPlaceSite>,
                                             site_get_window,
                                             site_context_help,
                                             site_can_activate,
                                             site_on_activate,
                                             site_on_ui_activate,
                                             site_get_window_context,
                                             site_scroll,
                                             site_on_ui_deactivate,
                                             site_on_deactivate,
                                             site_discard_undo_state,
                                             site_deactivate_and_undo,
                                             site_on_pos_rect_change};

// ---- IOleInPlaceFrame

QoleResult frame_query(IOleInPlaceFrame* self, const QoleGuid* iid, void** out) {
    // The frame answers IUnknown with itself and does not lead to the site's other faces, so to a
    // server it is a separate object. IOleWindow and IOleInPlaceUIWindow get the same pointer
    // because the frame's table begins with their slots.
    if (same(iid, QOLE_IID_IUnknown) || same(iid, IID_IOleWindow) || same(iid, IID_IOleInPlaceFrame) ||
        same(iid, IID_IOleInPlaceUIWindow)) {
        (void)face_add_ref<ObjectSite>(self);
        return answer(out, self);
    }
    return answer(out, nullptr);
}

// The frame is always the main window, even while a floating window is the container window.
QoleResult frame_get_window(IOleInPlaceFrame*, uint32_t* window) { return give_window(main_window(), window); }

QoleResult frame_context_help(IOleInPlaceFrame*, int32_t) { return QOLE_S_OK; }

// Offers the whole client area of the main window, moved so that its top left corner is 0, 0.
QoleResult frame_get_border(IOleInPlaceFrame*, QoleRect* border) {
    if (border == nullptr) return QOLE_E_POINTER;
    const Rect client = ui::client_rect(wnd_main_window());
    *border = {0, 0, client.width(), client.height()};
    return QOLE_S_OK;
}

// Stands in two slots of frame_table, for asking for border space and for setting it. Any request
// is granted, but nothing on the stage moves to make room.
QoleResult frame_border_space(IOleInPlaceFrame*, const QoleRect*) { return QOLE_S_OK; }

QoleResult frame_set_active_object(IOleInPlaceFrame* self, IOleInPlaceActiveObject* active, const char* name) {
    ObjectSite& site = owner_of<ObjectSite>(self);
    // The site holds one counted reference to the active object. The former one is given back
    // before the new one is stored, and a null active simply leaves none.
    site.forget_active_object();
    site.active = active;
    if (active != nullptr) (void)active->vtbl->AddRef(active);
    // The caption goes to the container window, not to the main window that the frame otherwise
    // stands for. A null name leaves the caption alone.
    if (site.object.display != nullptr && name != nullptr)
        (void)ui::set_window_text(static_cast<WindowId>(ole_container_window()), name);
    return QOLE_S_OK;
}

// The object's menus join the player's first pull-down, under the label "&File".
QoleResult frame_insert_menus(IOleInPlaceFrame*, uint32_t shared, QoleMenuGroupWidths* widths) {
    const ui::MenuId bar = ui::window_menu(wnd_main_window());
    ui::MenuId popup = ui::MenuId::none;
    // Stops at the first entry of the menu bar that opens a pull-down with something in it. If
    // entry 0 is a plain command and entry 1 opens a list of five, entry 1's pull-down is taken.
    for (int32_t i = 0; i < ui::menu_item_count(bar) && popup == ui::MenuId::none; ++i) {
        const ui::MenuId candidate = ui::sub_menu(bar, i);
        if (ui::menu_item_count(candidate) > 0) popup = candidate;
    }
    // The pull-down is attached by its handle and not copied, so the player's own menu bar and the
    // shared menu hold the same one for a time. No usable pull-down makes the call fail.
    if (popup == ui::MenuId::none || !ui::append_menu(static_cast<ui::MenuId>(shared), ui::MF_POPUP,
                                                      static_cast<uintptr_t>(popup), res_string(file_menu_label)))
        return QOLE_E_FAIL;
    // Groups 0, 2 and 4 belong to the container and the odd ones to the object, which fills them
    // in itself. The player adds one menu to the first group and none to the other two.
    if (widths != nullptr) {
        widths->width[0] = 1;
        widths->width[2] = 0;
        widths->width[4] = 0;
    }
    return QOLE_S_OK;
}

// Puts up the shared menu when both handles are given, and otherwise restores the player's own.
// The run time is then told of the descriptor in both cases.
QoleResult frame_set_menu(IOleInPlaceFrame* self, uint32_t shared, uint32_t descriptor, uint32_t object_window) {
    ObjectSite& site = owner_of<ObjectSite>(self);
    const WindowId main = wnd_main_window();
    if (shared != 0 && descriptor != 0) {
        // Has to be read before set_menu replaces it, since this is what the later call restores.
        site.remembered_menu = ui::window_menu(main);
        (void)ui::set_menu(main, static_cast<ui::MenuId>(shared));
    } else if (site.remembered_menu != ui::MenuId::none) {
        (void)ui::set_menu(main, site.remembered_menu);
        // Cleared so that a second call to take the menu down does not set it again.
        site.remembered_menu = ui::MenuId::none;
    }
    OleApplication* application = ole_application();
    // Tested only after the menu bar has been dealt with, so the player's menu comes back even
    // when the application is already gone.
    if (application == nullptr) return QOLE_E_FAIL;
    return application->run_time->vtbl->SetMenuDescriptor(
        application->run_time, descriptor, static_cast<uint32_t>(main), object_window, self, site.active);
}

// Empties the shared menu before the server destroys it. Removing an entry detaches its pull-down
// without destroying it, which matters because the File pull-down is still the player's own.
QoleResult frame_remove_menus(IOleInPlaceFrame*, uint32_t shared) {
    const auto menu = static_cast<ui::MenuId>(shared);
    // The entries move up after each removal, so position 0 is always the next one. A removal that
    // fails ends the loop, which would otherwise never finish.
    while (ui::menu_item_count(menu) > 0) {
        if (!ui::remove_menu(menu, 0, ui::MF_BYPOSITION)) break;
    }
    return QOLE_S_OK;
}

// The text is not shown anywhere, and the failure tells the server so.
QoleResult frame_set_status_text(IOleInPlaceFrame*, const char*) { return QOLE_E_FAIL; }
QoleResult frame_enable_modeless(IOleInPlaceFrame*, int32_t) { return QOLE_S_OK; }
// The player keeps no accelerator table of its own, so no key is ever translated for the frame.
QoleResult frame_translate_accelerator(IOleInPlaceFrame*, const void*, uint32_t) { return QOLE_S_FALSE; }

constexpr IOleInPlaceFrameVtbl frame_table{frame_query,
                                           face_add_ref<ObjectSite, IOleInPlaceFrame>,
                                           face_release<ObjectSite, IOleInPlaceFrame>,
                                           frame_get_window,
                                           frame_context_help,
                                           frame_get_border,
                                           frame_border_space,
                                           frame_border_space,
                                           frame_set_active_object,
                                           frame_insert_menus,
                                           frame_set_menu,
                                           frame_remove_menus,
                                           frame_set_status_text,
                                           frame_enable_modeless,
                                           frame_translate_accelerator};

// ---- IOleInPlaceUIWindow: the frame is the only one, so this one agrees to everything.

QoleResult ui_get_window(IOleInPlaceUIWindow*, uint32_t* window) { return give_window(ole_container_window(), window); }
QoleResult ui_context_help(IOleInPlaceUIWindow*, int32_t) { return QOLE_S_OK; }
QoleResult ui_get_border(IOleInPlaceUIWindow*, QoleRect*) { return QOLE_S_OK; }
QoleResult ui_border_space(IOleInPlaceUIWindow*, const QoleRect*) { return QOLE_S_OK; }
// The active object is not kept here; only frame_set_active_object records it.
QoleResult ui_set_active_object(IOleInPlaceUIWindow*, IOleInPlaceActiveObject*, const char*) { return QOLE_S_OK; }

constexpr IOleInPlaceUIWindowVtbl ui_window_table{face_query<IOleInPlaceUIWindow>,
                                                  face_add_ref<ObjectSite, IOleInPlaceUIWindow>,
                                                  face_release<ObjectSite, IOleInPlaceUIWindow>,
                                                  ui_get_window,
                                                  ui_context_help,
                                                  ui_get_border,
                                                  ui_border_space,
                                                  ui_border_space,
                                                  ui_set_active_object};

}  // namespace

// The face stores the address of this object, so the object must stay where it was built; a copy
// or move would leave the face pointing at the old one. The same holds for the two constructors
// below.
FrameObject::FrameObject() : unknown{{&frame_object_table}, this} {}

DocumentFaces::DocumentFaces(OleDocument& owner)
    : document(owner), unknown{{&document_table}, this}, items{{&items_table}, this} {}

// The six faces share this site as owner and differ in their tables. The order of the tables must
// follow the interface of each face.
ObjectSite::ObjectSite(LiveObject& owner)
    : object(owner),
      unknown{{&site_table}, this},
      client{{&client_table}, this},
      sink{{&sink_table}, this},
      in_place{{&in_place_table}, this},
      frame{{&frame_table}, this},
      ui_window{{&ui_window_table}, this} {}

// Gives back the reference taken in frame_set_active_object. ole_release clears the pointer, so
// calling this again does nothing.
void ObjectSite::forget_active_object() { ole_release(active); }

}  // namespace qs
