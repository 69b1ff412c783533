#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

double seconds_since(steady::time_point start) {
    return std::chrono::duration<double>(steady::now() - start).count();
}

class uci_test : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ifstream tool(std::string(OCHESS_BINARY_DIR) + "/ochess-tool");
        ASSERT_TRUE(tool.good()) << "build the ochess-tool target first";
    }
};

TEST_F(uci_test, ScriptedSession) {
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

    // A fixed second a move: the move comes within the second.
    engine.send("position startpos moves d2d4");
    auto start = steady::now();
    engine.send("go movetime 1000");
    lines = engine.lines_until("bestmove", 10);
    EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u);
    EXPECT_LT(seconds_since(start), 2.0);

    // Infinite until stop; isready is answered during the search.
    engine.send("go infinite");
    usleep(1500 * 1000);
    engine.send("isready");
    lines = engine.lines_until("readyok", 5);
    EXPECT_EQ(lines.back(), "readyok");
    start = steady::now();
    engine.send("stop");
    lines = engine.lines_until("bestmove", 5);
    EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u);
    EXPECT_LT(seconds_since(start), 1.0);

    engine.send("quit");
    EXPECT_EQ(engine.exit_status(5), 0);
}

TEST_F(uci_test, QuitInterruptsASearchAndEndsTheSession) {
    engine_process engine;
    engine.send("setoption name OwnBook value false");
    engine.send("position startpos");
    engine.send("go infinite");
    usleep(1200 * 1000);
    const auto start = steady::now();
    engine.send("quit");
    EXPECT_EQ(engine.lines_until("bestmove", 5).back().rfind("bestmove ", 0), 0u);
    EXPECT_EQ(engine.exit_status(5), 0);
    EXPECT_LT(seconds_since(start), 1.0);
}

TEST_F(uci_test, BookMovesFollowThePositionAndClocksAreKept) {
    engine_process engine;
    // In book: the move comes at once with no search; out of book after a strange reply.
    engine.send("position startpos moves e2e4");
    engine.send("go wtime 60000 btime 60000 winc 1000 binc 1000");
    std::vector<std::string> lines = engine.lines_until("bestmove", 10);
    ASSERT_GE(lines.size(), 1u);
    for (const std::string& line : lines) EXPECT_NE(line.rfind("info depth", 0), 0u) << line;

    // Little time left: the move comes well before the clock runs out.
    engine.send("position startpos moves g2g4 e7e5 f2f3");
    const auto start = steady::now();
    engine.send("go wtime 900 btime 900");
    lines = engine.lines_until("bestmove", 10);
    EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u);
    EXPECT_LT(seconds_since(start), 0.9);
    // The end of input ends the session like quit.
}

TEST_F(uci_test, NoMoveGivesANullMove) {
    engine_process engine;
    engine.send("position fen 7k/5Q2/7K/8/8/8/8/8 b - - 0 1");  // stalemate
    engine.send("go movetime 1000");
    EXPECT_EQ(engine.lines_until("bestmove", 10).back(), "bestmove 0000");
    engine.send("position fen 7k/6Q1/7K/8/8/8/8/8 b - - 0 1");  // mate
    engine.send("go depth 2");
    EXPECT_EQ(engine.lines_until("bestmove", 10).back(), "bestmove 0000");
}

}  // namespace
