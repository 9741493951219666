/*
 * Checks printing of the main window: splitting the WIN.INI device value, scaling the picture to
 * the page, and running a job from capture to spooler. The fixture opens a red main window and
 * installs two hooks, an alert presenter that records texts and a spooler that copies the file it
 * is handed, so two vectors tell what the user saw and what reached the printer. A test that needs
 * a printer names it in WIN.INI first, then queues keystrokes or a dialog callback, and then calls
 * the printing function.
 */
#include "presentation/printing/screen_printing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/messages/alerts.h"
#include "foundation/messages/window_table.h"
#include "platform/gfx/dib.h"
#include "platform/os/profile.h"
#include "platform/os/windows_paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/windows.h"
#include "support/scratch_drives.h"
#include "support/ui_session.h"

namespace qs::test {
namespace {

TEST(PrinterProfile, TheDeviceValueSplitsAtItsFirstTwoCommas) {
    struct Case {
        std::string_view value;
        PrinterName name;
    };
    // Commas after the second stay in the port, so "queue,extra" is kept whole, while blanks
    // before the port are dropped. A missing comma leaves the later parts empty instead of
    // failing.
    for (const Case& c : {
             Case{"HP LaserJet,HPPCL, LPT1:", {"HP LaserJet", "HPPCL", "LPT1:"}},
             Case{"Page,lp,  \\\\server\\queue,extra", {"Page", "lp", "\\\\server\\queue,extra"}},
             Case{"Lonely", {"Lonely", "", ""}},
             Case{"", {"", "", ""}},
         }) {
        const PrinterName name = prn_parse_printer(c.value);
        EXPECT_EQ(name.device, c.name.device) << c.value;
        EXPECT_EQ(name.driver, c.name.driver) << c.value;
        EXPECT_EQ(name.port, c.name.port) << c.value;
    }
}

TEST(PrintScale, ThePrintersResolutionOverTheScreensShrinksOnlyWhenThePageIsTight) {
    // 300 printer dots over the screen's 96 pixels an inch.
    constexpr double printer_over_screen = 300.0 / 96.0;
    // At 300 / 96 = 3.125 dots a pixel, 640 x 480 pixels need 2000 x 1500 dots. They fit in 2400 x
    // 3150, so the scale is not reduced.
    const PrintScale roomy = prn_fit_scale({300, 300}, {2400, 3150}, {640, 480});
    EXPECT_DOUBLE_EQ(roomy.x, printer_over_screen);
    EXPECT_DOUBLE_EQ(roomy.y, printer_over_screen);
    // The width now offers 1800 dots for 2000, a ratio of 0.9, and the expected 0.891 is 0.99 of
    // that. Both axes take the factor although the height still fits, which keeps the picture's
    // proportions.
    const PrintScale tight = prn_fit_scale({300, 300}, {1800, 3150}, {640, 480});
    EXPECT_DOUBLE_EQ(tight.x, printer_over_screen * 0.891);
    EXPECT_DOUBLE_EQ(tight.y, printer_over_screen * 0.891);
}

class ScreenPrinting : public ::testing::Test {
protected:
    ScreenPrinting() {
        wnd_init_table();
        main = ui.plain_window({0, 0, 320, 240});
        wnd_set_main_window(main);
        ui::fill_client(main, {0, 0, 320, 240}, rgb(0xFF, 0, 0));
        // Answering with the default button lets the printing code go on without a user.
        msg_set_alert_presenter([this](const AlertBox& box) -> std::optional<int> {
            alerts.emplace_back(box.text());
            return box.default_button();
        });
        // The bytes are read during the call, so the tests don't rely on the file outlasting it. A
        // name that doesn't resolve adds nothing to spooled, but the answer is returned all the
        // same.
        prn_set_spooler([this](const std::string& file) {
            const Result<os::HostFile> host = os::resolve(file);
            if (host) {
                std::ifstream in(host->host, std::ios::binary);
                std::stringstream bytes;
                bytes << in.rdbuf();
                spooled.push_back(bytes.str());
            }
            return spooler_answer;
        });
    }
    // Both hooks capture this, so they are removed here, before the members they write to are
    // destroyed.
    ~ScreenPrinting() override {
        prn_set_spooler({});
        prn_release_printer();
        msg_set_alert_presenter(nullptr);
    }
    // ASSERT_EQ returns from this helper alone: a failed write fails the test but doesn't stop the
    // caller.
    static void set_printer(std::string_view value) {
        ASSERT_EQ(os::write_profile_string(os::windows_folder() + "\\WIN.INI", "windows", "device", value),
                  Error::none);
    }

