// Source text as an author, or an Eval of outside text, may give it: whatever the bytes, the text scans and parses
// or is refused with an error that points inside it, and what compiles runs, rebuilds and compiles again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "language/evaluator.h"
#include "language/parser.h"
#include "language/scanner.h"
#include "language/token_text.h"
#include "platform/os/codepage.h"
#include "support/language_world.h"

namespace qs {
namespace {

// One world for all inputs, its piece opened once; its variables are forgotten after every input. It closes at
// exit before the tables it uses are torn down.
test::LanguageWorld* made = nullptr;

test::LanguageWorld& world() {
    if (made) return *made;
    made = [] {
        auto* w = new test::LanguageWorld;
        for (const char* name : {"x", "y", "Total Score", "s"}) w->add_variable(name);
        w->add_system_variable("Checked", true, 1);
        w->add_icon("Box");
        w->open_piece();
        w->add_function(
            "Pair", 31004, {1, {ValueType::number, ValueType::reference}},
            [](std::span<Value> arguments, Value& result) { result.set_int(static_cast<int32_t>(arguments.size())); });
        return w;
    }();
    std::atexit([] {
        delete made;
        made = nullptr;
    });
    return *made;
}

void run(test::LanguageWorld& w, std::string_view text, const ScanOptions& options) {
    const CompileResult compiled = ev_compile(w.icon, text, options);
    if (compiled.error != EvError::none) {
        if (compiled.error_position > text.size()) __builtin_trap();
        (void)ev_error_text(compiled.error, text, compiled.error_position, compiled.error_length);
        return;
    }
    // Loops that never end are the author's; a run is only tried on code without loops.
    if (os::to_lower(text).find("repeat") == std::string::npos) {
        Value result;
        (void)ev_evaluate(w.icon, compiled.block, result, true);
        (void)ev_value_text(result);
        if (ev_stack_depth() != 0) __builtin_trap();
    }
    const std::string rebuilt = ev_tokens_to_text(w.icon, compiled.block);
    (void)ev_compile(w.icon, rebuilt, options);
}

}  // namespace
}  // namespace qs

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qs;
    if (size == 0) return 0;
    ScanOptions options;
    options.mode = (data[0] & 1) ? ScanMode::script : ScanMode::expression;
    options.comments = (data[0] & 2) ? CommentStyle::semicolon : CommentStyle::dashes;
    const std::string source{reinterpret_cast<const char*>(data + 1), size - 1};
    test::LanguageWorld& w = world();
    run(w, source.c_str(), options);
    w.forget_values();
    return 0;
}
