#include "book/opening_book.h"

#include <cstring>
#include <deque>
#include <string>

#include "book/book_random.h"
#include "devices/sounds.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "platform/devices.h"
#include "position/board_model.h"
#include "position/move_generation.h"
#include "position/move_ordering.h"
#include "search/computer_turn.h"
#include "toolkit/windows.h"

opening_entry* book_all = nullptr;
opening_entry* book_open = nullptr;
opening_entry* book_line = nullptr;
book_place_list book_places = {BOOK_FILE_NAME};

namespace {

inline constexpr int LINE_END = '\n';
inline constexpr int END_OF_FILE = -1;

inline constexpr uint16_t WHITE_LONG_CASTLING = 0x0402;   // e1c1
inline constexpr uint16_t BLACK_LONG_CASTLING = 0x3C3A;   // e8c8
inline constexpr uint16_t WHITE_SHORT_CASTLING = 0x0406;  // e1g1
inline constexpr uint16_t BLACK_SHORT_CASTLING = 0x3C3E;  // e8g8

// Where the reader shows its progress and where a chosen opening is announced.
inline constexpr int NOTICE_ROW = 5;
inline constexpr int NOTICE_COL = 50;
inline constexpr int NOTICE_WIDTH = 24;  // blanks that clear the notice and "Initializing ..."
inline constexpr rect READING_FRAME = {10, 5, 12, 75};
inline constexpr int READING_NAME_COL = 7;     // where each name is shown as it is stored
inline constexpr int READING_NAME_WIDTH = 53;  // blanks that clear the name shown last
inline constexpr rect ANNOUNCE_FRAME = {11, 10, 13, 60};
inline constexpr int ANNOUNCE_CENTRE = 35;  // column the announced name is centred on
inline constexpr int ANNOUNCE_SECONDS = 5;
inline constexpr int READING_SLOT = 1;
inline constexpr int ANNOUNCE_SLOT = 3;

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

int read_book_token(book_file& file, uint16_t& move, int side, opening_name& name, kind_text& kind) {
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

    // 5, 6. Castling tokens name no squares: o-o-o has an 'o' in fifth place, o-o does not.
    if (token[4] == 'o') {
        move = side == WHITE ? WHITE_LONG_CASTLING : BLACK_LONG_CASTLING;
        return TOKEN_MOVE;
    }
    if (token[0] == 'o') {
        move = side == WHITE ? WHITE_SHORT_CASTLING : BLACK_SHORT_CASTLING;
        return TOKEN_MOVE;
    }

    // 7. A coordinate move; a token shorter than four characters reads its missing ones as 0.
    const int from = square_of(token[0], token[1]);
    const int to = square_of(token[2], token[3]);
    move = static_cast<uint16_t>(from * 256 + to);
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
void next_book_moves(const opening_entry& line, uint16_t& next, uint16_t& reply) {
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

void put_spaces_at(int row, int col, int count) {
    std::array<char, SCREEN_COLUMNS + 1> blanks{};
    for (int i = 0; i < count && i < SCREEN_COLUMNS; ++i) blanks[static_cast<std::size_t>(i)] = ' ';
    print_at(row, col, blanks.data());
}

// The name announced last is compared as the text it is: a longer or shorter one differs.
bool same_opening_name(const char* name) {
    const std::size_t length = std::strlen(name);
    return std::strlen(opening_shown.data()) == length &&
           std::memcmp(opening_shown.data(), name, length) == 0;
}

void announce_opening(const char* name) {
    std::strncpy(opening_shown.data(), name, opening_shown.size() - 1);
    opening_shown.back() = 0;
    window_store('s', ANNOUNCE_SLOT, ANNOUNCE_FRAME.top, ANNOUNCE_FRAME.bottom, ANNOUNCE_FRAME.left,
                 ANNOUNCE_FRAME.right);
    frame_window(ANNOUNCE_FRAME);
    colour_title();
    print_at(ANNOUNCE_FRAME.top + 1, ANNOUNCE_CENTRE - static_cast<int>(std::strlen(name)) / 2, name);
    colour_normal();
    wait_seconds(ANNOUNCE_SECONDS);
    window_store('r', ANNOUNCE_SLOT, ANNOUNCE_FRAME.top, ANNOUNCE_FRAME.bottom, ANNOUNCE_FRAME.left,
                 ANNOUNCE_FRAME.right);
}

}  // namespace

void set_book_places(const std::string& program_directory) {
    book_places = {BOOK_FILE_NAME};
    if (program_directory.empty()) return;
    book_places[1] = program_directory + "/../share/ochess/" + BOOK_FILE_NAME;
    book_places[2] = program_directory + "/" + BOOK_FILE_NAME;
}

namespace {

// Reads the first book file found into book_text; false when there is none.
bool find_book_text() {
    if (devices.files == nullptr) return false;
    for (const std::string& place : book_places) {
        if (!place.empty() && devices.files->read_data_file(place.c_str(), book_text) == FILE_OK) return true;
    }
    return false;
}

}  // namespace

void read_book() {
    // 1. The book is read once; later games only turn it on again.
    if (book_all != nullptr) {
        book_open = book_all;
        return;
    }

    // 2. Without a book file the computer always searches.
    if (find_book_text()) {
        // 3. A box shows each opening's name as it is stored.
        colour_title();
        print_at(NOTICE_ROW, NOTICE_COL, "Reading Opening Book ...");
        book_open = nullptr;
        window_store('s', READING_SLOT, READING_FRAME.top, READING_FRAME.bottom, READING_FRAME.left,
                     READING_FRAME.right);
        frame_window(READING_FRAME);

        // 4. Collect moves until an ending token stores them as one opening.
        book_file file{book_text.data(), book_text.size(), 0};
        opening_moves moves{};
        opening_name name{};
        kind_text kind{};
        int count = 0;
        int side = WHITE;
        for (;;) {
            uint16_t move = 0;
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
                put_spaces_at(READING_FRAME.top + 1, READING_NAME_COL, READING_NAME_WIDTH);
                print_at(READING_FRAME.top + 1, READING_NAME_COL, book_open->name.data());
            }
        }

        // 5. Close the box; the text is not needed any more.
        window_store('r', READING_SLOT, READING_FRAME.top, READING_FRAME.bottom, READING_FRAME.left,
                     READING_FRAME.right);
        book_text.clear();
        book_text.shrink_to_fit();
        colour_normal();
    }

    // 6. This also blanks the "Initializing ..." left by the start-up.
    book_all = book_open;
    put_spaces_at(NOTICE_ROW, NOTICE_COL, NOTICE_WIDTH);
    colour_normal();
}

void book_move() {
    uint16_t best = 0;
    uint16_t best_draw = 0;
    uint16_t last_draw = 0;
    int16_t chosen_kind = BOOK_NO_KIND;
    const char* chosen_name = nullptr;

    // 2. Stay with the line chosen before while the game follows it.
    if (book_line != nullptr && line_fits_game(*book_line)) {
        uint16_t reply = 0;
        next_book_moves(*book_line, best, reply);
        if (best != 0) turn.expected_reply = reply;
    }

    // 3. Otherwise draw a line among those that fit; a main line displaces an ordinary line of its
    // colour without a draw, and a later ordinary line needs a higher draw to displace it.
    if (best == 0) {
        seed_random(static_cast<uint16_t>(game_clock.turn_start & 0xFFFF));
        for (opening_entry* e = book_open; e != nullptr; e = e->next) {
            if (!plays_kind(computer_side, e->kind) || !line_fits_game(*e)) continue;
            const bool main_over_ordinary = (e->kind == BOOK_WHITE_MAIN && chosen_kind == BOOK_WHITE) ||
                                            (e->kind == BOOK_BLACK_MAIN && chosen_kind == BOOK_BLACK);
            if (main_over_ordinary) {
                best_draw = last_draw;
            } else {
                last_draw = static_cast<uint16_t>(next_random());
                if (last_draw <= best_draw) continue;
                best_draw = last_draw;
            }
            uint16_t reply = 0;
            next_book_moves(*e, best, reply);
            if (best != 0) turn.expected_reply = reply;
            chosen_name = e->name.data();
            book_line = e;
            chosen_kind = e->kind;
        }
    }

    // 4. Generated scores are all below 0, so the book's move, given 0, comes first.
    const int first = ply_first[1];
    const int last = ply_first[2] - 1;
    for (int i = first; i <= last; ++i) {
        move_node& node = move_buffer[static_cast<std::size_t>(i)];
        if (make_move_code(node.from, node.to) == best) node.score = 0;
    }
    if (first <= last) pick_best(first, last);

    // 5. Name an opening newly chosen, unless it is the one named last.
    if (chosen_name != nullptr && announce_openings != 0 && !same_opening_name(chosen_name)) {
        announce_opening(chosen_name);
    }

    // 6. No line fits, or its move is not among the generated ones: out of book for this game.
    if (first > last || move_buffer[static_cast<std::size_t>(first)].score < 0) book_open = nullptr;
}

void reset_book() {
    book_all = nullptr;
    book_open = nullptr;
    book_line = nullptr;
    book_entries.clear();
    book_text.clear();
}
