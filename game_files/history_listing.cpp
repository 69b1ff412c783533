#include "game_files/history_listing.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int MARK_CHECK = 0x0001;
constexpr int MARK_FINAL = 0x0002;
constexpr int MARK_RESIGNED = 0x0004;
constexpr int MARK_EN_PASSANT = 0x0008;
constexpr int MARK_DRAW = 0x0010;
constexpr int MATE_SCORE_BOUND = 29000;  // scores above this announce a mate

// The square's name in coordinate notation, written at out[0] and out[1].
void put_square(char* out, int square) {
    out[0] = static_cast<char>('a' + square % 8);
    out[1] = static_cast<char>('1' + square / 8);
}

}  // namespace

history_move_text format_history_move(int move, int marks, int captured_kind) {
    history_move_text text{};
    put_square(&text[0], (move >> 8) & 63);
    text[2] = captured_kind != 0 || (marks & MARK_EN_PASSANT) ? 'x' : '-';
    put_square(&text[3], move & 63);
    // Promoted kinds: 2 knight, 3 bishop, 4 rook, 5 queen.
    static constexpr const char* PROMOTION_LETTERS = "  NBRQ  ";
    text[5] = PROMOTION_LETTERS[(marks >> 8) & 7];
    const char* tail = "      ";
    if (marks & MARK_RESIGNED)
        tail = "Resign";
    else if (marks & MARK_DRAW)
        tail = "Draw  ";
    else if (marks & MARK_CHECK)
        tail = "+     ";
    else if (marks & MARK_FINAL)
        tail = "++    ";
    std::memcpy(&text[6], tail, 6);
    text[HISTORY_MOVE_SIZE] = 0;
    return text;
}

history_score_text format_history_score(int score, int depth) {
    history_score_text text{};
    if (score > MATE_SCORE_BOUND)
        std::snprintf(text.data(), text.size(), " Mate %1d   %2d", (29998 - score) / 2, depth);
    else
        std::snprintf(text.data(), text.size(), " %5d    %2d", score, depth);
    return text;
}

void print_history() {}

std::string format_printed_history(const char*) { return {}; }

void show_history_screen() {}

void print_history_listing() {}
