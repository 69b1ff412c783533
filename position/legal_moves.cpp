// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/legal_moves.h"

#include "position/make_unmake.h"

// Lists side's moves, then keeps those whose trial leaves its king unattacked.
std::vector<move_node> legal_moves(int side, int ply) {
    std::vector<move_node> moves;
    // At deeper plies ply_first[ply] must already hold the list's start.
    if (ply == 1) ply_first[1] = 0;
    list_moves(side, ply);
    for (int i = ply_first[ply]; i < ply_first[ply + 1]; i++) {
        const move_node node = move_buffer[i];
        if (try_move(side, node)) moves.push_back(node);
    }
    return moves;
}
