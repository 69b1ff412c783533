// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "search/alpha_beta.h"
#include "search/search_report.h"

// The computer's whole move: the time allotment, the evaluation's preparation, the root list, the
// opening book or a stored mating line, iterative deepening with an aspiration window, and the
// playing and recording of the best root move. Mode 2 thinks on the human's time and plays nothing.

inline constexpr int TURN_PLAY = 1;          // think and play the move
inline constexpr int TURN_THINK_AHEAD = 2;   // think on the human's time until a key; play nothing
inline constexpr int MAX_SEARCH_DEPTH = 29;  // iterations allowed after a new game

struct turn_data {
    int16_t search_depth = 0;                     // iteration in progress; 0: the next turn starts afresh
    int16_t max_search_depth = MAX_SEARCH_DEPTH;  // last iteration allowed
    int16_t stop_search = 0;                      // 1 ends the iterations (time up, key, book, mate line)
    int16_t root_score = 0;                       // score of the root for the computer
    int16_t root_alpha = 0;                       // lower bound of the next iteration's window
    int16_t root_beta = 0;                        // upper bound of the next iteration's window
    int16_t root_repetitions = 0;                 // earlier occurrences of the root's placement
    search_line principal_line{};                 // entry 1 the computer's move, 2 the reply, ...; 0 ends it
    int16_t score_average = 0;                    // running average of this turn's iteration scores
    int16_t score_margin = 20;                    // |score_average / 12| + 20
    int32_t base_time = 0;                        // seconds allotted to this turn
    int32_t extra_time = 0;                       // seconds added (or taken) by the search; may be negative
    move_code expected_reply = 0;                 // the opponent's expected next move; 0 if none
    int16_t window_below = 90;                    // aspiration window below the expected score
    int16_t window_above = 90;                    // aspiration window above the expected score
    bool operator==(const turn_data&) const = default;
};
extern turn_data turn;

// The computer's move for side, in three parts so that the screen can show the move between
// them; computer_turn runs them all, showing nothing. The search reports through reporting.
//
// Searches (or takes the book or the mating line). Mode 2 searches until the poll stops it, keeps
// search_depth and the tables for the next mode-1 call to continue, and returns false. Mode 1 then
// plays root entry 0 unless the computer is mated or the position came up a third time, leaves
// its text in move_text (empty when nothing is played) and returns true.
bool search_computer_move(int side, int mode);

// True when search_computer_move played its move.
bool computer_move_played();

// After the move is announced: a mate either way ends the game, and an ended game expects no reply.
void settle_game_end();

// Records the move just played (its marks, score, nodes and depth), charges it to the clock and
// leaves search_depth 0 for the next turn.
void record_computer_move(int side);

// The whole turn without a screen: search, settle the game's end, record.
void computer_turn(int side, int mode);

// Plays on along the announced mating line when the opponent made the expected reply: the line's
// next move goes to root entry 0 with its mate score. Otherwise forgets the line (mate_moves -1).
void follow_mate_line();

// Starts the search of a new game: nothing announced or offered yet, full extensions, the standard
// windows and depth, no contempt, and ply 0 (the move before the root) no capture, no push, no score.
void reset_search();

// Starts the search of a restored game: no think-ahead iteration to go on with, nothing announced,
// offered or urged yet, and no mating line, which belonged to the game on the board before (followed,
// it would play its next move without a search, or look up the last move of an empty record).
void reset_search_for_restore();

// Makes the game one that nobody watches, for the headless tool and the tests, after the resets of
// a new game or a set-up position: nothing drawn and nothing waited for. The thinking display,
// sounds, the alarm, opening announcements and thinking ahead go off; the resignation counts as
// offered and urged already, as either would wait for an answer; no mating line or shown line is
// carried into the next turn; and the book is off until the caller switches it on.
void set_up_headless_game();
