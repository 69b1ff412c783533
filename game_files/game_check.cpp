// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_files/game_check.h"

#include "position/legal_moves.h"
#include "position/make_unmake.h"
#include "position/move_ordering.h"

namespace {

constexpr int16_t TOUCHED = 10;  // the touch count the board editor gives a man off its start square

// Everything of the engine that a replay writes, kept to be put back afterwards.
struct engine_state {
    position_data position{};         // the current position
    game_record_table record{};       // the game record
    int16_t last_played = -1;         // its last entry
    int16_t irreversible_at = 0;      // its last capture, pawn move or castling
    int16_t last_from = -1;           // from-square of apply_move's last move
    int16_t last_to = -1;             // to-square of apply_move's last move
    int16_t move_gain = 0;            // positional change of apply_move's last move
    move_buffer_table move_buffer{};  // the lists of every ply
    ply_index_table ply_first{};      // where each ply's list starts
    ordering_data ordering{};         // killers, history and the context of the list made last
    piece_count_data piece_counts{};  // the piece counts a promotion changes
};
engine_state kept_engine;  // global: the move buffer is too large for the stack

// Keeps the engine's state for the lifetime of the guard.
struct engine_guard {
    engine_guard() {
        kept_engine.position = position;
        kept_engine.record = game_record;
        kept_engine.last_played = last_played;
        kept_engine.irreversible_at = irreversible_at;
        kept_engine.last_from = last_from;
        kept_engine.last_to = last_to;
        kept_engine.move_gain = move_gain;
        kept_engine.move_buffer = move_buffer;
        kept_engine.ply_first = ply_first;
        kept_engine.ordering = ordering;
        kept_engine.piece_counts = piece_counts;
    }
    ~engine_guard() {
        position = kept_engine.position;
        game_record = kept_engine.record;
        last_played = kept_engine.last_played;
        irreversible_at = kept_engine.irreversible_at;
        last_from = kept_engine.last_from;
        last_to = kept_engine.last_to;
        move_gain = kept_engine.move_gain;
        move_buffer = kept_engine.move_buffer;
        ply_first = kept_engine.ply_first;
        ordering = kept_engine.ordering;
        piece_counts = kept_engine.piece_counts;
    }
    engine_guard(const engine_guard&) = delete;
    engine_guard& operator=(const engine_guard&) = delete;
};

// A pawn that moved sideways onto a square where it took nothing took a pawn en passant.
bool is_en_passant_entry(const saved_entry& entry, const plain_board& board, int piece_square) {
    const int from = (entry.move >> 8) & 0xFF;
    const int to = entry.move & 0xFF;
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
        const int from = (entry.move >> 8) & 0xFF;
        const int to = entry.move & 0xFF;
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
    if (mover != NEUTRAL) {
        result.first_mover = mover;
    } else {
        // Without a move the initial position is White's to play; after the board editor the
        // human moves first.
        const bool initial = board.kind == start_kind && board.side == start_side;
        result.first_mover = initial ? WHITE : game.human_side;
    }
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
    position.square_kind = board.kind;
    position.square_side = board.side;
    for (int s = 0; s < SQUARE_COUNT; s++)
        position.touch_count[s] = board.kind[s] == start_kind[s] ? 0 : TOUCHED;
    position.square_value = {};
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
        if (is_en_passant_entry(first, result.start, (first.move >> 8) & 0xFF))
            result.ep_square = first.move & 0xFF;
    }
    if (!set_up_board(result.start, result.ep_square, error)) return false;
    int side = result.first_mover;
    for (int i = 0; i < count; i++) {
        const saved_entry& entry = game.record[i];
        const int from = (entry.move >> 8) & 0xFF;
        const int to = entry.move & 0xFF;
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
    if (position.square_kind != game.square_kind || position.square_side != game.square_side) {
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
    return replay_entries(game, count, replay, error, visit);
}
