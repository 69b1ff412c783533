// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "position/board_model.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "position/scores.h"

// The ordering scores that decide which move the search tries next: a suggested move, four killer
// slots, a mate killer and a history table, kept up to date by the search after each full-width
// node; add_move scores and appends every move that list_moves generates.

using killer_table = std::array<move_code, MAX_PLY>;  // one move_code per ply; 0 when none
// Unsigned 8-bit counters by mover, indexed from-square x 64 + to-square.
using history_table = std::array<std::array<uint8_t, SQUARE_COUNT * SQUARE_COUNT>, 2>;

inline constexpr int ORDER_OFFSET = 20000;          // list_moves scores sit this far below zero
inline constexpr int TRY_FIRST_BONUS = 2000;        // the suggested move
inline constexpr int RECAPTURE_BONUS = 500;         // a capture on the square the last move went to
inline constexpr int PROMOTION_BONUS = 800;         // a pawn reaching the last rank
inline constexpr int SEVENTH_BONUS = 600;           // a pawn reaching rank 2 or 7
inline constexpr int HISTORY_LIMIT = 150;           // a history counter stops growing from here
inline constexpr int QUIET_PROMOTION_SCORE = 1100;  // quiescence score of a queen promotion
// Bonus of the four bonus_moves slots, in order.
inline constexpr std::array<int16_t, 4> BONUS_SCORES = {60, 50, 40, 30};

struct ordering_data {
    killer_table killer_1{};     // most recent move that cut off at the ply
    killer_table killer_2{};     // the cut-off move before killer_1
    killer_table killer_3{};     // best move of the last node at the ply that did not cut off
    killer_table mate_killer{};  // move that last gave a mate score at the ply; the previous best line
                                 // between iterations
    history_table history{};     // cut-off counters by mover and from/to squares
    move_code try_first = 0;     // the suggested move of the list being generated; 0 if none
    std::array<move_code, 4> bonus_moves{};  // the killers offered to that list, in falling bonus
    move_code reply_hint = 0;                // the reply the search stored with the move just made; 0 if none
    bool operator==(const ordering_data&) const = default;
};
extern ordering_data ordering;

// Clears the history and every killer and mate killer: the start of a fresh search.
void reset_move_ordering();

// Loads the ordering context for the list of ply: try_first is the search's reply hint when it has
// one, else the ply's mate killer; bonus_moves are the ply's three killers and killer_1 of two
// plies up. Called by list_moves before it generates.
void load_ordering_context(int ply);

// The bonus of the move code from the suggested move and the killers: the suggested move beats
// everything, then the killers in their order, first match only.
inline int ordering_bonus(move_code code) {
    if (code == ordering.try_first) return TRY_FIRST_BONUS;
    for (int i = 0; i < 4; i++) {
        if (code == ordering.bonus_moves[i]) return BONUS_SCORES[i];
    }
    return 0;
}

// True when the suggested move or a killer may start from square; false proves that no move of the
// piece there earns a bonus, so that its moves skip the five comparisons.
inline bool may_have_bonus(int square) {
    // One test of the five, without a branch for each.
    return ((code_from(ordering.try_first) == square) | (code_from(ordering.bonus_moves[0]) == square) |
            (code_from(ordering.bonus_moves[1]) == square) | (code_from(ordering.bonus_moves[2]) == square) |
            (code_from(ordering.bonus_moves[3]) == square)) != 0;
}

// may_have_bonus for every square at once: the squares the suggested move and the killers start
// from. Any square outside it has no move with a bonus; one inside may have one.
inline square_set bonus_from_squares() {
    const auto from_bit = [](move_code code) { return square_set{1} << (code_from(code) & 63); };
    return from_bit(ordering.try_first) | from_bit(ordering.bonus_moves[0]) |
           from_bit(ordering.bonus_moves[1]) | from_bit(ordering.bonus_moves[2]) |
           from_bit(ordering.bonus_moves[3]);
}

