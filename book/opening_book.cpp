#include "book/opening_book.h"

opening_entry* book_all = nullptr;
opening_entry* book_open = nullptr;
opening_entry* book_line = nullptr;

void read_book() {}

int read_book_token(book_file& file, uint16_t& move, int side, opening_name& name, kind_text& kind) {
    (void)file;
    (void)move;
    (void)side;
    (void)name;
    (void)kind;
    return TOKEN_END_OF_FILE;
}

int16_t book_kind_of(const kind_text& kind) {
    if (kind[0] == 'W') return kind[1] == 'W' ? BOOK_WHITE_MAIN : BOOK_WHITE;
    if (kind[0] == 'B') return kind[1] == 'B' ? BOOK_BLACK_MAIN : BOOK_BLACK;
    return BOOK_NO_KIND;
}

void book_move() { book_open = nullptr; }

void reset_book() {
    book_all = nullptr;
    book_open = nullptr;
    book_line = nullptr;
}
