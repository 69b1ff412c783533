// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/search/fifty_move_game.h"

namespace {

const std::string TOOL = std::string(OCHESS_BINARY_DIR) + "/ochess-tool";

// The lines ochess-tool search writes for a FEN, a depth and the moves of the game played from it.
std::vector<std::string> search_lines(const std::string& fen, int depth, const std::string& moves) {
    const std::string command = TOOL + " search '" + fen + "' " + std::to_string(depth) + " " + moves;
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return lines;
    std::string line;
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    return lines;
}

// The word after key in line, or "" when key is not there.
std::string word_after(const std::string& line, const std::string& key) {
    const std::size_t at = line.find(" " + key + " ");
    if (at == std::string::npos) return "";
    const std::size_t from = at + key.size() + 2;
    return line.substr(from, line.find(' ', from) - from);
}

const std::string START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

class search_tool_test : public ::testing::Test {
  protected:
    void SetUp() override {
        if (access(TOOL.c_str(), X_OK) != 0) GTEST_SKIP() << "ochess-tool is not built";
    }
};

struct game_search_case {
    const char* name;
    const char* fen;
    int depth;
    const char* moves;     // the game played from the FEN before the search
    const char* accepted;  // the moves the search may choose, blank-separated
    const char* score;     // its score, or null when any score will do
    int iterations;        // iteration lines written, or 0 when any number will do
};

// Draws that the record decides, found through a game played from a FEN: a third occurrence is
// taken when it is the best the side can get, and is final at once; a king move that repeats a
// placement by squares only while walking into check is refused and a legal move is played.
TEST_F(search_tool_test, draws_the_record_decides) {
    const std::string after_99 = fifty_move_game() + " a4c3";
    const game_search_case cases[] = {
        {"the hundredth ply draws every legal move at once", START.c_str(), 5, after_99.c_str(), nullptr, "0",
         1},
        {"a lost side takes the third occurrence", "1n2k3/8/8/8/8/8/8/RN1QK2R w - - 0 1", 4,
         "b1c3 b8c6 c3b1 c6b8 b1c3 b8c6 c3b1 c6b8 b1c3 b8c6 c3b1", "c6b8", "0", 1},
        {"a third occurrence into check is no draw", "4k3/8/8/8/8/8/PP6/R5K1 w - - 0 1", 3,
         "a1e1 e8d8 e1a1 d8e8 a1e1 e8f7 g1h1 f7f8 h1g1", "f8f7 f8g8 f8g7", nullptr, 3},
    };
    for (const game_search_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = search_lines(c.fen, c.depth, c.moves);
        ASSERT_FALSE(lines.empty());
        const std::string& last = lines.back();
        EXPECT_EQ(last.rfind("bestmove ", 0), 0u) << last;
        const std::string best = word_after(" " + last, "bestmove");
        EXPECT_EQ(best.size(), 4u) << last;
        if (c.accepted != nullptr) {
            EXPECT_NE((std::string(" ") + c.accepted + " ").find(" " + best + " "), std::string::npos)
                << last;
        }
        if (c.score != nullptr) {
            EXPECT_EQ(word_after(last, "score"), c.score) << last;
        }
        if (c.iterations > 0) {
            EXPECT_EQ(static_cast<int>(lines.size()) - 1, c.iterations) << last;
        }
    }
}

// From the ply at which the fifty-move rule holds, every legal move is a draw without a search of
// its reply, so a fixed-depth search of this game stays small at every depth. Searched in full, the
// replies would all tie, nothing would cut off, and the tree would grow full width to the ply limit.
TEST_F(search_tool_test, every_depth_of_a_fifty_move_game_ends) {
    const std::vector<std::string> lines = search_lines(START, 5, fifty_move_game());
    ASSERT_EQ(lines.size(), 6u);
    const char* nodes[] = {"46", "91", "136", "181", "226"};
    for (int d = 0; d < 5; d++) {
        SCOPED_TRACE(lines[d]);
        EXPECT_EQ(word_after(" " + lines[d], "depth"), std::to_string(d + 1));
        EXPECT_EQ(word_after(lines[d], "nodes"), nodes[d]);
    }
    EXPECT_EQ(word_after(lines[5], "nodes"), "226");
}

}  // namespace
