// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/computer_turn.h"

#include <cstdlib>

#include "book/opening_book.h"
#include "eval/position_score.h"
#include "eval/stage.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "position/attacks.h"
#include "position/legal_moves.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "position/move_ordering.h"
#include "position/notation.h"
#include "position/scores.h"
#include "search/search_report.h"
#include "search/turn_clock.h"

turn_data turn;
search_report reporting;
thinking_data thinking;

namespace {

// The evaluation's lazy scoring measures plies against the iteration in progress, which is this
// turn's count.
[[maybe_unused]] const bool depth_shown_to_eval = (iteration_depth = &turn.search_depth, true);

inline constexpr int CLEAR_AHEAD = 250;  // lead over the second move that needs no more time

// Narrows a score computed in int to the 16 bits it is stored in, saturating instead of wrapping.
int16_t to_score(int value) {
    if (value > INT16_MAX) return INT16_MAX;
    if (value < INT16_MIN) return INT16_MIN;
    return static_cast<int16_t>(value);
}

int root_first() {
    return ply_first[1];
}
int root_last() {
    return ply_first[2] - 1;
}

// The score of root entry 1, the best move after entry 0; a list with a single move has no second
// move, which then counts as one that loses at once.
int second_root_score() {
    if (root_last() <= root_first()) return NO_SCORE;
    return move_buffer[root_first() + 1].score;
}

void copy_line_to_mate_killers() {
    for (int p = 1; p <= turn.search_depth; p++) ordering.mate_killer[p] = turn.principal_line[p];
}

// A fresh search: clear what the last turn learned, list and sort the root moves, and ask the book
// and the announced mating line whether a search is needed at all.
void start_fresh_search(int side, int mode) {
    if (reporting.started != nullptr) reporting.started(reporting.context, side);
    reset_move_ordering();
    last_from = -1;
    last_to = -1;
    ordering.reply_hint = 0;
    if (mode == TURN_PLAY) turn.expected_reply = 0;
    turn.principal_line = {};

    turn.root_alpha = to_score(turn.root_score - 90);
    turn.root_beta = to_score(turn.root_score + 90);
    turn.root_repetitions = 0;

    ply_first[1] = 0;
    list_moves(side, 1);
    for (int i = root_first(); i <= root_last(); i++) pick_best(i, root_last());
    // With no move at all, entry 0 holds no move, scored as the computer being mated.
    if (root_last() < root_first()) move_buffer[root_first()] = move_node{0, 0, MATED, 0, 0};

    if (book_open != nullptr) {
        const char* opening = book_move(turn.expected_reply);
        if (opening != nullptr && reporting.opening != nullptr) reporting.opening(reporting.context, opening);
        if (book_open != nullptr) turn.stop_search = 1;
    }
    if (thinking.mate_moves != -1) {
        follow_mate_line();
        if (thinking.mate_moves != -1) turn.stop_search = 1;
    }

    search.node_count = 0;
    eval_score.eval_count = 0;
    search.poll_threshold = 0;
    turn.score_average = 0;
    turn.score_margin = 20;
}

// One iteration at the current depth with its re-searches, then the decision to go on and the
// window of the next iteration.
void run_iteration(int side) {
    turn.search_depth++;
    const int depth = turn.search_depth;
    int score = alpha_beta(side, 1, depth, turn.root_alpha, turn.root_beta, turn.principal_line,
                           turn.root_repetitions);
    copy_line_to_mate_killers();
    if (score < turn.root_alpha) {
        // Failing low means trouble: give the search all the time it may need to find a way out.
        turn.extra_time = 10 * turn.base_time;
        score = alpha_beta(side, 1, depth, -MATE_BOUND, score, turn.principal_line, turn.root_repetitions);
    }
    if (score > turn.root_beta && (move_buffer[root_first()].flags & DECIDED) == 0) {
        turn.extra_time = 0;
        score = alpha_beta(side, 1, depth, score, MATE_BOUND, turn.principal_line, turn.root_repetitions);
    }
    const int root_score = move_buffer[root_first()].score;
    turn.root_score = to_score(root_score);

    if (turn.stop_search == 0) {
        for (int i = root_first() + 1; i <= root_last(); i++) pick_best(i, root_last());
    }
    if (reporting.iteration != nullptr)
        reporting.iteration(reporting.context, root_score, turn.principal_line.data());
    copy_line_to_mate_killers();

    const int average = turn.score_average;
    const int margin = turn.score_margin;
    const int second = second_root_score();
    if (average - margin < root_score && second + CLEAR_AHEAD < root_score) {
        turn.extra_time = 0;
    } else if (average - 3 * margin < root_score) {
        turn.extra_time = turn.base_time;
    } else {
        turn.extra_time = 3 * turn.base_time;
    }

    // Stop when the result is certain, when every other move loses at once, or when another
    // iteration would probably not finish in the time left.
    if ((move_buffer[root_first()].flags & DECIDED) != 0 || second < -MATE_BOUND ||
        2 * turn.base_time + turn.extra_time < 4 * game_clock.elapsed) {
        turn.stop_search = 1;
    }

    if (turn.stop_search == 0) {
        search.move_score_at[0] = to_score(root_score);
        turn.score_average = to_score(average == 0 ? root_score : (average + root_score) / 2);
    }

    turn.score_margin = to_score(std::abs(turn.score_average / 12) + 20);
    turn.root_beta = to_score(root_score + turn.window_above);
    turn.root_alpha =
        to_score(std::min<int>(turn.score_average, root_score) - turn.window_below - turn.score_margin);
}

// Nothing announced, offered or urged in this game yet, and no mating line to play out.
void reset_announcements() {
    thinking.resign_urged = 0;
    thinking.resign_offered = 0;
    thinking.mate_line = {};
    thinking.mate_moves = -1;
}

}  // namespace

