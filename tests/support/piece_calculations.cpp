/*
 * Compiles source text against a piece's own variables by swapping the evaluator's seams for the
 * life of a compiler object. The constructor records the seams in force, installs the player's
 * tables, opens the piece and builds its name table; the destructor undoes these steps, and
 * compile relies on all of them.
 */
#include "support/piece_calculations.h"

#include <gtest/gtest.h>

#include "builtins/function_handlers.h"
#include "builtins/system_variables.h"
#include "foundation/flowline/worlds.h"
#include "language/parser.h"
#include "language/system_functions.h"
#include "language/variable_names.h"
#include "language/variable_store.h"

namespace qs::test {

// The seams are recorded in the initializer list, before the body replaces them. The context is
// handed back unchanged; only the other three are exchanged.
CalculationCompiler::CalculationCompiler(FlowlineSession& flowline, WorldNumber world, const PieceBuilder& piece)
    : world_(world), saved_{&ev_variables(), &ev_functions(), &ev_context(), &ev_system_variables()} {
    if (!sfn_init_table() || !sf_install_handlers()) ADD_FAILURE() << "the system functions are not all there";
    ev_install({&var_access(), &sfn_function_table(), saved_.context, &sv_table()});
    EXPECT_EQ(flowline.open(world_, piece), Error::none);
    EXPECT_EQ(var_build_name_table(world_), Error::none);
}

CalculationCompiler::~CalculationCompiler() {
    var_drop_name_table(world_);
    nd_world_close(world_);
    ev_install(saved_);
}

Bytes CalculationCompiler::compile(std::string_view source, ScanMode mode) {
    ScanOptions options;
    options.mode = mode;
    // The flags outlive this call, so the earlier ones are put back as soon as the source is
    // compiled.
    const uint8_t flags = ev_set_compile_flags(compile_flag::calculation_icon);
    CompileResult result = ev_compile(icon_id(world_, icon_number::root), source, options);
    (void)ev_set_compile_flags(flags);
    EXPECT_EQ(result.error, EvError::none) << source;
    return result.block;
}

Bytes compiled_calculation(const PieceBuilder& piece, std::string_view source, ScanMode mode) {
    FlowlineSession flowline;
    // The temporary compiler ends with this statement, so world 20 is closed before the session
    // goes.
    return CalculationCompiler{flowline, 20, piece}.compile(source, mode);
}

}  // namespace qs::test
