// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_files/game_check.h"

#include "position/engine_snapshot.h"
#include "position/legal_moves.h"
#include "position/make_unmake.h"

namespace {

constexpr int16_t TOUCHED = 10;  // the touch count the board editor gives a man off its start square

engine_snapshot kept_engine;  // global: the move buffer is too large for the stack

// Keeps the engine's state for the lifetime of the guard.
struct engine_guard {
    engine_guard() { take_engine_snapshot(kept_engine); }
    ~engine_guard() { restore_engine_snapshot(kept_engine); }
    engine_guard(const engine_guard&) = delete;
    engine_guard& operator=(const engine_guard&) = delete;
};

// A pawn that moved sideways onto a square where it took nothing took a pawn en passant.
bool is_en_passant_entry(const saved_entry& entry, const plain_board& board, int piece_square) {
    const int from = code_from(entry.move);
    const int to = code_to(entry.move);
    return board.kind[piece_square] == PAWN && file_of(from) != file_of(to) &&
           entry.captured_kind == NO_PIECE;
}

// Takes the first count entries of the record back from the board in the file, as take back does,
// and finds the start board and the side that moved first.
bool unwind(const saved_game& game, int count, game_replay& result, std::string& error) {
    plain_board board;
    board.kind = game.square_kind;
    board.side = game.square_side;
    board.castled = game.castled_flag;
    int mover = NEUTRAL;
    for (int i = count - 1; i >= 0; i--) {
        const saved_entry& entry = game.record[i];
        const int from = code_from(entry.move);
        const int to = code_to(entry.move);
        const std::string where = "entry " + std::to_string(i + 1);
        if (from >= SQUARE_COUNT || to >= SQUARE_COUNT || from == to || (entry.move & 0xC0C0) != 0) {
            error = where + " holds no move";
            return false;
        }
        const int side = board.side[to];
        if (side == NEUTRAL || board.kind[from] != NO_PIECE) {
            error = where + " does not fit the board";
            return false;
        }
        if (mover != NEUTRAL && side != opponent_of[mover]) {
            error = where + ": the sides do not take turns";
            return false;
        }
        mover = side;
        const bool castles = board.kind[to] == KING && std::abs(file_of(to) - file_of(from)) == 2 &&
                             rank_of(to) == rank_of(from);
        if (castles) {
            const auto [rook_from, rook_to] = castling_rook(from, to);
            if (board.kind[rook_to] != ROOK || board.side[rook_to] != side ||
                board.kind[rook_from] != NO_PIECE) {
                error = where + ": a castling without its rook";
                return false;
            }
            board.kind[from] = KING;
            board.side[from] = static_cast<int16_t>(side);
            board.kind[rook_from] = ROOK;
            board.side[rook_from] = static_cast<int16_t>(side);
            board.kind[to] = NO_PIECE;
            board.side[to] = NEUTRAL;
            board.kind[rook_to] = NO_PIECE;
            board.side[rook_to] = NEUTRAL;
            board.castled[side] = 0;
            continue;
        }
        const bool promoted = (entry.marks & GM_PROMOTED) != 0;
        if (promoted && rank_of(to) != (side == WHITE ? 7 : 0)) {
            error = where + ": a promotion short of the last rank";
            return false;
        }
        board.kind[from] = promoted ? static_cast<int16_t>(PAWN) : board.kind[to];
        board.side[from] = static_cast<int16_t>(side);
        const int opponent = opponent_of[side];
        if (entry.captured_kind != NO_PIECE && entry.captured_side != opponent) {
            error = where + ": a capture of its own man";
            return false;
        }
        board.kind[to] = entry.captured_kind;
        board.side[to] =
            entry.captured_kind != NO_PIECE ? static_cast<int16_t>(opponent) : static_cast<int16_t>(NEUTRAL);
        if (is_en_passant_entry(entry, board, from)) {
            const int behind = square_at(rank_of(from), file_of(to));
            if (board.kind[behind] != NO_PIECE) {
                error = where + ": an en passant capture that does not fit the board";
                return false;
            }
            board.kind[behind] = PAWN;
            board.side[behind] = static_cast<int16_t>(opponent);
        }
    }
    result.start = board;
    // Without a move the human is to move: White in a new game, and whichever side the human has
    // after the board editor or after every move is taken back.
    result.first_mover = mover != NEUTRAL ? mover : game.human_side;
    return true;
}

// The engine's position from a plain board, touch counts as the board editor sets them: the record
// starts either from the initial position, where they are all 0, or from an edited board.
bool set_up_board(const plain_board& board, int ep_square, std::string& error) {
    const int fault = find_men_fault(board).kind;
    if (fault == PAWN_ON_LAST_RANK) {
        error = "the game's start has a pawn on its last rank";
        return false;
    }
    if (fault != MEN_FIT) {
        error = "the game's start is no position of chess";
        return false;
    }
    position.set_men(board.kind, board.side);
    for (int s = 0; s < SQUARE_COUNT; s++)
        position.touch_count[s] = board.kind[s] == start_kind[s] ? 0 : TOUCHED;
    for (int s = 0; s < SQUARE_COUNT; s++) position.board[s].value = 0;
    position.castled_flag = board.castled;
    refresh_position_data();
    position.ep_target = static_cast<int16_t>(ep_square);
    last_played = -1;
    return true;
}

// Replays the first count entries from the start that unwinding finds, each a legal move, to the
// board in the file.
bool replay_entries(const saved_game& game, int count, game_replay& result, std::string& error,
                    const replay_visitor& visit) {
    if (!unwind(game, count, result, error)) return false;
    if (count > 0) {
        const saved_entry& first = game.record[0];
        // An en passant capture as the first move needs the square passed over.
        if (is_en_passant_entry(first, result.start, code_from(first.move)))
            result.ep_square = code_to(first.move);
    }
    if (!set_up_board(result.start, result.ep_square, error)) return false;
    int side = result.first_mover;
    for (int i = 0; i < count; i++) {
        const saved_entry& entry = game.record[i];
        const int from = code_from(entry.move);
        const int to = code_to(entry.move);
        const int promoted = (entry.marks & GM_PROMOTED) >> GM_PROMOTED_SHIFT;
        const std::vector<move_node> moves = legal_moves(side, 1);
        const move_node* chosen = nullptr;
        for (const move_node& node : moves) {
            if (node.from != from || node.to != to) continue;
            if ((node.flags & PROMOTION) != 0 && (node.flags & PROMO_KIND) != promoted) continue;
            chosen = &node;
        }
        if (chosen == nullptr) {
            error = "entry " + std::to_string(i + 1) + " is not a legal move";
            return false;
        }
        const move_node move = *chosen;
        if (visit) visit(side, move);
        apply_move(side, move);
        result.moves++;
        result.last_mover = side;
        side = opponent_of[side];
    }
    if (position.kinds() != game.square_kind || position.sides() != game.square_side) {
        error = "the moves do not lead to the board in the file";
        return false;
    }
    result.to_move = side;
    for (const int s : {WHITE, BLACK}) result.in_check[s] = is_in_check(s);
    const bool check = result.in_check[side];
    const bool has_move = !legal_moves(side, 1).empty();
    result.mated = check && !has_move;
    result.stalemated = !check && !has_move;
    return true;
}

}  // namespace

