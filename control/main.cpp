// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <cstring>

#include "book/opening_book.h"
#include "control/main_menu.h"
#include "platform/data_files.h"
#include "platform/terminal/terminal_devices.h"
#include "toolkit/messages.h"

namespace {

// Turns the command line into either a printed answer with an exit status or a game session, and a
// session's set-up calls must keep their order because each relies on the ones before it.
constexpr const char* USAGE = "usage: ochess [--help | --version]\n";

constexpr const char* HELP =
    "ochess: a chess game for the text terminal. You play the computer, Orvandelkin, on an 80 x 25\n"
    "screen; everything is chosen from the menus beside the board, and F1 shows what the keys do on\n"
    "the screen in front of you.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "The opening book ochess.bk is looked for in the current directory, then in the data directory\n"
    "of the installed program (share/ochess), then beside the program, and so are the help texts\n"
    "(help/). Saved games (ocsavgm.000 and on) are written to and read from the current directory.\n"
    "See ochess(6).\n";

}  // namespace

// The game: the command line (the options only print and leave), the terminal's back ends, the
// start-up sequence, then the main menu until Quit, which ends the process.
int main(int argc, char** argv) {
    // No option combines with play: any argument ends in a return here, before a device is
    // installed, so the terminal mode is untouched.
    if (argc > 1) {
        if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
            std::fputs(USAGE, stdout);
            std::fputs(HELP, stdout);
            return 0;
        }
        if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
            // The literals are joined at compile time, so OCHESS_VERSION must expand to a quoted
            // string.
            std::puts("ochess " OCHESS_VERSION);
            return 0;
        }
        if (argc > 2) {
            std::fputs("ochess: too many arguments\n", stderr);
        } else {
            // Only the first character decides the wording: "-x" is an unknown option, while "x"
            // or an empty argument is unexpected.
            std::fprintf(stderr, "ochess: %s '%s'\n",
                         argv[1][0] == '-' ? "unknown option" : "unexpected argument", argv[1]);
        }
        std::fputs(USAGE, stderr);
        return 2;
    }
    // Must precede start_up, whose new_game call reads the book.
    set_book_places(program_directory());
    set_help_places(program_directory());
    // start_up draws through these devices.
    install_terminal_devices();
    start_up();
    run_main_menu();
    // Reached only if exit_program returns.
    return 0;
}
