// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct tool_run {
    std::string out;  // standard output
    std::string err;  // standard error
    int status = -1;  // exit status
};

std::string read_all(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs the built tool with the given (already shell-quoted) arguments.
tool_run run_tool(const std::string& arguments) {
    const std::string tool = std::string(OCHESS_BINARY_DIR) + "/ochess-tool";
    // The process number keeps two test runs at once (two builds, two checkouts) out of each
    // other's files.
    const std::string base = ::testing::TempDir() + "ochess_tool_" + std::to_string(getpid()) + "_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string command = "'" + tool + "' " + arguments + " >'" + base + ".out' 2>'" + base +
                                ".err'; echo $? >'" + base + ".rc'";
    tool_run run;
    if (std::system(command.c_str()) != 0) return run;
    run.out = read_all(base + ".out");
    run.err = read_all(base + ".err");
    run.status = std::atoi(read_all(base + ".rc").c_str());
    for (const char* suffix : {".out", ".err", ".rc"}) std::remove((base + suffix).c_str());
    return run;
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

class tool_test : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ifstream tool(std::string(OCHESS_BINARY_DIR) + "/ochess-tool");
        ASSERT_TRUE(tool.good()) << "build the ochess-tool target first";
    }
};

TEST_F(tool_test, perft_prints_the_leaf_count) {
    const tool_run start =
        run_tool("perft " + quoted("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1") + " 3");
    EXPECT_EQ(start.status, 0);
    EXPECT_EQ(start.out, "nodes 8902\n");
    EXPECT_EQ(start.err, "");
    const tool_run kiwipete = run_tool(
        "perft " + quoted("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -") + " 2");
    EXPECT_EQ(kiwipete.out, "nodes 2039\n");
    const tool_run zero = run_tool("perft " + quoted("4k3/8/8/8/8/8/8/4K3 b - - 0 1") + " 0");
    EXPECT_EQ(zero.out, "nodes 1\n");
}

