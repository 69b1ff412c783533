// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/opening_book.h"

#include <cstring>
#include <deque>
#include <string>

#include "book/book_random.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "platform/data_files.h"
#include "platform/files.h"
#include "position/board_model.h"
#include "position/move_generation.h"
#include "position/move_ordering.h"

opening_entry* book_all = nullptr;
opening_entry* book_open = nullptr;
opening_entry* book_line = nullptr;
book_place_list book_places = {BOOK_FILE_NAME};

namespace {

inline constexpr int LINE_END = '\n';
inline constexpr int END_OF_FILE = -1;

inline constexpr move_code WHITE_LONG_CASTLING = make_move_code(4, 2);     // e1c1
inline constexpr move_code BLACK_LONG_CASTLING = make_move_code(60, 58);   // e8c8
inline constexpr move_code WHITE_SHORT_CASTLING = make_move_code(4, 6);    // e1g1
inline constexpr move_code BLACK_SHORT_CASTLING = make_move_code(60, 62);  // e8g8

// The entries live here for the rest of the run once read; a deque never moves what it holds, so
// the list's pointers stay good while it grows.
std::deque<opening_entry> book_entries;
std::string book_text;  // the file's contents while it is read

// The next character of file, with a carriage return before a line feed taken as part of the line
// end, so that a file written with CR LF reads as one written with LF.
int read_char(book_file& file) {
    if (file.at >= file.size) return END_OF_FILE;
    const unsigned char c = static_cast<unsigned char>(file.text[file.at++]);
    if (c == '\r' && file.at < file.size && file.text[file.at] == '\n') {
        ++file.at;
        return LINE_END;
    }
    return c;
}

// Reads the rest of a line after its leading blanks into text, cut to what text holds; the line end
// is consumed, not stored.
template <std::size_t N>
void read_line_text(book_file& file, std::array<char, N>& text) {
    text = {};
    int c = read_char(file);
    while (c == ' ') c = read_char(file);
    std::size_t length = 0;
    while (c != LINE_END && c != END_OF_FILE) {
        if (length + 1 < N) text[length++] = static_cast<char>(c);
        c = read_char(file);
    }
}

// The square of a file letter and a rank digit, unchecked: a malformed move simply never matches.
int square_of(char file_letter, char rank_digit) {
    return (rank_digit - '1') * 8 + (file_letter - 'a');
}

}  // namespace

int16_t book_kind_of(const kind_text& kind) {
    if (kind[0] == 'W') return kind[1] == 'W' ? BOOK_WHITE_MAIN : BOOK_WHITE;
    if (kind[0] == 'B') return kind[1] == 'B' ? BOOK_BLACK_MAIN : BOOK_BLACK;
    return BOOK_NO_KIND;
}

int read_book_token(book_file& file, move_code& move, int side, opening_name& name, kind_text& kind) {
    // 1. The token runs from the first character that is not a blank to a blank, a line end or the
    // end of the file. Only its first five characters matter; the rest is counted, not kept.
    std::array<char, MAX_TOKEN_SIZE + 1> token{};
    int length = 0;
    int c = read_char(file);
    while (c == ' ') c = read_char(file);
    while (c != ' ' && c != LINE_END && c != END_OF_FILE) {
        if (length < MAX_TOKEN_SIZE) token[length] = static_cast<char>(c);
        ++length;
        c = read_char(file);
    }

    // 2. A token cut short by the end of the file counts for nothing.
    if (c == END_OF_FILE) return TOKEN_END_OF_FILE;

    // 3. A title: the rest of this line is the name, the next line the kind text.
    if (token[0] == 'T') {
        read_line_text(file, name);
        read_line_text(file, kind);
        return TOKEN_TITLE;
    }

    // 4. A comment, an at sign, a one-letter token or an empty line ends the opening.
    if (token[0] == '#' || token[0] == '@' || length <= 1) {
        while (c != LINE_END && c != END_OF_FILE) c = read_char(file);
        return TOKEN_ENDING;
    }

    // 5. Castling tokens name no squares: o-o-o has an 'o' in fifth place, o-o does not.
    if (token[4] == 'o') {
        move = side == WHITE ? WHITE_LONG_CASTLING : BLACK_LONG_CASTLING;
        return TOKEN_MOVE;
    }
    if (token[0] == 'o') {
        move = side == WHITE ? WHITE_SHORT_CASTLING : BLACK_SHORT_CASTLING;
        return TOKEN_MOVE;
    }

    // 6. A coordinate move; a token shorter than four characters reads its missing ones as 0.
    const int from = square_of(token[0], token[1]);
    const int to = square_of(token[2], token[3]);
    move = static_cast<move_code>(from * 256 + to);
    return TOKEN_MOVE;
}

