// Printing the screen: the default printer and its kept options, the job (its page, scale, cancel dialog and the
// loop that keeps the player answering while it is spooled), the capture of the player's windows, and the request
// that PrintScreen makes.
#include "presentation/printing/screen_printing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/flowline/nodes.h"
#include "foundation/flowline/selectors.h"
#include "foundation/flowline/worlds.h"
#include "foundation/messages/alerts.h"
#include "foundation/messages/string_table.h"
#include "foundation/messages/window_table.h"
#include "platform/gfx/device_context.h"
#include "platform/gfx/dib.h"
#include "platform/os/case_blind.h"
#include "platform/os/file_names.h"
#include "platform/os/profile.h"
#include "platform/os/programs.h"
#include "platform/os/windows_paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_dc.h"
#include "platform/ui/windows.h"
#include "presentation/pictures/dib_helpers.h"
#include "presentation/stage/display_objects.h"

namespace qs {

namespace {

// Prints the screen or the player's window by capturing it as a packed DIB, drawing that scaled
// onto a PDF page in a temporary file, and handing the file to a spooler. prn_print_screen runs
// the steps in order: capture, start the job, show the cancel dialog, fit the scale, draw, answer
// waiting messages, end the job. Two file-wide objects carry state between calls: the printer
// options with the spooler, and the cancel dialog with a pointer to its job's flag. Drawing
// failures are noted in the job and reported when it ends.
constexpr AlertNumber printing_problem{36};
namespace subtext {
// These choose the text that goes with the printing_problem alert.
constexpr int32_t no_printer = 1;
constexpr int32_t no_contact = 2;
constexpr int32_t no_disk = 3;
constexpr int32_t no_spool_memory = 4;
constexpr int32_t no_capture_memory = 5;
}  // namespace subtext

constexpr size_t profile_room = 80;
constexpr std::string_view printer_section = "windows";
constexpr std::string_view printer_key = "device";
constexpr double screen_dots_per_inch = 96.0;
// A picture that would fill the page to within one percent is shrunk as well, not just one that is
// too large.
constexpr double fit_margin = 1.01;
constexpr double fit_shrink = 0.99;
constexpr StringId printing_now{3362};
constexpr int32_t status_text = 100;
constexpr int32_t detail_text = 115;
constexpr int32_t setup_device_text = 100;
constexpr int32_t setup_port_text = 101;
constexpr std::string_view file_prefix = "PRN";

// The capture is a 16-colour picture.
constexpr int32_t capture_bits_per_pixel = 4;

// What the options dialog keeps for the run: the printer that it was chosen for.
struct PrinterState {
    std::optional<PrinterName> options;
    // Set by prn_set_spooler; while it is empty, spool passes the file to os::print_document.
    PageSpooler spooler;
};
PrinterState printer;

// The cancel dialog of the job being printed.
struct CancelDialog {
    WindowId window{};
    // Points at the flag of the job being printed; the dialog's handler sets it and keep_printing
    // reads it.
    bool* cancelled = nullptr;
};
CancelDialog cancel_dialog;

std::string win_ini() { return os::windows_folder() + "\\WIN.INI"; }

std::string_view skip_blanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// A part holds at most 79 characters, one less than profile_room.
std::string part(std::string_view text) { return std::string(text.substr(0, profile_room - 1)); }

Error spool(const std::string& file) {
    if (printer.spooler) return printer.spooler(file);
    return os::print_document(file);
}

int32_t report(int32_t which) { return msg_alert(printing_problem, which); }

// While the page is made, the player keeps answering; the cancel dialog gets its own messages.
bool keep_printing(const PrintJob& job) {
    ui::Message message;
    // The job is const here, yet its flag can change while a message is dispatched, because the
    // dialog's handler writes it through cancel_dialog. It is therefore tested before each
    // message. The loop ends when the queue is empty and does not wait for more.
    while (!job.cancelled && ui::peek_message(message, {}, 0, 0, ui::PM_REMOVE)) {
        if (cancel_dialog.window != WindowId::none && ui::is_dialog_message(cancel_dialog.window, message)) continue;
        (void)ui::translate_message(message);
        (void)ui::dispatch_message(message);
    }
    return !job.cancelled;
}

void prn_create_abort_dialog(PrintJob& job) {
    // The flag is linked before the dialog exists, as the handler may be called while the dialog
    // is being created.
    cancel_dialog.cancelled = &job.cancelled;
    const std::optional<ui::DialogTemplate> layout = ui::find_dialog_template("print_cancel");
    // Without the template the job goes on with no dialog; the functions that use the window test
    // it first.
    if (!layout) return;
    cancel_dialog.window = ui::create_dialog(
        *layout, wnd_main_window(), [](WindowId, ui::MessageId message, ui::WParam, ui::LParam) -> ui::LResult {
            if (message == ui::WM_INITDIALOG) return 1;
            // The command's id is not looked at, so whichever command the dialog sends cancels the
            // job.
            if (message == ui::WM_COMMAND && cancel_dialog.cancelled) {
                *cancel_dialog.cancelled = true;
                return 1;
            }
            return 0;
        });
}

void prn_set_abort_text(std::string_view status, std::string_view detail) {
    if (cancel_dialog.window == WindowId::none) return;
    (void)ui::set_dialog_item_text(cancel_dialog.window, status_text, status);
    (void)ui::set_dialog_item_text(cancel_dialog.window, detail_text, detail);
}

void prn_show_abort_dialog() {
    if (cancel_dialog.window != WindowId::none) (void)ui::show_window(cancel_dialog.window, ui::SW_SHOWNORMAL);
}

void prn_close_abort_dialog() {
    if (cancel_dialog.window != WindowId::none) (void)ui::destroy_window(cancel_dialog.window);
    // This also drops the pointer to the job's flag.
    cancel_dialog = {};
}

Size source_size(bool whole_screen) {
    if (whole_screen) return ui::window_rect(ui::desktop_window()).size();
    // For the stage alone, a menu bar that is present and not hidden takes its height and one more
    // pixel away: a stage 600 high with a menu of 20 counts as 579.
    Size stage = dsp_stage_rect().size();
    const IconId root = icon_id(running_piece_world, icon_number::root);
    if (nd_get_property(root, selector::piece::menu_bar) != 0 &&
        nd_get_property(root, selector::piece::menu_bar_hidden) == 0)
        stage.height -= ui::system_metric(ui::SM_CYMENU) + 1;
    return stage;
}

std::optional<gfx::Bitmap> decoded(ByteSpan packed) {
    Result<gfx::PackedDib> dib = gfx::PackedDib::decode(packed);
    if (!dib) return std::nullopt;
    const std::vector<Pixel> colors = gfx::resolve_colors(dib->info, gfx::ColorUsage::rgb, nullptr);
    // A DIB's height may be negative for rows stored top-down, so the bitmap is sized by rows().
    gfx::Bitmap image(gfx::PixelFormat::rgb32, {dib->info.header.width, dib->info.header.rows()});
    if (!gfx::decode_dib_bits(dib->info, colors, dib->bits, image)) return std::nullopt;
    return image;
}

}  // namespace

// Splits "device,driver,port": "Laser,spool, LPT1:" gives "Laser", "spool" and "LPT1:". Blanks are
// dropped after a comma but not before one, and whatever follows the second comma belongs to the
// port. A missing comma leaves the later parts as PrinterName makes them.
PrinterName prn_parse_printer(std::string_view value) {
    // The whole value is cut to 79 characters before it is split, so a long device name can push
    // out the driver and port.
    value = value.substr(0, profile_room - 1);
    PrinterName name;
    const size_t first = value.find(',');
    name.device = part(value.substr(0, first));
    if (first == std::string_view::npos) return name;
    std::string_view rest = skip_blanks(value.substr(first + 1));
    const size_t second = rest.find(',');
    name.driver = part(rest.substr(0, second));
    if (second == std::string_view::npos) return name;
    name.port = part(skip_blanks(rest.substr(second + 1)));
    return name;
}

PrinterName prn_default_printer() {
    return prn_parse_printer(os::profile_string(win_ini(), printer_section, printer_key, "", profile_room));
}

std::optional<PrinterName> prn_check_default_printer() {
    // The profile is read on every call and the kept options are not consulted, so a changed
    // default printer is seen at once.
    PrinterName name = prn_default_printer();
    if (!name.complete()) return std::nullopt;
    return name;
}

PrintScale prn_fit_scale(Size dots_per_inch, Size page, Size source) {
    // The natural scale keeps the size that the source has at 96 dots per inch: a printer of 300
    // gives 300 / 96 = 3.125 printer dots for each pixel.
    PrintScale scale{dots_per_inch.width / screen_dots_per_inch, dots_per_inch.height / screen_dots_per_inch};
    // An empty source would make the division below divide by zero, so it gets the natural scale.
    if (source.width <= 0 || source.height <= 0) return scale;
    // The tighter direction decides. At 3.125, a source of 1024 by 768 needs 3200 by 2400 dots; on
    // a page of 2400 by 3150 that gives min(0.75, 1.3125) = 0.75.
    const double fit = std::min(page.width / (source.width * scale.x), page.height / (source.height * scale.y));
    if (fit <= fit_margin) {
        // With a fit of 0.75 the factor is 0.7425, so the 3200 dots become 2376 on a page 2400
        // wide. Both directions take the same factor, which keeps the proportions. As fit is at
        // most 1.01 here, the factor stays below 1 and the picture is never enlarged.
        scale.x *= fit * fit_shrink;
        scale.y *= fit * fit_shrink;
    }
    return scale;
}

std::unique_ptr<PrintJob> prn_start_job() {
    if (!prn_check_default_printer()) return nullptr;
    Result<std::string> file = os::create_temp_file(os::temp_folder(), file_prefix);
    if (!file) return nullptr;
    // The page is written under the resolved host name, while the job keeps the original name for
    // spooling and deleting.
    Result<os::HostFile> host = os::resolve(*file);
    if (!host) return nullptr;
    Result<std::unique_ptr<gfx::PdfPage>> page =
        gfx::PdfPage::begin(host->host, printer_page, printer_dots_per_inch, res_string(product_name_string));
    if (!page) return nullptr;
    // The job is made last, so a job that is returned has both its page and its file.
    auto job = std::make_unique<PrintJob>();
    job->page = std::move(*page);
    job->file = *file;
    return job;
}

void prn_compute_scale(PrintJob& job, bool whole_screen) {
    job.scale = prn_fit_scale(printer_dots_per_inch, job.page->size(), source_size(whole_screen));
}

// The fraction is cut off, not rounded: 3 pixels at 2.5 give 7.
int32_t prn_scale_x(const PrintJob& job, int32_t value) { return static_cast<int32_t>(value * job.scale.x); }
int32_t prn_scale_y(const PrintJob& job, int32_t value) { return static_cast<int32_t>(value * job.scale.y); }

void prn_print_dib(PrintJob& job, ByteSpan packed, const Rect* destination, const Rect* source) {
    const std::optional<gfx::Bitmap> image = decoded(packed);
    if (!image) {
        // No alert is raised here; prn_end_job sees the flag, abandons the page and reports it.
        job.failed = true;
        return;
    }
    const Size size = image->size();
    // Without a destination the image goes to the page's top left corner at the job's scale, so
    // prn_compute_scale has to come first for a fitted picture.
    const Rect to =
        destination ? *destination : Rect{0, 0, prn_scale_x(job, size.width), prn_scale_y(job, size.height)};
    const Rect from = source ? *source : image->bounds();
    // The flag is set but not cleared, so one failed drawing spoils the job even if later ones
    // succeed.
    if (!job.page->draw(*image, from, to)) job.failed = true;
}

void prn_end_job(std::unique_ptr<PrintJob> job, bool ok) {
    if (!job) return;
    // A page that is not sent is abandoned with its file.
    const auto abandon = [&job](int32_t why) {
        // The page is let go before the file that it writes is deleted.
        job->page.reset();
        (void)os::delete_file(job->file);
        if (why != 0) (void)report(why);
    };
    // Cancelling is tested first and ends without an alert, even when a drawing failed as well.
    if (job->cancelled || !ok) return abandon(0);
    if (job->failed) return abandon(subtext::no_spool_memory);
    // The page has to be finished before the file is spooled, since the spooler gets nothing but
    // the file's name. When both succeed, the file is left in place for it.
    if (failed(job->page->finish())) return abandon(subtext::no_disk);
    if (failed(spool(job->file))) return abandon(subtext::no_contact);
}

std::optional<Bytes> prn_capture_rect(const Rect& screen) {
    if (screen.empty()) return std::nullopt;
    ui::WindowDc desktop = ui::get_dc(ui::desktop_window());
    if (!desktop) return std::nullopt;
    gfx::DeviceContext memory = gfx::DeviceContext::compatible_with(*desktop);
    std::shared_ptr<gfx::Bitmap> pixels = std::make_shared<gfx::Bitmap>(gfx::PixelFormat::rgb32, screen.size());
    (void)memory.select_bitmap(pixels);
    // The source point is in screen coordinates and the target starts at (0, 0), so the bitmap
    // holds just the rectangle asked for.
    if (!memory.bit_blt({0, 0}, screen.size(), desktop.get(), screen.top_left(), gfx::rop::srccopy))
        return std::nullopt;
    // The copy is made in 32 bits and reduced to 4 bits per pixel while it is packed.
    Result<Bytes> packed = dib_from_bitmap(*pixels, 0, capture_bits_per_pixel, nullptr);
    if (!packed) return std::nullopt;
    return std::move(*packed);
}

std::optional<Bytes> prn_capture_screen() {
    return prn_capture_rect(Rect::at({}, ui::window_rect(ui::desktop_window()).size()));
}

std::optional<Bytes> prn_capture_window() {
    const WindowId main = wnd_main_window();
    // The main window's child is captured when it has one, otherwise the main window itself.
    const WindowId child = ui::related_window(main, ui::Relation::child);
    Rect rect = ui::window_rect(child != WindowId::none ? child : main);
    // The rectangle grows by a pixel to the right and at the bottom: 640 by 480 is captured as 641
    // by 481.
    rect.right += 1;
    rect.bottom += 1;
    return prn_capture_rect(rect);
}

bool prn_setup_dialog() {
    const std::optional<PrinterName> name = prn_check_default_printer();
    const std::optional<ui::DialogTemplate> layout = ui::find_dialog_template("print_setup");
    if (!name || !layout) {
        (void)report(subtext::no_printer);
        return false;
    }
    // Where nobody can answer a dialog, the default printer is taken as if OK had been pressed.
    if (!ui::dialogs_can_be_answered()) {
        printer.options = *name;
        return true;
    }
    const intptr_t answer = ui::dialog_box(
        *layout, wnd_main_window(), [&name](WindowId dialog, ui::MessageId message, ui::WParam wparam, ui::LParam) {
            if (message == ui::WM_INITDIALOG) {
                (void)ui::set_dialog_item_text(dialog, setup_device_text, name->device);
                (void)ui::set_dialog_item_text(dialog, setup_port_text, name->driver + " on " + name->port);
                return ui::LResult{1};
            }
            if (message == ui::WM_COMMAND) {
                const auto id = static_cast<int32_t>(low_word(static_cast<uint32_t>(wparam)));
                if (id == ui::IDOK || id == ui::IDCANCEL) {
                    (void)ui::end_dialog(dialog, id);
                    return ui::LResult{1};
                }
            }
            return ui::LResult{0};
        });
    // -1 means that the dialog could not be shown, which is reported; a cancelled dialog is not.
    if (answer == -1) {
        (void)report(subtext::no_printer);
        return false;
    }
    // Cancelling leaves the options kept from an earlier dialog as they were.
    if (answer != ui::IDOK) return false;
    printer.options = *name;
    return true;
}

void prn_on_settings_change(std::optional<std::string_view> section) {
    if (!printer.options) return;
    // A change with no section named may concern the printer, so it is checked like one to the
    // printer's own section.
    if (section && !os::equal_case_blind(*section, printer_section)) return;
    const std::optional<PrinterName> now = prn_check_default_printer();
    // The options are dropped when the default printer is gone or its device or driver differs; a
    // new port alone keeps them.
    if (!now || now->device != printer.options->device || now->driver != printer.options->driver) prn_release_printer();
}

void prn_release_printer() { printer.options.reset(); }

void prn_set_spooler(PageSpooler spooler) { printer.spooler = std::move(spooler); }

void prn_print_screen(bool whole_screen) {
    if (!prn_check_default_printer()) {
        (void)report(subtext::no_printer);
        return;
    }
    const WindowId main = wnd_main_window();
    // The window covers the screen's height: the whole screen is the picture.
    const bool screen =
        whole_screen || ui::window_rect(main).height() >= ui::window_rect(ui::desktop_window()).height();
    // The capture is made before the cancel dialog is created, so the dialog does not appear in
    // the printed picture.
    std::optional<Bytes> picture = screen ? prn_capture_screen() : prn_capture_window();
    if (!picture) {
        (void)report(subtext::no_capture_memory);
        return;
    }
    std::unique_ptr<PrintJob> job = prn_start_job();
    // Whatever kept the job from starting, a temporary file that could not be made included, is
    // reported as no printer.
    if (!job) {
        (void)report(subtext::no_printer);
        return;
    }
    prn_create_abort_dialog(*job);
    prn_show_abort_dialog();
    prn_set_abort_text(res_string(printing_now), "");
    (void)ui::enable_window(main, false);
    // The page is fitted to the screen's size even when only the window was captured.
    prn_compute_scale(*job, true);
    prn_print_dib(*job, *picture, nullptr, nullptr);
    // The page is already drawn when waiting messages are answered, so a click on the cancel
    // dialog takes effect here and keeps the page from being spooled.
    const bool go_on = keep_printing(*job);
    // The job is handed over and destroyed in this call, so it must not be used below.
    prn_end_job(std::move(job), go_on);
    (void)ui::enable_window(main, true);
    // The main window is enabled before the dialog is destroyed, so that it can become the active
    // window again.
    prn_close_abort_dialog();
}

}  // namespace qs
