// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "position/board_model.h"

// The squares a bishop or a rook attacks, found with one table lookup instead of four ray walks.
// What a slider on a square attacks depends only on the men standing on its rays short of the
// board's edge (a man on the edge square ends the ray where the edge would have): those squares are
// the square's key mask. Multiplying the occupied squares of the mask by the square's multiplier
// gathers them into the product's top bits, and those bits index the square's part of one table of
// attack sets per kind. The multipliers were found by a search with a fixed seed
// (tests/position/slider_attacks_test.cpp runs it again) so that no two occupancies that differ in
// their attacks share an index. Baseline x86-64 and WebAssembly both have the 64-bit multiply, so
// this needs no instruction set extension.

namespace slider_tables {

// A kind's lookup by square: the squares that matter, the multiplier, the square's first entry in
// the kind's table and the shift that leaves as many index bits as the mask has squares. Kept as
// one table per field, so that a lookup reads each field at the square's index from one base.
struct kind_keys {
    std::array<square_set, SQUARE_COUNT> mask{};      // the slider's rays, each without its edge square
    std::array<uint64_t, SQUARE_COUNT> multiplier{};  // gathers the mask's squares into the top bits
    std::array<square_set*, SQUARE_COUNT> attacks{};  // the square's 2^(64 - shift) attack sets
    std::array<uint8_t, SQUARE_COUNT> shift{};        // 64 minus the number of squares in mask
};

// The key mask of a bishop (diagonal steps) or a rook (straight steps) on square.
inline constexpr square_set key_mask(bool diagonal, int square) {
    constexpr std::array<int, 4> diagonal_files = {1, -1, 1, -1};
    constexpr std::array<int, 4> diagonal_ranks = {1, 1, -1, -1};
    constexpr std::array<int, 4> straight_files = {1, -1, 0, 0};
    constexpr std::array<int, 4> straight_ranks = {0, 0, 1, -1};
    const auto inside = [](int f, int r) { return f >= 0 && f < 8 && r >= 0 && r < 8; };
    square_set mask = 0;
    for (int d = 0; d < 4; d++) {
        const int df = diagonal ? diagonal_files[d] : straight_files[d];
        const int dr = diagonal ? diagonal_ranks[d] : straight_ranks[d];
        // A square counts when the ray goes on beyond it.
        for (int f = file_of(square) + df, r = rank_of(square) + dr; inside(f + df, r + dr); f += df, r += dr)
            mask |= square_bit(square_at(r, f));
    }
    return mask;
}

// The number of attack sets a kind's table holds: 2^(squares of the mask), summed over the squares.
inline constexpr int table_size(bool diagonal) {
    int size = 0;
    for (int s = 0; s < SQUARE_COUNT; s++) size += 1 << std::popcount(key_mask(diagonal, s));
    return size;
}
inline constexpr int BISHOP_TABLE_SIZE = table_size(true);  // 5,248 sets, 41 KB
inline constexpr int ROOK_TABLE_SIZE = table_size(false);   // 102,400 sets, 800 KB

using bishop_table = std::array<square_set, BISHOP_TABLE_SIZE>;
using rook_table = std::array<square_set, ROOK_TABLE_SIZE>;
using multiplier_table = std::array<uint64_t, SQUARE_COUNT>;

// Filled before main (slider_attacks.cpp) from the ray walk of square_sets.h.
extern bishop_table bishop_sets;
extern rook_table rook_sets;

// clang-format off
// The multipliers by square, two lines a rank: a1 .. d1, e1 .. h1 first, rank 8 last.
inline constexpr multiplier_table BISHOP_MULTIPLIERS = {
    0x0088820082040500ULL, 0x01E0020400488043ULL, 0x2010010041100030ULL, 0x2008204041002288ULL,
    0x0202021088000010ULL, 0x0222024220002000ULL, 0x01220110B80C0000ULL, 0x0804210110904000ULL,
    0x4050081141080100ULL, 0xA100040808304280ULL, 0x0100104100450004ULL, 0x2340840404808000ULL,
    0x5845040420000202ULL, 0x0000011008040080ULL, 0x8242104208204810ULL, 0xA1019F0411040200ULL,
    0x8010000405080801ULL, 0x0002000528181100ULL, 0x0010000104008810ULL, 0x4028040082024000ULL,
    0x04A4004480A00800ULL, 0x0101403088084009ULL, 0x0308811402119018ULL, 0x0000200041082808ULL,
    0x0310881004210400ULL, 0x0014241820810400ULL, 0x0021010010044600ULL, 0x020A040008041004ULL,
    0x0020024006005000ULL, 0x0242202042009004ULL, 0x40880052CA020201ULL, 0x0809202110440400ULL,
    0x0049500800424820ULL, 0x0021080240600400ULL, 0x0001080200810400ULL, 0x1C60400808008200ULL,
    0x4800810200040208ULL, 0x0820008102008040ULL, 0x0A01080100009421ULL, 0x02080200400C3112ULL,
    0x0008080804200800ULL, 0x40040202420C9120ULL, 0x4000482090021801ULL, 0x0000004010412200ULL,
    0x8020124202000410ULL, 0x4021011501008200ULL, 0x0020141100501600ULL, 0x0021010214801200ULL,
    0x4000480854508080ULL, 0xD2210C0104420618ULL, 0x00080042109022A0ULL, 0x0A00000042020000ULL,
    0x2A0008A082048400ULL, 0x8003210410588001ULL, 0x0010441080AA0024ULL, 0x00081A2840510008ULL,
    0x0802008608110450ULL, 0x0000444400880800ULL, 0x8C00000110411001ULL, 0x0000010000208800ULL,
    0x2000000010A02200ULL, 0x00000020CC700280ULL, 0xC018202002161560ULL, 0x0008305000404280ULL,
};
inline constexpr multiplier_table ROOK_MULTIPLIERS = {
    0x1380044000108020ULL, 0x1900214003018011ULL, 0x4200201200408009ULL, 0x9100210008100004ULL,
    0x8100100408000300ULL, 0x1900010008240042ULL, 0x030001000C018600ULL, 0x0500008210204100ULL,
    0x0308800040008020ULL, 0x0000400020100044ULL, 0x0000802000801000ULL, 0x0000800800100080ULL,
    0x8001000800050010ULL, 0x0008800400020081ULL, 0x0230804200010080ULL, 0x0032800041000080ULL,
    0x0080024000200048ULL, 0x0010004040002000ULL, 0x0101050020004010ULL, 0x0030008008008010ULL,
    0x0000808008000400ULL, 0x008081800C000A00ULL, 0x0080040085101628ULL, 0x180002000089004CULL,
    0x3000800080204000ULL, 0x0000200040100040ULL, 0x4010080020040021ULL, 0x0481091200204200ULL,
    0x0102002200040810ULL, 0x0011400801200410ULL, 0xC001900400020881ULL, 0x0408809A00084104ULL,
    0x01C0004020800090ULL, 0x1010002000400048ULL, 0x2420100080802006ULL, 0x4010801001804800ULL,
    0x0200040080800800ULL, 0x0082001002000408ULL, 0x2104100104000208ULL, 0x0800008062000401ULL,
    0x0100802040008000ULL, 0x0010002000504001ULL, 0x00A0002010008080ULL, 0x0042001008220040ULL,
    0x1000080004008080ULL, 0x0A98040002008080ULL, 0x4001010210040008ULL, 0x0C0241884C0A0001ULL,
    0x8001002040800100ULL, 0x0084844500220200ULL, 0x0008600611C10100ULL, 0x0000100080080280ULL,
    0x8409040180080080ULL, 0x1000040002008080ULL, 0x0205004A00441500ULL, 0x0408942108488200ULL,
    0x81002200C1008136ULL, 0x4201011242220182ULL, 0x20070008502000C1ULL, 0x2180200408100101ULL,
    0x102A000820041002ULL, 0x0152008104081002ULL, 0x0002000100840802ULL, 0x38000C0020448502ULL,
};
// clang-format on

// The keys of every square, each square's attack sets following the previous square's in the table.
template <typename table>
constexpr kind_keys make_keys(bool diagonal, const multiplier_table& multipliers, table& sets) {
    kind_keys keys{};
    int first = 0;
    for (int s = 0; s < SQUARE_COUNT; s++) {
        const square_set mask = key_mask(diagonal, s);
        const int bits = std::popcount(mask);
        keys.mask[s] = mask;
        keys.multiplier[s] = multipliers[s];
        keys.attacks[s] = sets.data() + first;
        keys.shift[s] = static_cast<uint8_t>(64 - bits);
        first += 1 << bits;
    }
    return keys;
}

// Both kinds' keys in one object: a lookup of each kind at the same square shares its base.
struct slider_key_tables {
    kind_keys bishop;
    kind_keys rook;
};
inline constexpr slider_key_tables slider_keys = {make_keys(true, BISHOP_MULTIPLIERS, bishop_sets),
                                                  make_keys(false, ROOK_MULTIPLIERS, rook_sets)};

// The index of occupied's key squares in the square's part of the kind's table.
inline constexpr uint64_t key_index(const kind_keys& keys, int square, square_set occupied) {
    return ((occupied & keys.mask[square]) * keys.multiplier[square]) >> keys.shift[square];
}

}  // namespace slider_tables

// Fills the attack tables from the ray walk. It runs before main; running it again changes nothing.
void init_slider_attacks();
