/*
 * Runs whole pieces with stored boxes against a test OLE library and checks what the player shows,
 * saves and passes to the server. BoxServer copies that library to where pieces look for it,
 * replaces the player's first piece with one that asks for OLE, then reopens and runs it. The
 * tests act through the OLE functions, messages and mouse clicks, and read the outcome from
 * pixels, the display object and the library's log. The log gathers entries from the first load
 * on, so a test clears it before a step it wants to watch alone.
 */
#include "ole/ole_container.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/display/display_icons.h"
#include "engine/triggers/triggers.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/selectors.h"
#include "foundation/messages/window_table.h"
#include "language/system_functions.h"
#include "platform/os/modules.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"
#include "presentation/pictures/picture_stream.h"
#include "support/hex.h"
#include "support/player.h"

namespace qs::test {
namespace {

constexpr const char* library_path = "C:\\WINDOWS\\SYSTEM32\\Q3WOLE32.DLL";
constexpr Rect box_rect{10, 10, 50, 30};
// One row below the middle. When the box is open, (30, 20) falls on a hatch line while (30, 21)
// still shows the box's own colour.
constexpr Point inside{30, 21};
// These are colours as the screen is read, red in the high byte. The box stores its colour the
// other way round, so its FF0000 is blue here; green is the same in both.
constexpr uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, black = 0, grey = 0x808080;
constexpr PropertyTag condition = 1005;

// A box of the test server as its library stores one: "BOX1" ("BOXL" linked), the colour (0x00BBGGRR) and the count
// of edits.
Bytes box(uint32_t color, uint32_t edits, bool linked = false) {
    ByteWriter out;
    out.bytes(hex(linked ? "'BOXL'" : "'BOX1'")).u32(color).u32(edits);
    return out.take();
}

// A 2 x 2 red picture, as the box looked when the piece was made.
Bytes red_picture() {
    ByteWriter out;
    gfx::DibInfo::make(2, 2, 24).encode(out);
    for (int row = 0; row < 2; ++row) out.bytes(hex("0000FF 0000FF 0000"));
    return out.take();
}

// A piece whose "Chart" shows a green box over (10, 10)-(50, 30), with the trigger verb 1 stored, and then waits
// for an answer; a "Watcher" after it, which the piece never reaches, may carry an expression with the events it
// depends on.
PieceBuilder box_piece(bool asks_for_ole = true, OleTriggerKind trigger = OleTriggerKind::none,
                       std::optional<std::pair<Bytes, Bytes>> watched = std::nullopt, bool linked = false) {
    PieceBuilder piece;
    piece.setting(selector::piece::resumes, 1);
    StoredOleObject stored;
    stored.rect = box_rect;
    stored.trigger_kind = trigger;
    stored.trigger_verb = 1;
    stored.data = box(0x00FF00, 0, linked);
    // The picture is red and the box data green, so one pixel tells whether the server or the
    // stored picture was drawn.
    stored.picture = red_picture();
    const RecordNumber picture =
        piece.add_record(PigWriter({0, 0, 60, 40}).embedded(pig_op::ole_object, box_rect, stored.encode()).finish());
    piece.root().add(display("Chart").with_graphics(picture));
    piece.root().add(interaction("Done?")).add(response(ResponseType::text_entry, "yes"));
    IconSpec watcher = calc("Watcher");
    if (watched)
        watcher.with_property(condition, watched->first).with_property(dependency_tag(condition), watched->second);
    piece.root().add(std::move(watcher));
    // Without this record the piece does not ask for OLE, and the library is not looked for.
    if (asks_for_ole) piece.record(header_word::ole_data, hex("'container'"));
    return piece;
}

// The player with the test library where pieces look for it, and the library's log, read through a hold of our own
// on the module the player loads.
class BoxServer {
public:
    // `rewritten` makes the piece that runs, from the player's first piece; `before_run` sees it opened.
    explicit BoxServer(
        const std::function<PieceBuilder(Player&)>& rewritten = [](Player&) { return box_piece(); },
        const std::function<void()>& before_run = [] {})
        : player_{box_piece(false)} {
        // The first piece does not ask for OLE, so the library can be put in place before the
        // piece that needs it is opened.
        player_.drives.make_folder("WINDOWS/SYSTEM32");
        std::filesystem::copy_file(OLE_SUPPORT_LIBRARY, player_.drives.host("WINDOWS/SYSTEM32/Q3WOLE32.DLL"));
        // This hold keeps the library and its log in memory after the player lets go, so a test
        // can still read them once the piece is closed.
        module_ = *os::load_module(library_path);
        player_.rewrite(rewritten(player_));
        EXPECT_EQ(player_.reopen(), Error::none);
        before_run();
        player_.run();
    }
    // The body runs before the player_ member is destroyed, so a hold the player still has
    // outlasts this one.
    ~BoxServer() { (void)os::free_module(module_); }
    BoxServer(const BoxServer&) = delete;
    BoxServer& operator=(const BoxServer&) = delete;

