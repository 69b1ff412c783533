// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_book/san_replay.h"

#include "position/board_model.h"
#include "position/game_record.h"
#include "position/legal_moves.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "position/san.h"

namespace {

// Plays opening lines on the global board, from SAN text or from move codes, and gives up at the
// first move that does not fit. Both replays begin with start_position, then repeat three steps:
// resolve the move for the side to move, play it with apply_move, switch sides. Nothing is taken
// back, so the board keeps the last position reached. init_replay has to run before either of
// them.
inline constexpr int REPLAY_PLY = 1;  // the lists go where the root list of a search goes

void start_position() {
    position = {};
    position.set_men(start_kind, start_side);
    refresh_position_data();
    // The record's entries run from 0 to last_played, so -1 leaves it empty.
    last_played = -1;
}

std::string book_text_of(const move_node& node) {
    // Files count from 0 for a, so a castling king landing on file 6 (g) went short; any other
    // castling is long.
    if ((node.flags & CASTLING) != 0) return file_of(node.to) == 6 ? "o-o" : "o-o-o";
    return std::string(square_names[node.from].data()) + square_names[node.to].data();
}

}  // namespace

void init_replay() {
    init_distances();
    build_ray_tables();
}

bool replay_san_line(const std::vector<std::string>& san, std::vector<std::string>& coordinates,
                     int& mated_side, std::string& error) {
    start_position();
    coordinates.clear();
    mated_side = -1;
    int side = WHITE;
    for (const std::string& text : san) {
        move_node found{};
        const int matches = read_san(side, text, found);
        // No match means the move cannot be played, several mean the text is ambiguous; both end
        // the replay, with the earlier moves left in coordinates.
        if (matches != 1) {
            error = "move " + std::to_string(coordinates.size() + 1) + " (" + text + ") matches " +
                    std::to_string(matches) + " legal moves";
            return false;
        }
        coordinates.push_back(book_text_of(found));
        apply_move(side, found);
        side = opponent_of[side];
    }
    // After the loop side is the one to reply. Having no legal move is not enough, since without
    // check it is stalemate, which leaves mated_side at -1.
    if (legal_moves(side, REPLAY_PLY).empty() && is_in_check(side)) {
        mated_side = side;
    }
    return true;
}

bool replay_book_line(const std::vector<move_code>& moves, std::string& error) {
    start_position();
    int side = WHITE;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const move_node* found = nullptr;
        const std::vector<move_node> legal = legal_moves(side, REPLAY_PLY);
        for (const move_node& node : legal) {
            // A code holds only the two squares, so entries differing only in their flags match
            // alike, and the last one listed is played.
            if (make_move_code(node.from, node.to) == moves[i]) found = &node;
        }
        if (found == nullptr) {
            error = "move " + std::to_string(i + 1) + " is not legal";
            return false;
        }
        apply_move(side, *found);
        side = opponent_of[side];
    }
    return true;
}
