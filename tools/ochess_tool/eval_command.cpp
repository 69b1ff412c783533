#include <cstdio>
#include <string>

#include "eval/position_score.h"
#include "eval/stage.h"
#include "tools/ochess_tool/position_setup.h"
#include "tools/ochess_tool/tool_commands.h"

namespace {

// Scores a FEN for its side to move as a computer turn would score its root: the per-turn tables
// first, then the full scoring with both attack maps.
int eval_command(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: ochess-tool eval FEN\n");
        return 2;
    }
    int side = 0;
    std::string error;
    if (!setup_position_from_fen(argv[0], side, error)) {
        std::fprintf(stderr, "ochess-tool eval: %s\n", error.c_str());
        return 2;
    }
    prepare_evaluation();
    int16_t score = 0;
    position_score(side, score);
    std::printf("stage %d\nscore %d\n", eval_stage.stage, score);
    return 0;
}

const bool registered = register_tool_command("eval", eval_command, "eval FEN");

}  // namespace
