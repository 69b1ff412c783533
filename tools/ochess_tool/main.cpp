// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <cstdio>
#include <cstring>

#include "platform/memory/memory_devices.h"
#include "position/board_model.h"
#include "toolkit/windows.h"
#include "tools/ochess_tool/tool_commands.h"

namespace {

struct tool_command_entry {
    const char* name;   // the word on the command line
    tool_command run;   // the command's body
    const char* usage;  // one line of help: name and arguments
};

constexpr int MAX_TOOL_COMMANDS = 32;

struct tool_command_table {
    std::array<tool_command_entry, MAX_TOOL_COMMANDS> entries;  // the registered commands
    int count;                                                  // entries in use
};

// A function-local table, so that registration from other files' initializers is safe whatever
// order the initializers run in.
tool_command_table& commands() {
    static tool_command_table table{};
    return table;
}

// The usage line and one line per command, on stderr for a wrong call and on stdout when asked for.
void print_usage(std::FILE* out) {
    std::fprintf(
        out, "usage: ochess-tool COMMAND [ARGUMENTS]\n       ochess-tool --help | --version\ncommands:\n");
    const tool_command_table& table = commands();
    for (int i = 0; i < table.count; i++) std::fprintf(out, "  %s\n", table.entries[i].usage);
}

constexpr const char* HELP =
    "\n"
    "ochess-tool runs the engine of ochess without a screen: for scripts, for tests, and as a UCI\n"
    "chess engine for chess GUIs. Positions are given in FEN, quoted as one argument. A wrong\n"
    "argument gives one line on standard error and exit status 2. See ochess-tool(6).\n";

}  // namespace

bool register_tool_command(const char* name, tool_command run, const char* usage) {
    tool_command_table& table = commands();
    if (table.count < MAX_TOOL_COMMANDS) table.entries[table.count++] = {name, run, usage};
    return true;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        print_usage(stderr);
        return 2;
    }
    // The options only print and leave, as the game's do.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        print_usage(stdout);
        std::fputs(HELP, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("ochess-tool " OCHESS_VERSION);
        return 0;
    }
    // The engine's start-up: the in-memory devices absorb every screen write and answer every
    // clock and key question, then the screen and the tables the generators walk.
    install_memory_devices();
    toolkit_init();
    init_distances();
    colour_title();
    print_at(5, 50, "Initializing ...");
    init_ray_tables();
    const tool_command_table& table = commands();
    for (int i = 0; i < table.count; i++) {
        if (std::strcmp(table.entries[i].name, argv[1]) == 0) return table.entries[i].run(argc - 2, argv + 2);
    }
    // One line, so that a script sees exactly what went wrong.
    std::fprintf(stderr, "ochess-tool: unknown command '%s'; commands:", argv[1]);
    for (int i = 0; i < table.count; i++) std::fprintf(stderr, " %s", table.entries[i].name);
    std::fprintf(stderr, "\n");
    return 2;
}
