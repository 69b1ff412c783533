// SPDX-License-Identifier: GPL-3.0-or-later
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "position/board_model.h"
#include "position/move_generation.h"
#include "position/perft.h"
#include "tools/ochess_tool/position_setup.h"
#include "tools/ochess_tool/tool_commands.h"

namespace {

// The deepest perft the ply tables hold: the root list is ply 1.
constexpr int MAX_PERFT_DEPTH = MAX_PLY - 2;

int perft_command(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "ochess-tool perft: usage: perft FEN DEPTH\n");
        return 2;
    }
    char* end = nullptr;
    const long depth = std::strtol(argv[1], &end, 10);
    // Depth 0 is accepted here, unlike in the search commands. The upper bound keeps the recursion
    // within the ply tables.
    if (end == argv[1] || *end != '\0' || depth < 0 || depth > MAX_PERFT_DEPTH) {
        std::fprintf(stderr, "ochess-tool perft: DEPTH must be a number from 0 to %d\n", MAX_PERFT_DEPTH);
        return 2;
    }
    int side = WHITE;
    std::string error;
    // The position is set up in the engine's global state, which is why perft is given only the
    // side, the depth and the ply.
    if (!setup_position_from_fen(argv[0], side, error)) {
        std::fprintf(stderr, "ochess-tool perft: %s\n", error.c_str());
        return 2;
    }
    // The root list is ply 1 and starts at the front of move_buffer; its start must be set before
    // moves are listed there.
    ply_first[1] = 0;
    std::printf("nodes %" PRId64 "\n", perft(side, static_cast<int>(depth), 1));
    return 0;
}

const bool registered = register_tool_command("perft", perft_command, "perft FEN DEPTH");

}  // namespace