bool check_saved_game(const saved_game& game, game_replay& replay, std::string& error,
                      const replay_visitor& visit) {
    const engine_guard kept;
    replay = {};
    const int entries = game.last_played + 1;
    int count = entries;
    // 1. A resignation: the computer resigns on its own move, the human in an entry of its own that
    //    holds no move (older builds left whatever move the entry held before).
    if (entries > 0 && (game.record[entries - 1].marks & GM_RESIGNED) != 0) {
        game_replay trial;
        std::string ignored;
        const bool is_move = game.record[entries - 1].move != 0 &&
                             replay_entries(game, entries, trial, ignored, {}) &&
                             trial.last_mover == game.computer_side;
        if (!is_move) {
            count = entries - 1;
            replay.resignation_entry = true;
        }
    }

    // 2. The moves, from the start they imply to the board in the file.
    if (!replay_entries(game, count, replay, error, visit)) return false;

    // 3. The turns. The game goes on with the human's move, and the human resigns on the human's
    //    turn: a record that leaves the computer to move there would have the human move its side.
    if (replay.resignation_entry && replay.to_move != game.human_side) {
        error = "the resignation fits neither side's turn";
        return false;
    }
    if (game.game_over == 0 && replay.to_move != game.human_side) {
        error = "the sides do not take turns: the record leaves the computer to move";
        return false;
    }
    return true;
}
