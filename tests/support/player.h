// The player on the scripted host for the length of a test, with one piece open:
//
//     PieceBuilder piece;
//     piece.root().add(calc("Start"));
//     Player player{piece};
//     player.run();
//     EXPECT_TRUE(ex_kernel_at_end());
//
// The piece is written to C:\Lessons and its records kept in C:\Learners. Time passes only when the test says so.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "language/scanner.h"
#include "platform/os/error.h"
#include "support/piece_builder.h"
#include "support/scratch_drives.h"
#include "support/ui_session.h"

namespace qs::test {

class Player {
public:
    static constexpr const char* piece_path = "C:\\Lessons\\Piece.qpp";
    static constexpr const char* records_path = "C:\\Learners\\Piece.rec";

    explicit Player(const PieceBuilder& piece);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // What opening the piece gave.
    Error opened() const { return opened_; }

    // Idle steps until the engine has nothing to do (at most `limit` of them); the steps taken.
    int run(int limit = 10000);
    Player& step(int count = 1);
    Player& advance(uint32_t ms);

    // The learner's input to the stage, at points of its client area; each is queued by the virtual clock and the
    // player then runs until it has nothing to do. Modifiers are the host's bits, held for the keys given with them.
    Player& move(Point at);
    Player& press(Point at);
    Player& release(Point at);
    Player& click(Point at);
    Player& type(std::string_view text);
    Player& key(uint8_t virtual_key, uint8_t modifiers = 0);

    // The source evaluated for the piece's root icon, as text; the error's code in angle brackets when one was raised.
    std::string eval(std::string_view source);
    // Runs a calculation for the piece's root icon, as a Calc icon would (so that functions kept for calculations
    // can be called); the error's code in angle brackets when one was raised, else the empty text.
    std::string calculate(std::string_view source);
    // The stored form of an expression (or, in script mode, a calculation), compiled against the open piece's names.
    Bytes compiled(std::string_view source, ScanMode mode = ScanMode::expression);

    // Closes the piece, as closing the player does, and opens it again in a new session.
    void close();
    Error reopen();
    // Puts another piece in the place of the file, as a new build of the course would.
    void rewrite(const PieceBuilder& piece);

    // The records file as it lies on the host.
    std::string records() const;

    ScratchDrives drives;
    UiSession ui;
    // The text of every alert shown.
    std::vector<std::string> alerts;
    // The button that answers every alert; 0 for each alert's default.
    int alert_button = 0;

private:
    host::HostWindow stage() const;

    Error opened_ = Error::none;
};

// An expression as a piece stores it in an icon's property, and a whole number as one; compiled in a player of their
// own, since the language compiles only against an open piece.
Bytes expression(std::string_view source);
Bytes constant(int value);

}  // namespace qs::test
