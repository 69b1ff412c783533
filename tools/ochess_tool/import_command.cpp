// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "devices/printer_errors.h"
#include "game_files/game_import.h"
#include "game_files/saved_games.h"
#include "platform/devices.h"
#include "platform/files.h"
#include "platform/system/system_devices.h"
#include "tools/ochess_tool/tool_commands.h"

namespace {

// Reads the start of the file: far more than any one game, and no more, however large the
// collection of games it may hold.
bool read_start(const std::filesystem::path& path, std::string& text) {
    // A regular file only: a device or a pipe could give text without end, or none.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    text.resize(MAX_DATA_FILE_SIZE);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    return !file.bad();
}

int import_command(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: ochess-tool import FILE\n");
        return 2;
    }
    const std::filesystem::path path = argv[0];
    std::string input;
    if (!read_start(path, input)) {
        std::fprintf(stderr, "ochess-tool import: cannot read %s\n", argv[0]);
        return 2;
    }
    std::string text;
    std::string reason;
    if (!import_game(input, "Imported from " + path.filename().string(), text, reason)) {
        std::fprintf(stderr, "ochess-tool import: %s: %s\n", argv[0], reason.c_str());
        return 2;
    }
    // The saved games of the current directory, where the game looks for them.
    devices.files = &the_system_files;
    install_critical_error_handler();
    std::string name;
    if (write_new_saved_game(text, name) != FILE_OK) {
        const char* why = system_error_text();
        std::fprintf(stderr, "ochess-tool import: cannot write %s: %s\n", name.c_str(),
                     why != nullptr ? why : "Could not open file.");
        return 2;
    }
    std::printf("%s\n", name.c_str());
    return 0;
}

const bool registered = register_tool_command("import", import_command, "import FILE");

}  // namespace
