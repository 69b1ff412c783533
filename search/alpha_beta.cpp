// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/alpha_beta.h"

#include <algorithm>

#include "eval/position_score.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "position/attacks.h"
#include "position/legal_moves.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "position/move_lists.h"
#include "position/move_ordering.h"
#include "position/scores.h"
#include "search/computer_turn.h"
#include "search/repetition_keys.h"
#include "search/search_report.h"
#include "search/turn_clock.h"

search_data search;

namespace {

using square_counters = std::array<int16_t, 64>;  // indexed by square, a1 = 0 .. h8 = 63

// count_repetitions' counters, all 0 between calls: each call clears the few it used, which costs
// less than clearing the table at every node.
square_counters repetition_counters{};

// The root time adjustment, made before every root entry after the first is searched: more time
// while no move reaches the window or the best score has dropped well below the average, less when
// the best move is safely ahead of the entry about to be searched.
void adjust_root_time(int best, int alpha, int entry_score) {
    const int32_t base = turn.base_time;
    const int d = best - turn.score_average;
    const int d2 = best - entry_score;
    const int margin = turn.score_margin;
    if (best < alpha) {
        turn.extra_time = 10 * base;
    } else if (d > -margin && d2 > 4 * margin) {
        turn.extra_time = -(base / 3);
    } else if (d > -margin) {
        turn.extra_time = 0;
    } else if (d > -3 * margin) {
        turn.extra_time = base;
    } else if (d > -9 * margin) {
        turn.extra_time = 3 * base;
    } else {
        turn.extra_time = 5 * base;
    }
}

// True when the move just made by mover left its own king attacked: the move was illegal, and the
// opponent's reply would take the king.
bool left_own_king_attacked(int mover) {
    return is_in_check(mover);
}

// A draw is worth the contempt to the computer and its negation to the other side.
int16_t draw_score(int side) {
    return static_cast<int16_t>(side == game_state.computer_side ? search.contempt : -search.contempt);
}

// Moves root entry i to the front, the entries before it keeping their order one place later.
void move_to_front(int first, int i) {
    const move_node chosen = move_buffer[i];
    for (int k = i; k > first; k--) move_buffer[k] = move_buffer[k - 1];
    move_buffer[first] = chosen;
}

}  // namespace

namespace {

// The square-by-square walk of count_repetitions, once a look at the keys has said the placement
// may repeat.
int16_t walk_repetitions() {
    square_counters& counter = repetition_counters;
    int balance = 0;
    int found = 0;
    // Walking back from the newest move, a square's counter is 0 when the moves so far left it as it
    // was; balance counts the squares that differ, so 0 means the same placement as now. A move
    // lowers balance by 2 at most, so once balance exceeds twice the moves still to walk it can
    // never come back to 0, and the walk ends there.
    int i = last_played;
    for (; i > irreversible_at; i--) {
        const move_code move = game_record[i].move;
        const int from = code_from(move) & 63;
        const int to = code_to(move) & 63;
        if (++counter[from] == 0)
            balance--;
        else
            balance++;
        if (--counter[to] == 0)
            balance--;
        else
            balance++;
        if (balance == 0) found++;
        if (balance > 2 * (i - 1 - irreversible_at)) break;
    }
    if (i == irreversible_at) i++;
    for (int k = last_played; k >= i; k--) {
        const move_code move = game_record[k].move;
        counter[code_from(move) & 63] = 0;
        counter[code_to(move) & 63] = 0;
    }
    return static_cast<int16_t>(found);
}

// The repetition trail of each ply of the line being searched: a node below the root extends its
// parent's by the move that led to it instead of walking the record.
std::array<repetition_trail, MAX_PLY> trails;
// The last ply the search reaches (a node beyond it returns its static score), from the iteration's
// depth, set before each search.
struct ply_bounds {
    int hard_limit = 0;
};
ply_bounds search_plies;

// The repetition count of the node at each ply of the line, where its parent reads it.
std::array<int16_t, MAX_PLY> repetitions_at{};

template <bool ROOT, bool NESTED>
int search_node(int side, int ply, int depth, int alpha, int beta, search_line& line);

}  // namespace

void count_repetitions(int16_t& count) {
    count = 0;
    if (irreversible_at + 3 >= last_played || !placement_may_repeat()) return;
    count = walk_repetitions();
}

int alpha_beta(int side, int ply, int depth, int alpha, int beta, search_line& line, int16_t& repetitions) {
    // The iteration's depth fixes the plies where the tests of the node change.
    const int search_depth = turn.search_depth;
    search_plies = {search_depth + (search_depth == 1 ? 7 : 11)};
    const int score = ply == 1 ? search_node<true, false>(side, ply, depth, alpha, beta, line)
                               : search_node<false, false>(side, ply, depth, alpha, beta, line);
    repetitions = repetitions_at[ply];
    return score;
}

