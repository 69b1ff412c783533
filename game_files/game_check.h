// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game_files/saved_game_text.h"
#include "position/board_model.h"
#include "position/fen.h"
#include "position/legal_moves.h"
#include "position/move_generation.h"

// Whether a saved game is one the program can go on playing: its record, taken back from the board
// in the file as take back does, leads to a start that is a position of chess, and from that start
// every entry is a legal move, the last of them leaving the board the file holds; and the sides take
// turns, so that a game not over, like a human's resignation, stands on the human's turn. Restore
// refuses a game that fails this and the PGN export writes its moves from the same replay, so a
// file the export takes is a file the game restores.

// What replaying a saved game found.
struct game_replay {
    plain_board start;               // the board before the record's first move
    int first_mover = WHITE;         // the side that made the first move; without one the human's
    int ep_square = -1;              // the en passant square at the start; -1 if none
    int moves = 0;                   // entries replayed as moves
    int last_mover = NEUTRAL;        // the side that made the last move; NEUTRAL without moves
    bool resignation_entry = false;  // the last entry is a resignation that holds no move of the game
    int to_move = WHITE;             // the side to move at the end by the record
    std::array<bool, 2> in_check{};  // per side, its king stands attacked at the end
    bool mated = false;              // the side to move at the end is mated
    bool stalemated = false;         // the side to move at the end has no move and is not in check
};

// Called for each move of the replay in the position before it: the side moving and the move, one of
// its legal moves.
using replay_visitor = std::function<void(int side, const move_node& move)>;

// Replays game as above; visit, when given, sees every move. Returns true with what the replay found
// in replay, or false with a one-line reason in error. The engine's position, game record, move
// buffer and ordering tables serve as scratch and are put back before it returns, so the game in
// progress is as it was.
bool check_saved_game(const saved_game& game, game_replay& replay, std::string& error,
                      const replay_visitor& visit = {});
