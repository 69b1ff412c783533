// SPDX-License-Identifier: GPL-3.0-or-later
// The sliders' lookup tables against the ray walk, and the search that found their multipliers.
#include "position/slider_attacks.h"

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "position/square_sets.h"

namespace {

using slider_tables::key_mask;

// A fixed stream of 64-bit numbers (splitmix64), one stream per kind and square.
struct number_stream {
    uint64_t state;
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
};

square_set walked_attacks(bool diagonal, int square, square_set occupied) {
    return diagonal ? walked_bishop_attacks(square, occupied) : walked_rook_attacks(square, occupied);
}

square_set looked_up_attacks(bool diagonal, int square, square_set occupied) {
    return diagonal ? bishop_attacks(square, occupied) : rook_attacks(square, occupied);
}

// The search that found the multipliers kept in slider_attacks.h: the first candidate of the
// square's stream (a sparse number, the AND of three) under which every subset of the key mask gets
// an index that no subset with other attacks shares. Candidates that gather fewer than six of the
// mask's squares into the top byte cannot spread the subsets and are passed over unchecked.
uint64_t find_multiplier(bool diagonal, int square) {
    const square_set mask = key_mask(diagonal, square);
    const int bits = std::popcount(mask);
    std::vector<square_set> subsets;
    std::vector<square_set> attacks;
    square_set occupied = 0;
    do {
        subsets.push_back(occupied);
        attacks.push_back(walked_attacks(diagonal, square, occupied));
        occupied = (occupied - mask) & mask;
    } while (occupied != 0);
    std::vector<square_set> held(subsets.size());
    std::vector<int> tried(subsets.size(), 0);
    number_stream stream{(diagonal ? 0x1000u : 0x2000u) + static_cast<uint64_t>(square)};
    for (int candidate = 1;; candidate++) {
        const uint64_t multiplier = stream.next() & stream.next() & stream.next();
        if (std::popcount((mask * multiplier) >> 56) < 6) continue;
        bool spread = true;
        for (size_t i = 0; i < subsets.size() && spread; i++) {
            const uint64_t index = (subsets[i] * multiplier) >> (64 - bits);
            if (tried[index] != candidate) {
                tried[index] = candidate;
                held[index] = attacks[i];
            } else if (held[index] != attacks[i]) {
                spread = false;
            }
        }
        if (spread) return multiplier;
    }
}

std::string source_table(const slider_tables::multiplier_table& multipliers) {
    std::string text;
    char number[32];
    for (int s = 0; s < SQUARE_COUNT; s++) {
        std::snprintf(number, sizeof number, "0x%016" PRIX64 "ULL,%c", multipliers[s],
                      s % 4 == 3 ? '\n' : ' ');
        text += number;
    }
    return text;
}

TEST(slider_attacks_test, every_occupancy_of_every_square_looks_up_the_walked_attacks) {
    // The lookup reads only the key squares, so all their subsets cover every occupancy, provided
    // that the walk too ignores the men elsewhere: each subset is tried with random men added off
    // the mask (the slider's own square, the edge squares, the squares off its rays) as well.
    for (const bool diagonal : {true, false}) {
        for (int s = 0; s < SQUARE_COUNT; s++) {
            const square_set mask = key_mask(diagonal, s);
            number_stream stream{0x3000u + static_cast<uint64_t>(s)};
            square_set occupied = 0;
            int subsets = 0;
            do {
                const square_set walked = walked_attacks(diagonal, s, occupied);
                ASSERT_EQ(looked_up_attacks(diagonal, s, occupied), walked)
                    << (diagonal ? "bishop on " : "rook on ") << square_names[s].data() << ", men 0x"
                    << std::hex << occupied;
                const square_set elsewhere = occupied | (stream.next() & ~mask);
                ASSERT_EQ(walked_attacks(diagonal, s, elsewhere), walked)
                    << square_names[s].data() << ", men 0x" << std::hex << elsewhere;
                ASSERT_EQ(looked_up_attacks(diagonal, s, elsewhere), walked)
                    << square_names[s].data() << ", men 0x" << std::hex << elsewhere;
                subsets++;
                occupied = (occupied - mask) & mask;
            } while (occupied != 0);
            EXPECT_EQ(subsets, 1 << std::popcount(mask));
        }
    }
}

TEST(slider_attacks_test, key_masks_stop_short_of_the_edge) {
    // A rook on a1 needs b1..g1 and a2..a7; one on d4 its lines less a4, h4, d1 and d8.
    EXPECT_EQ(key_mask(false, 0), 0x000101010101017EULL);
    EXPECT_EQ(std::popcount(key_mask(false, 27)), 10);
    // A bishop in a corner has one diagonal of six key squares, in the centre nine squares.
    EXPECT_EQ(key_mask(true, 0), 0x0040201008040200ULL);
    EXPECT_EQ(std::popcount(key_mask(true, 27)), 9);
    EXPECT_EQ(slider_tables::BISHOP_TABLE_SIZE, 5248);
    EXPECT_EQ(slider_tables::ROOK_TABLE_SIZE, 102400);
}

TEST(slider_attacks_test, multipliers_are_those_of_the_fixed_seed_search) {
    // On a failure the message holds the tables the search finds, to be put in slider_attacks.h.
    for (const bool diagonal : {true, false}) {
        slider_tables::multiplier_table found{};
        for (int s = 0; s < SQUARE_COUNT; s++) found[s] = find_multiplier(diagonal, s);
        const slider_tables::multiplier_table& kept =
            diagonal ? slider_tables::BISHOP_MULTIPLIERS : slider_tables::ROOK_MULTIPLIERS;
        EXPECT_EQ(found, kept) << (diagonal ? "bishops:\n" : "rooks:\n") << source_table(found);
    }
}

}  // namespace
