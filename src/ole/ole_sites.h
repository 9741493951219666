// The interfaces the container offers servers: the application's frame object, the document's interface object
// with its item container, and for each embedded object a site with its client site, advise sink, in-place site,
// in-place frame and in-place user-interface window. Each is a table of C functions over our own state; counts are
// kept as servers expect, but the container owns the memory and frees it with the object or document.
#pragma once

#include <cstdint>

#include "ole/ole_documents.h"

namespace qs {

class LiveObject;

// A face of one of our objects: the interface a server sees, then who it belongs to.
template <typename Interface, typename Owner>
struct Face {
    Interface face;
    Owner* owner;
    uint32_t count = 0;
};

// The application's own IUnknown: it answers only for itself.
struct FrameObject {
    FrameObject();
    Face<IOleUnknown, FrameObject> unknown;
};

struct DocumentFaces {
    explicit DocumentFaces(OleDocument& owner);
    OleDocument& document;
    Face<IOleUnknown, DocumentFaces> unknown;
    Face<IOleItemContainer, DocumentFaces> items;
};

class ObjectSite {
public:
    explicit ObjectSite(LiveObject& owner);
    ObjectSite(const ObjectSite&) = delete;
    ObjectSite& operator=(const ObjectSite&) = delete;

    IOleClientSite* client_site() { return &client.face; }
    IAdviseSink* advise_sink() { return &sink.face; }
    IOleInPlaceSite* in_place_site() { return &in_place.face; }
    IOleInPlaceFrame* in_place_frame() { return &frame.face; }
    // The object the server made active in place, counted; null when none.
    IOleInPlaceActiveObject* active_object() const { return active; }
    void forget_active_object();

    LiveObject& object;
    uint32_t count = 0;
    Face<IOleUnknown, ObjectSite> unknown;
    Face<IOleClientSite, ObjectSite> client;
    Face<IAdviseSink, ObjectSite> sink;
    Face<IOleInPlaceSite, ObjectSite> in_place;
    Face<IOleInPlaceFrame, ObjectSite> frame;
    Face<IOleInPlaceUIWindow, ObjectSite> ui_window;
    IOleInPlaceActiveObject* active = nullptr;
    ui::MenuId remembered_menu = ui::MenuId::none;
};

}  // namespace qs
