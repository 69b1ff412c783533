// SPDX-License-Identifier: GPL-3.0-or-later
// A game played before a search, through ochess-tool search and through the UCI session: each move
// is played as move entry plays the human's, with no other move made and taken back on the way,
// so the searches after it count exactly the nodes of the game itself.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/search/fifty_move_game.h"

namespace {

const std::string TOOL = std::string(OCHESS_BINARY_DIR) + "/ochess-tool";
const std::string START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct history_case {
    const char* name;
    std::string fen;
    int depth;
    std::string moves;  // the game played from the FEN
    const char* best;   // the move found after it
    int score;          // its score
    long nodes;         // nodes searched
    long evals;         // positions scored
};

// Each history leaves a capture, an en passant capture or a promotion untried on the board at
// some move, which a trial of every move would have made and taken back, reordering a piece list.
const std::vector<history_case>& cases() {
    static const std::vector<history_case> table = {
        {"a capture left on the board", START, 2, "e2e4 d7d5 g1f3", "d5e4", 67, 220, 114},
        {"a capture taken back", START, 3, "e2e4 d7d5 e4d5 d8d5 b1c3 d5a5 d2d4", "b8c6", -11, 2561, 1187},
        {"an en passant capture left", START, 3, "e2e4 a7a6 e4e5 d7d5 g1f3", "b8c6", -4, 1469, 890},
        {"an en passant capture", START, 3, "e2e4 a7a6 e4e5 d7d5 e5d6 c7d6 g1f3", "b8c6", 16, 1544, 1031},
        {"a castling", START, 3, "e2e4 d7d5 g1f3 d5e4 f1c4 e4f3 e1g1", "f3g2", 504, 5910, 1188},
        {"a promotion without a capture, taken back", "1rk3n1/P6p/8/8/8/8/6P1/4K2R w K - 0 1", 3,
         "a7a8q b8a8 h1h5", "a8a1", 376, 884, 358},
        {"a promotion with a capture, taken back", "r1n1k3/1P5p/8/8/8/8/6P1/4K2R w K - 0 1", 3,
         "b7c8q a8c8 h1h5", "c8c7", 1, 721, 329},
        {"a third repetition", "1n2k3/8/8/8/8/8/8/RN1QK2R w - - 0 1", 4,
         "b1c3 b8c6 c3b1 c6b8 b1c3 b8c6 c3b1 c6b8 b1c3 b8c6 c3b1", "c6b8", 0, 7, 6},
        {"the hundredth ply", START, 3, fifty_move_game(), "d3a6", 3, 136, 92},
    };
    return table;
}

// What a command writes on its standard output, its exit status checked.
std::string output_of(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return text;
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) text += static_cast<char>(c);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    return text;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The word after key in line, or "" when key is not there.
std::string word_after(const std::string& line, const std::string& key) {
    const std::size_t at = (" " + line).find(" " + key + " ");
    if (at == std::string::npos) return "";
    const std::size_t from = at + key.size() + 1;
    return line.substr(from, line.find(' ', from) - from);
}

class history_search_test : public ::testing::Test {
  protected:
    void SetUp() override {
        if (access(TOOL.c_str(), X_OK) != 0) GTEST_SKIP() << "ochess-tool is not built";
    }
};

TEST_F(history_search_test, the_search_tool_counts_as_the_game_does) {
    for (const history_case& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines =
            lines_of(output_of(TOOL + " search '" + c.fen + "' " + std::to_string(c.depth) + " " + c.moves));
        ASSERT_FALSE(lines.empty());
        const std::string& last = lines.back();
        EXPECT_EQ(word_after(last, "bestmove"), c.best) << last;
        EXPECT_EQ(word_after(last, "score"), std::to_string(c.score)) << last;
        EXPECT_EQ(word_after(last, "nodes"), std::to_string(c.nodes)) << last;
        EXPECT_EQ(word_after(last, "evals"), std::to_string(c.evals)) << last;
    }
}

// The same games set up with "position ... moves" in one UCI session: the last iteration's line
// before each bestmove carries the same score and nodes.
TEST_F(history_search_test, the_uci_session_counts_as_the_search_tool) {
    std::string input = "setoption name OwnBook value false\n";
    for (const history_case& c : cases())
        input +=
            "position fen " + c.fen + " moves " + c.moves + "\ngo depth " + std::to_string(c.depth) + "\n";
    const std::string base = ::testing::TempDir() + "ochess_history_uci_" + std::to_string(getpid());
    std::ofstream(base + ".in", std::ios::binary) << input;
    const std::vector<std::string> lines = lines_of(output_of("'" + TOOL + "' uci <'" + base + ".in'"));
    std::remove((base + ".in").c_str());
    std::size_t k = 0;
    std::string last_info;
    for (const std::string& line : lines) {
        if (line.rfind("info depth ", 0) == 0) last_info = line;
        if (line.rfind("bestmove ", 0) != 0) continue;
        ASSERT_LT(k, cases().size()) << line;
        const history_case& c = cases()[k++];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(word_after(line, "bestmove"), c.best) << line;
        EXPECT_EQ(word_after(last_info, "cp"), std::to_string(c.score)) << last_info;
        EXPECT_EQ(word_after(last_info, "nodes"), std::to_string(c.nodes)) << last_info;
    }
    EXPECT_EQ(k, cases().size());
}

}  // namespace
