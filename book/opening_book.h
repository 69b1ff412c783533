// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "position/board_model.h"

// The opening book: the lines of "ochess.bk", read into memory once, and the choice of the
// computer's move while the game follows one of them. As soon as no line fits the game, the book
// is off until the next new game or restore.

inline constexpr const char* BOOK_FILE_NAME = "ochess.bk";

// Where the book is looked for, in this order: the current directory; the data directory of an
// installed program (<prefix>/share/ochess beside <prefix>/bin); beside the program, as in a build
// tree. An empty name is no place.
inline constexpr int MAX_BOOK_PLACES = 3;
using book_place_list = std::array<std::string, MAX_BOOK_PLACES>;
extern book_place_list book_places;  // the current directory's name only, until set_book_places

// Sets book_places for a program in program_directory (no final slash); with "" (not known) only
// the current directory is searched.
void set_book_places(const std::string& program_directory);

// Kinds of line, from the first letters of a title's kind text. A kind text that begins with
// neither W nor B gives BOOK_NO_KIND, which neither side plays.
inline constexpr int16_t BOOK_NO_KIND = 0;
inline constexpr int16_t BOOK_WHITE = 1;       // "W": for the computer playing White
inline constexpr int16_t BOOK_WHITE_MAIN = 2;  // "WW": the same, preferred
inline constexpr int16_t BOOK_BLACK = 3;       // "B": for the computer playing Black
inline constexpr int16_t BOOK_BLACK_MAIN = 4;  // "BB": the same, preferred

// Capacities of the file's texts; anything longer is cut, never written past the end.
inline constexpr int MAX_TOKEN_SIZE = 98;     // characters of one token
inline constexpr int MAX_OPENING_NAME = 49;   // characters of an opening's name
inline constexpr int MAX_KIND_TEXT = 9;       // characters of a kind text
inline constexpr int MAX_OPENING_MOVES = 99;  // moves of one opening; later moves are not collected
// Openings kept from one file, ten times those of the book that comes with the game; the rest of a
// larger file is not read, so that a file of many tiny lines cannot take the memory.
inline constexpr int MAX_BOOK_OPENINGS = 50000;

// Results of read_book_token.
inline constexpr int TOKEN_END_OF_FILE = -1;
inline constexpr int TOKEN_ENDING = 0;  // '#', '@', a one-character token or an empty line
inline constexpr int TOKEN_MOVE = 1;
inline constexpr int TOKEN_TITLE = 2;

using opening_name = std::array<char, MAX_OPENING_NAME + 1>;         // zero-terminated
using kind_text = std::array<char, MAX_KIND_TEXT + 1>;               // zero-terminated
using opening_moves = std::array<move_code, MAX_OPENING_MOVES + 1>;  // the moves, then a 0

// One stored opening. The entries form a list from the file's last opening to its first.
struct opening_entry {
    opening_entry* next = nullptr;  // the opening stored before this one; null at the end of the list
    opening_name name{};            // the title's name in force when the opening was stored
    int16_t kind = BOOK_NO_KIND;    // BOOK_NO_KIND .. BOOK_BLACK_MAIN
    opening_moves moves{};          // the opening's moves in order, followed by 0
};

// The book's place in the text of the file while it is read.
struct book_file {
    const char* text = nullptr;  // the whole file
    std::size_t size = 0;        // its length in characters
    std::size_t at = 0;          // index of the next character to read
};

extern opening_entry* book_all;   // the whole list once read; null before, or with no file or no opening
extern opening_entry* book_open;  // the whole list while the game is in book; null when out of book
extern opening_entry* book_line;  // the line chosen last by book_move; null if none (new_game clears it)

// What the caller shows while the book is read; every hook may be null.
struct book_reading_display {
    void* context = nullptr;                                    // handed back to every hook
    void (*opened)(void* context) = nullptr;                    // a book file was found
    void (*stored)(void* context, const char* name) = nullptr;  // an opening was stored
    void (*closed)(void* context) = nullptr;                    // the whole file is read
};

// Makes the whole book current again for a new game or a restore, reading the file from files the
// first time, and returns true; returns false, reading nothing, when it was read before. The book
// is the first of book_places that is a regular file of a sane size; without one the computer
// always searches.
bool read_book_file(files_device* files, const book_reading_display& display);

// Reads the next token from file. Returns TOKEN_END_OF_FILE when the end of the file ended it,
// TOKEN_ENDING for an ending token (its line dropped), TOKEN_MOVE with the move in move (o-o and
// o-o-o castle for side), TOKEN_TITLE with the name and the kind text of the two lines read.
int read_book_token(book_file& file, move_code& move, int side, opening_name& name, kind_text& kind);

// The kind a title's kind text gives: WW, W, BB, B or none.
int16_t book_kind_of(const kind_text& kind);

// Asked by the computer's turn after the root list of ply 1 is sorted, while book_open is set: moves
// the book's move for the game so far to root entry 0 with score 0 and sets expected_reply, or
// switches the book off when no line fits. Returns the name of a line newly chosen, for the
// caller to announce, or null.
const char* book_move(move_code& expected_reply);

// Forgets the book read so far and its state, so that the next read_book reads the file again.
void reset_book();
