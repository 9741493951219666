// An embedded object run by its server: loaded from its stored compound file into a storage of its own, drawn,
// given verbs, activated in place through its site, and saved into a new compound file. Private to the container.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ole/embedded_objects.h"
#include "ole/ole_documents.h"
#include "platform/gfx/device_context.h"
#include "platform/gfx/geometry.h"

namespace qs {

class ObjectSite;

// A verb the object enumerates, its name as the server gave it.
struct ObjectVerb {
    int32_t verb = 0;
    std::string name;
};

class LiveObject final : public EmbeddedObject {
public:
    explicit LiveObject(OleDocument& owner);
    ~LiveObject() override;
    LiveObject(const LiveObject&) = delete;
    LiveObject& operator=(const LiveObject&) = delete;

    // Loads the object from its stored data; false (the object then holds nothing) when that fails.
    bool load(ByteSpan data);
    std::optional<Bytes> save() override;
    bool set_iconic(bool on) override;
    LiveObject* live() override { return this; }

    // Reads the object's extent and asks for a rectangle of that size when it differs.
    void extent_changed();
    std::optional<Size> extent() const;
    void draw(gfx::DeviceContext& dc, const Rect& bounds);
    // Runs a verb; false when the server refused it.
    bool do_verb(int32_t verb);
    std::vector<ObjectVerb> verbs() const;
    // Leaves in-place activation and closes the object.
    void close();
    // Closes the object and lets go of everything the library gave it, as the document goes; it draws nothing
    // after.
    void disconnect();
    // The object's rectangle in the client coordinates of the container window.
    Rect window_rect() const;

    IOleObject* object = nullptr;
    IOleInPlaceObject* in_place = nullptr;  // while active in place
    IStorage* storage = nullptr;
    uint32_t aspect = QOLE_ASPECT_CONTENT;
    bool moniker_assigned = false;
    std::string item_name;  // empty: the relative moniker names nothing more
    bool open = false;      // open in its server
    Rect rect;              // on the stage
    bool is_link = false;
    bool drawable = true;
    bool load_succeeded = false;
    uint32_t advise_connection = 0;
    OleDocument* document;
    std::unique_ptr<ObjectSite> site;
};

}  // namespace qs
