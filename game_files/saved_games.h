// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game_files/saved_game_text.h"

// Saved game files: numbered text files "ocsavgm.000", "ocsavgm.001", ... in the current directory,
// each starting with a 45-character description. Save, restore and erase with their file menus, the
// files' names, and the safe write of a new file; the text of a file is saved_game_text's. A save
// never leaves a half-written file behind, and a restore checks the whole file before it touches the
// game.

inline constexpr int MAX_LISTED_FILES = 10;  // saved games offered in a file menu
inline constexpr int FIRST_LINE_SIZE = 49;   // characters of a first line kept for a label
inline constexpr const char* SAVED_GAME_PATTERN = "ocsavgm.*";
inline constexpr const char* FIRST_SAVED_GAME = "ocsavgm.000";
inline constexpr const char* ABORT_ERASE_LABEL = "Abort Erase Game                             ";

extern saved_game restore_scratch;  // the file being restored, checked before it replaces the game

// "Restore A Saved Game": lets the user choose a file, reads it and checks that its moves replay
// (check_saved_game), and only then replaces the game, redraws the board and the title lines and
// reads the book. Returns 0 after a restore, -1 when nothing was restored (no files, a file that
// cannot be opened or is damaged).
int restore_game();

// "Save The Current Game": to the first free file name or over a listed file, with a new or the old
// description. The file appears complete or not at all; a failure leaves the old file and says why.
void save_game();

// "Erase A Saved Game": deletes the chosen file without asking. Returns -1 when there were no files
// or one could not be opened, 0 otherwise.
int erase_game();

// The names of the ordinary files of the current directory matching pattern ("ocsavgm.*"), in the
// order the directory gives them; empty when none match. attributes 0 is the only value used.
std::vector<std::string> list_files(const char* pattern, int attributes);

// The file name of save number n: "ocsavgm.000" for 0, "ocsavgm.%03d" with n otherwise.
std::string saved_game_name(int n);

// The first number n from `from` on whose saved_game_name cannot be opened for reading.
int first_free_save_number(int from);

// The first name of the sequence "ocsavgm.000", "ocsavgm.001", ... that cannot be opened for
// reading.
std::string first_free_save_name();

// Writes text as a new saved game under the first free name from "ocsavgm.000" on, never over a
// file that exists: a name taken meanwhile moves on to the next free one. The file appears whole or
// not at all. name gets the name written. Returns FILE_OK or the files device's error, recorded as
// it records it (system_error_text then says why).
int16_t write_new_saved_game(const std::string& text, std::string& name);
