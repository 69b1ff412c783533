#include "tools/make_book/san_replay.h"

#include "game/game_state.h"
#include "position/attack_test.h"
#include "position/board_model.h"
#include "position/legal_moves.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"

namespace {

inline constexpr int REPLAY_PLY = 1;  // the lists go where the root list of a search goes

void start_position() {
    position = {};
    position.square_kind = start_kind;
    position.square_side = start_side;
    refresh_position_data();
    last_played = -1;
}

void play(int side, const move_node& node) {
    int16_t captured_kind = 0, captured_side = 0, from_score = 0, to_score = 0;
    apply_move(side, node, captured_kind, captured_side, from_score, to_score);
}

int kind_of_letter(char letter) {
    switch (letter) {
        case 'N':
            return KNIGHT;
        case 'B':
            return BISHOP;
        case 'R':
            return ROOK;
        case 'Q':
            return QUEEN;
        case 'K':
            return KING;
        default:
            return NO_PIECE;
    }
}

// Whether node is the move that the SAN text san names.
bool matches_san(const move_node& node, std::string san) {
    while (!san.empty() &&
           (san.back() == '+' || san.back() == '#' || san.back() == '!' || san.back() == '?')) {
        san.pop_back();
    }
    if (san == "O-O" || san == "O-O-O") {
        return (node.flags & CASTLING) != 0 && file_of(node.to) == (san == "O-O" ? 6 : 2);
    }
    if ((node.flags & CASTLING) != 0) return false;

    int promoted = NO_PIECE;
    const std::size_t equals = san.find('=');
    if (equals != std::string::npos) {
        if (equals + 1 >= san.size()) return false;
        promoted = kind_of_letter(san[equals + 1]);
        san.resize(equals);
    }
    const int kind = kind_of_letter(san.empty() ? ' ' : san[0]);
    const int piece = kind == NO_PIECE ? PAWN : kind;
    std::string rest = piece == PAWN ? san : san.substr(1);
    const bool capture = rest.find('x') != std::string::npos;
    std::erase(rest, 'x');
    if (rest.size() < 2) return false;
    const std::string target = rest.substr(rest.size() - 2);
    const std::string hint = rest.substr(0, rest.size() - 2);

    if (position.square_kind[node.from] != piece) return false;
    if (square_names[node.to].data() != target) return false;
    for (const char c : hint) {
        if (c >= 'a' && c <= 'h' && file_of(node.from) != c - 'a') return false;
        if (c >= '1' && c <= '8' && rank_of(node.from) != c - '1') return false;
    }
    if (capture != ((node.flags & CAPTURING) != 0 &&
                    (position.square_side[node.to] != NEUTRAL || (node.flags & EN_PASSANT) != 0))) {
        return false;
    }
    const int node_promoted = (node.flags & PROMOTION) != 0 ? (node.flags & PROMO_KIND) : NO_PIECE;
    return node_promoted == promoted;
}

std::string book_text_of(const move_node& node) {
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
        const move_node* found = nullptr;
        int matches = 0;
        const std::vector<move_node> moves = legal_moves(side, REPLAY_PLY);
        for (const move_node& node : moves) {
            if (matches_san(node, text)) {
                found = &node;
                ++matches;
            }
        }
        if (matches != 1) {
            error = "move " + std::to_string(coordinates.size() + 1) + " (" + text + ") matches " +
                    std::to_string(matches) + " legal moves";
            return false;
        }
        coordinates.push_back(book_text_of(*found));
        play(side, *found);
        side = opponent_of[side];
    }
    if (legal_moves(side, REPLAY_PLY).empty() && is_in_check(side)) {
        mated_side = side;
    }
    return true;
}

bool replay_book_line(const std::vector<uint16_t>& moves, std::string& error) {
    start_position();
    int side = WHITE;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const move_node* found = nullptr;
        const std::vector<move_node> legal = legal_moves(side, REPLAY_PLY);
        for (const move_node& node : legal) {
            if (make_move_code(node.from, node.to) == moves[i]) found = &node;
        }
        if (found == nullptr) {
            error = "move " + std::to_string(i + 1) + " is not legal";
            return false;
        }
        play(side, *found);
        side = opponent_of[side];
    }
    return true;
}
