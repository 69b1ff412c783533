// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/stage.h"

#include <bit>
#include <cstring>

#include "position/make_unmake.h"
#include "position/square_sets.h"

stage_data eval_stage;
turn_tables eval_tables;

namespace {

// Above this much non-pawn material on the board the game is in its opening (stage 0).
constexpr int OPENING_MATERIAL = 6600;
// Below this much the game is a bare endgame (stage 10).
constexpr int ENDGAME_MATERIAL = 1400;
// Each stage takes this much non-pawn material off the board.
constexpr int STAGE_STEP = 520;
// late_stage starts to rise below this much, a step each STAGE_LATE_STEP.
constexpr int LATE_MATERIAL = 3600;
constexpr int LATE_STEP = 220;

// The number of attackers of each square, as sets of squares, one per binary digit of the count:
// a side has at most 16 men. Eight attackers of one square hardly ever happen, so the narrow
// counter (WIDE false) keeps three digits and only notes where a fourth would be needed.
template <bool WIDE>
struct attack_counts {
    square_set ones = 0;      // squares whose count has 1 in its lowest digit
    square_set twos = 0;      // ... 2
    square_set fours = 0;     // ... 4
    square_set eights = 0;    // ... 8 (WIDE only)
    square_set sixteens = 0;  // ... 16 (WIDE only)
    square_set overflow = 0;  // narrow: squares that reached eight attackers
    // One more attacker on every square of targets: binary addition, digit by digit.
    void add(square_set targets) {
        const square_set carry_one = ones & targets;
        ones ^= targets;
        const square_set carry_two = twos & carry_one;
        twos ^= carry_one;
        const square_set carry_four = fours & carry_two;
        fours ^= carry_two;
        if constexpr (WIDE) {
            const square_set carry_eight = eights & carry_four;
            eights ^= carry_four;
            sixteens |= carry_eight;
        } else {
            overflow |= carry_four;
        }
    }
};

// The words are put together byte by byte, the count first: its byte is the low one only where
// the low byte of a word comes first in memory, as on every machine the program is built for.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);

// Sixteen bytes, or two 64-bit sets, that the compiler handles in one register where the processor
// has them, and element by element where it has not.
using byte_lanes = uint8_t __attribute__((vector_size(16)));
using set_lanes = uint64_t __attribute__((vector_size(16)));

// The bytes of a and b interleaved, from the low half (first) or the high half (second) of each.
inline byte_lanes interleave_low_bytes(byte_lanes a, byte_lanes b) {
    return __builtin_shufflevector(a, b, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
}
inline byte_lanes interleave_high_bytes(byte_lanes a, byte_lanes b) {
    return __builtin_shufflevector(a, b, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
}
// The same with pairs and with fours of bytes.
inline byte_lanes interleave_low_pairs(byte_lanes a, byte_lanes b) {
    return __builtin_shufflevector(a, b, 0, 1, 16, 17, 2, 3, 18, 19, 4, 5, 20, 21, 6, 7, 22, 23);
}
inline byte_lanes interleave_high_pairs(byte_lanes a, byte_lanes b) {
    return __builtin_shufflevector(a, b, 8, 9, 24, 25, 10, 11, 26, 27, 12, 13, 28, 29, 14, 15, 30, 31);
}
inline byte_lanes interleave_low_fours(byte_lanes a, byte_lanes b) {
    return __builtin_shufflevector(a, b, 0, 1, 2, 3, 16, 17, 18, 19, 4, 5, 6, 7, 20, 21, 22, 23);
}
inline byte_lanes interleave_high_fours(byte_lanes a, byte_lanes b) {
    return __builtin_shufflevector(a, b, 8, 9, 10, 11, 24, 25, 26, 27, 12, 13, 14, 15, 28, 29, 30, 31);
}

// The set in the low half, nothing in the high half.
inline byte_lanes set_bytes(square_set set) {
    const set_lanes lanes = {set, 0};
    return __builtin_bit_cast(byte_lanes, lanes);
}

// Each 64-bit half read as eight rows of eight bits, a row a byte, turned so that bit j of byte i
// becomes bit i of byte j: three exchanges of ever larger blocks.
inline byte_lanes turn_bit_squares(byte_lanes bytes) {
    set_lanes x = __builtin_bit_cast(set_lanes, bytes);
    set_lanes t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAULL;
    x = x ^ t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCULL;
    x = x ^ t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ULL;
    x = x ^ t ^ (t << 28);
    return __builtin_bit_cast(byte_lanes, x);
}

// Eight sets made into one byte per square, bit j of square s's byte being square s of sets[j]:
// the bytes of the sets are first gathered chunk by chunk (eight squares, one byte of each set),
// then each chunk's 8 x 8 bits are turned. bytes[m] holds the squares of chunks 2m and 2m + 1.
inline void square_bytes(const std::array<square_set, 8>& sets, std::array<byte_lanes, 4>& bytes) {
    const byte_lanes s01 = interleave_low_bytes(set_bytes(sets[0]), set_bytes(sets[1]));
    const byte_lanes s23 = interleave_low_bytes(set_bytes(sets[2]), set_bytes(sets[3]));
    const byte_lanes s45 = interleave_low_bytes(set_bytes(sets[4]), set_bytes(sets[5]));
    const byte_lanes s67 = interleave_low_bytes(set_bytes(sets[6]), set_bytes(sets[7]));
    const byte_lanes low_0123 = interleave_low_pairs(s01, s23);
    const byte_lanes high_0123 = interleave_high_pairs(s01, s23);
    const byte_lanes low_4567 = interleave_low_pairs(s45, s67);
    const byte_lanes high_4567 = interleave_high_pairs(s45, s67);
    bytes[0] = turn_bit_squares(interleave_low_fours(low_0123, low_4567));
    bytes[1] = turn_bit_squares(interleave_high_fours(low_0123, low_4567));
    bytes[2] = turn_bit_squares(interleave_low_fours(high_0123, high_4567));
    bytes[3] = turn_bit_squares(interleave_high_fours(high_0123, high_4567));
}

void set_weights(int s) {
    stage_data& g = eval_stage;
    g.w_blocked_centre_pawn = -15;
    g.w_backward_blocked = -4;
    g.w_doubled = -14;
    g.w_backward_open = -4;
    g.w_pawn_shelter = static_cast<int16_t>(10 - s);
    g.w_advance = 10;
    g.w_advance_isolated = 7;
    g.w_pawn_base = static_cast<int16_t>(s);
    g.w_knight_near_enemy = static_cast<int16_t>((s + 2) / 3);
    g.w_knight_safe_file = static_cast<int16_t>((s + 6) / 2);
    g.w_bishop_safe_file = static_cast<int16_t>((s + 6) / 2);
    g.w_bishop_base = static_cast<int16_t>(2 * s);
    g.w_rook_half_open = 10;
    g.w_rook_open = 4;
    g.w_rook_base = static_cast<int16_t>(6 * s);
    g.w_discovery = 8;
    g.w_pin = 10;
    g.w_king_file_own = static_cast<int16_t>((3 * s - 30) / 2);
    g.w_king_file_enemy = static_cast<int16_t>(g.w_king_file_own / 2);
    g.w_castled = static_cast<int16_t>(10 - s);
    g.w_king_moved = static_cast<int16_t>(-40 / (s + 1));
    g.w_king_zone = static_cast<int16_t>((10 - s) / 2);
    g.w_king_safety = static_cast<int16_t>(s < 8 ? 16 - 2 * s : 0);
    g.w_attacked = -6;
    g.w_hung = -8;
    g.w_two_hung = -12;
}

// True when no square from sq onward in steps of step (up or down the file) has an attack word of
// side's enemy pawns: no enemy pawn can ever attack a piece standing there.
bool safe_from_pawns(int sq, int step, const attack_words& enemy) {
    for (int u = sq; u >= 0 && u < SQUARE_COUNT; u += step) {
        if (enemy[u] >= PAWN_ATTACK) return false;
    }
    return true;
}

// True when the pawn on p of the side moving by step has no pawn in front of it and no square
// ahead that an enemy pawn attacks together with other pieces or more than once.
bool is_free_pawn(int p, int step, const attack_words& enemy) {
    for (int u = p + step; u >= 0 && u < SQUARE_COUNT; u += step) {
        if (position.board[u].kind == PAWN || enemy[u] > PAWN_ATTACK) return false;
    }
    return true;
}

bool has_pawns_beside(int side, int f) {
    const file_counts& pawns = position.file_pawns[side];
    return (f > 0 && pawns[f - 1] != 0) || (f < 7 && pawns[f + 1] != 0);
}

// The pawns' stop squares, each with the weight of the king's pull towards it: five for a passed
// pawn, one for any other.
struct pawn_stops {
    std::array<int16_t, 2 * PIECE_SLOTS> square;  // the stop squares
    std::array<int16_t, 2 * PIECE_SLOTS> weight;  // 5 or 1
    int count;                                    // entries in use
};

pawn_stops find_pawn_stops() {
    pawn_stops stops{};
    for (int side = WHITE; side <= BLACK; side++) {
        const int step = side == WHITE ? 8 : -8;
        const attack_words& enemy = eval_tables.attack_map[opponent_of[side]];
        const piece_list& pieces = position.piece_squares[side];
        for (int slot = 1; slot <= position.last_slot[side]; slot++) {
            const int p = pieces[slot];
            if (position.board[p].kind != PAWN) continue;
            // A pawn the board editor left on its last rank has no square to go to, so no stop.
            if (rank_of(p) == (side == WHITE ? 7 : 0)) continue;
            stops.square[stops.count] =
                static_cast<int16_t>(rank_of(p) == seventh_rank[side] ? p + step : p + 2 * step);
            stops.weight[stops.count] = static_cast<int16_t>(is_free_pawn(p, step, enemy) ? 5 : 1);
            stops.count++;
        }
    }
    return stops;
}

// The pull of the pawns' stop squares on a king standing on sq.
int pawn_stop_pull(const pawn_stops& stops, int sq) {
    int pull = 0;
    for (int i = 0; i < stops.count; i++) pull += stops.weight[i] * manhattan_distance[sq][stops.square[i]];
    return pull;
}

// build_attacks with the counter of WIDE; false when the narrow counter overflowed, the words
// then being wrong.
template <bool WIDE>
bool build_attacks_with(int side, attack_words& map) {
    // A word is the count of its attackers with their class bits ORed above it, so the order in
    // which the men add to it does not matter. Each man's targets are one square set; the counts
    // are kept as sets too, one per binary digit, and each class as the set of squares it attacks.
    // The words are then put together from the sets sixteen squares at a time, without a branch.
    const auto& kinds = position.kind_squares;
    const square_set own = position.side_squares[side];
    const square_set occupied = own | position.side_squares[opponent_of[side]];
    attack_counts<WIDE> counts;
    // Pawns, those that capture towards the a-file and those that capture towards the h-file.
    const square_set pawns = kinds[PAWN] & own;
    const square_set west = pawns & ~FILE_A_SQUARES;
    const square_set east = pawns & ~FILE_H_SQUARES;
    const square_set west_targets = side == WHITE ? west << 7 : west >> 9;
    const square_set east_targets = side == WHITE ? east << 9 : east >> 7;
    counts.add(west_targets);
    counts.add(east_targets);
    square_set knight_targets = 0;
    for (square_set men = kinds[KNIGHT] & own; men != 0; men &= men - 1) {
        const square_set targets = square_sets.knight[std::countr_zero(men)];
        counts.add(targets);
        knight_targets |= targets;
    }
    square_set bishop_targets = 0;
    for (square_set men = kinds[BISHOP] & own; men != 0; men &= men - 1) {
        const square_set targets = bishop_attacks(std::countr_zero(men), occupied);
        counts.add(targets);
        bishop_targets |= targets;
    }
    square_set rook_targets = 0;
    for (square_set men = kinds[ROOK] & own; men != 0; men &= men - 1) {
        const square_set targets = rook_attacks(std::countr_zero(men), occupied);
        counts.add(targets);
        rook_targets |= targets;
    }
    square_set queen_targets = 0;
    for (square_set men = kinds[QUEEN] & own; men != 0; men &= men - 1) {
        const int s = std::countr_zero(men);
        const square_set targets = rook_attacks(s, occupied) | bishop_attacks(s, occupied);
        counts.add(targets);
        queen_targets |= targets;
    }
    square_set king_targets = 0;
    for (square_set men = kinds[KING] & own; men != 0; men &= men - 1) {
        const square_set targets = square_sets.king[std::countr_zero(men)];
        counts.add(targets);
        king_targets |= targets;
    }
    // The class bits, ORed: a knight's and a bishop's share the minor bit.
    const square_set pawn_targets = west_targets | east_targets;
    // The words: the count's digits make the low byte of each square, the classes the high one.
    const square_set minor_targets = knight_targets | bishop_targets;
    std::array<byte_lanes, 4> count_bytes;
    std::array<byte_lanes, 4> class_bytes;
    square_bytes({counts.ones, counts.twos, counts.fours, counts.eights, counts.sixteens, 0, 0, 0},
                 count_bytes);
    // The bits of attack_bits, from the king's (0x0100) up to the pawn's (0x4000).
    square_bytes({king_targets, queen_targets, rook_targets, minor_targets, bishop_targets, knight_targets,
                  pawn_targets, 0},
                 class_bytes);
    for (int m = 0; m < 4; m++) {
        const byte_lanes low = interleave_low_bytes(count_bytes[m], class_bytes[m]);
        const byte_lanes high = interleave_high_bytes(count_bytes[m], class_bytes[m]);
        std::memcpy(&map[16 * m], &low, sizeof low);
        std::memcpy(&map[16 * m + 8], &high, sizeof high);
    }
    // The sets behind the words, for the questions about many squares at once.
    const square_set several = counts.twos | counts.fours | counts.eights | counts.sixteens;
    eval_tables.attack_squares[side] = {counts.ones | several, several,      knight_targets,
                                        bishop_targets,        rook_targets, queen_targets};
    return counts.overflow == 0;
}

}  // namespace

void build_attacks(int side, attack_words& map) {
    if (!build_attacks_with<false>(side, map)) build_attacks_with<true>(side, map);
}

void update_stage() {
    stage_data& g = eval_stage;
    // 1. Nothing to do while the material is what the last call saw.
    if (position.material[WHITE] == g.stage_material[WHITE] &&
        position.material[BLACK] == g.stage_material[BLACK])
        return;
    for (int side = WHITE; side <= BLACK; side++) {
        g.stage_material[side] = position.material[side];
        g.nonpawn_material[side] =
            static_cast<int16_t>(position.material[side] - position.pawn_sum[side] - piece_value[KING]);
    }
    // 2. The stage from the non-pawn material of both sides.
    const int total = g.nonpawn_material[WHITE] + g.nonpawn_material[BLACK];
    int s = 0;
    if (total > OPENING_MATERIAL) {
        s = 0;
    } else if (total < ENDGAME_MATERIAL) {
        s = MAX_STAGE;
    } else {
        s = (OPENING_MATERIAL - total) / STAGE_STEP;
    }
    if (s == g.stage) return;
    // 3. A new stage: late_stage and the weights follow it, and only it.
    g.stage = static_cast<int16_t>(s);
    int late = 0;
    if (total > LATE_MATERIAL) {
        late = 0;
    } else if (total < ENDGAME_MATERIAL) {
        late = MAX_STAGE;
    } else {
        late = (LATE_MATERIAL - total) / LATE_STEP;
    }
    g.late_stage = static_cast<int16_t>(late);
    set_weights(s);
}

void prepare_evaluation() {
    stage_data& g = eval_stage;
    turn_tables& t = eval_tables;
    // 1. The kings and the root's attack maps.
    for (int side = WHITE; side <= BLACK; side++) {
        t.king_square[side] = position.piece_squares[side][0];
        build_attacks(side, t.attack_map[side]);
    }
    // 2. Recompute the non-pawn material whatever the cache says; the weights follow the stage.
    g.stage_material = {};
    update_stage();
    const int s = g.stage;
    // 3. Piece counts.
    piece_counts.pawn_count = {};
    piece_counts.knight_count = {};
    piece_counts.bishop_count = {};
    piece_counts.rook_count = {};
    piece_counts.queen_count = {};
    for (int side = WHITE; side <= BLACK; side++) {
        for (int slot = 1; slot <= position.last_slot[side]; slot++) {
            switch (position.board[position.piece_squares[side][slot]].kind) {
                case PAWN:
                    piece_counts.pawn_count[side]++;
                    break;
                case KNIGHT:
                    piece_counts.knight_count[side]++;
                    break;
                case BISHOP:
                    piece_counts.bishop_count[side]++;
                    break;
                case ROOK:
                    piece_counts.rook_count[side]++;
                    break;
                case QUEEN:
                    piece_counts.queen_count[side]++;
                    break;
                default:
                    break;
            }
        }
    }
    // 4. A side is developed once no minor piece, of either colour, stands on its minors' home
    //    squares; the flag never clears during the game.
    for (int side = WHITE; side <= BLACK; side++) {
        const int home = side == WHITE ? 0 : 56;
        const auto& kind = position.kinds();
        if (!g.developed[side] && kind[home + 1] != KNIGHT && kind[home + 2] != BISHOP &&
            kind[home + 5] != BISHOP && kind[home + 6] != KNIGHT)
            g.developed[side] = 1;
    }
    const int wk = t.king_square[WHITE];
    const int bk = t.king_square[BLACK];
    const int wk_file = file_of(wk);
    const int bk_file = file_of(bk);
    // 5. Kings on opposite wings before the late middlegame make pawn storms worth while.
    if (!g.opposite_wings && s < 5 && ((wk_file < 3 && bk_file > 4) || (bk_file < 3 && wk_file > 4)))
        g.opposite_wings = 1;
    // 6. The base tables; the king's blends from the opening table to the endgame one with the stage.
    t.knight_table = {knight_base, knight_base};
    t.bishop_table = {bishop_base, bishop_base};
    for (int sq = 0; sq < SQUARE_COUNT; sq++) {
        const int v = (king_endgame[sq] * s + (10 - s) * king_opening[sq]) / 10;
        t.king_table[WHITE][sq] = static_cast<int16_t>(v);
        t.king_table[BLACK][sq] = static_cast<int16_t>(v);
    }
    // 7. The square-by-square terms.
    t.king_zone_squares = {};
    const pawn_stops stops = find_pawn_stops();
    const bool white_king_home = position.touch_count[king_home[WHITE]] == 0;
    const bool black_king_home = position.touch_count[king_home[BLACK]] == 0;
    for (int sq = 0; sq < SQUARE_COUNT; sq++) {
        const int f = file_of(sq);
        const int r = rank_of(sq);
        const bool wing = f < 2 || f > 5;
        // 7.1 Squares that no enemy pawn attacks now or further along the file.
        const bool free_white = safe_from_pawns(sq, 8, t.attack_map[BLACK]);
        const bool free_black = safe_from_pawns(sq, -8, t.attack_map[WHITE]);
        // 7.2, 7.3 Pawn advance, scaled down on files where the pawn would be isolated.
        const int white_scale = has_pawns_beside(WHITE, f) ? g.w_advance : g.w_advance_isolated;
        const int black_scale = has_pawns_beside(BLACK, f) ? g.w_advance : g.w_advance_isolated;
        int white_pawn = pawn_advance[sq] * white_scale / 10 + g.w_pawn_base;
        int black_pawn = pawn_advance[63 - sq] * black_scale / 10 + g.w_pawn_base;
        // 7.4 Shelter: near a king that has left home, or on the wings while it is still there.
        if (!white_king_home) {
            if (f != 3 && f != 4 && king_distance[sq][wk] < 3) white_pawn += g.w_pawn_shelter;
        } else if (r < 3 && wing) {
            white_pawn += g.w_pawn_shelter / 2;
        }
        if (!black_king_home) {
            if (f != 3 && f != 4 && king_distance[sq][bk] < 3) black_pawn += g.w_pawn_shelter;
        } else if (r > 4 && wing) {
            black_pawn += g.w_pawn_shelter / 2;
        }
        // 7.5 With the kings on opposite wings, pawns on the far wing are pushed forward.
        if (g.opposite_wings) {
            if ((wk_file < 4 && f > 4) || (wk_file > 3 && f < 3)) white_pawn += 3 * r - 21;
            if ((bk_file < 4 && f > 4) || (bk_file > 3 && f < 3)) black_pawn -= 3 * r;
        }
        t.pawn_table[WHITE][sq] = static_cast<int16_t>(white_pawn);
        t.pawn_table[BLACK][sq] = static_cast<int16_t>(black_pawn);
        // 7.6 Knights like to be near both kings; 7.8 and near enemy pieces.
        int white_knight =
            t.knight_table[WHITE][sq] + (5 - king_distance[sq][bk]) + (5 - king_distance[sq][wk]);
        int black_knight =
            t.knight_table[BLACK][sq] + (5 - king_distance[sq][bk]) + (5 - king_distance[sq][wk]);
        // 7.7 Bishops gain with the stage.
        int white_bishop = t.bishop_table[WHITE][sq] + g.w_bishop_base;
        int black_bishop = t.bishop_table[BLACK][sq] + g.w_bishop_base;
        for (int slot = 0; slot <= position.last_slot[BLACK]; slot++) {
            if (king_distance[sq][position.piece_squares[BLACK][slot]] <= 2)
                white_knight += g.w_knight_near_enemy;
        }
        for (int slot = 0; slot <= position.last_slot[WHITE]; slot++) {
            if (king_distance[sq][position.piece_squares[WHITE][slot]] <= 2)
                black_knight += g.w_knight_near_enemy;
        }
        // 7.9 Outposts no enemy pawn can chase away.
        if (free_white) {
            white_knight += g.w_knight_safe_file;
            white_bishop += g.w_bishop_safe_file;
        }
        if (free_black) {
            black_knight += g.w_knight_safe_file;
            black_bishop += g.w_bishop_safe_file;
        }
        // 7.10 The bishop pair and the knight pair.
        if (piece_counts.bishop_count[WHITE] == 2) white_bishop += 8;
        if (piece_counts.bishop_count[BLACK] == 2) black_bishop += 8;
        if (piece_counts.knight_count[WHITE] == 2) white_knight += 5;
        if (piece_counts.knight_count[BLACK] == 2) black_knight += 5;
        t.knight_table[WHITE][sq] = static_cast<int16_t>(white_knight);
        t.knight_table[BLACK][sq] = static_cast<int16_t>(black_knight);
        t.bishop_table[WHITE][sq] = static_cast<int16_t>(white_bishop);
        t.bishop_table[BLACK][sq] = static_cast<int16_t>(black_bishop);
        // 7.11 The colour of the last bishop found, for the bishop and knight ending.
        if (position.board[sq].kind == BISHOP)
            g.bishop_corner = static_cast<int16_t>((f & 1) == (r & 1) ? 0 : 7);
        // 7.12 Sliders that look at the squares next to the enemy king.
        t.king_zone[BLACK][sq] = static_cast<int16_t>(king_distance[sq][wk] == 1 ? g.w_king_zone : 0);
        t.king_zone[WHITE][sq] = static_cast<int16_t>(king_distance[sq][bk] == 1 ? g.w_king_zone : 0);
        for (int side = WHITE; side <= BLACK; side++) {
            if (t.king_zone[side][sq] != 0) t.king_zone_squares[side] |= square_bit(sq);
        }
        // 7.13 In the late stages the kings head for the pawns' stop squares, passed pawns first.
        const int pull = pawn_stop_pull(stops, sq);
        if (pull != 0) {
            const int cut = pull * g.late_stage / 10;
            t.king_table[WHITE][sq] = static_cast<int16_t>(t.king_table[WHITE][sq] - cut);
            t.king_table[BLACK][sq] = static_cast<int16_t>(t.king_table[BLACK][sq] - cut);
        }
    }
}

void reset_stage() {
    eval_stage.stage = -1;
    eval_stage.late_stage = -1;
    eval_stage.stage_material = {};
    eval_stage.developed = {};
    eval_stage.opposite_wings = 0;
}
