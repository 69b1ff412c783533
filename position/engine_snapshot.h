// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "position/board_model.h"
#include "position/game_record.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "position/move_ordering.h"

// Everything of the engine that listing, making and taking back moves writes: the position, the
// game record, apply_move's fields of the last move, the move lists and the ordering tables, the
// piece counts. Whoever plays moves on the engine's own tables for a question of its own (a replay
// of a saved game) takes a snapshot first and puts it back afterwards, so that the game in progress
// is as it was. Large (the move lists): keep one in static storage, not on a small stack.
struct engine_snapshot {
    position_data position{};         // the current position
    game_record_table record{};       // the game record
    int16_t last_played = -1;         // its last entry
    int16_t irreversible_at = 0;      // its last capture, pawn move or castling
    int16_t last_from = -1;           // from-square of apply_move's last move
    int16_t last_to = -1;             // to-square of apply_move's last move
    int16_t move_gain = 0;            // positional change of apply_move's last move
    move_buffer_table move_buffer{};  // the lists of every ply
    ply_index_table ply_first{};      // where each ply's list starts
    ordering_data ordering{};         // killers, history and the context of the list made last
    piece_count_data piece_counts{};  // the piece counts a promotion changes
    bool operator==(const engine_snapshot&) const = default;
};

// Copies the engine's state into snapshot.
void take_engine_snapshot(engine_snapshot& snapshot);

// Puts the engine's state of snapshot back, every field of it.
void restore_engine_snapshot(const engine_snapshot& snapshot);
