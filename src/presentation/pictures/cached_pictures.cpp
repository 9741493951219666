// pictures/cached_pictures.cpp: the cached table and drawing through the bitmap cache.
#include "presentation/pictures/cached_pictures.h"

#include "foundation/flowline/world_records.h"
#include "foundation/store/record_cache.h"
#include "platform/os/scope.h"
#include "platform/ui/window_dc.h"
#include "presentation/pictures/cached_bitmaps.h"
#include "presentation/pictures/picture_bitmaps.h"

namespace qs {
namespace {

// Draws a picture through the bitmap cache, or only fills the cache when the request has no
// context. pig_draw_cached first tries the whole-picture entry, and on a miss loads the record and
// walks it with the handlers of cached_table. These share a CachedRun: bitmaps go to
// cached_bitmap, which blits, builds or draws, while other opcodes are forwarded to the ordinary
// drawing handlers. The counts gathered on the walk decide at its end whether the picture's only
// bitmap becomes its whole-picture entry.
struct CachedRun {
    BitmapDcPair& pair;
    const PigCacheRequest& request;
    PigDrawRun& draw;  // draws into the request's context; tracks the drawing state also without one
    int16_t bitmaps = 0;
    int32_t others = 0;  // shapes and embedded objects
};

constexpr uint16_t counted_opcodes[] = {pig_op::rectangle,  pig_op::line,        pig_op::oval,
                                        pig_op::round_rect, pig_op::pie,         pig_op::arc,
                                        pig_op::polygon,    pig_op::text_object, pig_op::ole_object};

// Also 0 when there is no record store, so callers take 0 as a missing record.
int64_t record_size(RecordId id) {
    WorldRecords* records = nd_records();
    return records ? records->size(static_cast<WorldNumber>(record_slot(id)), record_number(id)) : 0;
}

PigResult forward(PigStream& stream, CachedRun& run) {
    const PigHandler<PigDrawRun> handler = pig_draw_table()[stream.opcode()];
    return handler ? handler(stream, run.draw) : PigResult::done;
}

PigResult forward_with_context(PigStream& stream, CachedRun& run) {
    return run.request.dc ? forward(stream, run) : PigResult::done;
}

// Counted also without a context, so that a walk that only fills the cache comes to the same
// decision on promotion as one that draws.
PigResult count_and_forward(PigStream& stream, CachedRun& run) {
    ++run.others;
    return forward_with_context(stream, run);
}

PigResult draw_bitmap(PigStream& stream, CachedRun& run, const PigBitmap& bitmap) {
    return pig_draw_dib(run.draw.dc, stream, run.draw.attributes, run.draw.clip, bitmap.image,
                        bitmap.mask ? &*bitmap.mask : nullptr, bitmap.source, bitmap.mask_source, bitmap.destination);
}

// True means the entry exists, even when there is no context to blit to.
bool blit(CachedRun& run, int32_t key, int16_t variant) {
    std::optional<CachedBitmaps> cached = bc_lookup(key, variant, run.pair);
    if (!cached) return false;
    if (run.request.dc) pig_blit_cached(*run.request.dc, run.draw.clip, cached->entry(), run.pair);
    return true;
}

PigResult cached_bitmap(PigStream& stream, CachedRun& run) {
    const PigCacheRequest& request = run.request;
    const auto key = static_cast<int32_t>(request.picture);
    // Counted before any return, so the n-th bitmap record has the same variant on each walk.
    // Numbers start at 1, as 0 is the whole picture.
    const int16_t variant = ++run.bitmaps;
    if (blit(run, key, variant)) return PigResult::done;
    const bool fill = (request.flags & pig_cache_flag::fill_cache) != 0;
    if (!request.dc && !fill) return PigResult::done;
    int64_t* budget = (request.flags & pig_cache_flag::keep_within_budget) ? request.budget : nullptr;

    // The record of a bitmap kept elsewhere weighs on the budget while it is loaded.
    int64_t referenced_bytes = 0;
    // Runs on every way out from here. With a budget of 100000, a record of 30000 and an entry of
    // 20000, the entry is checked against 70000 and 80000 remain afterwards.
    const ScopeExit give_back([&] {
        if (budget) *budget += referenced_bytes;
    });
    // A bitmap held in the picture itself needs no charge here, since pig_draw_cached has already
    // deducted the picture's record.
    if (stream.opcode() == pig_op::bitmap_reference && budget) {
        const std::optional<PigBitmapReference> reference = PigBitmapReference::decode(stream.record());
        if (!reference) return PigResult::damaged;
        const int64_t size = record_size(record_id(stream.file_slot(), reference->record_number));
        if (size == 0) return PigResult::missing_record;
        if (size > *budget) return PigResult::over_budget;
        // Set only once the charge is certain, so that the returns above give nothing back.
        referenced_bytes = size;
        *budget -= size;
    }
    PigBitmap bitmap;
    if (const PigResult read = pig_read_bitmap(stream, bitmap); read != PigResult::done) return read;

    if (fill && bc_is_enabled()) {
        const PigResult built =
            pig_build_cached_bitmap(run.pair, stream, run.draw.attributes, bitmap, key, variant, budget);
        if (built != PigResult::done) return built;
        // This can miss although building answered done, when the bitmap is too large to hold or
        // the cache did not take it; with a context it is then drawn from its record below.
        if (blit(run, key, variant)) {
            // Its pixels are in the cache now: the record itself is not wanted again.
            if (bitmap.referenced) {
                bitmap.referenced.reset();
                (void)rm_discard(record_id(stream.file_slot(), bitmap.referenced_number));
            }
            return PigResult::done;
        }
    }
    return request.dc ? draw_bitmap(stream, run, bitmap) : PigResult::done;
}

const PigTable<CachedRun>& cached_table() {
    static const PigTable<CachedRun> table = [] {
        PigTable<CachedRun> slots{};
        const PigTable<PigDrawRun>& drawing = pig_draw_table();
        // The order matters: the later assignments replace the plain forwarding set here for the
        // counted, caller and bitmap opcodes.
        for (size_t opcode = 0; opcode < slots.size(); ++opcode) {
            if (drawing[opcode]) slots[opcode] = forward;
        }
        for (const uint16_t opcode : counted_opcodes) slots[opcode] = count_and_forward;
        slots[pig_op::caller_record] = forward_with_context;
        slots[pig_op::bitmap_reference] = cached_bitmap;
        slots[pig_op::bitmap] = cached_bitmap;
        return slots;
    }();
    return table;
}

// The context's window origin, put back when the drawing ends.
class SavedOrigin {
public:
    explicit SavedOrigin(gfx::DeviceContext* dc) : dc_(dc), origin_(dc ? dc->window_origin() : Point{}) {}
    SavedOrigin(const SavedOrigin&) = delete;
    SavedOrigin& operator=(const SavedOrigin&) = delete;
    ~SavedOrigin() {
        // Runs on each return of pig_draw_cached, since both the whole-picture blit and the record
        // walk may shift the origin.
        if (dc_) (void)dc_->set_window_origin(origin_);
    }

private:
    gfx::DeviceContext* dc_;
    Point origin_;
};

}  // namespace

PigResult pig_draw_cached(const PigCacheRequest& request) {
    BitmapDcPair pair(&ui::screen_display());
    const SavedOrigin saved(request.dc);
    const auto key = static_cast<int32_t>(request.picture);
    const bool budgeted = (request.flags & pig_cache_flag::keep_within_budget) != 0 && request.budget;

    // A picture that is one bitmap is blitted without its record: its corner at the origin.
    if (std::optional<CachedBitmaps> whole = bc_lookup(key, 0, pair)) {
        const BitmapCacheEntry& entry = whole->entry();
        if (request.dc) {
            // Moving the window origin by the difference shifts the picture: an entry placed at
            // (30, 40) with a requested origin of (10, 10) moves it by (20, 30), so the entry
            // lands where (10, 10) was.
            const Point corner = request.origin.value_or(entry.destination.top_left());
            (void)request.dc->offset_window_origin(entry.destination.top_left() - corner);
            // pig_blit_cached calls its clip without testing it, so a request without one gets
            // pig_clip_copy.
            pig_blit_cached(*request.dc, request.clip ? request.clip : PigClip{pig_clip_copy}, entry, pair);
        } else if (request.budget) {
            *request.budget -= entry.bytes;
        }
        return PigResult::done;
    }

    if (budgeted) {
        const int64_t size = record_size(request.picture);
        if (size > *request.budget) return PigResult::over_budget;
        *request.budget -= size;
    }
    const HeldRecord held =
        HeldRecord::load(static_cast<WorldNumber>(record_slot(request.picture)), record_number(request.picture));
    // A record that is there but cannot be had has run out of memory.
    if (!held) return record_size(request.picture) > 0 ? PigResult::out_of_memory : PigResult::missing_record;
    // The stream reads the held record's bytes, so the hold must outlast the walk.
    std::optional<PigStream> stream = PigStream::over(held.bytes(), record_slot(request.picture));
    if (!stream) return PigResult::damaged;

    const PigDrawRequest forwarded{request.dc,         held.handle(),        record_slot(request.picture),
                                   request.origin,     request.clip,         request.text_object,
                                   request.ole_object, request.caller_record};
    // Without a context the drawing state still needs a target, and the pair's image context
    // serves; cached_bitmap takes its mode and fill colours from that state.
    gfx::DeviceContext& target = request.dc ? *request.dc : pair.image;
    PigDrawRun draw = pig_start_run(target, forwarded);
    if (request.dc && request.origin) {
        (void)request.dc->offset_window_origin(stream->header().placed_bounds.top_left() - *request.origin);
    }
    CachedRun run{pair, request, draw};
    const PigResult result = pig_run(*stream, cached_table(), run);
    // Promotion needs a finished walk: a picture cut short may hold shapes or bitmaps not yet
    // counted.
    if (result == PigResult::done && run.bitmaps == 1 && run.others == 0 &&
        (request.flags & pig_cache_flag::fill_cache) != 0) {
        bc_promote_whole(key);
    }
    return result;
}

}  // namespace qs
