// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <string>

#include "control/main_menu.h"
#include "devices/printer_errors.h"
#include "game_files/game_check.h"
#include "game_files/game_import.h"
#include "game_files/saved_game_text.h"
#include "game_files/saved_games.h"
#include "platform/web/web_devices.h"

namespace {

saved_game loaded_game;  // a loaded saved game being checked; global, as it is large

// Whether text has the form of a saved game file: its second line the player's 20 characters and
// then the sides' numbers. A PGN game or a FEN has no such line.
bool shaped_like_saved_game(const std::string& text) {
    const size_t first_end = text.find('\n');
    if (first_end == std::string::npos) return false;
    const size_t name_end = first_end + 1 + SAVED_NAME_SIZE;
    if (name_end > text.size()) return false;
    const std::string rest = text.substr(name_end, text.find('\n', name_end) - name_end);
    int computer = 0;
    int human = 0;
    int irreversible = 0;
    return std::sscanf(rest.c_str(), "%d %d %d", &computer, &human, &irreversible) == 3;
}

// A file the player loaded into the page: a saved game that restores is stored as it is; a PGN game
// or a FEN becomes the saved game the tool's import makes of it; anything else is refused with the
// reason and nothing stored. Either way under the next free saved-game name, for Restore.
web_upload_answer take_loaded_file(const std::string& file_name, const std::string& contents) {
    std::string text;
    std::string saved_reason;
    game_replay replay;
    if (parse_saved_game(contents.data(), contents.size(), loaded_game, saved_reason) == SAVED_GAME_OK) {
        if (!check_saved_game(loaded_game, replay, saved_reason)) return {WEB_UPLOAD_DAMAGED, saved_reason};
        // Restore goes on with the human's move, which must not be able to take the king.
        if (loaded_game.game_over == 0 && replay.in_check[loaded_game.computer_side])
            return {WEB_UPLOAD_DAMAGED, "the computer's king stands in check on the human's move"};
        text = contents;
    } else if (shaped_like_saved_game(contents)) {
        return {WEB_UPLOAD_DAMAGED, saved_reason};
    } else {
        std::string reason;
        if (!import_game(contents, "Imported from " + file_name, text, reason))
            return {WEB_UPLOAD_NOT_A_GAME, reason};
    }
    std::string name;
    if (write_new_saved_game(text, name) != FILE_OK) {
        const char* why = system_error_text();
        return {WEB_UPLOAD_NOT_STORED, why != nullptr ? why : "Could not open file."};
    }
    return {WEB_UPLOAD_STORED, name};
}

}  // namespace

// The game in a web page: the browser's back ends, the start-up sequence, then the main menu until
// Quit, which ends the game and leaves the page showing how to start again. Files the player loads
// into the page are taken once the engine's tables are made, that is after the start-up.
int main() {
    install_web_devices();
    start_up();
    set_web_upload_handler(take_loaded_file);
    run_main_menu();
    return 0;
}
