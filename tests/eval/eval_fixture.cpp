// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/eval/eval_fixture.h"

#include <cctype>
#include <sstream>
#include <stdexcept>

#include "eval/position_score.h"
#include "eval/stage.h"
#include "position/board_model.h"
#include "position/fen.h"
#include "position/make_unmake.h"
#include "tests/support/squares.h"

namespace {

// Turns FEN text into the global position the evaluation tests score, and can produce the same
// position with colours reversed. set_up_board parses and fills the board, set_up also clears the
// evaluation's globals, and prepared_score then scores whatever position is current. All of this
// is shared global state, so each set-up replaces the previous one; the flag below keeps the table
// building to one run per process.
bool tables_built = false;

int kind_of_fen_letter(char letter) {
    const int kind = kind_of_letter(letter);
    if (kind == NO_PIECE) throw std::invalid_argument("bad piece letter in FEN");
    return kind;
}

}  // namespace

// The clearing comes before reset_stage, so what that call sets is not wiped.
int set_up(const std::string& fen) {
    const int side = set_up_board(fen);
    eval_stage = {};
    eval_tables = {};
    piece_counts = {};
    eval_score = {};
    reset_stage();
    return side;
}

int set_up_board(const std::string& fen) {
    if (!tables_built) {
        init_distances();
        build_ray_tables();
        tables_built = true;
    }
    std::istringstream in(fen);
    std::string placement, to_move, castling = "-", ep = "-";
    in >> placement >> to_move >> castling >> ep;
    position = {};
    // A zeroed side would read as WHITE, so empty squares need NEUTRAL written explicitly.
    for (int sq = 0; sq < SQUARE_COUNT; sq++) position.board[sq].side = NEUTRAL;
    // FEN lists rank 8 first, hence the start at index 7 and the count down at each slash.
    int rank = 7, file = 0;
    for (const char ch : placement) {
        if (ch == '/') {
            rank--;
            file = 0;
        } else if (std::isdigit(static_cast<unsigned char>(ch))) {
            file += ch - '0';
        } else {
            const int sq = square_at(rank, file++);
            position.board[sq].kind = static_cast<int16_t>(kind_of_fen_letter(ch));
            position.board[sq].side = std::isupper(static_cast<unsigned char>(ch)) ? WHITE : BLACK;
        }
    }
    // Only the kind is compared, not the colour: a white rook on a8 still gets 0, while an emptied
    // e2 gets 10.
    for (int sq = 0; sq < SQUARE_COUNT; sq++)
        position.touch_count[sq] = static_cast<int16_t>(position.board[sq].kind == start_kind[sq] ? 0 : 10);
    // Must follow the loop above, which gives a rook at home 0 whatever the castling field says.
    if (castling.find('K') == std::string::npos) position.touch_count["h1"_sq] = 10;
    if (castling.find('Q') == std::string::npos) position.touch_count["a1"_sq] = 10;
    if (castling.find('k') == std::string::npos) position.touch_count["h8"_sq] = 10;
    if (castling.find('q') == std::string::npos) position.touch_count["a8"_sq] = 10;
    refresh_position_data();
    // For "d6" this is rank index 5, file index 3.
    if (ep != "-") position.ep_target = static_cast<int16_t>(square_at(ep[1] - '1', ep[0] - 'a'));
    last_from = -1;
    last_to = -1;
    move_gain = 0;
    return to_move == "b" ? BLACK : WHITE;
}

std::string mirror_fen(const std::string& fen) {
    std::istringstream in(fen);
    std::string placement, to_move, castling = "-", ep = "-";
    in >> placement >> to_move >> castling >> ep;
    std::string rows[8];
    int row = 0;
    for (const char ch : placement) {
        if (ch == '/') {
            row++;
        } else {
            const unsigned char c = static_cast<unsigned char>(ch);
            // Digits have no case and pass through unchanged.
            rows[row] +=
                std::isupper(c) ? static_cast<char>(std::tolower(c)) : static_cast<char>(std::toupper(c));
        }
    }
    std::string out;
    for (int r = 7; r >= 0; r--) out += rows[r] + (r > 0 ? "/" : "");
    std::string rights;
    for (const char ch : castling) {
        const unsigned char c = static_cast<unsigned char>(ch);
        rights += ch == '-'         ? ch
                  : std::isupper(c) ? static_cast<char>(std::tolower(c))
                                    : static_cast<char>(std::toupper(c));
    }
    std::string upper, lower;
    // Swapping case turns "Kq" into "kQ"; regrouping restores the usual white-first order, "Qk".
    for (const char ch : rights) (std::isupper(static_cast<unsigned char>(ch)) ? upper : lower) += ch;
    // The file stays and the rank flips: "d6" becomes '1' + 2, "d3".
    const std::string flipped_ep =
        ep == "-" ? ep : std::string{ep[0], static_cast<char>('1' + ('8' - ep[1]))};
    return out + (to_move == "w" ? " b " : " w ") + (rights == "-" ? rights : upper + lower) + " " +
           flipped_ep;
}

int prepared_score(int side) {
    prepare_evaluation();
    int16_t score = 0;
    position_score(side, score);
    return score;
}
