// SPDX-License-Identifier: GPL-3.0-or-later
// The CUPS printer against a private scheduler started by tests/support/cupsd/start.sh: readiness
// follows the default queue's state, and a job arrives byte for byte, form feed included.
#include "platform/print/cups_printer.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Filled from the start script's output. An empty server means there is no scheduler to test
// against, and the tests skip.
struct scheduler {
    std::string server;
    std::string dir;
    std::string output;
};

// Returns what the command wrote to standard output. The exit status is dropped, and a pipe that
// can't be opened gives an empty string, just as a silent command does.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        ::pclose(pipe);
    }
    return out;
}

// Takes the text between "name=" and the end of its line: "CUPS_DIR=/tmp/a\n" has its value start
// at 9 and yields "/tmp/a". On a last line without a newline the length comes out huge, and substr
// cuts it at the end of the text.
std::string value_of(const std::string& text, const std::string& name) {
    const size_t at = text.find(name + "=");
    if (at == std::string::npos) return "";
    const size_t start = at + name.size() + 1;
    return text.substr(start, text.find('\n', start) - start);
}

// A file that doesn't exist yet reads as empty, which lets the caller poll for it.
std::string file_contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct cups_printer_test : ::testing::Test {
    static scheduler cups;
    // One scheduler serves the whole suite. PRINTER and LPDEST are cleared because CUPS lets them
    // override the default queue that these tests depend on.
    static void SetUpTestSuite() {
        const std::string script = std::string(OCHESS_SOURCE_DIR) + "/tests/support/cupsd/start.sh";
        const std::string out = run("'" + script + "' 2>/dev/null");
        cups = {value_of(out, "CUPS_SERVER"), value_of(out, "CUPS_DIR"), value_of(out, "CUPS_OUTPUT")};
        ::unsetenv("PRINTER");
        ::unsetenv("LPDEST");
        if (!cups.server.empty()) cupsSetServer(cups.server.c_str());
    }
    static void TearDownTestSuite() {
        cupsSetServer(nullptr);
        if (!cups.dir.empty())
            run("'" + std::string(OCHESS_SOURCE_DIR) + "/tests/support/cupsd/stop.sh' '" + cups.dir + "'");
    }
    void SetUp() override {
        if (cups.server.empty()) GTEST_SKIP() << "cupsd is not installed or did not start";
        // Set again before each test, since one of them points the library at another server.
        cupsSetServer(cups.server.c_str());
    }
    static void queue_command(const std::string& command) {
        // The commands are separate processes that don't see cupsSetServer, so the server reaches
        // them through the environment.
        run("CUPS_SERVER=" + cups.server + " " + command + " ochess_test >/dev/null 2>&1");
    }
};
scheduler cups_printer_test::cups;

TEST_F(cups_printer_test, job_text_arrives_unchanged) {
    cups_printer printer;
    ASSERT_TRUE(printer.is_ready());
    // Output left by an earlier job could otherwise be taken for this one.
    std::remove(cups.output.c_str());
    const std::string text = "  1. e2e4      e7e5\r\n  2. g1f3      b8c6\r\n\f";
    ASSERT_TRUE(printer.begin_job());
    // The first 20 bytes end between the carriage return and the line feed of the first line, so
    // the two writes must be joined with nothing added or lost.
    ASSERT_TRUE(printer.write_text(text.data(), 20));
    ASSERT_TRUE(printer.write_text(text.data() + 20, static_cast<int>(text.size()) - 20));
    ASSERT_TRUE(printer.end_job());
    std::string printed;
    // Printing goes on in the scheduler after the job is handed over, so the output is polled for
    // up to 200 * 25 ms, or 5 seconds.
    for (int i = 0; i < 200 && printed != text; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        printed = file_contents(cups.output);
    }
    EXPECT_EQ(printed, text);
}

TEST_F(cups_printer_test, stopped_or_rejecting_queue_is_not_ready) {
    cups_printer printer;
    queue_command("cupsdisable");
    EXPECT_FALSE(printer.is_ready());
    queue_command("cupsenable");
    EXPECT_TRUE(printer.is_ready());
    queue_command("cupsreject");
    EXPECT_FALSE(printer.is_ready());
    // A rejecting queue doesn't stop begin_job; the refusal is reported by end_job.
    ASSERT_TRUE(printer.begin_job());
    printer.write_text("x", 1);
    EXPECT_FALSE(printer.end_job());
    queue_command("cupsaccept");
    EXPECT_TRUE(printer.is_ready());
}

TEST_F(cups_printer_test, no_scheduler_is_not_ready) {
    // Nothing is expected to answer here. As with a rejecting queue, begin_job still succeeds and
    // end_job carries the failure.
    cupsSetServer("127.0.0.1:1");
    cups_printer printer;
    EXPECT_FALSE(printer.is_ready());
    ASSERT_TRUE(printer.begin_job());
    EXPECT_FALSE(printer.end_job());
}

}  // namespace