bool search_computer_move(int side, int mode) {
    // 1. A new turn is not stopped before it starts.
    turn.stop_search = 0;

    // 2. The time for this move, so that the search knows when to stop.
    allot_time(side, mode);

    // 3. The evaluation's tables for this root position, which every node's score reads.
    prepare_evaluation();
    int16_t static_root = 0;
    position_score(side, static_root);
    turn.root_score = static_root;

    // 4. A turn that does not continue a think-ahead search starts from nothing.
    if (turn.search_depth == 0) start_fresh_search(side, mode);

    // 5. Deepen until the time, the result or the depth limit ends it.
    const bool has_moves = root_last() >= root_first();
    while (has_moves && turn.stop_search == 0 && turn.search_depth < turn.max_search_depth)
        run_iteration(side);

    // 6. A repeated position or a broken-off search with no score is a draw.
    move_node& best = move_buffer[root_first()];
    turn.root_score = best.score;
    if (turn.root_repetitions >= 2 || turn.root_score < NO_SCORE) best.flags |= DRAWN;
    if (mode == TURN_THINK_AHEAD) return false;

    // 7. The reply to expect, and the end of this turn's timing.
    if (book_open == nullptr) turn.expected_reply = turn.principal_line[2];
    poll_search(1);

    // 8. Play the move unless the computer is mated or the position came up a third time; the
    //    move text is empty when nothing is played.
    const bool played = turn.root_score > MATED && turn.root_repetitions <= 2;
    if (played) {
        apply_move(side, best);
        format_move(best.from, best.to, best.flags);
    } else {
        format_move(0, 0, 0);
    }
    return true;
}

bool computer_move_played() {
    return turn.root_score > MATED && turn.root_repetitions <= 2;
}

void settle_game_end() {
    if (turn.root_score == MATED || turn.root_score == MATES_AT_ONCE) game_state.game_over = 1;
    if (game_state.game_over != 0) turn.expected_reply = 0;
}

void record_computer_move(int side) {
    const bool played = computer_move_played();
    const move_node& best = move_buffer[root_first()];
    // 1. A castling, a capture or a pawn move cannot be undone: repetitions count from here.
    if (played && ((best.flags & (CASTLING | CAPTURING)) != 0 || position.board[best.to].kind == PAWN)) {
        irreversible_at = last_played;
    }

    // 2. The end of the game, or the check given, for the record to show.
    if (game_state.game_over != 0) {
        game_record[last_played].marks |= GM_FINAL;
    } else if (is_in_check(game_state.human_side)) {
        game_record[last_played].marks |= GM_CHECK;
    }

    // 3. The promoted piece's kind and the en passant capture, which the move code alone lacks.
    if (played && (best.flags & PROMOTION) != 0) {
        game_record[last_played].marks |= static_cast<uint16_t>(position.board[best.to].kind * 256);
    }
    if (played && (best.flags & EN_PASSANT) != 0) game_record[last_played].marks |= GM_EN_PASSANT;

    // 4. The search's figures, and the move's time charged to the clock.
    game_entry& entry = game_record[last_played];
    entry.score = turn.root_score;
    entry.nodes = search.node_count;
    entry.depth = turn.search_depth;
    charge_time(side);

    // 5. A record that is almost full ends the game.
    if (last_played > MAX_GAME_PLIES - 2) game_state.game_over = 1;

    // 6. The next turn starts afresh.
    turn.search_depth = 0;
}

void computer_turn(int side, int mode) {
    if (!search_computer_move(side, mode)) return;
    settle_game_end();
    record_computer_move(side);
}

void follow_mate_line() {
    line_table& line = thinking.mate_line;
    // 1. The opponent left the line: forget it.
    if (line[2] != game_record[last_played].move) {
        line = {};
        thinking.mate_moves = -1;
        return;
    }
    // 2. Put the line's next move first with its mate score, and keep the line for the next turn.
    const move_code next = line[3];
    turn.expected_reply = line[4];
    const int16_t score = static_cast<int16_t>(MATE_MOVES_BASE - 2 * thinking.mate_moves);
    for (int i = root_first(); i <= root_last(); i++) {
        move_node& e = move_buffer[i];
        if (make_move_code(e.from, e.to) == next) {
            e.score = score;
            thinking.shown_score = score;
        }
    }
    pick_best(root_first(), root_last());
    thinking.mate_moves--;
    for (int i = 2; i < LINE_SIZE; i++) thinking.shown_line[i - 2] = line[i];
}

void set_up_headless_game() {
    thinking = {};
    thinking.resign_offered = 1;
    thinking.resign_urged = 1;
    book_open = nullptr;
    user_options.show_thinking = 0;
    user_options.sound_on = 0;
    user_options.alarm_on = 0;
    user_options.announce_openings = 0;
    user_options.think_ahead = 0;
}

void reset_search() {
    reset_announcements();
    search.capture_extension = 1;
    search.node_count = 0;
    turn.window_below = START_WINDOW;
    turn.window_above = START_WINDOW;
    turn.max_search_depth = MAX_SEARCH_DEPTH;
    search.contempt = 0;
    search.move_flags_at[0] = 0;
    search.move_score_at[0] = NO_PREVIOUS_SCORE;
}

void reset_search_for_restore() {
    turn.search_depth = 0;
    reset_announcements();
}