// add_move on an explicit slot of the move buffer: writes the entries from slot on and returns the
// next free slot. Unless SCORED, the entries get their flags but no ordering score: for a walk
// that wants the moves, not their order. bonus false proves that the move earns no bonus from the
// suggested move and the killers (may_have_bonus), so that it skips their comparisons.
template <bool SCORED = true>
inline int append_move(int slot, int from, int to, int flags, int opponent, bool bonus = true) {
    int score = 0;
    if constexpr (SCORED) {
        // 1. The suggested move and the killers.
        score = bonus ? ordering_bonus(make_move_code(from, to)) : 0;
        // 2. Moves that cut off before in the game's searches come earlier.
        const int mover = opponent_of[opponent];
        score += ordering.history[mover][from * SQUARE_COUNT + to];
    }
    // 3. Captures: the most valuable victim by the least valuable attacker, recaptures first.
    const int victim = position.board[to].kind;
    const int attacker = position.board[from].kind;
    if (victim != NO_PIECE) {
        flags |= CAPTURING;
        if constexpr (SCORED) {
            if (to == last_to) score += RECAPTURE_BONUS;
            score += piece_value[victim] - attacker;
        }
    }
    // 4. Pawn moves: promotions get four entries, best kind first; seventh-rank pushes rank high.
    if (attacker == PAWN) {
        const int rank = rank_of(to);
        if (rank == 0 || rank == 7) {
            const int base = score + PROMOTION_BONUS - ORDER_OFFSET;
            const uint16_t promo = static_cast<uint16_t>(flags | PROMOTION);
            move_buffer[slot + 0] = {static_cast<int16_t>(from), static_cast<int16_t>(to),
                                     static_cast<int16_t>(base), 0, static_cast<uint16_t>(promo | QUEEN)};
            move_buffer[slot + 1] = {static_cast<int16_t>(from), static_cast<int16_t>(to),
                                     static_cast<int16_t>(base - 200), 0,
                                     static_cast<uint16_t>(promo | KNIGHT)};
            move_buffer[slot + 2] = {static_cast<int16_t>(from), static_cast<int16_t>(to),
                                     static_cast<int16_t>(base - 250), 0,
                                     static_cast<uint16_t>(promo | ROOK)};
            move_buffer[slot + 3] = {static_cast<int16_t>(from), static_cast<int16_t>(to),
                                     static_cast<int16_t>(base - 300), 0,
                                     static_cast<uint16_t>(promo | BISHOP)};
            return slot + 4;
        }
        if (rank == 1 || rank == 6) {
            flags |= TO_SEVENTH;
            if constexpr (SCORED) score += SEVENTH_BONUS;
        } else if (to == position.ep_target) {
            flags |= EN_PASSANT;
        }
    }
    // 5. Offset the score so that the search's own scores of searched moves sort above it.
    move_buffer[slot] = {static_cast<int16_t>(from), static_cast<int16_t>(to),
                         static_cast<int16_t>(score - ORDER_OFFSET), 0, static_cast<uint16_t>(flags)};
    return slot + 1;
}

// append_move for a piece other than a pawn, given what is the same for all its moves: its kind,
// its history row (history[mover] from from * SQUARE_COUNT on) and may_have_bonus(from). The
// victim is the kind on to, NO_PIECE for a quiet move. Unless SCORED, the entry is not scored.
template <bool SCORED = true>
inline int append_piece_move(int slot, int from, int to, int attacker, int victim, const uint8_t* history_row,
                             bool bonus) {
    int score = 0;
    if constexpr (SCORED) {
        score = bonus ? ordering_bonus(make_move_code(from, to)) : 0;
        score += history_row[to];
    }
    int flags = 0;
    if (victim != NO_PIECE) {
        flags = CAPTURING;
        if constexpr (SCORED) {
            if (to == last_to) score += RECAPTURE_BONUS;
            score += piece_value[victim] - attacker;
        }
    }
    move_buffer[slot] = {static_cast<int16_t>(from), static_cast<int16_t>(to),
                         static_cast<int16_t>(score - ORDER_OFFSET), 0, static_cast<uint16_t>(flags)};
    return slot + 1;
}

