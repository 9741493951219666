// The printed page through cairo's PDF surface, scaled from device pixels to points. The library is loaded when the
// first page begins: most runs print nothing, and every library linked in costs each start of the player.
#include "platform/gfx/pdf_page.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/os/codepage.h"

namespace qs::gfx {

namespace {

constexpr double points_per_inch = 72.0;

// The calls the page makes, found in the library by their own names.
struct Cairo {
    // The types come from cairo's header through decltype, which never evaluates its operand, so
    // naming the functions here creates no link-time reference to the library.
    decltype(&::cairo_clip) cairo_clip = nullptr;
    decltype(&::cairo_create) cairo_create = nullptr;
    decltype(&::cairo_destroy) cairo_destroy = nullptr;
    decltype(&::cairo_format_stride_for_width) cairo_format_stride_for_width = nullptr;
    decltype(&::cairo_get_source) cairo_get_source = nullptr;
    decltype(&::cairo_image_surface_create_for_data) cairo_image_surface_create_for_data = nullptr;
    decltype(&::cairo_paint) cairo_paint = nullptr;
    decltype(&::cairo_pattern_set_filter) cairo_pattern_set_filter = nullptr;
    decltype(&::cairo_pdf_surface_create) cairo_pdf_surface_create = nullptr;
    decltype(&::cairo_pdf_surface_set_metadata) cairo_pdf_surface_set_metadata = nullptr;
    decltype(&::cairo_rectangle) cairo_rectangle = nullptr;
    decltype(&::cairo_restore) cairo_restore = nullptr;
    decltype(&::cairo_save) cairo_save = nullptr;
    decltype(&::cairo_scale) cairo_scale = nullptr;
    decltype(&::cairo_set_source_surface) cairo_set_source_surface = nullptr;
    decltype(&::cairo_show_page) cairo_show_page = nullptr;
    decltype(&::cairo_status) cairo_status = nullptr;
    decltype(&::cairo_surface_destroy) cairo_surface_destroy = nullptr;
    decltype(&::cairo_surface_finish) cairo_surface_finish = nullptr;
    decltype(&::cairo_surface_status) cairo_surface_status = nullptr;
    decltype(&::cairo_translate) cairo_translate = nullptr;
};

// The library's calls, or null when it or one of them is missing. It stays loaded for the rest of the run.
const Cairo* cairo() {
    // The lambda runs once, on the first call, and its answer is kept: after a failed load every
    // later call answers null without trying again.
    static const Cairo* const loaded = []() -> const Cairo* {
        void* library = dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        static Cairo calls;
        // Call is deduced as the function type of the member passed in, so the cast always matches
        // the declaration in cairo's header.
        auto find = [library]<class Call>(Call*& call, const char* name) {
            call = reinterpret_cast<Call*>(dlsym(library, name));
            return call != nullptr;
        };
        // The chain stops at the first name not found and leaves the later pointers null. The
        // table is handed out only when complete, so its users need not check single calls.
        const bool complete =
            find(calls.cairo_clip, "cairo_clip") && find(calls.cairo_create, "cairo_create") &&
            find(calls.cairo_destroy, "cairo_destroy") &&
            find(calls.cairo_format_stride_for_width, "cairo_format_stride_for_width") &&
            find(calls.cairo_get_source, "cairo_get_source") &&
            find(calls.cairo_image_surface_create_for_data, "cairo_image_surface_create_for_data") &&
            find(calls.cairo_paint, "cairo_paint") &&
            find(calls.cairo_pattern_set_filter, "cairo_pattern_set_filter") &&
            find(calls.cairo_pdf_surface_create, "cairo_pdf_surface_create") &&
            find(calls.cairo_pdf_surface_set_metadata, "cairo_pdf_surface_set_metadata") &&
            find(calls.cairo_rectangle, "cairo_rectangle") && find(calls.cairo_restore, "cairo_restore") &&
            find(calls.cairo_save, "cairo_save") && find(calls.cairo_scale, "cairo_scale") &&
            find(calls.cairo_set_source_surface, "cairo_set_source_surface") &&
            find(calls.cairo_show_page, "cairo_show_page") && find(calls.cairo_status, "cairo_status") &&
            find(calls.cairo_surface_destroy, "cairo_surface_destroy") &&
            find(calls.cairo_surface_finish, "cairo_surface_finish") &&
            find(calls.cairo_surface_status, "cairo_surface_status") && find(calls.cairo_translate, "cairo_translate");
        return complete ? &calls : nullptr;
    }();
    return loaded;
}

}  // namespace

// The images drawn keep their pixels here until the page is written, since the PDF reads them only then.
struct PdfPage::Surface {
    explicit Surface(const Cairo& library) : calls(library) {}

    const Cairo& calls;
    cairo_surface_t* surface = nullptr;
    cairo_t* context = nullptr;
    bool finished = false;
    // Each image has its own buffer. When the outer vector grows, the inner vectors are moved and
    // their storage stays put, so the addresses cairo holds remain valid.
    std::vector<std::vector<uint32_t>> pixels;
    std::vector<cairo_surface_t*> images;

