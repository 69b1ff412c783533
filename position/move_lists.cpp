// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/move_lists.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "position/move_ordering.h"
#include "position/square_sets.h"

namespace {

using history_row = std::array<uint8_t, SQUARE_COUNT>;  // history counters from one square, by to-square

// What a list begun with its best capture alone needs to be completed as it would have been listed.
struct begun_list {
    bool open = false;                       // begun with the capture alone, not yet completed
    int16_t side = WHITE;                    // the side to move at the node
    move_code try_first = 0;                 // the ordering context when begun
    std::array<move_code, 4> bonus_moves{};  // the killers offered when begun
    int16_t last_to = -1;                    // last_to when begun
    int16_t ep_target = -1;                  // the en passant square when begun
    piece_list squares{};                    // the side's piece list when begun, slot 0 the king
    int16_t last_slot = 0;                   // its highest slot in use
    uint16_t kept_rows = 0;                  // bit s: the counters of slot s's square are in kept_rows_of
};

std::array<begun_list, MAX_PLY> begun;

// By ply, then slot, the history counters as they were when the list was begun, for the rows kept.
// Apart from begun, so that the rarely written rows do not share memory pages with it.
std::array<std::array<history_row, PIECE_SLOTS>, MAX_PLY> kept_rows_of;

// The plies whose lists are open, in the order they were begun.
std::array<int8_t, MAX_PLY> open_plies{};
int open_count = 0;

void close_list(int ply) {
    begun[ply].open = false;
    for (int i = 0; i < open_count; i++) {
        if (open_plies[i] == ply) {
            for (int k = i + 1; k < open_count; k++) open_plies[k - 1] = open_plies[k];
            open_count--;
            return;
        }
    }
}

// The greatest ordering score that any entry of side's list other than the captures of a man could
// have, best being the best capture: the suggested move's or a killer's bonus, the largest history
// counter, and a pawn's push to a seventh rank or its promotion. (Entries after a promotion's first
// score below it.)
int quiet_bound(int side, move_code best) {
    int bonus = 0;
    if (ordering.try_first != NO_MOVE && ordering.try_first != best) {
        bonus = TRY_FIRST_BONUS;
    } else {
        for (int i = 0; i < 4; i++) {
            if (ordering.bonus_moves[i] != NO_MOVE && ordering.bonus_moves[i] != best) {
                bonus = BONUS_SCORES[i];
                break;
            }
        }
    }
    // A push onto rank index 1 or 6 earns the seventh-rank bonus whichever side makes it, and a
    // push onto the last rank the promotion bonus.
    constexpr square_set RANK_0 = 0xFFULL;
    const square_set pawns = position.kind_squares[PAWN] & position.side_squares[side];
    const square_set pushed = side == WHITE ? pawns << 8 : pawns >> 8;
    int pawn = 0;
    if ((pushed & (RANK_0 | RANK_0 << 56)) != 0) {
        pawn = PROMOTION_BONUS;
    } else if ((pushed & (RANK_0 << 8 | RANK_0 << 48)) != 0) {
        pawn = SEVENTH_BONUS;
    }
    return bonus + UINT8_MAX + pawn;
}

}  // namespace

void begin_move_list(int side, int ply) {
    begun_list& b = begun[ply];
    if (b.open) close_list(ply);
    load_ordering_context(ply);
    move_node best;
    if (best_listed_capture(side, best) &&
        best.score + ORDER_OFFSET > quiet_bound(side, make_move_code(best.from, best.to))) {
        const int first = ply_first[ply];
        move_buffer[first] = best;
        ply_first[ply + 1] = static_cast<int16_t>(first + 1);
        b.open = true;
        b.side = static_cast<int16_t>(side);
        b.try_first = ordering.try_first;
        b.bonus_moves = ordering.bonus_moves;
        b.last_to = last_to;
        b.ep_target = position.ep_target;
        b.squares = position.piece_squares[side];
        b.last_slot = position.last_slot[side];
        b.kept_rows = 0;
        open_plies[open_count++] = static_cast<int8_t>(ply);
        return;
    }
    list_moves_from(side, ply, position.piece_squares[side], position.last_slot[side]);
}

int complete_move_list(int side, int ply, int last, bool go_on) {
    begun_list& b = begun[ply];
    if (!b.open) return last;
    close_list(ply);
    if (!go_on) return last;
    const int first = ply_first[ply];
    const move_node searched = move_buffer[first];
    // 1. The counters, context, last move and en passant square of when the list was begun.
    auto& history = ordering.history[side];
    for (int s = 0; s <= b.last_slot; s++) {
        if ((b.kept_rows & (1u << s)) == 0) continue;
        uint8_t* live = &history[b.squares[s] * SQUARE_COUNT];
        std::swap_ranges(live, live + SQUARE_COUNT, kept_rows_of[ply][s].begin());
    }
    ordering.try_first = b.try_first;
    ordering.bonus_moves = b.bonus_moves;
    const int16_t last_to_now = last_to;
    last_to = b.last_to;
    position.ep_target = b.ep_target;
    // 2. The whole list, and back to the counters and squares of now.
    list_moves_from(side, ply, b.squares, b.last_slot);
    position.ep_target = -1;
    last_to = last_to_now;
    for (int s = 0; s <= b.last_slot; s++) {
        if ((b.kept_rows & (1u << s)) == 0) continue;
        uint8_t* live = &history[b.squares[s] * SQUARE_COUNT];
        std::swap_ranges(live, live + SQUARE_COUNT, kept_rows_of[ply][s].begin());
    }
    // 3. Picking the searched entry first swapped it with the list's first entry.
    const int end = ply_first[ply + 1];
    const uint16_t flags = searched.flags & ~(DECIDED | DRAWN);
    int chosen = first;
    while (chosen < end - 1 && !(move_buffer[chosen].from == searched.from &&
                                 move_buffer[chosen].to == searched.to && move_buffer[chosen].flags == flags))
        chosen++;
    move_buffer[chosen] = move_buffer[first];
    move_buffer[first] = searched;
    load_pick_keys(first + 1, end - 1);
    return end - 1;
}

void keep_history_row(int side, int from) {
    for (int i = 0; i < open_count; i++) {
        const int ply = open_plies[i];
        begun_list& b = begun[ply];
        if (b.side != side) continue;
        for (int s = 0; s <= b.last_slot; s++) {
            if (b.squares[s] != from) continue;
            if ((b.kept_rows & (1u << s)) == 0) {
                const uint8_t* live = &ordering.history[side][from * SQUARE_COUNT];
                std::copy(live, live + SQUARE_COUNT, kept_rows_of[ply][s].begin());
                b.kept_rows = static_cast<uint16_t>(b.kept_rows | (1u << s));
            }
            break;
        }
    }
}

void reset_move_lists() {
    for (int i = 0; i < open_count; i++) begun[open_plies[i]].open = false;
    open_count = 0;
}