    ScratchDrives drives;
    UiSession ui;
    WindowId main{};
    std::vector<std::string> alerts;
    std::vector<std::string> spooled;
    Error spooler_answer = Error::none;
};

TEST_F(ScreenPrinting, ThePresentationWindowGoesToTheSpoolerAsOnePdfPage) {
    // The window and a pixel more each way, in sixteen colours.
    const std::optional<Bytes> picture = prn_capture_window();
    ASSERT_TRUE(picture);
    Result<gfx::PackedDib> dib = gfx::PackedDib::decode(*picture);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->info.header.bit_count, 4);
    EXPECT_EQ(dib->info.header.width, 321);
    EXPECT_EQ(dib->info.header.rows(), 241);
    gfx::Bitmap image(gfx::PixelFormat::rgb32, {321, 241});
    ASSERT_TRUE(gfx::decode_dib_bits(dib->info, dib->info.colors, dib->bits, image));
    // The constructor's pure red must come through the reduction to 4 bits a pixel unchanged.
    EXPECT_EQ(image.row32(10)[10], 0xFF0000u);

    set_printer("Page,lp,LPT1:");
    prn_print_screen(false);
    EXPECT_TRUE(alerts.empty());
    ASSERT_EQ(spooled.size(), 1u);
    // PDF measures pages in units of 1/72 inch: 2400 / 300 * 72 = 576 and 3150 / 300 * 72 = 756.
    const std::string& pdf = spooled[0];
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    // 2400 x 3150 printer pixels at 300 dots an inch.
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 576 756 ]"), std::string::npos);
    EXPECT_NE(pdf.find("/Image"), std::string::npos);
    EXPECT_TRUE(ui::is_enabled(main));
}

TEST_F(ScreenPrinting, WithoutAPrinterOrASpoolerNothingIsPrintedAndAlert36Says) {
    prn_print_screen(false);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].find("Cannot load default printer"), 0u) << alerts[0];
    EXPECT_NE(alerts[0].find("Printing request cancelled."), std::string::npos);

    set_printer("Page,lp,LPT1:");
    // The fake spooler records the file before it returns this error, so the refusal shows in the
    // second alert and not in spooled.
    spooler_answer = Error::file_not_found;
    prn_print_screen(true);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].find("Cannot communicate with printer"), 0u) << alerts[1];
}

TEST_F(ScreenPrinting, CancelInTheCancelDialogStopsTheJobWithoutAMessage) {
    set_printer("Page,lp,LPT1:");
    // Escape, waiting already, reaches the cancel dialog once it has the focus.
    ui.host.type(ui.host_of(main), "\x1b");
    prn_print_screen(false);
    EXPECT_TRUE(spooled.empty());
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(ui::is_enabled(main));
}

TEST_F(ScreenPrinting, OnlyOkInTheOptionsGoesOnAndCancelStopsSilently) {
    EXPECT_FALSE(prn_setup_dialog());
    ASSERT_EQ(alerts.size(), 1u);

    set_printer("Page,lp,LPT1:");
    std::string shown;
    // The callback has to be registered before prn_setup_dialog, which returns after the dialog
    // has closed.
    UiSession::then([&](WindowId dialog) {
        shown = ui::dialog_item_text(dialog, 100);
        ui.host.type(ui::host_window_of(dialog), "\x1b");
    });
    EXPECT_FALSE(prn_setup_dialog());
    EXPECT_EQ(shown, "Page");
    EXPECT_EQ(alerts.size(), 1u);
    UiSession::then([&](WindowId dialog) { ui.host.type(ui::host_window_of(dialog), "\r"); });
    EXPECT_TRUE(prn_setup_dialog());
}

}  // namespace
}  // namespace qs::test
