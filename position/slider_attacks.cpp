// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/slider_attacks.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "position/square_sets.h"

namespace slider_tables {

bishop_table bishop_sets{};
rook_table rook_sets{};

}  // namespace slider_tables

namespace {

// The subsets of one ray's key squares, each with its product by the multiplier and the squares the
// slider attacks along the ray with those men standing on it. Only the first count entries are
// written and read, so nothing is cleared first.
struct ray_subsets {
    std::array<uint64_t, 64> product;    // subset times multiplier
    std::array<square_set, 64> attacks;  // the ray up to its first man of the subset, or to the edge
    int count;                           // subsets listed
};

// Every subset of a square's key mask is the union of one subset of each of its four rays, and since
// the rays' squares do not meet, the product of the union is the sum of the rays' products. So the
// square's table is filled in four nested loops over the rays' subsets, each entry with an addition,
// a shift and an OR, instead of a walk of the four rays for each entry.
void fill_kind(const slider_tables::kind_keys& keys, const std::array<int, 4>& directions) {
    for (int s = 0; s < SQUARE_COUNT; s++) {
        const uint64_t multiplier = keys.multiplier[s];
        std::array<ray_subsets, 4> rays;
        for (int r = 0; r < 4; r++) {
            const int d = directions[r];
            const square_set mask = square_sets.ray[d][s] & keys.mask[s];
            ray_subsets& ray = rays[r];
            ray.count = 0;
            square_set occupied = 0;
            do {
                ray.product[ray.count] = occupied * multiplier;
                ray.attacks[ray.count] = ray_attacks(d, s, occupied);
                ray.count++;
                occupied = (occupied - mask) & mask;
            } while (occupied != 0);
        }
        // The longest ray innermost, so that the loops' own counting is spread over most entries.
        std::sort(rays.begin(), rays.end(),
                  [](const ray_subsets& x, const ray_subsets& y) { return x.count < y.count; });
        square_set* sets = keys.attacks[s];
        const int shift = keys.shift[s];
        for (int a = 0; a < rays[0].count; a++) {
            for (int b = 0; b < rays[1].count; b++) {
                const uint64_t ab = rays[0].product[a] + rays[1].product[b];
                const square_set ab_attacks = rays[0].attacks[a] | rays[1].attacks[b];
                for (int c = 0; c < rays[2].count; c++) {
                    const uint64_t abc = ab + rays[2].product[c];
                    const square_set abc_attacks = ab_attacks | rays[2].attacks[c];
                    for (int e = 0; e < rays[3].count; e++)
                        sets[(abc + rays[3].product[e]) >> shift] = abc_attacks | rays[3].attacks[e];
                }
            }
        }
    }
}

// The tables are filled by the program's static initialisation, before main, so that every program
// and test that reads them (the game, the tool, the tests of every folder) finds them ready without a
// call of its own. Its priority puts the fill before the initialisation of other files' objects, in
// case one of them ever reads the tables.
struct slider_tables_filler {
    slider_tables_filler() { init_slider_attacks(); }
};
[[gnu::init_priority(200)]] const slider_tables_filler filler;

}  // namespace

void init_slider_attacks() {
    fill_kind(slider_tables::slider_keys.bishop, {NORTH_WEST, NORTH_EAST, SOUTH_EAST, SOUTH_WEST});
    fill_kind(slider_tables::slider_keys.rook, {EAST, NORTH, WEST, SOUTH});
}
