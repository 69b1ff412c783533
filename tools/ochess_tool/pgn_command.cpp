// SPDX-License-Identifier: GPL-3.0-or-later
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game_files/pgn_export.h"
#include "game_files/saved_games.h"
#include "tools/ochess_tool/tool_commands.h"

namespace {

// The local date of the file's last change as PGN writes dates, or today's when the file system
// does not say.
std::string file_date(const std::filesystem::path& path) {
    std::error_code error;
    // With an error_code the call reports a failure instead of throwing, so the current time set
    // below stays as the fallback.
    const auto changed = std::filesystem::last_write_time(path, error);
    std::time_t when = std::time(nullptr);
    if (!error) {
        when = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(changed));
    }
    std::tm fields{};
    localtime_r(&when, &fields);
    char text[48];
    // tm_year counts from 1900 and tm_mon from 0, so 124, 4 and 7 are written as 2024.05.07.
    std::snprintf(text, sizeof text, "%04d.%02d.%02d", fields.tm_year + 1900, fields.tm_mon + 1,
                  fields.tm_mday);
    return text;
}

int pgn_command(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: ochess-tool pgn FILE\n");
        return 2;
    }
    const std::filesystem::path path = argv[0];
    std::ifstream file(path, std::ios::binary);
    std::error_code error;
    // Opening a directory as a stream can succeed on some systems, so it is refused by its own
    // test.
    if (!file || std::filesystem::is_directory(path, error)) {
        std::fprintf(stderr, "ochess-tool pgn: cannot read %s\n", argv[0]);
        return 2;
    }
    const std::string contents{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Parsing fills restore_scratch, which the export below then reads, so the export may run only
    // after SAVED_GAME_OK.
    if (parse_saved_game(contents.data(), contents.size(), restore_scratch) != SAVED_GAME_OK) {
        std::fprintf(stderr, "ochess-tool pgn: %s is not a saved game that can be played\n", argv[0]);
        return 2;
    }
    std::string text;
    std::string reason;
    // A file can parse and still be refused here, in which case reason tells why its game cannot
    // be exported.
    if (!export_pgn(restore_scratch, file_date(path), text, reason)) {
        std::fprintf(stderr, "ochess-tool pgn: %s does not hold a playable game: %s\n", argv[0],
                     reason.c_str());
        return 2;
    }
    // The text goes out by its length with nothing added. Errors go to stderr, so a redirected
    // stdout receives the game or nothing.
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

const bool registered = register_tool_command("pgn", pgn_command, "pgn FILE");

}  // namespace
