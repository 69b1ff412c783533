// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/position/position_fixture.h"

#include "platform/memory/memory_devices.h"
#include "position/move_ordering.h"
#include "position/notation.h"
#include "search/alpha_beta.h"
#include "toolkit/windows.h"
#include "tools/ochess_tool/position_setup.h"

// Puts the engine's global state back to a known start before each test and gives the tests
// helpers that work on it. set_fen fills position, while list_text and find_move read a list that
// must already be generated: move_buffer from ply_first[ply] up to, but not including,
// ply_first[ply + 1].
void position_test::SetUp() {
    // The positional scores are no part of a set-up: start every test from zeros.
    position = {};
    install_memory_devices();
    toolkit_init();
    init_distances();
    build_ray_tables();
    reset_move_ordering();
    ordering.reply_hint = 0;
    ply_first[1] = 0;
}

int position_test::set_fen(const char* fen) {
    int side = WHITE;
    std::string error;
    // ASSERT_TRUE cannot stand here, since it returns without a value; after a failed set-up the
    // test therefore runs on.
    EXPECT_TRUE(setup_position_from_fen(fen, side, error)) << fen << ": " << error;
    return side;
}

std::string position_test::list_text(int ply) {
    std::string text;
    for (int i = ply_first[ply]; i < ply_first[ply + 1]; i++) {
        format_move(move_buffer[i].from, move_buffer[i].to, move_buffer[i].flags);
        if (!text.empty()) text += ' ';
        text += move_text.data();
    }
    return text;
}

int find_move(int ply, int from, int to, int kind) {
    for (int i = ply_first[ply]; i < ply_first[ply + 1]; i++) {
        const move_node& node = move_buffer[i];
        // Only promotions carry a kind to match, so a search for e7 to e8 with kind 0 passes over
        // all the promotions there.
        const int node_kind = (node.flags & PROMOTION) != 0 ? node.flags & PROMO_KIND : 0;
        if (node.from == from && node.to == to && node_kind == kind) return i;
    }
    return -1;
}

int sq(const char* text) {
    return square_at(text[1] - '1', text[0] - 'a');
}