namespace {

// True when the first last_played + 1 moves of line are the game's moves. The 0 that ends the
// line never equals a played move, so the comparison stops inside the line; a game longer than
// any line fits none, so the move after the game's last one is always inside the array.
bool line_fits_game(const opening_entry& line) {
    for (int i = 0; i <= last_played; ++i) {
        if (i >= MAX_OPENING_MOVES || line.moves[static_cast<std::size_t>(i)] != game_record[i].move) {
            return false;
        }
    }
    return true;
}

// The line's move after the game so far, 0 when the game has reached the line's end, and the move
// the line expects after it.
void next_book_moves(const opening_entry& line, move_code& next, move_code& reply) {
    const std::size_t at = static_cast<std::size_t>(last_played + 1);
    next = line.moves[at];
    reply = next != 0 ? line.moves[at + 1] : 0;
}

bool plays_kind(int side, int16_t kind) {
    if (side == WHITE) return kind == BOOK_WHITE || kind == BOOK_WHITE_MAIN;
    return kind == BOOK_BLACK || kind == BOOK_BLACK_MAIN;
}

void store_opening(const opening_moves& moves, const opening_name& name, const kind_text& kind) {
    opening_entry& entry = book_entries.emplace_back();
    entry.next = book_open;
    entry.name = name;
    entry.kind = book_kind_of(kind);
    entry.moves = moves;
    book_open = &entry;
}

}  // namespace

void set_book_places(const std::string& program_directory) {
    book_places = data_file_places(program_directory, BOOK_FILE_NAME);
}

namespace {

// Reads the first book file found into book_text; false when there is none.
bool find_book_text(files_device* files) {
    if (files == nullptr) return false;
    for (const std::string& place : book_places) {
        if (!place.empty() && files->read_data_file(place.c_str(), book_text) == FILE_OK) return true;
    }
    return false;
}

}  // namespace

bool read_book_file(files_device* files, const book_reading_display& display) {
    // 1. The book is read once; later games only turn it on again.
    if (book_all != nullptr) {
        book_open = book_all;
        return false;
    }

    // 2. Without a book file the computer always searches.
    if (find_book_text(files)) {
        // 3. The caller may show that the reading begins.
        if (display.opened != nullptr) display.opened(display.context);
        book_open = nullptr;

        // 4. Collect moves until an ending token stores them as one opening.
        book_file file{book_text.data(), book_text.size(), 0};
        opening_moves moves{};
        opening_name name{};
        kind_text kind{};
        int count = 0;
        int side = WHITE;
        for (;;) {
            move_code move = 0;
            const int token = read_book_token(file, move, side, name, kind);
            if (token == TOKEN_END_OF_FILE) break;
            if (token == TOKEN_MOVE) {
                // Moves past the capacity are dropped; the opening keeps its first ones.
                if (count < MAX_OPENING_MOVES) moves[static_cast<std::size_t>(count++)] = move;
                side = opponent_of[side];
            } else if (token == TOKEN_ENDING && count > 0) {
                if (book_entries.size() >= static_cast<std::size_t>(MAX_BOOK_OPENINGS)) break;
                moves[static_cast<std::size_t>(count)] = 0;
                store_opening(moves, name, kind);
                count = 0;
                side = WHITE;
                if (display.stored != nullptr) display.stored(display.context, book_open->name.data());
            }
        }

        // 5. The reading is over; the text is not needed any more.
        if (display.closed != nullptr) display.closed(display.context);
        book_text.clear();
        book_text.shrink_to_fit();
    }

    // 6. What was read, or nothing, is the book from now on.
    book_all = book_open;
    return true;
}

const char* book_move(move_code& expected_reply) {
    move_code best = 0;
    uint16_t best_draw = 0;
    uint16_t last_draw = 0;
    int16_t chosen_kind = BOOK_NO_KIND;
    const char* chosen_name = nullptr;

    // 1. Stay with the line chosen before while the game follows it.
    if (book_line != nullptr && line_fits_game(*book_line)) {
        move_code reply = 0;
        next_book_moves(*book_line, best, reply);
        if (best != 0) expected_reply = reply;
    }

    // 2. Otherwise draw a line among those that fit; a main line displaces an ordinary line of its
    // colour without a draw, and a later ordinary line needs a higher draw to displace it.
    if (best == 0) {
        seed_random(static_cast<uint16_t>(game_clock.turn_start & 0xFFFF));
        for (opening_entry* e = book_open; e != nullptr; e = e->next) {
            if (!plays_kind(game_state.computer_side, e->kind) || !line_fits_game(*e)) continue;
            const bool main_over_ordinary = (e->kind == BOOK_WHITE_MAIN && chosen_kind == BOOK_WHITE) ||
                                            (e->kind == BOOK_BLACK_MAIN && chosen_kind == BOOK_BLACK);
            if (main_over_ordinary) {
                best_draw = last_draw;
            } else {
                last_draw = static_cast<uint16_t>(next_random());
                if (last_draw <= best_draw) continue;
                best_draw = last_draw;
            }
            move_code reply = 0;
            next_book_moves(*e, best, reply);
            if (best != 0) expected_reply = reply;
            chosen_name = e->name.data();
            book_line = e;
            chosen_kind = e->kind;
        }
    }

    // 3. Generated scores are all below 0, so the book's move, given 0, comes first.
    const int first = ply_first[1];
    const int last = ply_first[2] - 1;
    for (int i = first; i <= last; ++i) {
        move_node& node = move_buffer[static_cast<std::size_t>(i)];
        if (make_move_code(node.from, node.to) == best) node.score = 0;
    }
    if (first <= last) pick_best(first, last);

    // 4. No line fits, or its move is not among the generated ones: out of book for this game.
    if (first > last || move_buffer[static_cast<std::size_t>(first)].score < 0) book_open = nullptr;

    // 5. The name of a line newly chosen, for the caller to announce.
    return chosen_name;
}

void reset_book() {
    book_all = nullptr;
    book_open = nullptr;
    book_line = nullptr;
    book_entries.clear();
    book_text.clear();
}
