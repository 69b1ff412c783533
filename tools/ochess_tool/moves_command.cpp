// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <string>

#include "position/board_model.h"
#include "position/move_generation.h"
#include "position/move_ordering.h"
#include "position/notation.h"
#include "search/alpha_beta.h"
#include "tools/ochess_tool/position_setup.h"
#include "tools/ochess_tool/tool_commands.h"

namespace {

// Lists the root moves of the FEN's side in generated order with their ordering scores and flags,
// from an empty ordering context: no hint, no killers, no history, no last move.
int moves_command(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "ochess-tool moves: usage: moves FEN\n");
        return 2;
    }
    int side = WHITE;
    std::string error;
    if (!setup_position_from_fen(argv[0], side, error)) {
        std::fprintf(stderr, "ochess-tool moves: %s\n", error.c_str());
        return 2;
    }
    reset_move_ordering();
    ordering.reply_hint = 0;
    ply_first[1] = 0;
    list_moves(side, 1);
    for (int i = ply_first[1]; i < ply_first[2]; i++) {
        const move_node& node = move_buffer[i];
        format_move(node.from, node.to, node.flags);
        std::printf("%s %d 0x%04x\n", move_text.data(), node.score, node.flags);
    }
    return 0;
}

const bool registered = register_tool_command("moves", moves_command, "moves FEN");

}  // namespace
