// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/error_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Standard error while the screen is up: messages go to the log (or nowhere), and the standard
// error of before comes back afterwards.

namespace {

namespace fs = std::filesystem;

TEST(error_log_directory, state_home_then_home) {
    struct directory_case {
        const char* state_home;
        const char* home;
        const char* expected;
    };
    // An empty or relative state home counts as unset and falls back to the home directory. When
    // that is missing or relative too, the result is empty: there is no place for a log.
    const directory_case cases[] = {
        {"/state", "/home/u", "/state/ochess"},
        {nullptr, "/home/u", "/home/u/.local/state/ochess"},
        {"", "/home/u", "/home/u/.local/state/ochess"},
        {"relative/state", "/home/u", "/home/u/.local/state/ochess"},  // not absolute: not used
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    for (const directory_case& c : cases) {
        // A std::string can't be built from a null pointer, so unset variables get a readable name
        // in the trace.
        SCOPED_TRACE(std::string(c.state_home ? c.state_home : "(unset)") + " " +
                     (c.home ? c.home : "(unset)"));
        EXPECT_EQ(error_log_directory(c.state_home, c.home), c.expected);
    }
}

// Each test points standard error at a file of its own first, so that what reaches "the terminal"
// can be read, and puts the real one and the environment back at the end.
struct error_log_test : ::testing::Test {
    fs::path dir;
    // A duplicate of the original descriptor 2, kept open so that TearDown can put it back.
    int real_stderr = -1;
    std::string old_state_home, old_home;
    // These tell a variable that was unset from one that was empty, which the saved strings alone
    // can't do.
    bool had_state_home = false, had_home = false;

    void SetUp() override {
        char name[] = "/tmp/ochess-log.XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
        had_state_home = std::getenv("XDG_STATE_HOME") != nullptr;
        had_home = std::getenv("HOME") != nullptr;
        // Copied at once, because the pointer from getenv may no longer be valid after setenv.
        if (had_state_home) old_state_home = std::getenv("XDG_STATE_HOME");
        if (had_home) old_home = std::getenv("HOME");
        // Buffered text must leave before descriptor 2 changes, or it would end up in the test's
        // file.
        std::fflush(stderr);
        real_stderr = ::dup(STDERR_FILENO);
        const int terminal = ::open((dir / "terminal").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(terminal, 0);
        ::dup2(terminal, STDERR_FILENO);
        ::close(terminal);
    }
    void TearDown() override {
        // Comes first because a failed assertion can leave the log running, and stopping it
        // changes descriptor 2 again. It also runs after tests that have already stopped the log,
        // so a second stop has to be harmless.
        stop_error_log();
        ::dup2(real_stderr, STDERR_FILENO);
        ::close(real_stderr);
        restore("XDG_STATE_HOME", had_state_home, old_state_home);
        restore("HOME", had_home, old_home);
        fs::remove_all(dir);
    }
    static void restore(const char* variable, bool had, const std::string& value) {
        if (had)
            ::setenv(variable, value.c_str(), 1);
        else
            ::unsetenv(variable);
    }
    // A missing file reads as an empty string, so a log that was never made fails the comparison
    // instead of throwing.
    static std::string contents_of(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // What a library would do: write to descriptor 2 directly.
    static void library_writes(const std::string& text) {
        // Goes past the stdio buffer, so the text lands wherever descriptor 2 points at this
        // moment.
        ASSERT_EQ(::write(STDERR_FILENO, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
};

TEST_F(error_log_test, messages_go_to_the_log_while_it_runs_then_back_to_the_terminal) {
    // Neither of these folders exists yet; starting the log has to make the whole path.
    const fs::path state = dir / "made" / "state";
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    start_error_log();
    library_writes("Failed to create secure directory\n");
    stop_error_log();
    library_writes("after the screen\n");

    EXPECT_EQ(contents_of(state / "ochess" / "ochess.log"), "Failed to create secure directory\n");
    // Holds only the second message, which shows both that the first was kept off the terminal and
    // that the descriptor came back.
    EXPECT_EQ(contents_of(dir / "terminal"), "after the screen\n");
    // The folder is for its owner alone, mode 0700.
    EXPECT_EQ(fs::status(state / "ochess").permissions() & fs::perms::all, fs::perms::owner_all);

    // The next run adds to the log.
    start_error_log();
    library_writes("second run\n");
    stop_error_log();
    EXPECT_EQ(contents_of(state / "ochess" / "ochess.log"),
              "Failed to create secure directory\nsecond run\n");
}

TEST_F(error_log_test, without_a_home_messages_go_nowhere_and_nothing_is_made) {
    ::unsetenv("XDG_STATE_HOME");
    ::setenv("HOME", (dir / "no such home").c_str(), 1);
    start_error_log();
    library_writes("Failed to create secure directory\n");
    stop_error_log();
    library_writes("after the screen\n");
    EXPECT_EQ(contents_of(dir / "terminal"), "after the screen\n");
    EXPECT_FALSE(fs::exists(dir / "no such home"));
}

TEST_F(error_log_test, home_state_folders_are_made_and_a_large_log_starts_afresh) {
    ::unsetenv("XDG_STATE_HOME");
    ::setenv("HOME", dir.c_str(), 1);
    const fs::path log = dir / ".local" / "state" / "ochess" / "ochess.log";
    start_error_log();
    // A start and stop with no message still leaves a log file, which the next step enlarges.
    stop_error_log();
    ASSERT_TRUE(fs::exists(log));
    // At 2 MiB the log is past the size that the next start keeps. Had that start appended
    // instead, the zero bytes of the enlarged file would come before the new text.
    fs::resize_file(log, 2 * 1024 * 1024);
    start_error_log();
    library_writes("fresh\n");
    stop_error_log();
    EXPECT_EQ(contents_of(log), "fresh\n");
}

}  // namespace
