#include "position/perft.h"

#include "position/attack_test.h"
#include "position/legal_moves.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"

int64_t perft(int side, int depth, int ply) {
    if (depth <= 0) return 1;
    const int opponent = opponent_of[side];
    // retract_move clears ep_target; the siblings of each move need it back.
    const int16_t ep_target = position.ep_target;
    list_moves(side, ply);
    int64_t nodes = 0;
    const int last = ply_first[ply + 1];
    for (int i = ply_first[ply]; i < last; i++) {
        const move_node& node = move_buffer[i];
        int16_t captured_kind = 0;
        int16_t captured_side = 0;
        int16_t from_score = 0;
        int16_t to_score = 0;
        apply_move(side, node, captured_kind, captured_side, from_score, to_score);
        if (!is_in_check(side)) {
            nodes += depth == 1 ? 1 : perft(opponent, depth - 1, ply + 1);
        }
        retract_move(side, node, captured_kind, captured_side, from_score, to_score);
        position.ep_target = ep_target;
    }
    return nodes;
}
