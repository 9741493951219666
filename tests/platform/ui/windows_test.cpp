/*
 * Exercises the window layer against a test host: message order, clipping, painting, focus, the
 * caret, the clipboard, cursors and window placement. The tests act through the public calls and
 * then look in three places: the message log read with only(), the pixels read with shown(), and
 * the host's own record of its windows. Queued host input and pending painting take effect when
 * drain() runs, while direct fills are shown by present() or by the next poll for messages, so the
 * order of these calls matters. Clearing the log before an action keeps earlier messages out of
 * the counts that follow.
 */
#include "platform/ui/caret.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/cursors.h"
#include "platform/ui/window_dc.h"
#include "ui_fixture.h"

namespace qs::ui::test {
namespace {

class Windows : public UiTest {
protected:
    Pixel shown(WindowId window, Point at) { return session.shown(window, at); }
};

// Pixels read back as 0xRRGGBB, so rgb(255, 0, 0) is compared with 0xFF0000. This blue is the
// background the tests expect wherever nothing has been drawn over it.
constexpr Pixel blue = 0x0000FF;

TEST_F(Windows, CreationSendsItsMessagesAndCanBeRefused) {
    const WindowId window = top();
    const auto created = only({WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE});
    ASSERT_EQ(created.size(), 3u);
    EXPECT_EQ(created[0].message, WM_NCCREATE);
    EXPECT_EQ(created[2].message, WM_CREATE);
    EXPECT_EQ(window_text(window), "Top");

    WindowClass refusing{.name = "Refusing"};
    // Answering WM_CREATE with -1 refuses the window. The other messages go to the default
    // procedure, so creation gets as far as WM_CREATE before it fails.
    refusing.procedure = [](WindowId w, MessageId m, WParam wp, LParam lp) -> LResult {
        return m == WM_CREATE ? -1 : def_window_proc(w, m, wp, lp);
    };
    ASSERT_TRUE(register_class(refusing));
    // A class name can be registered once; the second attempt fails and leaves the caller to
    // notice.
    EXPECT_FALSE(register_class(refusing));
    // Counted before the attempt, so that a refused creation which left its host window behind
    // would show as one more.
    const size_t hosts = host.windows().size();
    EXPECT_EQ(create_window({.class_name = "refusing", .style = WS_POPUP, .rect = {0, 0, 10, 10}}), WindowId::none);
    EXPECT_EQ(host.windows().size(), hosts);
    EXPECT_EQ(create_window({.class_name = "Missing", .rect = {0, 0, 10, 10}}), WindowId::none);
}

TEST_F(Windows, DestroyingGoesParentFirstDownAndNonClientLastUp) {
    const WindowId parent = top();
    const WindowId kid = child(parent, {0, 0, 10, 10});
    // WS_POPUP together with a parent makes an owned top-level window, not a child, which is why
    // it is destroyed on its own before the parent starts.
    const WindowId owned =
        create_window({.class_name = "Recording", .style = WS_POPUP, .rect = {0, 0, 5, 5}, .parent = parent});
    log.clear();
    EXPECT_TRUE(destroy_window(parent));
    const auto destroyed = only({WM_DESTROY, WM_NCDESTROY});
    // Three windows with two messages each. The owned window takes places 0 and 1, then come the
    // parent's WM_DESTROY, the child's pair, and the parent's WM_NCDESTROY at 5, so a parent still
    // exists while its children go.
    ASSERT_EQ(destroyed.size(), 6u);
    EXPECT_EQ(destroyed[0].window, owned);  // owned windows go first
    EXPECT_EQ(destroyed[2].window, parent);
    EXPECT_EQ(destroyed[2].message, WM_DESTROY);
    EXPECT_EQ(destroyed[3].window, kid);
    EXPECT_EQ(destroyed[4].window, kid);
    EXPECT_EQ(destroyed[4].message, WM_NCDESTROY);
    EXPECT_EQ(destroyed[5].window, parent);
    EXPECT_FALSE(is_window(kid));
    EXPECT_TRUE(host.windows().empty());
}

TEST_F(Windows, DestroyingAWindowFromItsOwnDestroyMessageDoesNothingMore) {
    WindowClass again{.name = "Again"};
    int destroys = 0;
    // The procedure captures the counter by reference, so the window has to be gone before this
    // test returns.
    again.procedure = [&](WindowId w, MessageId m, WParam wp, LParam lp) -> LResult {
        if (m == WM_DESTROY) {
            ++destroys;
            // The nested call must report failure and send nothing: a second WM_DESTROY would
            // enter this branch again and raise the count above one.
            EXPECT_FALSE(destroy_window(w));
        }
        return def_window_proc(w, m, wp, lp);
    };
    ASSERT_TRUE(register_class(again));
    const WindowId window = create_window({.class_name = "Again", .style = WS_POPUP, .rect = {0, 0, 10, 10}});
    EXPECT_TRUE(destroy_window(window));
    EXPECT_EQ(destroys, 1);
    EXPECT_FALSE(is_window(window));
}

TEST_F(Windows, ActivatingAnOwnerKeepsItsOwnedWindowsInFront) {
    const WindowId owner = top({0, 0, 400, 300});
    const WindowId owned = create_window(
        {.class_name = "Recording", .style = WS_POPUP | WS_VISIBLE, .rect = {10, 10, 110, 110}, .parent = owner});
    const WindowId other = top({500, 0, 600, 100});
    // Activating the other window first puts it in front, so that activating the owner really has
    // to reorder the stack and bring the owned window along.
    set_active_window(other);
    set_active_window(owner);
    const std::vector<WindowId> order = top_level_windows();
    ASSERT_GE(order.size(), 3u);
    // The list runs from front to back. An owned window stays ahead of its owner even when the
    // owner is the one activated.
    EXPECT_EQ(order[0], owned);
    EXPECT_EQ(order[1], owner);
    // The point lies inside both the owner and the owned window, so the answer depends on their
    // stacking.
    EXPECT_EQ(window_from_point({20, 20}), owned);
}

TEST_F(Windows, FrameMetricsAreNominal) {
    const Rect client{0, 0, 640, 480};
    const Rect framed = adjust_window_rect(client, WS_CAPTION | WS_SYSMENU, true);
    // The top is 0 - (1 + 20 + 17) = -38; the other three sides move out by the border's 1.
    EXPECT_EQ(framed, (Rect{-1, -38, 641, 481}));  // border 1, caption 20, menu 17
    const WindowId window = top(Rect::at({50, 60}, framed.size()), WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    // The menu arrives after creation. Its 17 rows come out of the client area, which shrinks from
    // 497 rows to the 480 the frame was computed for.
    set_window_has_menu(window, true);
    EXPECT_EQ(client_rect(window), client);
    // Window origin plus frame: 50 + 1 = 51 and 60 + 38 = 98.
    EXPECT_EQ(client_to_screen(window, {0, 0}), (Point{51, 98}));
    // The desktop draws the title bar and border, so the host shows the menu bar and the client area.
    EXPECT_EQ(host.window(host_of(window))->spec.content, (Rect{51, 81, 51 + 640, 81 + 17 + 480}));
    // Measured from the window's own corner, not the screen: the bar starts below border and
    // caption at 1 + 20 = 21 and ends at 21 + 17 = 38.
    EXPECT_EQ(menu_bar_rect(window), (Rect{1, 21, 641, 38}));

    // The frame keeps its size and the client area gives up the bar's rows, which the window is told of.
    log.clear();
    set_window_has_menu(window, false);
    const auto sized = only({WM_SIZE});
    ASSERT_EQ(sized.size(), 1u);
    // WM_SIZE carries the new client size packed in lparam, here 480 + 17 = 497 rows.
    EXPECT_EQ(lparam_point(sized[0].lparam), (Point{640, 497}));
}

TEST_F(Windows, ShowingPaintsTheBackgroundAndPresentingShowsIt) {
    const WindowId window = top({0, 0, 40, 30});
    drain();
    // The last pixel of a 40 by 30 client area, so a background fill that stops one short is
    // caught.
    EXPECT_EQ(shown(window, {39, 29}), blue);
    const auto paints = only({WM_PAINT, WM_ERASEBKGND});
    ASSERT_EQ(paints.size(), 2u);
    // The paint message is logged ahead of the erase because the erase is sent while the paint is
    // being handled.
    EXPECT_EQ(paints[0].message, WM_PAINT);
    // Painting must have validated the window; an update area left behind would bring another
    // WM_PAINT.
    EXPECT_FALSE(update_rect(window, nullptr, false));
}

TEST_F(Windows, ChildrenDrawAtTheirOffsetClippedToTheirParentAndEachOther) {
    const WindowId parent = top({0, 0, 100, 100});
    const WindowId back = child(parent, {10, 10, 60, 60});
    // The rectangle reaches to 120 in a parent 100 wide, so its right part has to be cut off. It
    // overlaps the other child from 40 to 60 both ways.
    const WindowId front = child(parent, {40, 40, 120, 90}, WS_CLIPSIBLINGS);
    drain();
    // This fill has to come first. Nothing keeps this child off the overlap, so filling it last
    // would turn {45, 45} red.
    fill_client(back, client_rect(back), rgb(255, 0, 0));
    fill_client(front, client_rect(front), rgb(0, 255, 0));
    present();
    EXPECT_EQ(shown(parent, {5, 5}), blue);
    EXPECT_EQ(shown(parent, {10, 10}), 0xFF0000u);
    EXPECT_EQ(shown(parent, {45, 45}), 0x00FF00u);  // front lies over back
    EXPECT_EQ(shown(parent, {99, 80}), 0x00FF00u);  // and is cut at the parent's edge
    const WindowSurface surface = client_surface(back);
    // The surface belongs to the top-level window, and the origin tells where the child's {0, 0}
    // falls on it.
    EXPECT_EQ(surface.origin, (Point{10, 10}));
    // back does not clip its siblings, so it may draw over front; front clips back out of its own drawing.
    EXPECT_TRUE(surface.visible.contains({45, 45}));
    EXPECT_FALSE(client_surface(front).visible.contains({10, 10}));
}

TEST_F(Windows, ClipChildrenKeepsTheParentOffItsChildren) {
    const WindowId parent = top({0, 0, 100, 100}, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    const WindowId kid = child(parent, {10, 10, 20, 20});
    drain();
    fill_client(kid, client_rect(kid), rgb(255, 0, 0));
    // The parent is filled after its child on purpose: without WS_CLIPCHILDREN this fill would
    // cover the child's red.
    fill_client(parent, client_rect(parent), rgb(0, 255, 0));
    present();
    EXPECT_EQ(shown(parent, {15, 15}), 0xFF0000u);
    EXPECT_EQ(shown(parent, {25, 25}), 0x00FF00u);
}

TEST_F(Windows, InvalidatingAParentThatDoesNotClipChildrenRepaintsThem) {
    const WindowId parent = top({0, 0, 100, 100});
    const WindowId kid = child(parent, {10, 10, 30, 30});
    drain();
    const Rect area{0, 0, 15, 15};
    invalidate_rect(parent, &area, false);
    Rect bounds;
    EXPECT_TRUE(update_rect(kid, &bounds, false));
    // The area ends at 15 and the child starts at 10, so 5 rows and columns of the child are
    // touched, given in its own coordinates.
    EXPECT_EQ(bounds, (Rect{0, 0, 5, 5}));
    log.clear();
    drain();
    const auto paints = only({WM_PAINT});
    ASSERT_EQ(paints.size(), 2u);
    EXPECT_EQ(paints[0].window, parent);  // children paint after, on top
    EXPECT_EQ(paints[1].window, kid);
}

TEST_F(Windows, PaintDcDrawsOnlyTheUpdateRegionAndErasesThroughTheContext) {
    const WindowId window = top({0, 0, 50, 50});
    drain();
    const Rect area{10, 10, 20, 20};
    invalidate_rect(window, &area, true);
    {
        // The context lives in its own block so that painting has ended before present() is
        // called.
        PaintDc paint(window);
        ASSERT_TRUE(paint);
        EXPECT_EQ(paint.info().paint, area);
        EXPECT_FALSE(paint.info().erase);  // the class background erased it
        // The fill asks for the whole client area, but the context is clipped to the update
        // region: {15, 15} turns yellow and {5, 5} keeps its background.
        paint->fill_rect(client_rect(window), gfx::Brush::solid(rgb(255, 255, 0)));
    }
    present();
    EXPECT_EQ(shown(window, {15, 15}), 0xFFFF00u);
    EXPECT_EQ(shown(window, {5, 5}), blue);
}

TEST_F(Windows, ADrawingHeldAcrossAWaitIsPresentedAtTheWait) {
    const WindowId window = top({0, 0, 50, 50});
    drain();
    WindowDc dc = get_dc(window);
    // The context stays open to the end of the test and present() is not called, so black can
    // reach the screen through the poll alone.
    dc->fill_rect({0, 0, 50, 50}, gfx::Brush::solid(rgb(0, 0, 0)));
    Message message;
    peek_message(message);  // a transition step polls
    EXPECT_EQ(shown(window, {0, 0}), 0u);
}

// A top-level window given another size keeps what still fits of its picture, on the desktop too, and paints only
// the new area; a class that redraws on a change of width or height paints the whole client area again.
TEST_F(Windows, ANewSizeKeepsThePictureThatStillFitsAndPaintsOnlyTheRest) {
    WindowClass redrawing{.name = "Redrawing", .style = CS_HREDRAW | CS_VREDRAW, .procedure = def_window_proc};
    redrawing.background = ClassBackground::of_color(rgb(0, 0, 255));
    ASSERT_TRUE(register_class(redrawing));
    // Growing from 40 to 60 columns leaves the strip from 40 to 60 to paint. A left edge of 0
    // stands for a full repaint, and the checks below use it to tell the two classes apart.
    const struct {
        const char* class_name;
        Rect painted;
    } cases[] = {{"Recording", {40, 0, 60, 30}}, {"Redrawing", {0, 0, 60, 30}}};
    for (const auto& c : cases) {
        const WindowId window =
            create_window({.class_name = c.class_name, .style = WS_POPUP | WS_VISIBLE, .rect = {0, 0, 40, 30}});
        drain();
        fill_client(window, {0, 0, 40, 30}, rgb(255, 0, 0));
        present();
        ASSERT_TRUE(move_window(window, {0, 0, 60, 30}, true));
        EXPECT_EQ(update_region(window).bounds(), c.painted) << c.class_name;
        present();
        EXPECT_EQ(shown(window, {39, 29}), 0xFF0000u) << "kept until painted: " << c.class_name;
        // Row 29, column 39 is the last pixel of the old picture, read from the frame the desktop
        // holds and not from the window's own surface.
        EXPECT_EQ(host.frame(host_of(window)).row32(29)[39], 0xFF0000u) << c.class_name;
        drain();
        EXPECT_EQ(shown(window, {59, 29}), blue) << c.class_name;
        // After painting, the class that redraws has covered the red with its background, while
        // the other still has it.
        EXPECT_EQ(shown(window, {39, 29}), c.painted.left == 0 ? blue : 0xFF0000u) << c.class_name;

        // The whole area is made red again, so that after shrinking any blue must come from a
        // fresh repaint.
        fill_client(window, {0, 0, 60, 30}, rgb(255, 0, 0));
        ASSERT_TRUE(move_window(window, {0, 0, 30, 20}, true));
        // Shrinking uncovers nothing, so a class without the redraw styles has nothing to paint.
        EXPECT_EQ(update_region(window).empty(), c.painted.left != 0) << "a smaller one: " << c.class_name;
        drain();
        EXPECT_EQ(shown(window, {29, 19}), c.painted.left == 0 ? blue : 0xFF0000u) << c.class_name;
        (void)destroy_window(window);
    }
}

// A window shown off the screen, where the main window waits for its piece, is visible and active at once, but the
// desktop is asked to show it only when it is presented on the screen, at the place and size it has by then.
TEST_F(Windows, AWindowShownOffTheScreenReachesTheDesktopWhereItIsFirstPresented) {
    const WindowId window = top({-150, -150, -100, -100});
    // Returns a copy of the host's record at the time of the call, so it has to be called again
    // after each step.
    const auto on_desktop = [&] { return host.window(host_of(window))->spec; };
    drain();
    EXPECT_TRUE(is_visible(window));
    EXPECT_EQ(active_window(), window);
    EXPECT_FALSE(on_desktop().visible);

    ASSERT_TRUE(move_window(window, {0, 0, 40, 30}, true));
    // Two moves without a drain between them: the desktop must get the last rectangle, not the 40
    // by 30 one passed through on the way.
    ASSERT_TRUE(move_window(window, {20, 20, 60, 50}, true));
    EXPECT_FALSE(on_desktop().visible) << "not before it is presented";
    drain();
    EXPECT_TRUE(on_desktop().visible);
    EXPECT_EQ(on_desktop().content, (Rect{20, 20, 60, 50}));
    EXPECT_EQ(shown(window, {10, 10}), blue);

    const WindowId hidden = top({-150, -150, -100, -100});
    (void)show_window(hidden, SW_HIDE);
    // Coming onto the screen must not undo the hide; the deferred showing is dropped when the
    // window is hidden first.
    ASSERT_TRUE(move_window(hidden, {0, 0, 40, 30}, true));
    drain();
    EXPECT_FALSE(host.window(host_of(hidden))->spec.visible) << "hidden before it came on the screen";
}

TEST_F(Windows, TheDesktopContextReadsTheScreenAsTheWindowsMakeItUp) {
    const WindowId window = top({10, 10, 30, 30});
    drain();
    WindowDc screen = get_dc(desktop_window());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->pixel({15, 15}), rgb(0, 0, 255));
    // Outside the window the context reads the system's desktop colour, so the picture is put
    // together from both.
    EXPECT_EQ(screen->pixel({5, 5}), system_color(COLOR_BACKGROUND));
    (void)window;
}

TEST_F(Windows, FocusAndActivationTellBothSides) {
    const WindowId first = top({0, 0, 50, 50});
    const WindowId edit = child(first, {0, 0, 10, 10});
    const WindowId second = top({100, 0, 150, 50});
    drain();
    EXPECT_EQ(active_window(), second);
    log.clear();
    // The return value is the window that had the focus before. Focusing a child also activates
    // its top-level window, which is checked next.
    EXPECT_EQ(set_focus(edit), second);
    EXPECT_EQ(active_window(), first);
    EXPECT_EQ(focus_window(), edit);
    const auto told = only({WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS});
    ASSERT_GE(told.size(), 3u);
    // The window losing activation is told first and the new focus last, so both ends of the list
    // are fixed whatever lies between.
    EXPECT_EQ(told.front().window, second);
    EXPECT_EQ(told.front().wparam, WA_INACTIVE);
    EXPECT_EQ(told.back().window, edit);
    EXPECT_EQ(told.back().message, WM_SETFOCUS);
    int second_lost = 0;
    // Adds one for each WM_KILLFOCUS sent to the window that lost the focus; a second one would
    // mean it was told twice.
    for (const Received& r : told) second_lost += r.window == second && r.message == WM_KILLFOCUS;
    EXPECT_EQ(second_lost, 1);
    // Destroying the active window also destroys the child with the focus, so both have to pass to
    // the remaining window.
    destroy_window(first);
    EXPECT_EQ(active_window(), second);
    EXPECT_EQ(focus_window(), second);
}

TEST_F(Windows, HidingAndDisablingGiveUpTheFocus) {
    const WindowId window = top();
    const WindowId edit = child(window, {0, 0, 10, 10});
    set_focus(edit);
    enable_window(edit, false);
    // Disabling the focused child leaves the focus nowhere; it does not fall back to the parent.
    EXPECT_EQ(focus_window(), WindowId::none);
    EXPECT_FALSE(is_enabled(edit));
    set_focus(window);
    show_window(window, SW_HIDE);
    EXPECT_EQ(focus_window(), WindowId::none);
    // The child was never hidden itself; visibility takes the ancestors into account.
    EXPECT_FALSE(is_visible(edit));
}

TEST_F(Windows, TheCaretBlinksOnTheClockAndStaysOffPaintedPixels) {
    const WindowId window = top({0, 0, 50, 50});
    drain();
    ASSERT_TRUE(create_caret(window, {2, 10}));
    set_caret_position({5, 5});
    EXPECT_FALSE(caret_shown());  // a new caret is hidden
    show_caret(window);
    present();
    // The caret inverts what lies under it: 0x0000FF becomes 0xFFFF00. Inverting again restores
    // the pixel, as the next blink shows.
    EXPECT_EQ(shown(window, {5, 5}), blue ^ 0xFFFFFFu);
    // Time moves only when the host is advanced, and the blink is carried out at the next poll, so
    // both steps are needed.
    host.advance(caret_blink_time());
    Message message;
    peek_message(message);
    EXPECT_FALSE(caret_shown());
    EXPECT_EQ(shown(window, {5, 5}), blue);
    host.advance(caret_blink_time());
    peek_message(message);
    EXPECT_TRUE(caret_shown());
    invalidate_rect(window, nullptr, true);
    drain();
    EXPECT_EQ(shown(window, {5, 5}), blue);  // painting took it off; it comes back at its next blink
    // Hides are counted. Two hides need two shows, so after one show the caret stays off even when
    // a blink falls due.
    hide_caret(window);
    hide_caret(window);
    show_caret(window);
    host.advance(caret_blink_time());
    peek_message(message);
    EXPECT_FALSE(caret_shown());  // hidden twice, shown once
}

TEST_F(Windows, TextOnTheClipboardHasWindowsLineEndsHereAndTheDesktopsThere) {
    const WindowId window = top();
    const ClipboardFormat packed = register_clipboard_format("Packed Text");
    // Format names are matched without regard to case, so both spellings give one number.
    EXPECT_EQ(register_clipboard_format("PACKED TEXT"), packed);
    EXPECT_GE(packed, first_registered_format);

    {
        OpenClipboard clipboard(window);
        ASSERT_TRUE(clipboard);
        EXPECT_FALSE(OpenClipboard(window));  // one at a time
        ASSERT_TRUE(clipboard.empty());
        // The size passed on leaves out the terminating zero; the host must still get the whole
        // text, with each line end reduced to a newline.
        const std::string text = "one\r\ntwo";
        clipboard.set(CF_TEXT, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
        const uint8_t styled[] = {1, 2, 3};
        clipboard.set(packed, styled);
    }
    EXPECT_EQ(host.clipboard_text(), "one\ntwo");
    EXPECT_TRUE(clipboard_format_available(packed));

    // Text from another program replaces the whole clipboard, so the registered format stored
    // beside the old text must go as well.
    host.set_clipboard_text("from\nelsewhere");
    EXPECT_FALSE(clipboard_format_available(packed));  // someone else copied since
    OpenClipboard clipboard(window);
    ASSERT_TRUE(clipboard);
    const auto data = clipboard.get(CF_TEXT);
    ASSERT_TRUE(data);
    // Four letters, two line-end characters, nine letters and a terminating zero make 16. The
    // explicit length is needed because a string built from the literal alone would stop at the
    // zero.
    EXPECT_EQ(std::string(data->begin(), data->end()), std::string("from\r\nelsewhere\0", 16));
}

TEST_F(Windows, ClassCursorShowsOverTheClientAreaAndTheArrowElsewhere) {
    WindowClass beam{.name = "Beam", .procedure = def_window_proc, .cursor = load_cursor(IDC_IBEAM)};
    ASSERT_TRUE(register_class(beam));
    // WS_BORDER leaves a strip outside the client area, so {0, 0} is over the window but not over
    // its client area.
    const WindowId window =
        create_window({.class_name = "Beam", .style = WS_POPUP | WS_BORDER | WS_VISIBLE, .rect = {0, 0, 50, 50}});
    host.move_mouse(host_of(window), {20, 20});
    drain();
    EXPECT_EQ(current_cursor(), load_cursor(IDC_IBEAM));
    host.move_mouse(host_of(window), {0, 0});
    drain();
    EXPECT_EQ(current_cursor(), load_cursor(IDC_ARROW));
    EXPECT_EQ(load_cursor(12345), CursorId::none);

    // One bit per pixel: 16 columns take 2 bytes, and 16 rows make 32 bytes for each mask.
    const uint8_t and_mask[32] = {}, xor_mask[32] = {};
    const CursorId custom = create_cursor({16, 16}, {8, 8}, and_mask, xor_mask);
    ASSERT_NE(custom, CursorId::none);
    set_cursor(custom);
    // A cursor made by the program can be destroyed even while it is the current one; a loaded
    // system cursor cannot.
    EXPECT_TRUE(destroy_cursor(custom));
    EXPECT_FALSE(destroy_cursor(load_cursor(IDC_ARROW)));
}

TEST_F(Windows, MinimizingGoesToTheDesktopAndPaintsNothingUntilRestored) {
    const WindowId window = top({0, 0, 50, 50}, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE);
    drain();
    send_message(window, WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_TRUE(is_minimized(window));
    EXPECT_TRUE(host.window(host_of(window))->minimized);
    // Asserted first because back() on an empty list is undefined.
    ASSERT_FALSE(only({WM_SIZE}).empty());
    EXPECT_EQ(only({WM_SIZE}).back().wparam, SIZE_MINIMIZED);
    // The invalidation is made while minimized and must wait: no WM_PAINT comes until the restore,
    // and then a single one.
    invalidate_rect(window, nullptr, true);
    log.clear();
    drain();
    EXPECT_TRUE(only({WM_PAINT}).empty());
    show_window(window, SW_RESTORE);
    EXPECT_FALSE(host.window(host_of(window))->minimized);
    drain();
    EXPECT_EQ(only({WM_PAINT}).size(), 1u);
}

TEST_F(Windows, MaximizingFillsTheWorkAreaUnlessTheWindowSaysOtherwiseAndRestoringPutsItBack) {
    // The work area is 40 rows shorter than the screen, so filling the wrong one of the two would
    // show in the bottom edge.
    host.set_screen({{800, 600}, {0, 0, 800, 560}});
    const WindowId window = top({10, 10, 110, 110}, WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX | WS_VISIBLE);
    show_window(window, SW_SHOWMAXIMIZED);
    EXPECT_EQ(window_rect(window), (Rect{-1, -1, 801, 561}));  // the frame just off the work area
    EXPECT_TRUE(is_maximized(window));
    show_window(window, SW_RESTORE);
    EXPECT_EQ(window_rect(window), (Rect{10, 10, 110, 110}));

    WindowClass limited{.name = "Limited"};
    limited.procedure = [](WindowId w, MessageId m, WParam wp, LParam lp) -> LResult {
        // The window's limit is written before the default procedure sees the message, which
        // therefore has to leave it alone.
        if (m == WM_GETMINMAXINFO) reinterpret_cast<MinMaxInfo*>(lp)->maximized_size = {300, 200};
        return def_window_proc(w, m, wp, lp);
    };
    ASSERT_TRUE(register_class(limited));
    const WindowId small =
        create_window({.class_name = "Limited", .style = WS_CAPTION | WS_VISIBLE, .rect = {0, 0, 50, 50}});
    show_window(small, SW_SHOWMAXIMIZED);
    // The limit applies to the whole window, frame included, not to its client area.
    EXPECT_EQ(window_rect(small).size(), (Size{300, 200}));
}

TEST_F(Windows, AChildMovesToAnotherParentWithItsPlaceInItsClientArea) {
    const WindowId first = top({0, 0, 100, 100}), second = top({200, 0, 300, 100});
    const WindowId kid = child(first, {10, 10, 20, 20}, 0, 7);
    // Returns the former parent. The child's identifier moves along with it, so 7 is then found
    // under the new parent alone.
    EXPECT_EQ(set_parent(kid, second), first);
    EXPECT_EQ(child_by_id(second, 7), kid);
    EXPECT_EQ(child_by_id(first, 7), WindowId::none);
    // The child keeps {10, 10} in its parent's client area, so on the screen it moves with the
    // parent's left edge: 200 + 10 = 210.
    EXPECT_EQ(window_rect(kid), (Rect{210, 10, 220, 20}));
    EXPECT_EQ(set_parent(second, kid), WindowId::none);  // a top-level window is nobody's child
    // Points are in the parent's client coordinates; one that misses every child gives the parent
    // itself.
    EXPECT_EQ(child_window_from_point(second, {15, 15}), kid);
    EXPECT_EQ(child_window_from_point(second, {50, 50}), second);
}

TEST_F(Windows, CloseBoxOfTheDesktopBecomesASystemCommand) {
    const WindowId window = top({0, 0, 50, 50}, WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    drain();
    // The request is merely queued here. Draining turns it into WM_SYSCOMMAND, whose default
    // handling sends WM_CLOSE, whose default handling destroys the window.
    host.queue(host::WindowChanged{host_of(window), host::WindowChange::close_requested});
    drain();
    EXPECT_EQ(only({WM_SYSCOMMAND}).size(), 1u);
    EXPECT_EQ(only({WM_CLOSE}).size(), 1u);
    EXPECT_FALSE(is_window(window));
}

}  // namespace
}  // namespace qs::ui::test
