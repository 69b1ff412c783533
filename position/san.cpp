// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/san.h"

#include <array>

#include "position/legal_moves.h"
#include "position/make_unmake.h"

namespace {

// Writes a legal move as SAN and finds the legal moves that a SAN text names. Writing builds the
// text from the board before the move, then plays the move through try_move to choose the check or
// mate mark. Reading never builds a move from the text: it tests each legal move against it and
// counts the matches. Both directions therefore need the position to stand before the move, since
// the moving piece's kind is read from its from-square.
constexpr std::array<char, KIND_COUNT> SAN_LETTERS = {'?', 'P', 'N', 'B', 'R', 'Q', 'K'};

// The letters that tell node from the other moves of the same kind of piece to the same square:
// none, the file, the rank, or both.
std::string disambiguation(const move_node& node, const std::vector<move_node>& moves) {
    const int kind = position.board[node.from].kind;
    bool clash = false;
    bool same_file = false;
    bool same_rank = false;
    for (const move_node& other : moves) {
        // The list holds legal moves only, so a fellow that may not move there, being pinned for
        // example, adds no letter.
        if (other.to != node.to || other.from == node.from || position.board[other.from].kind != kind)
            continue;
        clash = true;
        if (file_of(other.from) == file_of(node.from)) same_file = true;
        if (rank_of(other.from) == rank_of(node.from)) same_rank = true;
    }
    if (!clash) return "";
    const char file = static_cast<char>('a' + file_of(node.from));
    const char rank = static_cast<char>('1' + rank_of(node.from));
    // The file is preferred: knights on b1 and f3 that both reach d2 give Nbd2. Rooks on a1 and a5
    // share the file, so the rank tells: R1a3. Different fellows can set the two flags: with
    // queens on e4, h4 and h1, the h4 queen's move to e1 needs both, Qh4e1.
    if (!same_file) return std::string(1, file);
    if (!same_rank) return std::string(1, rank);
    return std::string{file, rank};
}

std::string san_without_check(const move_node& node, const std::vector<move_node>& moves) {
    if ((node.flags & CASTLING) != 0) return node.to > node.from ? "O-O" : "O-O-O";
    const int kind = position.board[node.from].kind;
    // En passant lands on an empty square, so only its flag shows the capture.
    const bool captures = position.board[node.to].kind != NO_PIECE || (node.flags & EN_PASSANT) != 0;
    std::string text;
    if (kind == PAWN) {
        if (captures) text += static_cast<char>('a' + file_of(node.from));
    } else {
        text += SAN_LETTERS[kind];
        text += disambiguation(node, moves);
    }
    if (captures) text += 'x';
    text += square_names[node.to].data();
    if ((node.flags & PROMOTION) != 0) {
        text += '=';
        text += SAN_LETTERS[node.flags & PROMO_KIND];
    }
    return text;
}

// The piece kind of a SAN piece letter (N, B, R, Q or K), or NO_PIECE for any other character.
int kind_of_san_letter(char letter) {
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
    // Without this, Kg1 would also name castling from e1.
    if ((node.flags & CASTLING) != 0) return false;

    int promoted = NO_PIECE;
    const std::size_t equals = san.find('=');
    if (equals != std::string::npos) {
        if (equals + 1 >= san.size()) return false;
        promoted = kind_of_san_letter(san[equals + 1]);
        // Cutting at the equals sign leaves the to-square as the last two characters, as the
        // target below requires.
        san.resize(equals);
    }
    // Case matters: bxc3 is a pawn move from the b-file, Bxc3 a bishop's.
    const int kind = kind_of_san_letter(san.empty() ? ' ' : san[0]);
    const int piece = kind == NO_PIECE ? PAWN : kind;
    std::string rest = piece == PAWN ? san : san.substr(1);
    const bool capture = rest.find('x') != std::string::npos;
    std::erase(rest, 'x');
    if (rest.size() < 2) return false;
    // Nbxd7 has become bd7 here: target d7, hint b.
    const std::string target = rest.substr(rest.size() - 2);
    const std::string hint = rest.substr(0, rest.size() - 2);

    if (position.board[node.from].kind != piece) return false;
    if (square_names[node.to].data() != target) return false;
    for (const char c : hint) {
        if (c >= 'a' && c <= 'h' && file_of(node.from) != c - 'a') return false;
        if (c >= '1' && c <= '8' && rank_of(node.from) != c - '1') return false;
    }
    // The x must agree with the move: ed5 does not name the capture exd5.
    if (capture != ((node.flags & CAPTURING) != 0 &&
                    (position.board[node.to].side != NEUTRAL || (node.flags & EN_PASSANT) != 0))) {
        return false;
    }
    const int node_promoted = (node.flags & PROMOTION) != 0 ? (node.flags & PROMO_KIND) : NO_PIECE;
    // A promotion needs its piece named: plain e8 matches none.
    return node_promoted == promoted;
}

}  // namespace

std::string format_san(int side, const move_node& node) {
    const std::string text = san_without_check(node, legal_moves(side, 1));
    // The check or mate mark, from the position after the move.
    const int opponent = opponent_of[side];
    const char mark = try_move(side, node, [opponent] {
        if (!is_in_check(opponent)) return '\0';
        // Checked before replies are counted, so stalemate gets no mark. Ply 2 keeps this list
        // apart from the one at ply 1.
        return legal_moves(opponent, 2).empty() ? '#' : '+';
    });
    return mark == 0 ? text : text + mark;
}

int read_san(int side, const std::string& san, move_node& found) {
    // With no match found stays untouched; a result above 1 means the text is ambiguous.
    int matches = 0;
    for (const move_node& node : legal_moves(side, 1)) {
        if (!matches_san(node, san)) continue;
        found = node;
        ++matches;
    }
    return matches;
}
