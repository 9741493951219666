// A window layer on the scripted host, with a class whose windows write down every message they get.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/scripted_host.h"
#include "platform/ui/windows.h"
#include "support/ui_session.h"

namespace qs::ui::test {

struct Received {
    WindowId window{};
    MessageId message = 0;
    WParam wparam = 0;
    LParam lparam = 0;
};

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        WindowClass recording{.name = "Recording", .style = CS_DBLCLKS};
        recording.procedure = [this](WindowId window, MessageId message, WParam wparam, LParam lparam) {
            log.push_back({window, message, wparam, lparam});
            if (const auto* answer = find_answer(window, message)) return *answer;
            return def_window_proc(window, message, wparam, lparam);
        };
        recording.background = ClassBackground::of_color(rgb(0, 0, 255));
        EXPECT_TRUE(register_class(recording));
    }

    WindowId top(Rect rect = {100, 100, 300, 250}, WindowStyle style = WS_POPUP | WS_VISIBLE) {
        return create_window({.class_name = "Recording", .text = "Top", .style = style, .rect = rect});
    }
    WindowId child(WindowId parent, Rect rect, WindowStyle extra = 0, int32_t id = 0) {
        return create_window({.class_name = "Recording",
                              .style = WS_CHILD | WS_VISIBLE | extra,
                              .rect = rect,
                              .parent = parent,
                              .id = id});
    }

    // Makes a window answer a message itself instead of passing it on.
    void answer(WindowId window, MessageId message, LResult result) { answers.push_back({window, message, result}); }

    // The messages of the kinds asked for, in order.
    std::vector<Received> only(std::initializer_list<MessageId> kinds) const {
        std::vector<Received> picked;
        for (const Received& r : log)
            if (std::find(kinds.begin(), kinds.end(), r.message) != kinds.end()) picked.push_back(r);
        return picked;
    }

    void drain() { session.drain(); }
    host::HostWindow host_of(WindowId window) { return session.host_of(window); }

    // Declared before the session, which sends its last messages as it ends.
    std::vector<Received> log;

private:
    struct Answer {
        WindowId window;
        MessageId message;
        LResult result;
    };
    const LResult* find_answer(WindowId window, MessageId message) const {
        for (const Answer& a : answers)
            if (a.window == window && a.message == message) return &a.result;
        return nullptr;
    }
    std::vector<Answer> answers;

protected:
    qs::test::UiSession session;
    host::ScriptedHost& host = session.host;
};

}  // namespace qs::ui::test
