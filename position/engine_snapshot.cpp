// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/engine_snapshot.h"

// Copies the engine's global state into a caller's snapshot and back, field by field. The two
// functions mirror each other: a field added to engine_snapshot needs an assignment in both, or a
// restore leaves that state as the moves played in between made it.
void take_engine_snapshot(engine_snapshot& snapshot) {
    snapshot.position = position;
    snapshot.record = game_record;
    snapshot.last_played = last_played;
    snapshot.irreversible_at = irreversible_at;
    snapshot.last_from = last_from;
    snapshot.last_to = last_to;
    snapshot.move_gain = move_gain;
    snapshot.move_buffer = move_buffer;
    snapshot.ply_first = ply_first;
    snapshot.ordering = ordering;
    snapshot.piece_counts = piece_counts;
}

// Needs a snapshot filled by take_engine_snapshot; a default-constructed one would install a board
// without kings.
void restore_engine_snapshot(const engine_snapshot& snapshot) {
    position = snapshot.position;
    game_record = snapshot.record;
    last_played = snapshot.last_played;
    irreversible_at = snapshot.irreversible_at;
    last_from = snapshot.last_from;
    last_to = snapshot.last_to;
    move_gain = snapshot.move_gain;
    move_buffer = snapshot.move_buffer;
    ply_first = snapshot.ply_first;
    ordering = snapshot.ordering;
    piece_counts = snapshot.piece_counts;
}
