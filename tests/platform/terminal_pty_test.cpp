// SPDX-License-Identifier: GPL-3.0-or-later
// The ncurses back end on a pseudo-terminal: what it sends for the cells, how it decodes keys and
// mouse reports typed into the terminal, resizes, and putting the terminal back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <ncurses.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <clocale>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "platform/terminal/terminal_devices.h"

namespace {

struct pseudo_terminal {
    int master = -1;
    int slave = -1;

    bool open_pair(int rows, int cols) {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return false;
        slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
        return slave >= 0 && resize(rows, cols);
    }
    bool resize(int rows, int cols) const {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(cols);
        return ::ioctl(master, TIOCSWINSZ, &size) == 0;
    }
    void type(const std::string& text) const {
        ASSERT_EQ(::write(master, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // Everything the program has sent so far, waiting until nothing more comes for 50 ms.
    std::string read_output() const {
        std::string out;
        pollfd fd{master, POLLIN, 0};
        while (::poll(&fd, 1, 50) > 0) {
            std::array<char, 4096> buffer{};
            const ssize_t got = ::read(master, buffer.data(), buffer.size());
            if (got <= 0) break;
            out.append(buffer.data(), static_cast<size_t>(got));
        }
        return out;
    }
    void close_pair() {
        if (slave >= 0) ::close(slave);
        if (master >= 0) ::close(master);
        slave = master = -1;
    }
};

std::array<uint8_t, DISPLAY_CELLS * 2> sample_screen(uint8_t fill) {
    std::array<uint8_t, DISPLAY_CELLS * 2> cells{};
    for (int i = 0; i < DISPLAY_CELLS; ++i) {
        cells[static_cast<size_t>(2 * i)] = static_cast<uint8_t>(i % 50 == 0 ? 0xC9 : fill + i % 26);
        cells[static_cast<size_t>(2 * i + 1)] = static_cast<uint8_t>(i / 80 % 2 == 0 ? 0x1F : 0x70);
    }
    return cells;
}

// One terminal for the whole suite: ncurses keeps global state that a second start would reuse.
struct terminal_pty_test : ::testing::Test {
    static pseudo_terminal pty;
    static FILE* output;
    static FILE* input;
    static bool started;

    static void SetUpTestSuite() {
        std::setlocale(LC_ALL, "C.UTF-8");
        if (!pty.open_pair(25, 80)) return;
        output = ::fdopen(::dup(pty.slave), "w");
        input = ::fdopen(::dup(pty.slave), "r");
        started = start_terminal(output, input, "xterm-256color");
        pty.read_output();
    }
    static void TearDownTestSuite() {
        restore_terminal();
        pty.read_output();
        pty.close_pair();
    }
    void SetUp() override {
        if (!started) GTEST_SKIP() << "no pseudo-terminal or no xterm-256color terminfo";
        while (terminal_keyboard().key_waiting()) terminal_keyboard().read_raw();
    }
    // The raw bytes of the keys that text produces, read as the game reads them.
    static std::string keys_of(const std::string& text) {
        pty.type(text);
        std::string bytes;
        while (terminal_keyboard().wait_key(200)) bytes += static_cast<char>(terminal_keyboard().read_raw());
        return bytes;
    }
};
pseudo_terminal terminal_pty_test::pty;
FILE* terminal_pty_test::output = nullptr;
FILE* terminal_pty_test::input = nullptr;
bool terminal_pty_test::started = false;

TEST_F(terminal_pty_test, cells_go_out_as_utf8_when_flushed_and_changes_stay_small) {
    const auto cells = sample_screen('A');
    display_device& display = terminal_display();
    display.put_cells(0, cells.data(), DISPLAY_CELLS);
    EXPECT_EQ(pty.read_output(), "");  // nothing goes out before a flush or a key wait
    display.flush();
    const std::string full = pty.read_output();
    EXPECT_NE(full.find("╔"), std::string::npos);
    EXPECT_NE(full.find("BCDEFGHIJ"), std::string::npos);
    // One cell changed: a cursor move, maybe a colour, the character.
    const uint8_t one[] = {'#', 0x4E};
    display.put_cells(12 * 80 + 40, one, 1);
    display.flush();
    const std::string single = pty.read_output();
    EXPECT_NE(single.find('#'), std::string::npos);
    EXPECT_LT(single.size(), 60u);
    // The same cells again send nothing.
    display.put_cells(0, cells.data(), 1);
    display.flush();
    EXPECT_LT(pty.read_output().size(), 12u);
    std::cout << "[ bytes    ] full-screen repaint " << full.size() << ", one-cell change " << single.size()
              << "\n";
    RecordProperty("full_repaint_bytes", static_cast<int>(full.size()));
    RecordProperty("one_cell_bytes", static_cast<int>(single.size()));
}

TEST_F(terminal_pty_test, keys_decode_to_pc_console_bytes) {
    struct key_case {
        const char* typed;
        std::string raw;
    };
    const key_case cases[] = {
        {"e2e4", "e2e4"},
        {"\033[A", std::string("\0H", 2)},
        {"\033[B\033[D\033[C", std::string("\0P\0K\0M", 6)},
        {"\033[H\033[F", std::string("\0G\0O", 4)},
        {"\033[5~\033[6~\033[2~\033[3~", std::string("\0I\0Q\0R\0S", 8)},
        {"\033OP\033OQ\033[21~", std::string("\0;\0<\0D", 6)},
        {"\033[Z", std::string("\0\x0F", 2)},
        {"\r", "\r"},
        {"\x7f", "\b"},
        {"\t", "\t"},
        {"é", "\x82"},
        {"\033", "\033"},
    };
    for (const key_case& c : cases) EXPECT_EQ(keys_of(c.typed), c.raw) << c.typed;
}

// Esc alone is told from the start of a key's sequence by a short gap, not curses' default second;
// the gap is read from the library, so that a loaded machine cannot make the test fail.
TEST_F(terminal_pty_test, escape_alone_arrives_quickly) {
    EXPECT_LE(get_escdelay(), 50);
    pty.type("\033");
    ASSERT_TRUE(terminal_keyboard().wait_key(10000));
    EXPECT_EQ(terminal_keyboard().read_raw(), 27);
}

TEST_F(terminal_pty_test, waiting_for_a_key_sleeps_until_the_time_is_up) {
    const std::clock_t cpu_before = std::clock();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(terminal_keyboard().wait_key(300));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(290));
    EXPECT_LT(std::clock() - cpu_before, CLOCKS_PER_SEC / 20);
    EXPECT_FALSE(terminal_keyboard().key_waiting());
}

TEST_F(terminal_pty_test, sgr_mouse_reports_become_driver_units) {
    mouse_device& mouse = terminal_mouse();
    ASSERT_EQ(mouse.reset(), 2);
    EXPECT_TRUE(mouse.reports_taps());
    mouse.set_visible(true);
    // Press at column 5, row 3 (1-based), release at column 7: the press is seen first.
    pty.type("\033[<0;5;3M\033[<0;7;3m");
    ASSERT_TRUE(mouse.wait_event(500));
    const mouse_state pressed = mouse.read_state();
    EXPECT_EQ(pressed, (mouse_state{16, 32, 1}));
    const mouse_state released = mouse.read_state();
    EXPECT_EQ(released.buttons, 0);
    EXPECT_EQ(released.x, 48);
    // Right button; limits hold the position inside the range.
    mouse.set_limits(false, 8, 384);
    mouse.set_limits(true, 0, 184);
    pty.type("\033[<2;79;25M\033[<2;79;25m");
    ASSERT_TRUE(mouse.wait_event(500));
    EXPECT_EQ(mouse.read_state(), (mouse_state{184, 384, 2}));
    EXPECT_EQ(mouse.read_state().buttons, 0);
    // With the pointer hidden, a press and its release on one cell are a tap; a drag is none.
    mouse.set_visible(false);
    pty.type("\033[<0;5;3M\033[<0;7;3m\033[<0;52;8M\033[<0;52;8m");
    ASSERT_TRUE(mouse.wait_event(500));
    tap_cell tap;
    ASSERT_TRUE(mouse.take_tap(tap));
    EXPECT_EQ(tap, (tap_cell{7, 51}));
    EXPECT_FALSE(mouse.take_tap(tap));
}

TEST_F(terminal_pty_test, too_small_window_shows_a_notice_then_repaints) {
    const auto cells = sample_screen('a');
    terminal_display().put_cells(0, cells.data(), DISPLAY_CELLS);
    terminal_display().flush();
    pty.read_output();
    pty.resize(24, 80);
    ::raise(SIGWINCH);
    EXPECT_FALSE(terminal_keyboard().wait_key(100));
    EXPECT_NE(pty.read_output().find("at least 80 columns and 25 lines"), std::string::npos);
    pty.type("x");
    EXPECT_FALSE(terminal_keyboard().wait_key(200));  // keys are not taken while the game is hidden
    // Drawing goes on into the copy while hidden, and shows once the window fits.
    const uint8_t mark[] = {'Q', 0x0E};
    terminal_display().put_cells(24 * 80 + 79, mark, 1);
    terminal_display().flush();
    pty.resize(30, 100);
    ::raise(SIGWINCH);
    EXPECT_FALSE(terminal_keyboard().wait_key(100));
    const std::string repaint = pty.read_output();
    EXPECT_NE(repaint.find("bcdefghij"), std::string::npos);
    EXPECT_NE(repaint.find('Q'), std::string::npos);
    pty.resize(25, 80);
    ::raise(SIGWINCH);
    terminal_keyboard().wait_key(100);
    pty.read_output();
}

// A box held on the screen for a few seconds must not hold up the repaint of a resize: the timed
// sleep notices the resize, and it still lasts its full length.
TEST_F(terminal_pty_test, a_timed_sleep_repaints_after_a_resize) {
    const auto cells = sample_screen('k');
    terminal_display().put_cells(0, cells.data(), DISPLAY_CELLS);
    terminal_display().flush();
    pty.read_output();
    pty.resize(24, 80);
    ::raise(SIGWINCH);
    const auto start = std::chrono::steady_clock::now();
    terminal_clock().sleep_ms(150);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(145));
    EXPECT_NE(pty.read_output().find("at least 80 columns and 25 lines"), std::string::npos);
    pty.resize(25, 80);
    ::raise(SIGWINCH);
    terminal_clock().sleep_ms(100);
    EXPECT_NE(pty.read_output().find("lmnopqrst"), std::string::npos);
}

// In a child process: start on a fresh pseudo-terminal, then die of SIGINT. The terminal must be
// back in its own modes, with mouse reporting off and the cursor shown.
TEST(terminal_restore, interrupt_puts_the_terminal_back) {
    pseudo_terminal pty;
    ASSERT_TRUE(pty.open_pair(25, 80));
    termios before{};
    ASSERT_EQ(::tcgetattr(pty.slave, &before), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::setlocale(LC_ALL, "C.UTF-8");
        ::setenv("HOME", "/nonexistent/ochess-test-home", 1);  // no error log anywhere
        ::unsetenv("XDG_STATE_HOME");
        ::dup2(pty.slave, 0);
        ::dup2(pty.slave, 1);
        install_terminal_devices();
        terminal_mouse().reset();
        terminal_mouse().set_visible(true);
        terminal_display().set_cursor_shape(CURSOR_SHAPE_HIDDEN);
        terminal_display().flush();
        ::raise(SIGINT);
        ::_exit(3);
    }
    std::string out;
    int status = 0;
    for (int i = 0; i < 100 && ::waitpid(child, &status, WNOHANG) == 0; ++i) out += pty.read_output();
    out += pty.read_output();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_NE(out.find("\033[?1000l"), std::string::npos);
    EXPECT_NE(out.find("\033[?25h"), std::string::npos);  // the cursor shown again
    termios after{};
    ASSERT_EQ(::tcgetattr(pty.slave, &after), 0);
    EXPECT_EQ(after.c_lflag & (ECHO | ICANON), before.c_lflag & (ECHO | ICANON));
    pty.close_pair();
}

// In a child process: the game waits for a key on a pseudo-terminal whose other end then goes away
// without any signal, as when the game runs under another user than its terminal. The input reports
// the hang-up and reads return nothing; the game must end with the status of a hang-up, not wait for
// ever at full speed.
TEST(terminal_restore, terminal_going_away_ends_the_game_as_a_hang_up) {
    pseudo_terminal pty;
    ASSERT_TRUE(pty.open_pair(25, 80));
    int ready_pipe[2];
    ASSERT_EQ(::pipe(ready_pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::setlocale(LC_ALL, "C.UTF-8");
        ::close(pty.master);
        ::close(ready_pipe[0]);
        ::setenv("TERM", "xterm-256color", 1);
        ::setenv("HOME", "/nonexistent/ochess-test-home", 1);  // no error log anywhere
        ::unsetenv("XDG_STATE_HOME");
        ::dup2(pty.slave, 0);
        ::dup2(pty.slave, 1);
        ::close(pty.slave);
        install_terminal_devices();
        [[maybe_unused]] const ssize_t told = ::write(ready_pipe[1], "r", 1);
        terminal_keyboard().read_raw();
        ::_exit(3);
    }
    ::close(ready_pipe[1]);
    ::close(pty.slave);
    pty.slave = -1;
    // Take what the game draws until it waits for its key, then close the terminal's other end.
    pollfd ready{ready_pipe[0], POLLIN, 0};
    while (::poll(&ready, 1, 0) == 0) pty.read_output();
    ::close(ready_pipe[0]);
    pty.close_pair();
    int status = 0;
    // A game that spins is stopped after a minute, far beyond the moment an ending game needs.
    for (int i = 0; i < 6000 && ::waitpid(child, &status, WNOHANG) == 0; ++i) ::usleep(10000);
    if (::waitpid(child, &status, WNOHANG) == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the game went on waiting after its terminal had gone";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP);
}

// A terminal type without cursor addressing would leave the screen empty while the game waits for
// keys: the start is refused with the message of an unusable terminal type.
TEST(terminal_restore, terminal_without_cursor_addressing_is_a_clear_error) {
    pseudo_terminal pty;
    ASSERT_TRUE(pty.open_pair(25, 80));
    int error_pipe[2];
    ASSERT_EQ(::pipe(error_pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("TERM", "dumb", 1);
        ::dup2(pty.slave, 0);
        ::dup2(pty.slave, 1);
        ::dup2(error_pipe[1], 2);
        install_terminal_devices();
        ::_exit(0);
    }
    ::close(error_pipe[1]);
    std::string message;
    char buffer[256];
    for (ssize_t got; (got = ::read(error_pipe[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<size_t>(got));
    ::close(error_pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    pty.read_output();
    pty.close_pair();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(message.find("cannot use the terminal type \"dumb\""), std::string::npos) << message;
}

TEST(terminal_restore, no_terminal_is_a_clear_error) {
    int error_pipe[2];
    ASSERT_EQ(::pipe(error_pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(error_pipe[1], 2);
        install_terminal_devices();
        ::_exit(0);
    }
    ::close(error_pipe[1]);
    std::string message;
    char buffer[256];
    for (ssize_t got; (got = ::read(error_pipe[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<size_t>(got));
    ::close(error_pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(message.find("must be a terminal"), std::string::npos) << message;
}

}  // namespace