TEST_F(tool_test, moves_lists_generated_order_scores_and_flags) {
    const tool_run run = run_tool("moves " + quoted("r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, R"(b7b8q -19200 0x000d
b7b8n -19400 0x000a
b7b8r -19450 0x000c
b7b8b -19500 0x000b
b7a8q -18651 0x020d
b7a8n -18851 0x020a
b7a8r -18901 0x020c
b7a8b -18951 0x020b
e1f1 -20000 0x0000
e1e2 -20000 0x0000
e1d1 -20000 0x0000
e1d2 -20000 0x0000
e1f2 -20000 0x0000
)");
    // The rook on d2 stops castling over d1 only; taking it scores 550 less the king's number 6.
    const tool_run castle = run_tool("moves " + quoted("4k3/8/8/8/8/8/3r4/R3K2R w KQ - 0 1"));
    const std::string lines = castle.out;
    const std::string last = "e1g1 -20000 0x0010\n";
    EXPECT_NE(lines.find("e1d2 -19456 0x0200\n"), std::string::npos) << lines;
    ASSERT_GE(lines.size(), last.size());
    EXPECT_EQ(lines.substr(lines.size() - last.size()), last) << lines;
    EXPECT_EQ(lines.find("e1c1"), std::string::npos) << lines;
}

TEST_F(tool_test, en_passant_from_the_fen) {
    const tool_run run = run_tool("moves " + quoted("4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1"));
    EXPECT_NE(run.out.find("d5e6 -20000 0x0220\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("d5d6 -20000 0x0000\n"), std::string::npos) << run.out;
}

TEST_F(tool_test, refusals_exit_with_status_two_and_one_line) {
    const char* refused[] = {
        "perft 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1' x",
        "perft 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1' -1",
        "perft 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1'",
        "perft '4k3/8/8/8/8/8/8/4KK2 w - - 0 1' 1",
        "perft '8/8/8/8/8/8/8/4K3 w - - 0 1' 1",
        "perft '4k3/8/8/8/8/8/8/4K3 w - - 0 1 7' 1",
        "perft 'rnbqkbnr/pppppppp/8/8/8/N7/PPPPPPPP/RNBQKBNR w KQkq - 0 1' 1",
        "perft '1P2k3/8/8/8/8/8/8/4K3 w - - 0 1' 1",
        "perft '4k3/8/8/8/8/8/8/p3K3 w - - 0 1' 1",
        "perft '4k3/8/8/8/8/8/8/4K3 x - - 0 1' 1",
        "perft '4k3/8/8/8/8/8/8/4K3 w KX - 0 1' 1",
        "perft '4k3/8/8/8/8/8/8/4K3 w KK - 0 1' 1",
        "perft '4k3/8/8/8/8/8/8/4K3 w - e5 0 1' 1",
        "perft '4k3/8/8/8/8/8/8/4K3 w - e6 0 1' 1",
        "perft '4k3/8/8/8/8/8/8/4K3 w - - x 1' 1",
        "perft '4k3/8/8/8/8/8/8/4K2 w - - 0 1' 1",
        "perft '4k3/8/8/8/8/8/8/4K4 w - - 0 1' 1",
        "perft '4k3/8/8/8/8/8/4K3 w - - 0 1' 1",
        "perft '4k3/8/8/8/8/8/8/8/4K3 w - - 0 1' 1",
        "perft '4k3/8/8/8/8/8/8/4X3 w - - 0 1' 1",
        "perft '4k3/8/8/8/8/8/8/4K3 w -' 1",
        "perft '4k3/8/8/8/8/8/8/4K3 w - - 0 1' 1 2",
        "perft '4k3/8/8/8/8/8/4r3/4K3 b - - 0 1' 1",
        "moves ''",
        // Moves after the FEN: malformed, illegal, a wrong or missing promotion letter, one into
        // check, and one played by the side that has just moved.
        "search '4k3/8/8/8/8/8/8/4K3 w - - 0 1' 2 e1e",
        "search '4k3/8/8/8/8/8/8/4K3 w - - 0 1' 2 e1e3",
        "search '4k3/8/8/8/8/8/8/4K3 w - - 0 1' 2 e1e2 e8e7 E2E3",
        "search '8/4P1k1/8/8/8/8/8/K7 w - - 0 1' 2 e7e8k",
        "search '8/4P1k1/8/8/8/8/8/K7 w - - 0 1' 2 e7e8",
        "search '4k3/8/8/8/8/8/8/4K3 w - - 0 1' 2 a1a2",
        "search '4k3/8/8/8/8/8/4r3/K7 w - - 0 1' 2 a1a2 e2e1 a2b2",
        "search '4k3/8/8/8/8/8/8/4K3 w - - 0 1' 2 e1e2 e2e3",
        "search 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1' 2 e2e4 e7e5 e1g1",
        "eval '4k3/8/8/8/8/8/8/4K3 w - - 0 1' e1e2 e2e3",
        "eval 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1' e2e4 e7e5 e4e5x",
        "search '4k3/8/8/8/8/8/8/4K3 w - - 0 1' e1e2",
        "nonsense",
        "",
    };
    for (const char* arguments : refused) {
        SCOPED_TRACE(arguments);
        const tool_run run = run_tool(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(run.err.empty());
        // Without any command the tool shows its usage; every other refusal is one line.
        if (arguments[0] != 0) {
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        }
    }
}

// Asked for, the usage and the version go to standard output with status 0, as the game's do.
TEST_F(tool_test, help_and_version_print_to_standard_output) {
    const tool_run help = run_tool("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("usage: ochess-tool COMMAND", 0), 0u) << help.out;
    for (const char* command : {"\n  perft FEN DEPTH\n", "\n  uci\n", "ochess-tool(6)"}) {
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    }
    const tool_run version = run_tool("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.out.rfind("ochess-tool ", 0), 0u) << version.out;
    EXPECT_EQ(version.out.find_first_not_of("0123456789.", 12), version.out.size() - 1) << version.out;
    EXPECT_EQ(run_tool("--help me").status, 2);
}

// Moves after the FEN are played as game moves: the position reached scores as the same position
// given by its own FEN, castling rights, en passant and promotions included.
TEST_F(tool_test, eval_plays_the_moves_after_the_fen) {
    struct game_case {
        const char* start;  // the FEN and the moves played from it
        const char* after;  // the FEN of the position reached
    };
    const game_case cases[] = {
        {"'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1' e2e4 e7e5 g1f3",
         "'rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2'"},
        {"'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1' e2e4 e7e5 e1e2 e8e7",
         "'rnbq1bnr/ppppkppp/8/4p3/4P3/8/PPPPKPPP/RNBQ1BNR w - - 2 3'"},
        {"'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1' e2e4 a7a6 e4e5 d7d5",
         "'rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3'"},
        {"'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1' e2e4 a7a6 e4e5 d7d5 e5d6",
         "'rnbqkbnr/1pp1pppp/p2P4/8/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 3'"},
        {"'8/4P1k1/8/8/8/8/8/K7 w - - 0 1' e7e8n", "'4N3/6k1/8/8/8/8/8/K7 b - - 0 1'"},
    };
    for (const game_case& c : cases) {
        SCOPED_TRACE(c.start);
        const tool_run played = run_tool(std::string("eval ") + c.start);
        const tool_run given = run_tool(std::string("eval ") + c.after);
        EXPECT_EQ(played.status, 0) << played.err;
        EXPECT_EQ(played.out, given.out);
        EXPECT_NE(played.out.find("score "), std::string::npos);
    }
    // The side to move after the moves is the one searched; castling is written as the king's move
    // and brings its rook along (d8d1 is that rook's move).
    const tool_run castled = run_tool("search 'r3k3/8/8/8/8/8/5PPP/6K1 b q - 0 1' 3 e8c8 h2h3 d8d1 g1h2");
    EXPECT_EQ(castled.status, 0) << castled.err;
    EXPECT_NE(castled.out.find("bestmove "), std::string::npos) << castled.out;
    const tool_run mate = run_tool("search '6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1' 3 g1h1 g8h8 h1g1 h8g8");
    EXPECT_EQ(mate.status, 0) << mate.err;
    EXPECT_NE(mate.out.find("bestmove a1a8 score 29998"), std::string::npos) << mate.out;
}

}  // namespace
