/*
 * Runs the whole player on the scripted host and turns a test's calls into host input, clock time
 * and idle steps. The constructor writes the piece to the scratch drive, starts the application
 * and opens the piece; the input methods queue events at the host and then call run, which
 * alternates message dispatch with idle steps. eval and calculate go straight to the compiler and
 * evaluator for the open piece. A failure to start or open is kept in opened_, so check opened
 * before relying on the rest.
 */
#include "support/player.h"

#include <array>
#include <utility>

#include "app/main_window.h"
#include "app/message_loop.h"
#include "app/piece_files.h"
#include "app/piece_opening.h"
#include "app/shutdown.h"
#include "app/start_up.h"
#include "engine/session/idle.h"
#include "engine/session/quitting.h"
#include "engine/session/session.h"
#include "foundation/files/settings.h"
#include "foundation/messages/alerts.h"
#include "language/evaluator.h"
#include "language/parser.h"
#include "language/values.h"
#include "platform/os/virtual_keys.h"
#include "presentation/stage/display_objects.h"

namespace qs::test {

namespace {

constexpr uint16_t every_task = 0xFFFF;

std::string as_text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace

Player::Player(const PieceBuilder& piece) {
    // Host path of the file that piece_path names on drive C:.
    drives.put("Lessons/Piece.qpp", as_text(piece.file()));
    drives.make_folder("Learners");
    app_reset_shutdown();
    // The first stage that fails stops the others, and the piece is not opened. The object still
    // counts as constructed, so its destructor runs the shutdown all the same.
    if (!app_init_early() || !app_init_subsystems() || !app_init_main(ui::SW_SHOWNORMAL)) {
        opened_ = Error::invalid_function;
        return;
    }
    // The presenter holds a pointer to this player, so the destructor has to take it away before
    // the members go.
    msg_set_alert_presenter([this](const AlertBox& box) -> std::optional<int> {
        alerts.emplace_back(box.text());
        return alert_button != 0 ? alert_button : box.default_button();
    });
    ex_set_shell({.close_player = app_post_close});
    (void)ini_put_string(setting::records_location, "C:\\Learners");
    ex_start();
    ui.drain();
    opened_ = opn_open_piece(FileSpec{piece_path}, nullptr, 0);
}

Player::~Player() {
    // Shutdown comes first, while the presenter is still installed, so that an alert raised on the
    // way out is still answered and recorded.
    app_shutdown();
    msg_set_alert_presenter(nullptr);
    ex_set_shell({});
}

// Ends when an idle step finds nothing to do, or after eight steps in a row that did work without
// keeping the engine busy, provided no message waits. A busy step sets the count back to 0: seven
// such steps, a busy one and eight more end the run at step 16. A result equal to the limit can
// mean that the run was cut short.
int Player::run(int limit) {
    // Tasks due at every tick (a motion's or a movie's steps) do what they can at one moment of the virtual clock
    // in a few ticks; the flowline may go on from what they did.
    constexpr int settling_ticks = 8;
    int steps = 0;
    int ticks_alone = 0;
    while (steps < limit) {
        // Each message goes its way as the main loop sends it: through the keyboard filter, the time-out's restart
        // and the floating dialogs.
        for (ui::Message message; ui::peek_message(message, {}, 0, 0, ui::PM_REMOVE);) app_dispatch_message(message);
        ++steps;
        const bool idle = ex_idle_step(every_task);
        ticks_alone = !idle && !ex_engine_busy() ? ticks_alone + 1 : 0;
        // Work that yielded to a waiting message goes on once the message has been handled.
        if ((idle || ticks_alone == settling_ticks) && !ui::message_waiting()) break;
    }
    return steps;
}

Player& Player::step(int count) {
    // Unlike run, this dispatches no messages and does not stop when the engine is idle.
    for (int i = 0; i < count; ++i) (void)ex_idle_step(every_task);
    return *this;
}

Player& Player::advance(uint32_t ms) {
    // Does not run the player: call run or step afterwards to see the effect of what came due.
    ui.host.advance(ms);
    return *this;
}

host::HostWindow Player::stage() const { return ui.host_of(dsp_window()); }

Player& Player::move(Point at) {
    ui.host.move_mouse(stage(), ui.host_point(dsp_window(), at));
    run();
    return *this;
}

Player& Player::press(Point at) {
    ui.host.press(stage(), ui.host_point(dsp_window(), at));
    run();
    return *this;
}

Player& Player::release(Point at) {
    ui.host.release(stage(), ui.host_point(dsp_window(), at));
    run();
    return *this;
}

Player& Player::click(Point at) {
    ui.host.click(stage(), ui.host_point(dsp_window(), at));
    run();
    return *this;
}

Player& Player::type(std::string_view text) {
    ui.host.type(stage(), text);
    run();
    return *this;
}

Player& Player::key(uint8_t virtual_key, uint8_t modifiers) {
    // The modifier keys go down first and come up last, as the learner's fingers do.
    constexpr std::array<std::pair<uint8_t, uint8_t>, 3> modifier_keys = {{{host::modifier::control, os::VK_CONTROL},
                                                                           {host::modifier::alt, os::VK_MENU},
                                                                           {host::modifier::shift, os::VK_SHIFT}}};
    // The host's modifier state is set before the first key event and cleared after the last, so
    // it covers the whole sequence. Control with shift gives control down, shift down, the key
    // down and up, control up, shift up.
    ui.host.set_modifiers(modifiers);
    for (const auto& [bit, held] : modifier_keys) {
        if ((modifiers & bit) != 0) ui.host.key_down(stage(), held);
    }
    ui.host.key_down(stage(), virtual_key);
    ui.host.key_up(stage(), virtual_key);
    for (const auto& [bit, held] : modifier_keys) {
        if ((modifiers & bit) != 0) ui.host.key_up(stage(), held);
    }
    ui.host.set_modifiers(0);
    run();
    return *this;
}

void Player::close() { app_close_piece(); }

Error Player::reopen() {
    // The application itself is not started again; opened answers for this latest attempt from
    // here on.
    app_close_piece();
    opened_ = opn_open_piece(FileSpec{piece_path}, nullptr, 0);
    return opened_;
}

void Player::rewrite(const PieceBuilder& piece) {
    // The piece is closed before its file is replaced and stays closed; reopen plays the new one.
    app_close_piece();
    drives.put("Lessons/Piece.qpp", as_text(piece.file()));
}

std::string Player::eval(std::string_view source) {
    const CompileResult code = ev_compile(icon_id(1, icon_number::root), source, ScanOptions{});
    Value result;
    // A source that does not compile is not evaluated, and its code comes back in the same form as
    // one raised at run time: code 12 reads "<12>".
    const EvError error =
        code.error != EvError::none ? code.error : ev_evaluate(icon_id(1, icon_number::root), code.block, result, true);
    if (error != EvError::none) return "<" + std::to_string(static_cast<int>(error)) + ">";
    return ev_value_text(result);
}

std::string Player::calculate(std::string_view source) {
    ScanOptions options;
    options.mode = ScanMode::script;
    // The flags apply to the compilation alone and are put back before the block is evaluated. The
    // calculation's value is dropped, so only its effects and errors can be seen.
    const uint8_t flags = ev_set_compile_flags(compile_flag::calculation_icon);
    const CompileResult code = ev_compile(icon_id(1, icon_number::root), source, options);
    (void)ev_set_compile_flags(flags);
    Value result;
    const EvError error =
        code.error != EvError::none ? code.error : ev_evaluate(icon_id(1, icon_number::root), code.block, result, true);
    return error != EvError::none ? "<" + std::to_string(static_cast<int>(error)) + ">" : std::string{};
}

Bytes Player::compiled(std::string_view source, ScanMode mode) {
    ScanOptions options;
    options.mode = mode;
    return ev_compile(icon_id(1, icon_number::root), source, options).block;
}

std::string Player::records() const { return drives.read("Learners/Piece.rec"); }

Bytes expression(std::string_view source) {
    // Ending this player removes the alert presenter and the shell, which are shared with any
    // other player, so make expressions before the test's own Player, not while it lives.
    Player compiler{PieceBuilder{}};
    return compiler.compiled(source);
}

Bytes constant(int value) { return expression(std::to_string(value)); }

}  // namespace qs::test