namespace {

// alpha_beta, its repetition count left in repetitions_at[ply]; NESTED when called by the node of
// ply - 1 right after it made its move (the other calls come from alpha_beta). ROOT when
// ply is 1: the root has its own list, order, time adjustment and reports, and the nodes below it
// are compiled without the tests for them.
template <bool ROOT, bool NESTED>
int search_node(int side, int ply, int depth, int alpha, int beta, search_line& line) {
    int16_t& repetitions = repetitions_at[ply];
    // 1. Count the node.
    search.node_count++;
    const int opponent = side ^ 1;  // opponent_of[side] for WHITE and BLACK
    if (depth < 0) depth = 0;
    const int search_depth = turn.search_depth;

    // 2. A placement seen once before since the last irreversible move scores as a draw inside the
    //    tree; deep in the line the test is not worth its cost.
    //    Every node that counts has a parent that counted (or none), so its trail extends the parent's:
    //    the parent set the trail's seen sets once for all its moves, and the sum is this move's.
    if (ply > search_depth + 3) {
        repetitions = 0;
    } else {
        repetition_trail& trail = trails[ply];
        if (NESTED) {
            // The move that led here is the record's last, whose squares apply_move left in
            // last_from and last_to.
            trail.sum = sum_after_squares(trails[ply - 1], last_from, last_to);
        } else {
            trail = trail_of_record();
        }
        repetitions = 0;
        if (irreversible_at + 3 < last_played && trail_may_repeat(trail)) repetitions = walk_repetitions();
    }
    // The count goes by squares alone, so the move that led here may have left its own king en
    // prise and still match an earlier placement: such a move is refused below, not drawn.
    if (!ROOT && repetitions == 1 && !left_own_king_attacked(opponent)) [[unlikely]]
        return 0;

    // 3. The static score; a score beyond the mate bound means the last move left its king en prise.
    //    Below the root the parent's move and check tell the king tests where to look.
    const int stand =
        ROOT ? static_score(side, opponent, ply, alpha, beta)
             : static_score_after_move(side, opponent, ply, alpha, beta, search.move_flags_at[ply - 1],
                                       search.in_check_at[ply - 1]);
    if (stand > MATE_BOUND) [[unlikely]] {
        line[ply] = 0;
        return stand;
    }
    const bool in_check = eval_score.side_in_check != 0;
    search.in_check_at[ply] = in_check;

    // 4. Extensions: checks, pawns reaching the seventh rank and capture sequences deepen the search;
    //    at the horizon, checks, threats and double-piece checks get one more full-width ply.
    if (depth > 0) {
        if (in_check) {
            depth = std::max(depth, 2);
        } else if ((search.move_flags_at[ply - 1] & TO_SEVENTH) != 0) {
            depth++;
        } else if (search.capture_extension != 0 && alpha < stand && stand < beta && ply > 2 &&
                   (search.move_flags_at[ply - 1] & search.move_flags_at[ply - 2] & CAPTURING) != 0) {
            depth++;
        }
    }
    if (depth <= 0) {
        if (stand >= alpha && (in_check || (search.move_flags_at[ply - 1] & TO_SEVENTH) != 0 ||
                               (eval_score.hung_count[side] > 1 && ply == search_depth + 1))) {
            depth = 1;
        } else if (stand <= beta && ply < search_depth + 4 && ply > 4 &&
                   eval_score.check_piece_at[ply - 1] != 0 && eval_score.check_piece_at[ply - 3] != 0 &&
                   eval_score.check_piece_at[ply - 1] != eval_score.check_piece_at[ply - 3]) {
            depth = 1;
        }
    }

    // 5. The hard ply limit, tighter in the first iteration.
    if (ply > search_plies.hard_limit) return stand;

    // 6. Stand pat in the quiescence phase.
    if (depth < 1 && stand > beta) return stand;

    // 7 - 12, compiled apart for full-width and quiescence nodes: each kind has its own copy of the
    // loop's tests, which then go mostly the same way from one node to the next.
    const auto try_moves = [&]<bool FULL>() -> int {
        // 7. The moves: all of them at full width, captures and promotions in the quiescence phase. The
        //    root list is computer_turn's, in the order it keeps.
        if (!ROOT) {
            if (FULL) {
                begin_move_list(side, ply);
            } else {
                list_captures(side, opponent, ply);
            }
        }
        const int first = ply_first[ply];
        if (first == ply_first[ply + 1]) return stand;

        // 8. Far in the quiescence phase, a capture that cannot lift the score to alpha ends the list.
        const bool futile = !FULL && ply > search_depth + 1 && eval_score.check_piece_at[ply - 1] == 0 &&
                            eval_score.lone_king == 0;

        // 9. Full-width nodes start from nothing; quiescence nodes may stand on their static score.
        int best = FULL ? NO_SCORE : stand;
        if (best > alpha) alpha = best;
        int best_index = first;
        search_line local;
        // The children's trails, where they count repetitions.
        if (ply < search_depth + 3) set_seen_after(trails[ply], trails[ply + 1]);

        // Whether a move made here passes the fifty-move bound: the record grows by the move, and
        // the last irreversible move stays where it is during the search.
        const bool fifty_moves = last_played + 1 - irreversible_at > 99;

        // 10. Try the moves, best ordering score first, until one refutes the window.
        int last = ply_first[ply + 1] - 1;
        // A capture list comes with its pick keys.
        // A list of one entry needs no key: its pick finds that entry whatever the key says.
        if (!ROOT && FULL && last > first) load_pick_keys(first, last);
        for (int i = first; i <= last && best <= beta; i++) {
            if (!ROOT) pick_best_keyed<(FULL ? PICK_MAX_STEPS : 1)>(i, last);
            move_node& e = move_buffer[i];
            local[ply + 1] = 0;
            if (futile && e.score + stand < alpha) break;
            if (ROOT && i > first) adjust_root_time(best, alpha, e.score);

            if ((e.flags & DECIDED) == 0) [[likely]] {
                apply_move(side, e);
                search.move_score_at[ply] = e.score;
                search.move_flags_at[ply] = static_cast<int16_t>(e.flags);
                ordering.reply_hint = e.reply;
                // The fifty-move rule draws a legal move before its reply is searched: the reply's score
                // would be thrown away, and with every score the same nothing would cut off, so the
                // tree would grow full width to the ply limit. A move that leaves its own king attacked
                // is no draw: its search refuses it.
                if (fifty_moves && !left_own_king_attacked(side)) [[unlikely]] {
                    e.flags |= DRAWN | DECIDED;
                    e.score = draw_score(side);
                } else {
                    const int score =
                        -search_node<false, true>(opponent, ply + 1, depth - 1, -beta, -alpha, local);
                    const int child_repetitions = repetitions_at[ply + 1];
                    e.score = static_cast<int16_t>(score);
                    if (score > MATE_BOUND || score < -MATE_BOUND) e.flags |= DECIDED;
                    // A third occurrence by a legal move (the count goes by squares alone), or a side
                    // with no legal move that is not in check: a draw.
                    const bool stalemate = score == MATE_SCORE - ply && !search.in_check_at[ply + 1];
                    if (stalemate || (child_repetitions >= 2 && !left_own_king_attacked(side))) {
                        e.flags |= DRAWN | DECIDED;
                        e.score = draw_score(side);
                    }
                }
                e.reply = local[ply + 1];
                retract_move(side, e);
            }

            if (e.score > best && turn.stop_search == 0) {
                // The depth bonus lets a line found at greater depth win a tie with a shallower one.
                if (FULL && e.score > alpha && (e.flags & DECIDED) == 0) {
                    e.score = static_cast<int16_t>(e.score + depth);
                }
                best = e.score;
                best_index = i;
                if (best > alpha) alpha = best;
                int j = ply + 1;
                for (; local[j] != 0; j++) line[j] = local[j];
                line[j] = 0;
                line[ply] = make_move_code(e.from, e.to);  // the children leave this list alone
                if (ROOT) {
                    if (move_buffer[first].score < best) {
                        move_to_front(first, i);
                        best_index = first;
                    }
                    if (search_depth > 4) {
                        const char marker = best > beta ? '+' : (best < alpha ? '-' : '&');
                        if (reporting.root_move != nullptr)
                            reporting.root_move(reporting.context, best, line.data(), marker);
                    }
                }
            }

            if (search.node_count > search.poll_threshold) [[unlikely]]
                poll_search(0);
            // An interrupted node hands its caller's entry back the score it had before.
            if (turn.stop_search != 0) [[unlikely]]
                return -search.move_score_at[ply - 1];
            // A list begun with its first pick alone gets the rest when that did not refute; a list
            // of more entries was listed whole.
            if (!ROOT && FULL && i == first && last == first)
                last = complete_move_list(side, ply, last, best <= beta);
        }

        // 11. Teach the move ordering what worked here.
        if (FULL) record_best_move(side, ply, depth, move_buffer[best_index], best, beta);

        // 12. Fail soft: the best score, even outside the window.
        return best;
    };
    return depth > 0 ? try_moves.template operator()<true>() : try_moves.template operator()<false>();
}

}  // namespace
