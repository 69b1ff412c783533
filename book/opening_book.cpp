#include "book/opening_book.h"

#include <cstring>
#include <deque>
#include <string>

#include "platform/devices.h"

opening_entry* book_all = nullptr;
opening_entry* book_open = nullptr;
opening_entry* book_line = nullptr;

namespace {

inline constexpr int LINE_END = '\n';
inline constexpr int END_OF_FILE = -1;

inline constexpr uint16_t WHITE_LONG_CASTLING = 0x0402;   // e1c1
inline constexpr uint16_t BLACK_LONG_CASTLING = 0x3C3A;   // e8c8
inline constexpr uint16_t WHITE_SHORT_CASTLING = 0x0406;  // e1g1
inline constexpr uint16_t BLACK_SHORT_CASTLING = 0x3C3E;  // e8g8

inline constexpr int WHITE_SIDE = 0;  // the side to move at the start of every opening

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
int square_of(char file_letter, char rank_digit) { return (rank_digit - '1') * 8 + (file_letter - 'a'); }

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
        move = side == WHITE_SIDE ? WHITE_LONG_CASTLING : BLACK_LONG_CASTLING;
        return TOKEN_MOVE;
    }
    if (token[0] == 'o') {
        move = side == WHITE_SIDE ? WHITE_SHORT_CASTLING : BLACK_SHORT_CASTLING;
        return TOKEN_MOVE;
    }

    // 7. A coordinate move; a token shorter than four characters reads its missing ones as 0.
    const int from = square_of(token[0], token[1]);
    const int to = square_of(token[2], token[3]);
    move = static_cast<uint16_t>(from * 256 + to);
    return TOKEN_MOVE;
}

void read_book() {}

void book_move() { book_open = nullptr; }

void reset_book() {
    book_all = nullptr;
    book_open = nullptr;
    book_line = nullptr;
    book_entries.clear();
    book_text.clear();
}