// Appends the move from -> to of the side other than opponent to the list of ply with its ordering
// score, adding CAPTURING, PROMOTION (four entries: queen, knight, rook, bishop), TO_SEVENTH and
// EN_PASSANT as the board says. flags is 0, CAPTURING or CASTLING. Inline: it runs for every move.
inline void add_move(int ply, int from, int to, int flags, int opponent) {
    ply_first[ply + 1] = static_cast<int16_t>(append_move(ply_first[ply + 1], from, to, flags, opponent));
}

// The quiescence ordering score of the capture from -> to: the victim's value and positional score
// less the attacker's kind number, the expected gain that the futility cut adds to the static score.
inline int capture_score(int from, int to) {
    return piece_value[position.board[static_cast<std::size_t>(to)].kind] + position.board[to].value -
           position.board[from].kind;
}

// Records the best entry of a full-width node at ply (side to move there, depth > 0, best its score
// against beta): raises the history counter, updates the killers unless the move goes to the square
// the previous move went to (a recapture), and sets or clears the ply's mate killer.
void record_best_move(int side, int ply, int depth, const move_node& node, int best, int beta);

// Brings the entry with the greatest score among move_buffer[first .. last] (inclusive; the earliest
// on ties) to first by swapping the two entries.
void pick_best(int first, int last);

// The search picks from a node's list once per move tried, so it scans keys instead of entries: a
// key holds the entry's score in its high half and 0xFFFF minus the entry's index in its low half,
// so that the greatest key is the greatest score and, among equal scores, the earliest entry. The
// keys sit in one dense array beside the move buffer, which a maximum over plain integers scans
// four at a time; PICK_LANES keys of room after the last entry take the scan's end.
inline constexpr int PICK_LANES = 4;
using pick_key_table = std::array<int32_t, MOVE_BUFFER_SIZE + PICK_LANES>;  // indexed like move_buffer
extern pick_key_table pick_keys;

inline int32_t pick_key(int score, int index) {
    return score * 65536 + (0xFFFF - index);
}

// Sets the keys of move_buffer[first .. last] from their scores; needed before pick_best_keyed.
inline void load_pick_keys(int first, int last) {
    for (int i = first; i <= last; i++) pick_keys[i] = pick_key(move_buffer[i].score, i);
}

// Four keys, which the compiler handles as many at a time as the processor can.
using pick_lanes = int32_t __attribute__((vector_size(4 * PICK_LANES)));

// pick_best for a list whose keys load_pick_keys set and whose entries first .. last have not
// changed since, but by the swaps of pick_best_keyed; keeps the keys of first + 1 .. last right.
// The keys after last belong to the lists of deeper plies, which are done with when their parent
// picks: the smallest key there makes every scan a whole number of four-key steps, one for most
// lists, so that the scan's length hardly ever varies from one pick to the next.
inline void pick_best_keyed(int first, int last) {
    int32_t* keys = &pick_keys[first];
    const pick_lanes none = {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
    std::memcpy(&pick_keys[last + 1], &none, sizeof none);
    pick_lanes best;
    std::memcpy(&best, keys, sizeof best);
    for (int i = PICK_LANES; i <= last - first; i += PICK_LANES) {
        pick_lanes more;
        std::memcpy(&more, keys + i, sizeof more);
        best = more > best ? more : best;
    }
    int32_t top = best[0];
    for (int k = 1; k < PICK_LANES; k++) top = std::max(top, best[k]);
    const int chosen = 0xFFFF - (top & 0xFFFF);
    if (chosen == first) return;
    std::swap(move_buffer[first], move_buffer[chosen]);
    pick_keys[chosen] = pick_key(move_buffer[chosen].score, chosen);
}
