// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/legal_moves.h"

#include "position/make_unmake.h"

std::vector<move_node> legal_moves(int side, int ply) {
    std::vector<move_node> moves;
    if (ply == 1) ply_first[1] = 0;
    list_moves(side, ply);
    const int16_t ep = position.ep_target;
    for (int i = ply_first[ply]; i < ply_first[ply + 1]; i++) {
        const move_node node = move_buffer[i];
        int16_t captured_kind = 0;
        int16_t captured_side = 0;
        int16_t from_score = 0;
        int16_t to_score = 0;
        apply_move(side, node, captured_kind, captured_side, from_score, to_score);
        const bool legal = !is_in_check(side);
        retract_move(side, node, captured_kind, captured_side, from_score, to_score);
        position.ep_target = ep;
        if (legal) moves.push_back(node);
    }
    return moves;
}
