// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "eval/stage.h"
#include "tests/eval/eval_fixture.h"

namespace {

// Runs the built tool's eval command as a separate process and compares its output with the stage
// and score computed inside the test. The expected text comes from the evaluation code itself, so
// no scores are written down here. A position without kings covers the refusal.
const std::string TOOL = std::string(OCHESS_BINARY_DIR) + "/ochess-tool";

// Runs the tool with the arguments (already quoted) and returns its standard output and status.
std::string run_tool(const std::string& arguments, int& status) {
    std::string out;
    FILE* pipe = popen((TOOL + " " + arguments + " 2>/dev/null").c_str(), "r");
    // status keeps the caller's -1, so the status checks fail too.
    if (pipe == nullptr) return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    // This is a wait status, not an exit code, hence WIFEXITED and WEXITSTATUS below; 0 still
    // means a normal exit with 0.
    status = pclose(pipe);
    return out;
}

TEST(eval_tool, prints_the_stage_and_the_score_for_the_side_to_move) {
    if (access(TOOL.c_str(), X_OK) != 0) GTEST_SKIP() << "ochess-tool is not built";
    const char* fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
        "8/5k2/8/2p5/2P5/4K3/8/8 w - - 0 1",
    };
    for (const char* fen : fens) {
        SCOPED_TRACE(fen);
        // Must run before eval_stage is read for the expected text.
        const int score = prepared_score(set_up(fen));
        const std::string expected =
            "stage " + std::to_string(eval_stage.stage) + "\nscore " + std::to_string(score) + "\n";
        int status = -1;
        EXPECT_EQ(run_tool(std::string("eval '") + fen + "'", status), expected);
        EXPECT_EQ(status, 0);
    }
    // No kings: refused with status 2 and nothing on standard output.
    int status = -1;
    EXPECT_EQ(run_tool("eval '8/8/8/8/8/8/8/8 w - -'", status), "");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
}

}  // namespace
