// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/search/fifty_move_game.h"

namespace {

using steady = std::chrono::steady_clock;

// ochess-tool uci as a child process, spoken to line by line as a GUI does.
class engine_process {
  public:
    engine_process() {
        int to_child[2];
        int from_child[2];
        if (pipe(to_child) != 0 || pipe(from_child) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(to_child[0], 0);
            dup2(from_child[1], 1);
            close(to_child[1]);
            close(from_child[0]);
            const std::string tool = std::string(OCHESS_BINARY_DIR) + "/ochess-tool";
            execl(tool.c_str(), tool.c_str(), "uci", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(to_child[0]);
        close(from_child[1]);
        in_ = to_child[1];
        out_ = from_child[0];
    }
    ~engine_process() {
        if (in_ >= 0) close(in_);
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }

    void send(const std::string& line) {
        const std::string text = line + "\n";
        ASSERT_EQ(write(in_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // The next line, or "<timeout>" after the given seconds, or "<eof>".
    std::string line(double seconds = 60) {
        const auto end = steady::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        for (;;) {
            const std::size_t at = buffer_.find('\n');
            if (at != std::string::npos) {
                std::string text = buffer_.substr(0, at);
                buffer_.erase(0, at + 1);
                return text;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - steady::now()).count();
            if (left <= 0) return "<timeout>";
            pollfd watched{out_, POLLIN, 0};
            if (poll(&watched, 1, static_cast<int>(left)) <= 0) continue;
            char chunk[4096];
            const ssize_t got = read(out_, chunk, sizeof chunk);
            if (got <= 0) return "<eof>";
            buffer_.append(chunk, static_cast<std::size_t>(got));
        }
    }
    // Lines up to and including the first that starts with prefix.
    std::vector<std::string> lines_until(const std::string& prefix, double seconds = 60) {
        std::vector<std::string> lines;
        for (;;) {
            lines.push_back(line(seconds));
            const std::string& last = lines.back();
            if (last.rfind(prefix, 0) == 0 || last == "<timeout>" || last == "<eof>") return lines;
        }
    }
    // The exit status once the process has ended, waiting up to the given seconds; -1 if it runs on.
    int exit_status(double seconds) {
        const auto end = steady::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (steady::now() < end) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(10000);
        }
        return -1;
    }

  private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    bool exited_ = false;
    std::string buffer_;
};

std::vector<std::string> words_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Checks an info line's shape: info depth D score (cp S | mate M) nodes N nps R time T pv ...
void expect_info_line(const std::string& line, int depth) {
    SCOPED_TRACE(line);
    const std::vector<std::string> w = words_of(line);
    ASSERT_GE(w.size(), 13u);
    EXPECT_EQ(w[0], "info");
    EXPECT_EQ(w[1], "depth");
    EXPECT_EQ(w[2], std::to_string(depth));
    EXPECT_EQ(w[3], "score");
    EXPECT_TRUE(w[4] == "cp" || w[4] == "mate");
    EXPECT_EQ(w[6], "nodes");
    EXPECT_EQ(w[8], "nps");
    EXPECT_EQ(w[10], "time");
    EXPECT_EQ(w[12], "pv");
}

// How long a test waits for the answer to a search that a limit (movetime, stop, quit, the clock) must
// end. Without the limit those searches would run for minutes or for ever, so the wait catches a limit
// that is ignored without timing how quickly a loaded machine answers.
constexpr double LIMIT_WAIT = 60;

// A whole session given at once, its input ending after the last command, as a script pipes it:
// runs the tool in dir (where a book may lie) and returns the lines it wrote; status gets the exit
// status.
std::vector<std::string> piped_session(const std::string& input, const std::string& dir, int& status) {
    const std::string base = ::testing::TempDir() + "ochess_uci_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::ofstream(base + ".in", std::ios::binary) << input;
    const std::string command = "cd '" + dir + "' && '" + std::string(OCHESS_BINARY_DIR) +
                                "/ochess-tool' uci <'" + base + ".in' >'" + base + ".out'";
    const int raw = std::system(command.c_str());
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream out(base + ".out", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    return lines;
}

class uci_test : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ifstream tool(std::string(OCHESS_BINARY_DIR) + "/ochess-tool");
        ASSERT_TRUE(tool.good()) << "build the ochess-tool target first";
    }
};

TEST_F(uci_test, scripted_session) {
    engine_process engine;
    engine.send("uci");
    EXPECT_EQ(engine.lines_until("uciok"),
              (std::vector<std::string>{"id name Orvandelkin", "id author the ochess developers",
                                        "option name OwnBook type check default true", "uciok"}));
    engine.send("isready");
    EXPECT_EQ(engine.line(), "readyok");

    // A depth search out of book: one info line per iteration, then the move.
    engine.send("setoption name OwnBook value false");
    engine.send("position startpos moves e2e4 e7e5 g1f3");
    engine.send("go depth 4");
    std::vector<std::string> lines = engine.lines_until("bestmove");
    ASSERT_EQ(lines.size(), 5u);
    for (int d = 1; d <= 4; d++) expect_info_line(lines[d - 1], d);
    const std::vector<std::string> best = words_of(lines.back());
    ASSERT_EQ(best.size(), 2u);
    // Black's move: the pv of the last iteration starts with it.
    EXPECT_EQ(words_of(lines[3])[13], best[1]);

    // A promotion comes with its letter; a mate in one is scored as such.
    engine.send("position fen 8/4P1k1/8/8/8/8/8/K7 w - - 0 1");
    engine.send("go depth 3");
    EXPECT_EQ(engine.lines_until("bestmove").back(), "bestmove e7e8q");
    engine.send("position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    engine.send("go depth 3");
    lines = engine.lines_until("bestmove");
    EXPECT_EQ(lines.back(), "bestmove a1a8");
    EXPECT_EQ(words_of(lines.front())[4] + " " + words_of(lines.front())[5], "mate 1");

    // Bad input: a line that says what was wrong, and the previous position is kept.
    engine.send("flip");
    EXPECT_EQ(engine.line(), "info string unknown command 'flip'");
    engine.send("position startpos moves e2e5");
    EXPECT_EQ(engine.line(),
              "info string position: move 1 'e2e5': illegal move; the previous position is kept");
    engine.send("position fen 8/8/8/8/8/8/8/8 w - - 0 1");
    EXPECT_EQ(engine.line().rfind("info string position: bad FEN: ", 0), 0u);
    engine.send("go depth 1");
    EXPECT_EQ(engine.lines_until("bestmove").back(), "bestmove a1a8");

    // A fixed second a move: the move comes. Out of book and with no other limit, a search that
    // ignored movetime would think for minutes, far beyond the wait.
    engine.send("position startpos moves d2d4");
    engine.send("go movetime 1000");
    lines = engine.lines_until("bestmove", LIMIT_WAIT);
    EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u);

    // Infinite until stop; isready is answered during the search.
    engine.send("go infinite");
    usleep(1500 * 1000);
    engine.send("isready");
    lines = engine.lines_until("readyok", 5);
    EXPECT_EQ(lines.back(), "readyok");
    engine.send("stop");
    lines = engine.lines_until("bestmove", LIMIT_WAIT);
    EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u);

    engine.send("quit");
    EXPECT_EQ(engine.exit_status(5), 0);
}

TEST_F(uci_test, quit_interrupts_a_search_and_ends_the_session) {
    engine_process engine;
    engine.send("setoption name OwnBook value false");
    engine.send("position startpos");
    engine.send("go infinite");
    usleep(1200 * 1000);
    engine.send("quit");
    EXPECT_EQ(engine.lines_until("bestmove", LIMIT_WAIT).back().rfind("bestmove ", 0), 0u);
    EXPECT_EQ(engine.exit_status(LIMIT_WAIT), 0);
}

TEST_F(uci_test, book_moves_follow_the_position_and_clocks_are_kept) {
    engine_process engine;
    // In book: the move comes at once with no search; out of book after a strange reply.
    engine.send("position startpos moves e2e4");
    engine.send("go wtime 60000 btime 60000 winc 1000 binc 1000");
    std::vector<std::string> lines = engine.lines_until("bestmove", 10);
    ASSERT_GE(lines.size(), 1u);
    for (const std::string& line : lines) EXPECT_NE(line.rfind("info depth", 0), 0u) << line;

    // Little time left: the move comes, and the engine's own report of the time it took stays within
    // the clock (a search on the game's default level would take minutes).
    engine.send("position startpos moves g2g4 e7e5 f2f3");
    engine.send("go wtime 900 btime 900");
    lines = engine.lines_until("bestmove", LIMIT_WAIT);
    EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u);
    for (const std::string& line : lines) {
        const std::vector<std::string> w = words_of(line);
        if (w.size() > 11 && w[0] == "info" && w[10] == "time") {
            EXPECT_LT(std::stoi(w[11]), 900) << line;
        }
    }
    // The end of input ends the session once the last search is answered.
}

TEST_F(uci_test, no_move_gives_a_null_move) {
    engine_process engine;
    engine.send("position fen 7k/5Q2/7K/8/8/8/8/8 b - - 0 1");  // stalemate
    engine.send("go movetime 1000");
    EXPECT_EQ(engine.lines_until("bestmove", 10).back(), "bestmove 0000");
    engine.send("position fen 7k/6Q1/7K/8/8/8/8/8 b - - 0 1");  // mate
    engine.send("go depth 2");
    EXPECT_EQ(engine.lines_until("bestmove", 10).back(), "bestmove 0000");
}

struct piped_case {
    const char* name;
    std::string input;               // the whole session
    const char* book;                // the book text in the session's directory; null for none
    int bestmoves;                   // bestmove lines expected
    std::vector<std::string> shown;  // texts that some line must contain
    std::vector<std::string> never;  // texts that no line may contain
    // With a node limit: the last info line counts at least this many nodes and no line more than
    // node_slack beyond it; -1 for no check.
    int64_t node_limit = -1;
};

// The search reads the node count at every poll, POLL_INTERVAL nodes apart, and unwinds at once.
constexpr int64_t node_slack = 2 * 50;

// The node counts of the info lines, in order.
std::vector<int64_t> info_nodes(const std::vector<std::string>& lines) {
    std::vector<int64_t> nodes;
    for (const std::string& line : lines) {
        const std::vector<std::string> w = words_of(line);
        for (std::size_t i = 0; w.size() > 1 && w[0] == "info" && i + 1 < w.size(); i++) {
            if (w[i] == "nodes") nodes.push_back(std::stoll(w[i + 1]));
        }
    }
    return nodes;
}

// Every command is handled in the order it came, and the end of input ends the session only
// after the commands read before it: a search with limits runs to them, one without stops. A
// depth of 0 or less searches one iteration; numbers out of range are clamped; the book's names
// come in UTF-8; a node limit ends the search; a line too long is skipped with a word, one just
// within the limit is read; a root with no move has no line of play.
TEST_F(uci_test, piped_sessions_keep_every_command) {
    const std::string no_book = "setoption name OwnBook value false\n";
    const std::string huge = "99999999999999999999";
    const std::string top = "9223372036854775807";
    const std::string at_limit(std::size_t{1} << 20, 'y');
    const std::string over_limit((std::size_t{3} << 20) + 1, 'x');
    const std::vector<piped_case> cases = {
        {"two searches sent before the first ends",
         "uci\nposition startpos\ngo depth 1\nposition startpos moves e2e4\ngo depth 1\n",
         nullptr,
         2,
         {"uciok"},
         {}},
        {"two deeper searches out of book",
         no_book + "position startpos\ngo depth 3\nposition startpos moves e2e4\ngo depth 3\nisready\n",
         nullptr,
         2,
         {"info depth 3 ", "readyok"},
         {"info depth 4 "}},
        {"depth 0 and a negative depth search one iteration",
         no_book + "position startpos\ngo depth 0\ngo depth -3\ngo depth -" + huge + "\n",
         nullptr,
         3,
         {"info depth 1 "},
         {"info depth 2 "}},
        {"numbers out of range are clamped",
         no_book + "position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\ngo depth " + huge + " movetime " + huge +
             " movestogo " + huge + "\nposition startpos\ngo wtime " + top + " btime -" + huge + " winc " +
             top + " binc " + top + " depth 2\ngo movetime " + top + " depth 2\n",
         nullptr,
         3,
         {"bestmove a1a8", "info depth 2 "},
         {"needs a number", "info depth 3 "}},
        {"the end of input stops the searches without limits, then the rest is handled",
         no_book + "position startpos\ngo infinite\nposition startpos moves e2e4\ngo\nposition startpos "
                   "moves d2d4\n"
                   "go depth 2\n",
         nullptr,
         3,
         {"info depth 2 "},
         {}},
        {"a fifty-move game searches to its depth at once",
         "position startpos moves " + fifty_move_game() + "\ngo depth 3\n",
         nullptr,
         1,
         {"info depth 3 score cp 3 nodes 136 "},
         {}},
        {"a move into check is never the answer",
         "position fen 4k3/8/8/8/8/8/PP6/R5K1 w - - 0 1 moves a1e1 e8d8 e1a1 d8e8 a1e1 e8f7 g1h1 f7f8 h1g1\n"
         "go depth 3\n",
         nullptr,
         1,
         {"info depth 3 "},
         {"bestmove 0000", "bestmove f8e8", "bestmove f8e7"}},
        {"the book's names in UTF-8",
         "position startpos moves h2h4 d7d5\ngo movetime 500\n",
         "T K\xA0"
         "das Opening: Beginner's Trap\nW\nh2h4 d7d5 h1h3\n# A00\n",
         1,
         {"info string book K\xC3\xA1"
          "das Opening: Beginner's Trap",
          "bestmove h1h3"},
         {}},
        {"a node limit ends the search at the first poll beyond it",
         no_book + "position startpos moves e2e4 e7e5 g1f3\ngo nodes 1000\n",
         nullptr,
         1,
         {"info depth 2 "},
         {},
         1000},
        {"a node limit with a depth: whichever comes first",
         no_book + "position startpos\ngo nodes 1000000 depth 2\ngo depth 9 nodes 1\n",
         nullptr,
         2,
         {"info depth 2 "},
         {"info depth 3 ", "'nodes'"}},
        {"a line over a megabyte is skipped, one at the limit is read",
         "uci\n" + over_limit + "\nisready\n" + at_limit + "\n" + over_limit,
         nullptr,
         0,
         {"uciok\ninfo string input line longer than 1048576 bytes skipped\nreadyok\n",
          "unknown command 'yyyyyyyy", "yyyy'\ninfo string input line longer than 1048576 bytes skipped\n"},
         {"'xxx"}},
        {"no move at the root: no line of play",
         "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\ngo depth 3\nposition fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 "
         "1\ngo depth 3\n",
         nullptr,
         2,
         {"info depth 1 score cp 0 ", "info depth 1 score mate 0 ", "bestmove 0000"},
         {" pv\n", " pv \n"}},
        {"text sent back is UTF-8",
         "fl\xE9p \xC3\xA9\nfl\xC3\xA9p\n",
         nullptr,
         0,
         {"unknown command 'fl?p'", "unknown command 'fl\xC3\xA9p'"},
         {}},
    };
    for (const piped_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path dir =
            std::filesystem::path(::testing::TempDir()) / ("ochess_uci_dir_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        if (c.book != nullptr) std::ofstream(dir / "ochess.bk", std::ios::binary) << c.book;
        int status = -1;
        const std::vector<std::string> lines = piped_session(c.input, dir.string(), status);
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        SCOPED_TRACE(all);
        EXPECT_EQ(status, 0);
        int bestmoves = 0;
        for (const std::string& line : lines) bestmoves += line.rfind("bestmove ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(bestmoves, c.bestmoves);
        for (const std::string& text : c.shown) EXPECT_NE(all.find(text), std::string::npos) << text;
        for (const std::string& text : c.never) EXPECT_EQ(all.find(text), std::string::npos) << text;
        if (c.node_limit >= 0) {
            const std::vector<int64_t> nodes = info_nodes(lines);
            ASSERT_FALSE(nodes.empty());
            EXPECT_GE(nodes.back(), c.node_limit);
            for (const int64_t n : nodes) EXPECT_LE(n, c.node_limit + node_slack);
        }
    }
}

// A "stop" belongs to the last "go" before it: sent behind a second "go" while the first search
// runs, it ends the second search, and the first runs to its depth.
TEST_F(uci_test, a_stop_belongs_to_the_last_go) {
    engine_process engine;
    engine.send(
        "setoption name OwnBook value false\nposition startpos\ngo depth 4\n"
        "position startpos moves e2e4\ngo infinite\nstop");
    std::vector<std::string> lines = engine.lines_until("bestmove", 30);
    ASSERT_EQ(lines.size(), 5u);
    expect_info_line(lines[3], 4);
    lines = engine.lines_until("bestmove", 30);
    EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u);
    engine.send("quit");
    EXPECT_EQ(engine.exit_status(5), 0);
}

}  // namespace
