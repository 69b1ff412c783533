// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// Three looks at single pieces during a full scoring, with both attack maps built: the sliding
// scan of a bishop or rook (mobility, king-zone bonus, pins and discovered-attack set-ups), the
// safety of a king (weak squares around it and on the lines to it), and whether an attacked piece
// has anywhere safe to go.

// Penalty by the number of weak squares found around a king, 0 .. 35.
// clang-format off
inline constexpr std::array<int16_t, 36> king_danger = {
    0, -8, -20, -36, -52, -68, -80, -80, -80, -80, -80, -80, -80, -80, -80, -80, -80, -80,
    -80, -80, -80, -80, -80, -80, -80, -80, -80, -80, -80, -80, -80, -80, -80, -80, -80, -80};
// clang-format on

// Walks the rays of the bishop or rook on sq: adds the king-zone, pin and discovery terms to v and
// leaves in count the empty squares reached (also behind a first piece). May add to hung_count of
// the enemy for a pinned piece that is not held.
void slider_scan(int sq, int& v, int& count);

// slider_scan for a piece known to be of KIND (BISHOP or ROOK).
template <int KIND>
void scan_lines(int sq, int& v, int& count);

// Adds to v the safety terms of the king on sq: weak squares on the lines and knight squares the
// enemy can use, squares next to the king the enemy controls, and the pawn shield.
void king_safety(int sq, int& v);

// 1 when the piece of kind on sq has no safe square to go to, else 0. Not for kings.
int trapped(int sq, int kind);

// trapped for a piece known to be of KIND (PAWN .. QUEEN).
template <int KIND>
int trapped_as(int sq);
