// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <string>
#include <vector>

#include "eval/position_score.h"
#include "eval/stage.h"
#include "tools/ochess_tool/search_command.h"
#include "tools/ochess_tool/tool_commands.h"

namespace {

// Scores a FEN, after the moves played from it, for the side to move as a computer turn would
// score its root: the per-turn tables first, then the full scoring with both attack maps.
int eval_command(int argc, char** argv) {
    if (argc < 1) {
        std::fprintf(stderr, "usage: ochess-tool eval FEN [MOVE ...]\n");
        return 2;
    }
    const std::vector<std::string> moves(argv + 1, argv + argc);
    int side = 0;
    std::string error;
    if (!set_up_game(argv[0], moves, side, error)) {
        std::fprintf(stderr, "ochess-tool eval: %s\n", error.c_str());
        return 2;
    }
    prepare_evaluation();
    int16_t score = 0;
    position_score(side, score);
    std::printf("stage %d\nscore %d\n", eval_stage.stage, score);
    return 0;
}

const bool registered = register_tool_command("eval", eval_command, "eval FEN [MOVE ...]");

}  // namespace
