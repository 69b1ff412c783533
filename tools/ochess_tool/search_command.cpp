// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/ochess_tool/search_command.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "control/new_game.h"
#include "eval/position_score.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "position/move_generation.h"
#include "position/notation.h"
#include "search/alpha_beta.h"
#include "search/computer_turn.h"
#include "search/search_report.h"
#include "tools/ochess_tool/position_setup.h"
#include "tools/ochess_tool/tool_commands.h"

namespace {

// Runs the computer's turn on a given position without a player and returns its move, score and
// counters. set_up_game brings the board to the position after the moves, then run_headless_search
// sets the clock and depth limits, calls computer_turn and reads the outcome from the engine's
// global state. search_command is the printing front end; while it runs, print_iteration is hooked
// into reporting to write a line per iteration.
inline constexpr int32_t HEADLESS_SECONDS = 99999;  // seconds per move: the clock never stops it

// One iteration: depth, root score, counters and the principal line as the thinking display
// writes its moves.
void print_iteration(void*, int score, const move_code*) {
    std::printf("depth %d score %d nodes %ld evals %ld pv", turn.search_depth, score,
                static_cast<long>(search.node_count), static_cast<long>(eval_score.eval_count));
    // The line starts at index 1 and ends at the first zero code, or at MAX_PLY when it fills the
    // array.
    for (int i = 1; i < MAX_PLY && turn.principal_line[i] != 0; i++) {
        const move_code move = turn.principal_line[i];
        // A move code yields only its two squares, so there are no flags to pass. The text is left
        // in the shared move_text and must be printed before the next call.
        format_move(code_from(move), code_to(move), 0);
        std::printf(" %s", move_text.data());
    }
    std::printf("\n");
}

int search_command(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ochess-tool search FEN DEPTH [MOVE ...]\n");
        return 2;
    }
    char* end = nullptr;
    const long depth = std::strtol(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0' || depth < 1 || depth > MAX_SEARCH_DEPTH) {
        std::fprintf(stderr, "ochess-tool search: DEPTH must be a number from 1 to %d\n", MAX_SEARCH_DEPTH);
        return 2;
    }
    // The moves follow the FEN and the depth; with argc at 2 the range is empty and the FEN's own
    // position is searched.
    const std::vector<std::string> moves(argv + 2, argv + argc);
    headless_result result;
    std::string error;
    if (!run_headless_search(argv[0], moves, static_cast<int>(depth), true, result, error)) {
        std::fprintf(stderr, "ochess-tool search: %s\n", error.c_str());
        return 2;
    }
    return 0;
}

const bool registered = register_tool_command("search", search_command, "search FEN DEPTH [MOVE ...]");

}  // namespace

bool set_up_game(const char* fen, std::span<const std::string> moves, int& side, std::string& error) {
    side = WHITE;
    // The moves are tried only once the FEN is accepted. A refused move leaves the earlier ones
    // played, so the game state is reset rather than left halfway.
    if (!setup_position_from_fen(fen, side, error) || !play_coordinate_moves(side, moves, error)) {
        reset_game_state();
        return false;
    }
    // The setup gave the computer the FEN's side, but each move switches sides: after one move
    // from a White-to-move FEN, the computer has to play Black.
    game_state.computer_side = static_cast<int16_t>(side);
    game_state.human_side = opponent_of[side];
    return true;
}

bool run_headless_search(const char* fen, std::span<const std::string> moves, int depth, bool print,
                         headless_result& result, std::string& error) {
    int side = WHITE;
    if (!set_up_game(fen, moves, side, error)) return false;

    set_up_headless_game();

    game_clock.tournament_mode = 0;
    game_clock.seconds_per_move = HEADLESS_SECONDS;
    game_clock.ahead_seconds = 0;
    turn.search_depth = 0;
    // The caller's depth is the limit meant to end the search, since the time per move is set too
    // high to do so.
    turn.max_search_depth = static_cast<int16_t>(depth);

    // Hooks left from an earlier run are cleared first, so a search with print off stays silent.
    reporting = {};
    if (print) reporting.iteration = print_iteration;
    computer_turn(side, TURN_PLAY);
    // The hook is removed once the turn is over, so that a later computer turn does not print
    // through it.
    reporting = {};

    // The chosen move is read from the first entry of the root list, so this must come after
    // computer_turn and before anything lists moves again.
    const move_node& best = move_buffer[ply_first[1]];
    format_move(best.from, best.to, best.flags);
    result.nodes = search.node_count;
    result.evals = eval_score.eval_count;
    result.score = best.score;
    // The result keeps its own copy of the text, because the next format_move overwrites
    // move_text.
    result.best = move_text.data();
    if (print) {
        std::printf("bestmove %s score %d nodes %ld evals %ld\n", result.best.c_str(), result.score,
                    static_cast<long>(result.nodes), static_cast<long>(result.evals));
    }
    return true;
}