    // The body runs before the members are destroyed, so every cairo object is released while the
    // pixel buffers still exist. A begin() that fails halfway also ends here, hence the null
    // checks.
    ~Surface() {
        if (context) calls.cairo_destroy(context);
        if (surface) calls.cairo_surface_destroy(surface);
        for (cairo_surface_t* image : images) calls.cairo_surface_destroy(image);
    }
};

PdfPage::PdfPage(std::unique_ptr<Surface> surface, Size size) : surface_(std::move(surface)), size_(size) {}

PdfPage::~PdfPage() = default;

Result<std::unique_ptr<PdfPage>> PdfPage::begin(const std::string& host_path, Size size, Size dots_per_inch,
                                                std::string_view title) {
    // The resolutions are divisors below, so zero must be refused first.
    if (size.width <= 0 || size.height <= 0 || dots_per_inch.width <= 0 || dots_per_inch.height <= 0)
        return Error::invalid_parameter;
    const Cairo* calls = cairo();
    if (!calls) return Error::mod_not_found;
    const Cairo& c = *calls;
    // Points per device pixel: at 600 dots an inch this is 72 / 600 = 0.12, so a page 4800 pixels
    // wide becomes 576 points, or 8 inches.
    const double scale_x = points_per_inch / dots_per_inch.width;
    const double scale_y = points_per_inch / dots_per_inch.height;
    auto surface = std::make_unique<Surface>(c);
    surface->surface = c.cairo_pdf_surface_create(host_path.c_str(), size.width * scale_x, size.height * scale_y);
    // Cairo answers a failed creation with a surface in an error state, not with null, so the
    // status has to be asked for.
    if (c.cairo_surface_status(surface->surface) != CAIRO_STATUS_SUCCESS) return Error::write_fault;
    c.cairo_pdf_surface_set_metadata(surface->surface, CAIRO_PDF_METADATA_TITLE, os::utf8_from_ansi(title).c_str());
    surface->context = c.cairo_create(surface->surface);
    if (c.cairo_status(surface->context) != CAIRO_STATUS_SUCCESS) return Error::out_of_memory;
    // From here on the context takes coordinates in device pixels, which is why draw() can pass
    // its rectangles unconverted.
    c.cairo_scale(surface->context, scale_x, scale_y);
    return std::unique_ptr<PdfPage>(new PdfPage(std::move(surface), size));
}

bool PdfPage::draw(const Bitmap& bitmap, const Rect& source, const Rect& destination) {
    const Cairo& c = surface_->calls;
    const Rect from = source.intersection(bitmap.bounds());
    // The source is cut to the bitmap first, so the row reads below stay inside it. A finished
    // surface takes no more drawing.
    if (from.empty() || destination.empty() || bitmap.is_mono() || surface_->finished) return false;
    // The source rows as cairo's 24-bit image, whose pixels are ours: 0x00RRGGBB in a 32-bit word.
    const int stride = c.cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, from.width());
    // Cairo gives the stride in bytes and the buffer counts 32-bit words, hence the division by 4.
    std::vector<uint32_t>& pixels =
        surface_->pixels.emplace_back(static_cast<size_t>(stride / 4) * static_cast<size_t>(from.height()));
    for (int32_t y = 0; y < from.height(); ++y) {
        const uint32_t* row = bitmap.row32(from.top + y) + from.left;
        std::copy(row, row + from.width(), pixels.begin() + static_cast<ptrdiff_t>(y) * (stride / 4));
    }
    cairo_surface_t* image = c.cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_RGB24, from.width(), from.height(), stride);
    // Recorded before the status check, so that the destructor releases the image even when its
    // creation failed.
    surface_->images.push_back(image);
    if (c.cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return false;
    cairo_t* cr = surface_->context;
    c.cairo_save(cr);
    // The clip is set while coordinates are still device pixels. The paint below covers everything
    // inside the clip, so this is what confines it to the destination.
    c.cairo_rectangle(cr, destination.left, destination.top, destination.width(), destination.height());
    c.cairo_clip(cr);
    c.cairo_translate(cr, destination.left, destination.top);
    // After the move to the destination's corner, one unit becomes one source pixel: 100 source
    // pixels over 200 device pixels give a factor of 2.
    c.cairo_scale(cr, static_cast<double>(destination.width()) / from.width(),
                  static_cast<double>(destination.height()) / from.height());
    // Cairo fixes a source to the transformation in force when it is set, so this has to follow
    // the translate and the scale.
    c.cairo_set_source_surface(cr, image, 0, 0);
    // The filter belongs to the pattern that the line above has just made, so it cannot be set
    // earlier. Nearest keeps enlarged pixels as hard-edged blocks instead of blending them.
    c.cairo_pattern_set_filter(c.cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    c.cairo_paint(cr);
    c.cairo_restore(cr);
    // A cairo context keeps its first error, so after one failure every later draw on this page
    // answers false too.
    return c.cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

Error PdfPage::finish() {
    const Cairo& c = surface_->calls;
    // The page is emitted once. A second call skips this, since the context can no longer draw on
    // a finished surface, and only reports the status again.
    if (!surface_->finished) c.cairo_show_page(surface_->context);
    surface_->finished = true;
    // Finishing writes out what is still pending, so the status is read after it: a failed write
    // may show only now.
    c.cairo_surface_finish(surface_->surface);
    return c.cairo_surface_status(surface_->surface) == CAIRO_STATUS_SUCCESS ? Error::none : Error::write_fault;
}

}  // namespace qs::gfx
