// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "game_files/saved_game_text.h"
#include "position/fen.h"
#include "position/move_generation.h"

// Saved games in Portable Game Notation, for the chess programs and sites of the wider world: the
// seven tags, the moves in standard algebraic notation from the game's start, the result. The start
// is found by taking the record's moves back from the board in the file, so a game begun from an
// edited board gets its position as a FEN tag.

inline constexpr const char* PGN_START_FEN = INITIAL_FEN;  // no FEN tag for a game from here
inline constexpr int PGN_LINE_WIDTH = 79;                  // longest movetext line

// Writes game as PGN into text, dated date (YYYY.MM.DD), names and all in UTF-8. Returns false with a
// one-line reason in error when check_saved_game refuses the game, or when a human's resignation
// comes on the computer's turn. The game in progress is kept.
bool export_pgn(const saved_game& game, const std::string& date, std::string& text, std::string& error);
