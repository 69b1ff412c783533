#include "tools/ochess_tool/position_setup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "control/new_game.h"
#include "game/game_state.h"
#include "position/attack_test.h"
#include "position/board_model.h"
#include "position/legal_moves.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"

namespace {

// A touch count high enough that no castling test takes the square for undisturbed.
constexpr int16_t TOUCHED = 10;
constexpr int MAX_FEN_FIELDS = 6;
// A game longer than the record can hold keeps only its recent part: the repetition and
// fifty-move tests look no further back than the last irreversible move anyway.
constexpr int RECORD_REBASE_AT = MAX_GAME_PLIES - 100;
constexpr int RECORD_KEEP = 200;

struct fen_board {
    square_table kind{};  // NO_PIECE .. KING
    square_table side{};  // WHITE, BLACK or NEUTRAL
};

// Splits text at blanks into at most MAX_FEN_FIELDS fields; false when there are more.
bool split_fields(const char* text, std::array<std::string, MAX_FEN_FIELDS>& fields, int& count) {
    count = 0;
    const char* p = text;
    while (*p != 0) {
        while (*p == ' ' || *p == '\t') p++;
        if (*p == 0) break;
        const char* start = p;
        while (*p != 0 && *p != ' ' && *p != '\t') p++;
        if (count == MAX_FEN_FIELDS) return false;
        fields[count++].assign(start, static_cast<std::size_t>(p - start));
    }
    return true;
}

bool parse_placement(const std::string& text, fen_board& board, std::string& error) {
    board.kind.fill(NO_PIECE);
    board.side.fill(NEUTRAL);
    int rank = 7;
    int file = 0;
    for (const char c : text) {
        if (c == '/') {
            if (file != 8 || rank == 0) {
                error = "the placement needs eight ranks of eight squares";
                return false;
            }
            rank--;
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
            if (file > 8) {
                error = "a rank of the placement has more than eight squares";
                return false;
            }
        } else {
            const int kind = kind_of_letter(c);
            if (kind == NO_PIECE) {
                error = std::string("unknown piece letter '") + c + "' in the placement";
                return false;
            }
            if (file >= 8) {
                error = "a rank of the placement has more than eight squares";
                return false;
            }
            const int square = square_at(rank, file);
            board.kind[square] = static_cast<int16_t>(kind);
            board.side[square] =
                static_cast<int16_t>(std::isupper(static_cast<unsigned char>(c)) ? WHITE : BLACK);
            file++;
        }
    }
    if (rank != 0 || file != 8) {
        error = "the placement needs eight ranks of eight squares";
        return false;
    }
    return true;
}

// The men the engine can hold: one king a side, at most 16 men a side, no pawn on a last rank.
bool check_men(const fen_board& board, std::string& error) {
    std::array<int, 2> kings{};
    std::array<int, 2> men{};
    for (int s = 0; s < SQUARE_COUNT; s++) {
        if (board.kind[s] == NO_PIECE) continue;
        men[board.side[s]]++;
        if (board.kind[s] == KING) kings[board.side[s]]++;
        if (board.kind[s] == PAWN && (rank_of(s) == 0 || rank_of(s) == 7)) {
            error = std::string("a pawn stands on ") + square_names[s].data();
            return false;
        }
    }
    for (int c = WHITE; c <= BLACK; c++) {
        const char* name = c == WHITE ? "White" : "Black";
        if (kings[c] != 1) {
            error = std::string(name) + " needs exactly one king";
            return false;
        }
        if (men[c] > PIECE_SLOTS) {
            error = std::string(name) + " has more than 16 men";
            return false;
        }
    }
    return true;
}

bool is_number(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// The en passant square: on the third rank behind a white pawn that has just moved two squares
// (Black to move), or on the sixth behind a black one; -1 for "-". A square that no double step
// can have left would make an en passant capture remove a piece that is not there.
bool parse_en_passant(const std::string& text, const fen_board& board, int side, int& square,
                      std::string& error) {
    square = -1;
    if (text == "-") return true;
    if (text.size() != 2 || text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8') {
        error = "malformed en passant field '" + text + "'";
        return false;
    }
    const int target = square_at(text[1] - '1', text[0] - 'a');
    const int mover = opponent_of[side];  // the side that made the double step
    const int pawn = mover == WHITE ? target + 8 : target - 8;
    const int origin = mover == WHITE ? target - 8 : target + 8;
    const int expected_rank = mover == WHITE ? 2 : 5;
    if (rank_of(target) != expected_rank || board.kind[target] != NO_PIECE ||
        board.kind[origin] != NO_PIECE || board.kind[pawn] != PAWN || board.side[pawn] != mover) {
        error = "no pawn can just have passed over the en passant square " + text;
        return false;
    }
    square = target;
    return true;
}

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

// Plays one move for side through apply_move, as move entry plays the human's; false with the
// reason when it is malformed or not legal here.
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
    for (int i = ply_first[1]; i < ply_first[2]; i++) {
        const move_node node = move_buffer[i];
        if (node.from != from || node.to != to) continue;
        const bool promotes = (node.flags & PROMOTION) != 0;
        if (promotes ? (node.flags & PROMO_KIND) != promotion : promotion != NO_PIECE) continue;
        int16_t captured_kind = 0;
        int16_t captured_side = 0;
        int16_t from_score = 0;
        int16_t to_score = 0;
        apply_move(side, node, captured_kind, captured_side, from_score, to_score);
        if (is_in_check(side)) {
            retract_move(side, node, captured_kind, captured_side, from_score, to_score);
            error = "illegal move: it leaves the king in check";
            return false;
        }
        if ((node.flags & (CASTLING | CAPTURING)) != 0 || position.square_kind[to] == PAWN)
            irreversible_at = last_played;
        return true;
    }
    error = promotion == NO_PIECE && text.size() == 4 ? "illegal move" : "illegal move or promotion";
    return false;
}

}  // namespace

