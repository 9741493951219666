// A printed page as a PDF file: a page of a printer's size in its own device pixels, onto which bitmaps are
// stretched, pixel for pixel, as a printer driver would put them. The file goes to the host's spooler afterwards.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/geometry.h"
#include "platform/os/error.h"

namespace qs::gfx {

class PdfPage {
public:
    // A page `size` device pixels large at `dots_per_inch`, written to `host_path` when it is finished, the
    // document titled `title` (Windows-1252).
    [[nodiscard]] static Result<std::unique_ptr<PdfPage>> begin(const std::string& host_path, Size size,
                                                                Size dots_per_inch, std::string_view title);
    ~PdfPage();
    PdfPage(const PdfPage&) = delete;
    PdfPage& operator=(const PdfPage&) = delete;

    Size size() const { return size_; }
    // `source` of the bitmap stretched onto `destination` (device pixels), without smoothing.
    [[nodiscard]] bool draw(const Bitmap& bitmap, const Rect& source, const Rect& destination);
    // Ends the page and writes the file; write_fault when the file could not be written.
    [[nodiscard]] Error finish();

private:
    struct Surface;
    PdfPage(std::unique_ptr<Surface> surface, Size size);

    std::unique_ptr<Surface> surface_;
    Size size_;
};

}  // namespace qs::gfx
