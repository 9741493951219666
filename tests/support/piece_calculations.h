// Calculations from source text for the pieces of tests, compiled as the authoring tool stored them: against the
// piece's own variables and the player's system functions and variables.
//
//     CalculationCompiler compiler{flowline, 20, piece};
//     piece.root().add(calc("Score it").calculation(compiler.compile("Score := Find(\"b\", \"abc\")")));
#pragma once

#include <string_view>

#include "foundation/flowline/node_record.h"
#include "language/language_seams.h"
#include "language/scanner.h"
#include "platform/os/bytes.h"
#include "support/flowline_session.h"
#include "support/piece_builder.h"

namespace qs::test {

class CalculationCompiler {
public:
    // Opens the piece as it stands in a world of the session kept free for it, for as long as the compiler lives;
    // the piece's variables must all be declared by then.
    CalculationCompiler(FlowlineSession& flowline, WorldNumber world, const PieceBuilder& piece);
    ~CalculationCompiler();
    CalculationCompiler(const CalculationCompiler&) = delete;
    CalculationCompiler& operator=(const CalculationCompiler&) = delete;

    // The compiled block; a source that does not compile fails the test.
    Bytes compile(std::string_view source, ScanMode mode = ScanMode::script);

private:
    WorldNumber world_;
    LanguageSeams saved_;
};

// One calculation (or expression), compiled against the piece in a session of its own, for a test that needs no more.
Bytes compiled_calculation(const PieceBuilder& piece, std::string_view source, ScanMode mode = ScanMode::script);

}  // namespace qs::test
