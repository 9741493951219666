// stage/display_walks.cpp: walks over a display list (collecting, drawing, rendering a plane, broadcasting,
// finding), purging removed objects and restacking. Every walk holds the list locked, so that an object a handler
// removes stays in place until the next purge and the walk can always step on.
#include "presentation/stage/display_objects.h"
#include "presentation/stage/screen_update.h"

namespace qs {

RectList dsp_collect_erase(ObjectList& list, uint16_t planes, RectList start, gfx::DeviceContext* dc) {
    const ListLock lock(list);
    for (DisplayObject* object = list.last(); object; object = ObjectList::prev(*object)) {
        // One shared bit is enough here, so a mask of several planes visits an object that lies in
        // any of them.
        if ((object->flags & planes) == 0) continue;
        DisplayMessage message;
        // The region travels inside the message block: it is moved in before the send and taken
        // back after it. A handler that leaves the list alone therefore passes it on unchanged to
        // the object below.
        message.list = std::move(start);
        message.code = static_cast<int16_t>(planes);
        message.dc = dc;
        (void)object->send(OBJ_COLLECT_ERASE, &message);
        start = std::move(message.list);
    }
    return start;
}

RectList dsp_draw_objects(ObjectList& list, uint16_t planes, RectList region, gfx::DeviceContext* dc) {
    if (!dc) return {};
    const ListLock lock(list);
    for (DisplayObject& object : list) {
        if ((object.flags & planes) == 0) continue;
        // The object clips to everything invalid at and below its level.
        rl_concat(region, object.redraw);
        // For the duration of the send the object's own list is replaced by the accumulated
        // region, so a drawing handler finds its full clip in object.redraw.
        object.redraw = region;
        if (object.has(object_flag::shown)) {
            DisplayMessage message;
            message.code = static_cast<int16_t>(planes);
            message.dc = dc;
            // A non-zero answer hands back a new region for the objects above. With zero, whatever
            // the block's list holds is ignored and the region stays as it was.
            if (object.send(OBJ_DRAW, &message) != 0) region = std::move(message.list);
        } else if (!object.has(object_flag::removed)) {
            (void)object.send(OBJ_SKIP_DRAW);
        }
        // Emptied for every object of these planes, drawn or not, so that the next update starts
        // afresh. Objects of other planes keep their lists until their own plane is drawn.
        object.redraw = {};
        object.erase = {};
    }
    return region;
}

RectList dsp_render_plane(ObjectList& list, uint16_t planes, RectList dirty, gfx::DeviceContext* source,
                          gfx::DeviceContext& target) {
    // Collecting must come before drawing, because dsp_draw_objects empties the erase lists of the
    // objects it visits.
    RectList areas = dsp_collect_erase(list, planes, std::move(dirty), &target);
    rl_coalesce(areas);
    if (planes & object_flag::front) {
        rl_concat(areas, dsp_front_pending());
        // Cleared as soon as they are taken, so the pending areas count for one update only.
        dsp_front_pending() = {};
    }
    if (dsp_debug_flash()) scr_debug_flash(planes, areas);
    if (source) {
        const FrontCopyHook& hook = dsp_front_copy_hook();
        // The hook runs only when the front plane is rendered alone; a mask that combines planes
        // gets the plain copy.
        if (hook && planes == object_flag::front) {
            hook(areas, *source, target, dsp_stage_rect());
        } else {
            rl_blit(areas, *source, target);
        }
    } else if (planes & object_flag::back) {
        dsp_fill_background(areas, target);
    }
    return dsp_draw_objects(list, planes, std::move(areas), &target);
}

namespace {

// Message 37 to every object, and 12 to each removed one before it is deleted; whether any was.
bool purge_walk(ObjectList& list, bool forward) {
    bool deleted = false;
    DisplayObject* object = forward ? list.first() : list.last();
    while (object) {
        // Fetched before any message is sent, since the element may be gone by the end of this
        // step.
        DisplayObject* following = forward ? ObjectList::next(*object) : ObjectList::prev(*object);
        (void)object->send(OBJ_BEFORE_PURGE);
        // Tested after OBJ_BEFORE_PURGE, so an object that gets its removed flag while answering
        // that message is deleted in this same pass.
        if (object->has(object_flag::removed)) {
            (void)object->send(OBJ_FREE);
            (void)list.remove(*object);
            deleted = true;
        }
        object = following;
    }
    return deleted;
}

bool dsp_purge_removed(ObjectList& list) { return purge_walk(list, true); }
bool dsp_purge_removed_rev(ObjectList& list) { return purge_walk(list, false); }

}  // namespace

bool dsp_purge_list(ObjectList& list, bool forward) {
    // False also means "not now": the removed flags stay set, and a later purge, once the last
    // lock is released, deletes those objects.
    if (list.locks() != 0) return false;
    return forward ? dsp_purge_removed(list) : dsp_purge_removed_rev(list);
}

int32_t dsp_send_to_id(ObjectId id, DisplayMessageCode code, DisplayMessage* data) {
    ObjectList& list = dsp_main_list();
    const ListLock lock(list);
    DisplayMessage message;
    message.object_id = id;
    message.code = static_cast<int16_t>(code);
    message.forwarded = data;
    for (DisplayObject& object : list) {
        // The return value says whether the object took the message, while the forwarded answer
        // comes back in message.result. A result of 0 thus does not tell a caller whether the id
        // was found.
        if (object.send(OBJ_FORWARD, &message) != 0) return message.result;
    }
    return 0;
}

ObjectId dsp_find_by_callback(ObjectList* list, const ObjectCallback& callback) {
    ObjectList& walked = list ? *list : dsp_main_list();
    const ListLock lock(walked);
    DisplayMessage message;
    message.callback = &callback;
    for (DisplayObject& object : walked) {
        // The id is the one the answerer wrote into the block, not that of the walked object.
        if (object.send(OBJ_FIND, &message) != 0) return message.object_id;
    }
    return ObjectId::none;
}

void dsp_broadcast(ObjectList& list, uint16_t flag_mask, DisplayMessageCode code, DisplayMessage* message) {
    const ListLock lock(list);
    for (DisplayObject& object : list) {
        // All bits of the mask are required, unlike in the plane walks: with a mask of 0x0018 an
        // object needs both front and shown, and one with 0x0008 alone is passed over.
        if ((object.flags & flag_mask) == flag_mask) (void)object.send(code, message);
    }
}

bool dsp_is_after(const DisplayObject& target, const DisplayObject& object) {
    // Starts at the successor, so an object is not after itself, and the cost grows with the
    // distance walked.
    for (const DisplayObject* at = ObjectList::next(object); at; at = ObjectList::next(*at)) {
        if (at == &target) return true;
    }
    return false;
}

bool dsp_overlap_between(DisplayObject& from, DisplayObject& to, const Rect& rect) {
    // Both ends are excluded. The walk only goes forward, so `from` must be the lower of the two;
    // otherwise it runs on to the end of the list.
    for (DisplayObject* at = ObjectList::next(from); at && at != &to; at = ObjectList::next(*at)) {
        DisplayMessage message;
        (void)at->send(OBJ_GET_RECT, &message);
        if (message.rect.intersects(rect)) return true;
    }
    return false;
}

ObjectId dsp_restack_object(ObjectList& list, ObjectId id, ObjectId before) {
    const DeepFind<DisplayObject> found = dl_find_id_deep(list, id);
    if (!found.element) return ObjectId::none;
    DisplayObject& old_object = *found.element;
    // A member moves within its own group.
    ObjectList& holder = found.parent && found.parent->members() ? *found.parent->members() : list;
    DisplayObject* position = before == ObjectId::none ? nullptr : dl_find_id(holder, before);
    // Asked before the move, since what the object owns (a group's members) goes with the new element.
    DisplayMessage old_area;
    (void)old_object.send(OBJ_GET_RECT, &old_area);
    DisplayObject& new_object = holder.insert(old_object.relocate(), position);

    // Both elements are in the list at this point, so the objects between them are exactly those
    // crossed by the move. With A B C, moving A to the top gives A B C A', and B and C lie
    // between; moving C before A gives C' A B C, where the new element is the lower one.
    const bool new_is_upper = dsp_is_after(new_object, old_object);
    DisplayObject& lower = new_is_upper ? old_object : new_object;
    DisplayObject& upper = new_is_upper ? new_object : old_object;
    DisplayMessage query;
    (void)new_object.send(OBJ_GET_RECT, &query);
    const bool overlapped = dsp_overlap_between(lower, upper, query.rect);
    const bool opaque = overlapped && old_object.send(OBJ_IS_OPAQUE) != 0;

    // The old element keeps its plane bits and is still visited by walks until the purge, so
    // leftover areas are dropped before the one erase rectangle it may need is added.
    old_object.redraw = {};
    old_object.erase = {};
    if (overlapped) {
        if (!opaque) dsp_add_erase_rect(old_object, old_area.rect);
        (void)new_object.send(OBJ_INVALIDATE);
    }
    // Only now, after OBJ_IS_OPAQUE has been answered by the class. From here on the purge's
    // messages reach the default procedure, not the class whose data has moved to the new element.
    old_object.handler = dsp_default_handler;
    old_object.set(object_flag::shown, false);
    old_object.set(object_flag::removed, true);
    return new_object.id();
}

}  // namespace qs