    Player& player() { return player_; }
    std::string log() const { return call<const char*>("box_server_log"); }
    void clear_log() const { call<void>("box_server_clear_log"); }
    int live_objects() const { return call<int>("box_server_live_objects"); }

    std::string chart() { return player_.eval(R"(IconID@"Chart")"); }
    std::string ask(const std::string& function) { return player_.eval(function + "(" + chart() + ")"); }
    // The functions that act run only in calculations, so this does not go through eval as ask
    // does. The text in more brings its own comma: ", 2" makes OLESetTrigger(id, 2).
    std::string act(const std::string& function, const std::string& more = "") {
        return player_.calculate(function + "(" + chart() + more + ")");
    }
    OleDisplayObject* object() { return ex_ole_find_object(std::stoi(chart())); }
    uint32_t shown(Point at) { return player_.ui.shown(dsp_window(), at) & 0xFFFFFF; }

private:
    // Nothing checks Answer against the function in the library; a wrong one is undefined
    // behaviour.
    template <typename Answer>
    Answer call(const char* name) const {
        return reinterpret_cast<Answer (*)()>(os::module_symbol(module_, name))();
    }

    Player player_;
    os::ModuleId module_ = os::ModuleId::none;
};

TEST(OleContainer, TheServerDrawsTheObjectAndNamesItsVerbs) {
    BoxServer server;
    EXPECT_TRUE(server.player().alerts.empty());
    EXPECT_TRUE(ole_is_running());
    EXPECT_EQ(server.shown(inside), green) << "drawn by the server, not from the stored red picture";
    EXPECT_EQ(server.shown({55, 35}), 0xFFFFFFu);

    // The space before the bracket stays.
    EXPECT_EQ(server.ask("OLEGetObjectVerbs"), "Edit\rOpen \r");
    EXPECT_EQ(server.ask("OLEGetTriggerVerb"), "Open ");
    EXPECT_EQ(server.ask("OLEGetTrigger"), "0");

    const std::string log = server.log();
    EXPECT_NE(log.find("initialize;"), std::string::npos) << log;
    EXPECT_NE(log.find("loaded 00FF00 edited 0;"), std::string::npos) << log;
    EXPECT_NE(log.find("hosted by Quillscape in Piece.qpp;contained 1;"), std::string::npos) << log;
    EXPECT_NE(log.find("moniker \\Piece.qpp\\;"), std::string::npos) << log;
    // The document neither parses names nor lists objects, and says so with nothing handed back.
    EXPECT_NE(log.find("container 80004001 80004001 80004001 80004001 nulled;"), std::string::npos) << log;
}

TEST(OleContainer, ATriggerOfKindTwoRunsItsVerbOnlyOnADoubleClick) {
    BoxServer server;
    EXPECT_EQ(server.act("OLESetTrigger", ", 2"), "");
    // The raw string needs its x because the text itself has a closing bracket followed by a
    // quote, which would end a plain one.
    EXPECT_EQ(server.act("OLESetTriggerVerb", R"x(, "&open (in SERVER)")x"), "");
    EXPECT_EQ(server.ask("OLEGetTrigger"), "2");
    EXPECT_EQ(server.ask("OLEGetTriggerVerb"), "Open ");
    // A name that no verb has leaves the verb; an empty one is verb 0.
    EXPECT_EQ(server.act("OLESetTriggerVerb", R"(, "Print")"), "");
    EXPECT_EQ(server.ask("OLEGetTriggerVerb"), "Open ");

    server.clear_log();
    server.player().click(inside);
    // Lets the double-click time run out, or the next click would pair with this one.
    server.player().advance(1000);
    EXPECT_EQ(server.log().find("verb"), std::string::npos) << server.log();
    server.player().click(inside).click(inside);
    EXPECT_NE(server.log().find("verb 1 in window at 10,10;"), std::string::npos) << server.log();

    // Open in its server, the box is hatched and no longer takes clicks on the stage.
    server.player().run();
    EXPECT_EQ(server.shown({30, 20}), black);
    EXPECT_EQ(server.shown(inside), green);
    EXPECT_TRUE(ole_is_open(*server.object()));
    // The point is within the bounds, yet an open object answers 0, the same as for a miss.
    DisplayMessage hit;
    hit.point = inside;
    EXPECT_EQ(server.object()->send(OBJ_HIT_TEST, &hit), 0);

    EXPECT_EQ(server.act("OLESetTriggerVerb", R"(, "")"), "");
    EXPECT_EQ(server.ask("OLEGetTriggerVerb"), "Edit");
}

TEST(OleContainer, EditingInPlaceEndsWithAClickOutsideTheObject) {
    BoxServer server;
    const WindowId stage = dsp_window();
    const std::string caption = ui::window_text(stage);
    // The piece's menu bar, whose first pull-down the object shares while it is active.
    const ui::MenuId bar = ui::create_menu();
    const ui::MenuId lesson = ui::create_popup_menu();
    ASSERT_TRUE(ui::append_menu(lesson, ui::MF_STRING, 1, "&Quit"));
    ASSERT_TRUE(ui::append_menu(bar, ui::MF_POPUP, static_cast<uintptr_t>(lesson), "&Lesson"));
    // The bar has to be in place before the verb runs, since the shared bar takes its pull-down
    // from it on activation.
    ASSERT_TRUE(ui::set_menu(wnd_main_window(), bar));
    server.clear_log();
    EXPECT_EQ(server.act("OLEDoVerb", R"(, "EDIT")"), "");
    EXPECT_NE(server.log().find("verb 0 in window at 10,10;in place at 10,10,50,30 frame given;"), std::string::npos)
        << server.log();
    EXPECT_TRUE(ole_is_active(nullptr));
    EXPECT_EQ(ui::window_text(stage), "Box - Editing");
    EXPECT_NE(server.log().find("menus 1;"), std::string::npos) << server.log();
    // Asked for a larger rectangle, the display object takes it and tells the object where it may draw.
    EXPECT_NE(server.log().find("rects 10,10,60,40;grow taken;"), std::string::npos) << server.log();
    EXPECT_EQ(server.object()->bounds, (Rect{10, 10, 60, 40}));
    const ui::MenuId shared = ui::window_menu(wnd_main_window());
    // The shared bar is a menu of its own, but its first entry opens the very pull-down the piece
    // made, now under the caption File. Two bars thus hold one popup, and destroying the shared
    // bar with the popup still attached would destroy the piece's as well.
    EXPECT_NE(shared, bar);
    EXPECT_EQ(ui::menu_string(shared, 0, ui::MF_BYPOSITION), "&File");
    EXPECT_EQ(ui::sub_menu(shared, 0), lesson);
    // The active object draws itself; the player draws no embedded object meanwhile.
    server.player().run();
    EXPECT_NE(server.shown(inside), green);
    EXPECT_NE(server.shown(inside), blue);

    server.player().click({200, 200});
    EXPECT_NE(server.log().find("deactivated;"), std::string::npos) << server.log();
    EXPECT_FALSE(ole_is_active(nullptr));
    EXPECT_EQ(ui::window_text(stage), caption);
    EXPECT_EQ(ui::window_menu(wnd_main_window()), bar);
    EXPECT_EQ(ui::menu_item_count(lesson), 1) << "the shared bar let go of it without destroying it";
    server.player().run();
    EXPECT_EQ(server.shown(inside), blue) << "edited";
}

TEST(OleContainer, TheEditedObjectSurvivesSaveAndResume) {
    BoxServer server;
    EXPECT_EQ(server.act("OLEDoVerb", ""), "");  // the default verb: Edit
    EXPECT_EQ(server.act("OLESetTrigger", ", 1"), "");
    // The object is still being edited when the piece closes, so closing has to save the result
    // and release the object as well.
    server.player().close();
    EXPECT_EQ(server.live_objects(), 0);
    EXPECT_NE(server.log().find("save new;"), std::string::npos) << server.log();

    // Otherwise the load made by the first run would still be in the log.
    server.clear_log();
    ASSERT_EQ(server.player().reopen(), Error::none);
    server.player().run();
    // The box stores blue in the high byte, so FF0000 is the blue the edit left, not the green the
    // piece was made with.
    EXPECT_NE(server.log().find("loaded FF0000 edited 1;"), std::string::npos) << server.log();
    EXPECT_EQ(server.shown(inside), blue);
    EXPECT_EQ(server.ask("OLEGetTrigger"), "1");
    EXPECT_FALSE(ole_is_active(nullptr));
}

TEST(OleContainer, AnIconTakesTheSizeOfTheServersIcon) {
    BoxServer server;
    EXPECT_EQ(server.act("OLEIconize", ""), "");
    // The corner stays and the size becomes 32 x 32: 10 + 32 = 42.
    EXPECT_EQ(server.object()->bounds, (Rect{10, 10, 42, 42}));
    EXPECT_TRUE(server.object()->iconic);
    server.player().run();
    EXPECT_EQ(server.shown({40, 40}), grey);
    EXPECT_EQ(server.act("OLEIconize", ", 0"), "");
    EXPECT_EQ(server.object()->bounds, (Rect{10, 10, 50, 30}));
    EXPECT_FALSE(server.object()->iconic);
}

TEST(OleContainer, TheFunctionsReachTheFirstObjectEvenOneItsServerCouldNotLoad) {
    const auto piece = [](Player&) {
        PieceBuilder two;
        two.record(header_word::ole_data, hex("'container'"));
        StoredOleObject broken;
        broken.rect = {60, 10, 80, 30};
        broken.data = hex("'not a box'");
        // This picture must not appear: were it used as a fallback, the pixel check at (70, 20)
        // would find red.
        broken.picture = red_picture();
        StoredOleObject good;
        good.rect = box_rect;
        // The good object is given no stored picture, so green at the inside point can only come
        // from the server.
        good.data = box(0x00FF00, 0);
        // Order matters: the lookup gives the first object in the picture, and that has to be the
        // broken one.
        const RecordNumber picture = two.add_record(PigWriter({0, 0, 90, 40})
                                                        .embedded(pig_op::ole_object, broken.rect, broken.encode())
                                                        .embedded(pig_op::ole_object, good.rect, good.encode())
                                                        .finish());
        two.root().add(display("Pair").with_graphics(picture));
        two.root().add(interaction("Done?")).add(response(ResponseType::text_entry, "yes"));
        return two;
    };
    BoxServer server{piece};
    const std::string pair = server.player().eval(R"(IconID@"Pair")");
    EXPECT_EQ(server.player().eval("OLEGetObjectVerbs(" + pair + ")"), "");
    OleDisplayObject* first = ex_ole_find_object(std::stoi(pair));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->embedded, nullptr);
    DisplayMessage hit;
    hit.point = {70, 20};
    EXPECT_EQ(first->send(OBJ_HIT_TEST, &hit), 0);
    EXPECT_EQ(server.shown({70, 20}), 0xFFFFFFu) << "neither the server nor the stored picture draws it";
    EXPECT_EQ(server.shown(inside), green);
}

// What a trigger of the Watcher was last given.
std::vector<std::string> watched_values;
void watch(IconId, PropertyTag, const Value& value) { watched_values.push_back(ev_value_text(value)); }

TEST(OleContainer, ShowingAnObjectTellsTriggersOnTheFunctionsThatAskAboutIt) {
    // The Watcher's expression depends on OLEGetTrigger alone, as its dependency list says.
    const Bytes dependencies = stored_dependencies(0, {{TriggerEvent::function_value, sfn_find_id("OLEGetTrigger")}});
    // The expression is compiled by the player while its first piece is open. Both pieces are
    // built by box_piece in the same order, so the reference to the Chart fits the second one too.
    const auto piece = [&](Player& first) {
        return box_piece(true, OleTriggerKind::double_click,
                         std::pair{first.compiled(R"(OLEGetTrigger(IconID@"Chart"))"), dependencies});
    };
    // Runs between opening and running: the trigger needs the piece's icons, but has to exist
    // before the Chart is shown.
    const auto add_trigger = [] {
        ex_trig_set_apply(TriggerKind::motion, watch);
        const IconId watcher = nd_find_by_name(1, "Watcher", 0, nullptr);
        ASSERT_TRUE(ex_trig_add(TriggerKind::motion, watcher, condition, 0));
        ASSERT_TRUE(ex_trig_evaluate_property(watcher, condition));  // before the Chart is shown
    };
    BoxServer server{piece, add_trigger};
    // "0" is the answer while there is no object yet; "2", the double click, follows once the
    // Chart is shown and the triggers on that function are evaluated again.
    EXPECT_EQ(watched_values, (std::vector<std::string>{"0", "2"}));
}

TEST(OleContainer, OnlyALinkedObjectIsUpdatedAndToldHowToUpdate) {
    for (const bool linked : {false, true}) {
        BoxServer server{[&](Player&) { return box_piece(true, OleTriggerKind::none, std::nullopt, linked); }};
        server.clear_log();
        EXPECT_EQ(server.act("OLESetAutoUpdate", ", 0"), "");
        EXPECT_EQ(server.act("OLESetAutoUpdate"), "");
        EXPECT_EQ(server.act("OLEUpdateNow"), "");
        // 3 and 1 are the OLE options for updating on call and always: the argument 0 picks the
        // first, no argument the second. An embedded box gets none of the three calls.
        EXPECT_EQ(server.log(), linked ? "update options 3;update options 1;update;" : "") << linked;
    }
}

TEST(OleContainer, ALibraryLackingOneOfItsFunctionsIsRefused) {
    Player player{box_piece(false)};
    player.drives.make_folder("WINDOWS/SYSTEM32");
    // Copied under the usual name, so the library is found and then refused for what it lacks.
    std::filesystem::copy_file(INCOMPLETE_OLE_SUPPORT_LIBRARY, player.drives.host("WINDOWS/SYSTEM32/Q3WOLE32.DLL"));
    // Chosen in advance, since the alert comes up while the piece opens.
    player.alert_button = 2;  // Continue Without OLE
    player.rewrite(box_piece());
    ASSERT_EQ(player.reopen(), Error::none);
    player.run();
    ASSERT_EQ(player.alerts.size(), 1u);
    EXPECT_EQ(player.alerts[0], "Cannot load a DLL needed for OLE: \"Q3WOLE32.DLL\".");
    EXPECT_FALSE(ole_is_running());
    // The stored picture is drawn although the box data is green.
    EXPECT_EQ(player.ui.shown(dsp_window(), inside) & 0xFFFFFF, red);
}

}  // namespace
}  // namespace qs::test
