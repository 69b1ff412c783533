// SPDX-License-Identifier: GPL-3.0-or-later
// ochess-tool import: a game file becomes the next free saved game of the current directory, which
// the pgn command gives back; a refused file writes nothing.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the import and pgn commands in a scratch directory and checks their output, their exit
// status and the files left behind. The fixture creates the directory for each test and removes it
// afterwards; write puts input files there, run starts the tool with it as current directory, and
// saved_games lists the result. The single test builds up state: later steps rely on the files
// that earlier ones left.
struct tool_run {
    std::string out;  // standard output
    std::string err;  // standard error
    int status = -1;  // exit status
};

// A file that cannot be opened gives an empty string. Binary mode keeps "\r\n" as stored.
std::string read_all(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class import_tool_test : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override {
        // The process number keeps test runs going on at the same time apart.
        dir = fs::path(::testing::TempDir()) / ("ochess_import_" + std::to_string(getpid()));
        // A directory left by an earlier run with the same number would upset the choice of the
        // free saved game.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    void write(const char* name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }

    // Runs the tool in dir with the arguments (already quoted for the shell).
    tool_run run(const std::string& arguments) {
        // The cd affects only the shell that is started, not the test process. The output files
        // land in dir too, but saved_games passes over them by their names.
        const std::string command = "cd '" + dir.string() + "' && '" + OCHESS_BINARY_DIR + "/ochess-tool' " +
                                    arguments + " >.out 2>.err";
        const int raw = std::system(command.c_str());
        tool_run result;
        // Stays -1 when the shell did not exit normally, which no expected status matches.
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = read_all(dir / ".out");
        result.err = read_all(dir / ".err");
        return result;
    }

    std::set<std::string> saved_games() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("ocsavgm.", 0) == 0) names.insert(name);
        }
        return names;
    }
};

TEST_F(import_tool_test, a_game_goes_to_the_first_free_saved_game_and_comes_back_as_pgn) {
    // Occupies number 001, so the two imports must take 000 and then 002 and leave this file as it
    // is.
    write("ocsavgm.001", "a file of somebody's\r\n");
    write("game.pgn", "[White \"Ann\"]\n[Black \"Bob\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. O-O *\n");
    write("start.fen", "4k3/8/8/8/8/8/4P3/4K3 b - - 0 1\n");

    tool_run first = run("import game.pgn");
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "ocsavgm.000\n");
    EXPECT_EQ(first.err, "");
    const tool_run second = run("import start.fen");
    EXPECT_EQ(second.out, "ocsavgm.002\n");
    EXPECT_EQ(read_all(dir / "ocsavgm.001"), "a file of somebody's\r\n");
    // rfind from position 0 tests for a prefix: the saved game begins with the players' names.
    EXPECT_EQ(read_all(dir / "ocsavgm.000").rfind("Ann - Bob ", 0), 0u);

    const tool_run pgn = run("pgn ocsavgm.000");
    EXPECT_EQ(pgn.status, 0) << pgn.err;
    EXPECT_NE(pgn.out.find("\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. O-O *\n"), std::string::npos) << pgn.out;

    // Refused: one line on standard error, status 2, and nothing written.
    write("illegal.pgn", "1. e4 e5 2. Ke3 *\n");
    // In turn: a king move of two squares, a file that does not exist, no file name, and one
    // argument too many.
    for (const char* arguments : {"import illegal.pgn", "import missing.pgn", "import", "import . ."}) {
        SCOPED_TRACE(arguments);
        const tool_run refused = run(arguments);
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err.find('\n'), refused.err.size() - 1) << refused.err;
    }
    EXPECT_EQ(saved_games(), (std::set<std::string>{"ocsavgm.000", "ocsavgm.001", "ocsavgm.002"}));
}

}  // namespace
