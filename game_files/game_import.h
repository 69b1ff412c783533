// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Games from elsewhere as saved games: the first game of a PGN text, or a position in FEN, becomes
// the text of a saved game file exactly as Save writes it after those moves were played in the
// program, with the human on the side to move and the computer on the other, so that Restore lists
// it and the game goes on from there.

// Turns input into saved_text. A PGN game starts from its FEN tag when it has one (unless its SetUp
// tag is 0), else from the initial position; its moves are SAN, and its comments, variations,
// annotation glyphs, move numbers and result are passed over. Its description is "White - Black"
// from the tags, or else description (the caller's, such as the file's name); either is cut to the
// 45 characters of a description, with characters the screen cannot show as '?'. The record holds
// each move with its check, en passant and promotion marks and no search figures, the touch counts
// and irreversible_at are the game's own, the clocks are a new game's at the current level, charged
// no time, and a game that ends in mate or stalemate, or fills the record, is over. The file must
// also pass the check that Restore makes (game_check.h). Returns true with the file's text, or false
// with a one-line reason. The game in progress is kept.
bool import_game(const std::string& input, const std::string& description, std::string& saved_text,
                 std::string& reason);
