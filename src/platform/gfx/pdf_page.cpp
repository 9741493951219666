// The printed page through cairo's PDF surface, scaled from device pixels to points.
#include "platform/gfx/pdf_page.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/os/codepage.h"

namespace qs::gfx {

namespace {
constexpr double points_per_inch = 72.0;
}  // namespace

// The images drawn keep their pixels here until the page is written, since the PDF reads them only then.
struct PdfPage::Surface {
    cairo_surface_t* surface = nullptr;
    cairo_t* context = nullptr;
    bool finished = false;
    std::vector<std::vector<uint32_t>> pixels;
    std::vector<cairo_surface_t*> images;

    ~Surface() {
        if (context) cairo_destroy(context);
        if (surface) cairo_surface_destroy(surface);
        for (cairo_surface_t* image : images) cairo_surface_destroy(image);
    }
};

PdfPage::PdfPage(std::unique_ptr<Surface> surface, Size size) : surface_(std::move(surface)), size_(size) {}

PdfPage::~PdfPage() = default;

Result<std::unique_ptr<PdfPage>> PdfPage::begin(const std::string& host_path, Size size, Size dots_per_inch,
                                                std::string_view title) {
    if (size.width <= 0 || size.height <= 0 || dots_per_inch.width <= 0 || dots_per_inch.height <= 0)
        return Error::invalid_parameter;
    const double scale_x = points_per_inch / dots_per_inch.width;
    const double scale_y = points_per_inch / dots_per_inch.height;
    auto surface = std::make_unique<Surface>();
    surface->surface = cairo_pdf_surface_create(host_path.c_str(), size.width * scale_x, size.height * scale_y);
    if (cairo_surface_status(surface->surface) != CAIRO_STATUS_SUCCESS) return Error::write_fault;
    cairo_pdf_surface_set_metadata(surface->surface, CAIRO_PDF_METADATA_TITLE, os::utf8_from_ansi(title).c_str());
    surface->context = cairo_create(surface->surface);
    if (cairo_status(surface->context) != CAIRO_STATUS_SUCCESS) return Error::out_of_memory;
    cairo_scale(surface->context, scale_x, scale_y);
    return std::unique_ptr<PdfPage>(new PdfPage(std::move(surface), size));
}

bool PdfPage::draw(const Bitmap& bitmap, const Rect& source, const Rect& destination) {
    const Rect from = source.intersection(bitmap.bounds());
    if (from.empty() || destination.empty() || bitmap.is_mono() || surface_->finished) return false;
    // The source rows as cairo's 24-bit image, whose pixels are ours: 0x00RRGGBB in a 32-bit word.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, from.width());
    std::vector<uint32_t>& pixels =
        surface_->pixels.emplace_back(static_cast<size_t>(stride / 4) * static_cast<size_t>(from.height()));
    for (int32_t y = 0; y < from.height(); ++y) {
        const uint32_t* row = bitmap.row32(from.top + y) + from.left;
        std::copy(row, row + from.width(), pixels.begin() + static_cast<ptrdiff_t>(y) * (stride / 4));
    }
    cairo_surface_t* image = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_RGB24, from.width(), from.height(), stride);
    surface_->images.push_back(image);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return false;
    cairo_t* cr = surface_->context;
    cairo_save(cr);
    cairo_rectangle(cr, destination.left, destination.top, destination.width(), destination.height());
    cairo_clip(cr);
    cairo_translate(cr, destination.left, destination.top);
    cairo_scale(cr, static_cast<double>(destination.width()) / from.width(),
                static_cast<double>(destination.height()) / from.height());
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

Error PdfPage::finish() {
    if (!surface_->finished) cairo_show_page(surface_->context);
    surface_->finished = true;
    cairo_surface_finish(surface_->surface);
    return cairo_surface_status(surface_->surface) == CAIRO_STATUS_SUCCESS ? Error::none : Error::write_fault;
}

}  // namespace qs::gfx
