// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/ochess_tool/position_setup.h"

#include <algorithm>
#include <cctype>

#include "control/new_game.h"
#include "game/game_state.h"
#include "position/board_model.h"
#include "position/fen.h"
#include "position/game_record.h"
#include "position/legal_moves.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"

namespace {

// A game longer than the record can hold keeps only its recent part: the repetition and
// fifty-move tests look no further back than the last irreversible move anyway.
constexpr int RECORD_REBASE_AT = MAX_GAME_PLIES - 100;
constexpr int RECORD_KEEP = 200;

// Reads a move in coordinate notation (e2e4, e7e8q); promotion is NO_PIECE when there is no letter.
bool parse_coordinate_move(const std::string& text, int& from, int& to, int& promotion) {
    if (text.size() != 4 && text.size() != 5) return false;
    for (int i = 0; i < 4; i += 2) {
        if (text[i] < 'a' || text[i] > 'h' || text[i + 1] < '1' || text[i + 1] > '8') return false;
    }
    from = square_at(text[1] - '1', text[0] - 'a');
    to = square_at(text[3] - '1', text[2] - 'a');
    promotion = NO_PIECE;
    if (text.size() == 5) {
        promotion = std::islower(static_cast<unsigned char>(text[4])) ? kind_of_letter(text[4]) : NO_PIECE;
        if (promotion < KNIGHT || promotion > QUEEN) return false;
    }
    return true;
}

// Keeps the game record from overflowing in a very long game: the entries from the last
// irreversible move (or the last RECORD_KEEP plies) move to the front.
void make_room_in_record() {
    if (last_played < RECORD_REBASE_AT) return;
    const int keep_from = std::max<int>(irreversible_at, last_played - RECORD_KEEP);
    for (int i = keep_from; i <= last_played; i++) game_record[i - keep_from] = game_record[i];
    last_played = static_cast<int16_t>(last_played - keep_from);
    irreversible_at = static_cast<int16_t>(std::max(0, irreversible_at - keep_from));
}

// Plays one move for side as move entry plays the human's: the side's moves listed, the one entry
// that the text names made alone, and taken back with the reason when it leaves the king attacked.
// No other move is made on the way: taking back a capture would put the taken man at the end of
// its side's piece list, and the lists' order decides the order of every later search's moves.
bool play_coordinate_move(int side, const std::string& text, std::string& error) {
    int from = 0;
    int to = 0;
    int promotion = NO_PIECE;
    if (!parse_coordinate_move(text, from, to, promotion)) {
        error = "not a move in coordinate notation";
        return false;
    }
    make_room_in_record();
    ply_first[1] = 0;
    list_moves(side, 1);
    const move_node* named = nullptr;
    for (int i = ply_first[1]; i < ply_first[2]; i++) {
        const move_node& node = move_buffer[i];
        if (node.from != from || node.to != to) continue;
        const bool promotes = (node.flags & PROMOTION) != 0;
        if (promotes ? (node.flags & PROMO_KIND) == promotion : promotion == NO_PIECE) named = &node;
    }
    if (named == nullptr) {
        error = promotion == NO_PIECE && text.size() == 4 ? "illegal move" : "illegal move or promotion";
        return false;
    }
    const move_node node = *named;
    apply_move(side, node);
    if (is_in_check(side)) {
        retract_move(side, node);
        error = "illegal move: it leaves the king in check";
        return false;
    }
    if ((node.flags & (CASTLING | CAPTURING)) != 0 || position.board[to].kind == PAWN)
        irreversible_at = last_played;
    return true;
}

}  // namespace

bool setup_position_from_fen(const char* fen, int& side, std::string& error) {
    // 1. The game state of a new game, without the screen and the book.
    reset_game_state();
    side = WHITE;
    // 2. The position of the FEN; a refused one leaves the new game's.
    if (!read_fen(fen, side, error)) return false;
    // 3. The side to move is the computer's.
    game_state.computer_side = static_cast<int16_t>(side);
    game_state.human_side = opponent_of[side];
    return true;
}

bool play_coordinate_moves(int& side, std::span<const std::string> moves, std::string& error) {
    for (std::size_t k = 0; k < moves.size(); k++) {
        if (!play_coordinate_move(side, moves[k], error)) {
            error = "move " + std::to_string(k + 1) + " '" + moves[k] + "': " + error;
            return false;
        }
        side = opponent_of[side];
    }
    return true;
}
