// Printing the screen: the default printer named in WIN.INI, its options dialog, a 16-colour picture of the
// player's windows scaled from screen pixels to the printer's and fitted to the page, and the cancel dialog while
// the job is spooled. The printer is the host's: the page becomes a PDF file that goes to the spooler.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/geometry.h"
#include "platform/gfx/pdf_page.h"
#include "platform/os/bytes.h"
#include "platform/os/error.h"

namespace qs {

// The "device" value of WIN.INI's "windows" section, split at its first two commas.
struct PrinterName {
    std::string device;
    std::string driver;
    std::string port;
    bool complete() const { return !device.empty() && !driver.empty() && !port.empty(); }
};
PrinterName prn_parse_printer(std::string_view value);
PrinterName prn_default_printer();
// The default printer when the player can print on it.
std::optional<PrinterName> prn_check_default_printer();

// What the player's printer is: its resolution and the part of the page it prints on, in its own pixels.
inline constexpr Size printer_dots_per_inch{300, 300};
inline constexpr Size printer_page{2400, 3150};

// The job's two scales from screen pixels to printer pixels.
struct PrintScale {
    double x = 1.0;
    double y = 1.0;
};
// The printer's resolution over the screen's 96 pixels per inch, shrunk to 99 % of the page in its tighter
// direction when the source would not fit with a margin of 1 %.
PrintScale prn_fit_scale(Size dots_per_inch, Size page, Size source);

struct PrintJob {
    std::unique_ptr<gfx::PdfPage> page;
    std::string file;  // the page's file, a Windows path
    PrintScale scale;
    bool cancelled = false;
    bool failed = false;  // drawing went wrong, so the page must not be sent
};

// Null when the default printer cannot be had or the page cannot be begun.
std::unique_ptr<PrintJob> prn_start_job();
void prn_compute_scale(PrintJob& job, bool whole_screen);
// The source (top-down, or the whole DIB) onto the destination (or the DIB's size times the scale at the page's
// top-left corner).
void prn_print_dib(PrintJob& job, ByteSpan packed, const Rect* destination, const Rect* source);
// With `ok`, the page goes to the spooler; a page that could not be drawn, written or spooled is abandoned with
// alert 36. A cancelled job sends nothing.
void prn_end_job(std::unique_ptr<PrintJob> job, bool ok);
int32_t prn_scale_x(const PrintJob& job, int32_t value);
int32_t prn_scale_y(const PrintJob& job, int32_t value);

// The player's windows as the screen shows them, as packed DIBs of 4 bits a pixel; nothing when out of memory.
std::optional<Bytes> prn_capture_rect(const Rect& screen);
std::optional<Bytes> prn_capture_screen();
std::optional<Bytes> prn_capture_window();

// The printer's options dialog: true when the user chose OK; Cancel stops the request silently, and a printer
// that cannot be had gives alert 36 sub-text 1.
bool prn_setup_dialog();
// WIN.INI changed (section "windows", or unknown): kept options of another printer are dropped.
void prn_on_settings_change(std::optional<std::string_view> section);
void prn_release_printer();
// Prints the screen (whole) or the presentation window.
void prn_print_screen(bool whole_screen);

// Where finished pages go; the host's spooler unless a test puts itself there.
using PageSpooler = std::function<Error(const std::string& file)>;
void prn_set_spooler(PageSpooler spooler);

}  // namespace qs
