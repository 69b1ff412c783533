// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/fen.h"

#include <array>
#include <cctype>
#include <cstring>

#include "position/game_record.h"
#include "position/legal_moves.h"
#include "position/make_unmake.h"

namespace {

// A touch count high enough that no castling test takes the square for undisturbed.
constexpr int16_t TOUCHED = 10;
constexpr int MAX_FEN_FIELDS = 6;
constexpr std::array<char, KIND_COUNT> FEN_LETTERS = {'?', 'p', 'n', 'b', 'r', 'q', 'k'};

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

bool parse_placement(const std::string& text, plain_board& board, std::string& error) {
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

// The men as the reason of a refused FEN.
bool check_men(const plain_board& board, std::string& error) {
    const men_fault fault = find_men_fault(board);
    const char* name = fault.where == WHITE ? "White" : "Black";
    switch (fault.kind) {
        case PAWN_ON_LAST_RANK:
            error = std::string("a pawn stands on ") + square_names[fault.where].data();
            return false;
        case KING_COUNT:
            error = std::string(name) + " needs exactly one king";
            return false;
        case TOO_MANY_MEN:
            error = std::string(name) + " has more than 16 men";
            return false;
        default:
            return true;
    }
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
bool parse_en_passant(const std::string& text, const plain_board& board, int side, int& square,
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

}  // namespace

men_fault find_men_fault(const plain_board& board) {
    std::array<int, 2> kings{};
    std::array<int, 2> men{};
    for (int s = 0; s < SQUARE_COUNT; s++) {
        if (board.kind[s] == NO_PIECE) continue;
        men[board.side[s]]++;
        if (board.kind[s] == KING) kings[board.side[s]]++;
        if (board.kind[s] == PAWN && (rank_of(s) == 0 || rank_of(s) == 7)) return {PAWN_ON_LAST_RANK, s};
    }
    for (int c = WHITE; c <= BLACK; c++) {
        if (kings[c] != 1) return {KING_COUNT, c};
        if (men[c] > PIECE_SLOTS) return {TOO_MANY_MEN, c};
    }
    return {};
}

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

bool read_fen(const char* fen, int& side, std::string& error) {
    // 1. Every field is checked before anything of the position changes.
    std::array<std::string, MAX_FEN_FIELDS> fields;
    int count = 0;
    if (fen == nullptr || !split_fields(fen, fields, count) || count < 4) {
        error = "a FEN needs placement, side, castling and en passant fields (and at most two counters)";
        return false;
    }
    plain_board board;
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

    // 2. The board, kept first: the check test below needs it in place and a refusal puts it back.
    const position_data before = position;
    position.set_men(board.kind, board.side);
    // 3. A man on its start square counts as unmoved, whatever its colour; the castling field
    //    marks the rook squares of the castlings that are no longer allowed.
    for (int s = 0; s < SQUARE_COUNT; s++) {
        position.touch_count[s] = position.board[s].kind == start_kind[s] ? 0 : TOUCHED;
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
    //    capture a king, which the piece lists cannot hold.
    if (is_in_check(opponent_of[to_move])) {
        error = "the side not to move is in check";
        position = before;
        return false;
    }
    // 6. The record starts empty at this position.
    side = to_move;
    last_played = -1;
    irreversible_at = 0;
    last_from = -1;
    last_to = -1;
    return true;
}

std::string fen_of(const plain_board& board, int side, int ep_square) {
    std::string fen;
    for (int rank = 7; rank >= 0; rank--) {
        int empty = 0;
        for (int file = 0; file < 8; file++) {
            const int s = square_at(rank, file);
            if (board.kind[s] == NO_PIECE) {
                empty++;
                continue;
            }
            if (empty > 0) fen += static_cast<char>('0' + empty);
            empty = 0;
            const char letter = FEN_LETTERS[board.kind[s]];
            fen += board.side[s] == WHITE ? static_cast<char>(letter - 'a' + 'A') : letter;
        }
        if (empty > 0) fen += static_cast<char>('0' + empty);
        if (rank > 0) fen += '/';
    }
    fen += side == WHITE ? " w " : " b ";
    // A side may still castle with its king and a rook of its own on their start squares, unmoved
    // as the board editor counts them, when it has not castled already.
    auto on = [&](int square, int kind, int owner) {
        return board.kind[square] == kind && board.side[square] == owner;
    };
    std::string rights;
    if (board.castled[WHITE] == 0 && on(4, KING, WHITE)) {
        if (on(7, ROOK, WHITE)) rights += 'K';
        if (on(0, ROOK, WHITE)) rights += 'Q';
    }
    if (board.castled[BLACK] == 0 && on(60, KING, BLACK)) {
        if (on(63, ROOK, BLACK)) rights += 'k';
        if (on(56, ROOK, BLACK)) rights += 'q';
    }
    fen += rights.empty() ? "-" : rights;
    fen += ' ';
    fen += ep_square >= 0 ? square_names[ep_square].data() : "-";
    fen += " 0 1";
    return fen;
}

std::string position_fen(int side) {
    plain_board board;
    board.kind = position.kinds();
    board.side = position.sides();
    board.castled = position.castled_flag;
    return fen_of(board, side, position.ep_target);
}