int kind_of_letter(char letter) {
    switch (std::tolower(static_cast<unsigned char>(letter))) {
        case 'p':
            return PAWN;
        case 'n':
            return KNIGHT;
        case 'b':
            return BISHOP;
        case 'r':
            return ROOK;
        case 'q':
            return QUEEN;
        case 'k':
            return KING;
        default:
            return NO_PIECE;
    }
}

bool setup_position_from_fen(const char* fen, int& side, std::string& error) {
    // 1. The game state of a new game, without the screen and the book.
    reset_game_state();
    side = WHITE;
    std::array<std::string, MAX_FEN_FIELDS> fields;
    int count = 0;
    if (fen == nullptr || !split_fields(fen, fields, count) || count < 4) {
        error = "a FEN needs placement, side, castling and en passant fields (and at most two counters)";
        return false;
    }
    fen_board board;
    if (!parse_placement(fields[0], board, error) || !check_men(board, error)) return false;
    if (fields[1] != "w" && fields[1] != "b") {
        error = "malformed side to move '" + fields[1] + "'";
        return false;
    }
    const int to_move = fields[1] == "w" ? WHITE : BLACK;
    const std::string& rights = fields[2];
    if (rights != "-") {
        for (std::size_t i = 0; i < rights.size(); i++) {
            if (std::strchr("KQkq", rights[i]) == nullptr ||
                rights.find(rights[i], i + 1) != std::string::npos) {
                error = "malformed castling field '" + rights + "'";
                return false;
            }
        }
    }
    int ep_square = -1;
    if (!parse_en_passant(fields[3], board, to_move, ep_square, error)) return false;
    for (int i = 4; i < count; i++) {
        if (!is_number(fields[i])) {
            error = "malformed move counter '" + fields[i] + "'";
            return false;
        }
    }

    // 2. The board.
    position.square_kind = board.kind;
    position.square_side = board.side;
    // 3. A man on its start square counts as unmoved, whatever its colour; the castling field
    //    marks the rook squares of the castlings that are no longer allowed.
    for (int s = 0; s < SQUARE_COUNT; s++) {
        position.touch_count[s] = position.square_kind[s] == start_kind[s] ? 0 : TOUCHED;
    }
    if (rights.find('K') == std::string::npos) position.touch_count[7] = TOUCHED;
    if (rights.find('Q') == std::string::npos) position.touch_count[0] = TOUCHED;
    if (rights.find('k') == std::string::npos) position.touch_count[63] = TOUCHED;
    if (rights.find('q') == std::string::npos) position.touch_count[56] = TOUCHED;
    position.castled_flag = {};
    // 4. The piece lists and counts follow the board; the en passant square comes after, since
    //    refreshing clears it.
    refresh_position_data();
    position.ep_target = static_cast<int16_t>(ep_square);
    // 5. A side to move that could take the enemy king is no position of a game: its moves would
    // capture a king, which the piece lists cannot hold.
    if (is_in_check(opponent_of[to_move])) {
        error = "the side not to move is in check";
        reset_game_state();
        return false;
    }
    // 6. The side to move is the computer's, and the record starts empty at this position.
    side = to_move;
    computer_side = static_cast<int16_t>(to_move);
    human_side = opponent_of[to_move];
    last_played = -1;
    irreversible_at = 0;
    last_from = -1;
    last_to = -1;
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
