#include "game_files/pgn_export.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "control/game_state.h"
#include "platform/code_page_437.h"
#include "position/attack_test.h"
#include "position/board_model.h"
#include "position/make_unmake.h"

namespace {

constexpr int16_t TOUCHED = 10;  // the touch count the board editor gives a man off its start square
constexpr std::array<char, KIND_COUNT> SAN_LETTERS = {'?', 'P', 'N', 'B', 'R', 'Q', 'K'};
constexpr std::array<char, KIND_COUNT> FEN_LETTERS = {'?', 'p', 'n', 'b', 'r', 'q', 'k'};

// A board of plain squares, for taking the record's moves back.
struct plain_board {
    square_table kind{};  // NO_PIECE .. KING
    square_table side{};  // WHITE, BLACK or NEUTRAL
    side_pair castled{};  // per side, 1 once it has castled
};

// The game as it replays: the start, the moves and how it ended on the board.
struct replayed_game {
    plain_board start;              // the board before the first move
    int first_mover = WHITE;        // the side that made the first move (or is to move)
    std::string start_fen;          // the start as FEN
    std::vector<std::string> sans;  // the moves, one a ply
    int last_mover = NEUTRAL;       // the side that made the last move; NEUTRAL without moves
    bool mated = false;             // the side to move at the end is mated
    bool stalemated = false;        // the side to move at the end has no move but is not in check
};

int king_square(int side) {
    return position.piece_squares[side][0];
}

bool is_legal_after_apply(int side) {
    return is_attacked(king_square(side), opponent_of[side]) == 0;
}

// The legal moves of side, listed at ply; the position is left as it was.
std::vector<move_node> legal_moves(int side, int ply) {
    std::vector<move_node> moves;
    if (ply == 1) ply_first[1] = 0;
    list_moves(side, ply);
    const int16_t ep = position.ep_target;
    for (int i = ply_first[ply]; i < ply_first[ply + 1]; i++) {
        const move_node node = move_buffer[i];
        int16_t captured_kind = 0;
        int16_t captured_side = 0;
        int16_t from_score = 0;
        int16_t to_score = 0;
        apply_move(side, node, captured_kind, captured_side, from_score, to_score);
        const bool legal = is_legal_after_apply(side);
        retract_move(side, node, captured_kind, captured_side, from_score, to_score);
        position.ep_target = ep;
        if (legal) moves.push_back(node);
    }
    return moves;
}

// The letters that tell node from the other moves of the same kind of piece to the same square:
// none, the file, the rank, or both.
std::string disambiguation(const move_node& node, const std::vector<move_node>& moves) {
    const int kind = position.square_kind[node.from];
    bool clash = false;
    bool same_file = false;
    bool same_rank = false;
    for (const move_node& other : moves) {
        if (other.to != node.to || other.from == node.from || position.square_kind[other.from] != kind)
            continue;
        clash = true;
        if (file_of(other.from) == file_of(node.from)) same_file = true;
        if (rank_of(other.from) == rank_of(node.from)) same_rank = true;
    }
    if (!clash) return "";
    const char file = static_cast<char>('a' + file_of(node.from));
    const char rank = static_cast<char>('1' + rank_of(node.from));
    if (!same_file) return std::string(1, file);
    if (!same_rank) return std::string(1, rank);
    return std::string{file, rank};
}

std::string san_without_check(const move_node& node, const std::vector<move_node>& moves) {
    if ((node.flags & CASTLING) != 0) return node.to > node.from ? "O-O" : "O-O-O";
    const int kind = position.square_kind[node.from];
    const bool captures = position.square_kind[node.to] != NO_PIECE || (node.flags & EN_PASSANT) != 0;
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

// What retract_move needs to take back a move that apply_move made.
struct made_move {
    int16_t captured_kind = 0;
    int16_t captured_side = 0;
    int16_t from_score = 0;
    int16_t to_score = 0;
};

// Plays node (legal for side) and gives its SAN with the check mark; sets mated or stalemated when
// the opponent has no move after it. The move stays made.
std::string play_san(int side, const move_node& node, const std::vector<move_node>& moves, bool& mated,
                     bool& stalemated, made_move& made) {
    std::string text = san_without_check(node, moves);
    apply_move(side, node, made.captured_kind, made.captured_side, made.from_score, made.to_score);
    const int opponent = opponent_of[side];
    const bool check = is_attacked(king_square(opponent), side) != 0;
    const bool has_reply = !legal_moves(opponent, 2).empty();
    mated = check && !has_reply;
    stalemated = !check && !has_reply;
    if (mated) {
        text += '#';
    } else if (check) {
        text += '+';
    }
    return text;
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

bool is_en_passant_entry(const saved_entry& entry, const plain_board& before_or_after, int piece_square) {
    const int from = (entry.move >> 8) & 0xFF;
    const int to = entry.move & 0xFF;
    return before_or_after.kind[piece_square] == PAWN && file_of(from) != file_of(to) &&
           entry.captured_kind == NO_PIECE;
}

// Takes the first count entries of the record back from the board in the file, as take back does,
// and finds the start board and the side that moved first.
bool unwind(const saved_game& game, int count, replayed_game& result, std::string& error) {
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
            const int rook_from = to > from ? from + 3 : from - 4;
            const int rook_to = to > from ? to - 1 : to + 1;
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
        // A pawn that moved sideways onto an empty square took a pawn en passant.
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

// The engine's position from a plain board: touch counts as the board editor sets them.
bool set_up_board(const plain_board& board, int ep_square, std::string& error) {
    reset_game_state();
    std::array<int, 2> kings{};
    std::array<int, 2> men{};
    for (int s = 0; s < SQUARE_COUNT; s++) {
        if (board.kind[s] == NO_PIECE) continue;
        men[board.side[s]]++;
        if (board.kind[s] == KING) kings[board.side[s]]++;
        if (board.kind[s] == PAWN && (rank_of(s) == 0 || rank_of(s) == 7)) {
            error = "the game's start has a pawn on its last rank";
            return false;
        }
    }
    if (kings[WHITE] != 1 || kings[BLACK] != 1 || men[WHITE] > PIECE_SLOTS || men[BLACK] > PIECE_SLOTS) {
        error = "the game's start is no position of chess";
        return false;
    }
    position.square_kind = board.kind;
    position.square_side = board.side;
    for (int s = 0; s < SQUARE_COUNT; s++)
        position.touch_count[s] = board.kind[s] == start_kind[s] ? 0 : TOUCHED;
    position.castled_flag = board.castled;
    refresh_position_data();
    position.ep_target = static_cast<int16_t>(ep_square);
    return true;
}

// Replays the first count entries from the start that unwinding found, each a legal move.
bool replay(const saved_game& game, int count, replayed_game& result, std::string& error) {
    if (!unwind(game, count, result, error)) return false;
    int ep_square = -1;
    if (count > 0) {
        const saved_entry& first = game.record[0];
        const int from = (first.move >> 8) & 0xFF;
        // An en passant capture as the first move needs the square passed over in the FEN.
        if (is_en_passant_entry(first, result.start, from)) ep_square = first.move & 0xFF;
    }
    result.start_fen = fen_of(result.start, result.first_mover, ep_square);
    if (!set_up_board(result.start, ep_square, error)) return false;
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
        made_move made;
        result.sans.push_back(play_san(side, *chosen, moves, result.mated, result.stalemated, made));
        result.last_mover = side;
        side = opponent_of[side];
    }
    if (position.square_kind != game.square_kind || position.square_side != game.square_side) {
        error = "the moves do not lead to the board in the file";
        return false;
    }
    if (count == 0) {
        const bool check = is_attacked(king_square(side), opponent_of[side]) != 0;
        const bool has_move = !legal_moves(side, 1).empty();
        result.mated = check && !has_move;
        result.stalemated = !check && !has_move;
    }
    return true;
}

// A tag value: code page 437 as UTF-8, trailing blanks dropped, quotes and backslashes escaped.
std::string tag_value(const char* text, std::size_t size) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < size && text[i] != 0; i++) {
        if (text[i] != ' ') length = i + 1;
    }
    std::string value;
    for (std::size_t i = 0; i < length; i++) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') value += '\\';
        if (c >= 0x20 && c < 0x7F) {
            value += static_cast<char>(c);
            continue;
        }
        const char32_t u = CP437_UNICODE[c];
        if (u < 0x800) {
            value += static_cast<char>(0xC0 | (u >> 6));
        } else {
            value += static_cast<char>(0xE0 | (u >> 12));
            value += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        }
        value += static_cast<char>(0x80 | (u & 0x3F));
    }
    return value.empty() ? "?" : value;
}

void add_tag(std::string& text, const char* name, const std::string& value) {
    text += '[';
    text += name;
    text += " \"";
    text += value;
    text += "\"]\n";
}

// The movetext tokens laid out in lines of at most PGN_LINE_WIDTH characters.
void add_movetext(std::string& text, const std::vector<std::string>& tokens) {
    std::size_t line = 0;
    for (const std::string& token : tokens) {
        if (line > 0 && line + 1 + token.size() > static_cast<std::size_t>(PGN_LINE_WIDTH)) {
            text += '\n';
            line = 0;
        }
        if (line > 0) {
            text += ' ';
            line++;
        }
        text += token;
        line += token.size();
    }
    text += '\n';
}

}  // namespace

std::string format_san(int side, const move_node& node) {
    const std::vector<move_node> moves = legal_moves(side, 1);
    const int16_t ep = position.ep_target;
    const int16_t from_before = last_from;
    const int16_t to_before = last_to;
    bool mated = false;
    bool stalemated = false;
    made_move made;
    const std::string text = play_san(side, node, moves, mated, stalemated, made);
    retract_move(side, node, made.captured_kind, made.captured_side, made.from_score, made.to_score);
    position.ep_target = ep;
    last_from = from_before;
    last_to = to_before;
    return text;
}

std::string position_fen(int side) {
    plain_board board;
    board.kind = position.square_kind;
    board.side = position.square_side;
    board.castled = position.castled_flag;
    return fen_of(board, side, position.ep_target);
}

bool export_pgn(const saved_game& game, const std::string& date, std::string& text, std::string& error) {
    const int entries = game.last_played + 1;
    replayed_game played;
    bool computer_resigned = false;
    bool human_resigned = false;
    std::string first_error;
    const bool resigned = entries > 0 && (game.record[entries - 1].marks & GM_RESIGNED) != 0;
    bool ok = replay(game, entries, played, first_error);
    if (resigned) {
        // The computer resigns on its own move; the human's resignation is an entry of its own whose
        // move is whatever the entry held before, so the game's moves end before it.
        if (ok && played.last_mover == game.computer_side) {
            computer_resigned = true;
        } else {
            played = {};
            ok = replay(game, entries - 1, played, error);
            // The human resigns on the human's turn.
            const int to_move =
                played.last_mover == NEUTRAL ? played.first_mover : opponent_of[played.last_mover];
            if (ok && to_move != game.human_side) {
                error = "the resignation fits neither side's turn";
                ok = false;
            }
            human_resigned = ok;
        }
    } else {
        error = first_error;
    }
    if (!ok) return false;

    const int winner_none = NEUTRAL;
    int winner = winner_none;
    bool draw = false;
    if (computer_resigned) {
        winner = game.human_side;
    } else if (human_resigned) {
        winner = game.computer_side;
    } else if (played.mated) {
        winner = played.last_mover;
    } else if (played.stalemated || (entries > 0 && (game.record[entries - 1].marks & GM_DRAW) != 0)) {
        draw = true;
    }
    const char* result = draw ? "1/2-1/2" : winner == WHITE ? "1-0" : winner == BLACK ? "0-1" : "*";

    const std::string human = tag_value(game.player_name.data(), game.player_name.size());
    const std::string computer = tag_value(computer_name.data(), computer_name.size());
    text.clear();
    add_tag(text, "Event", "ochess game");
    add_tag(text, "Site", "?");
    add_tag(text, "Date", date);
    add_tag(text, "Round", "-");
    add_tag(text, "White", game.human_side == WHITE ? human : computer);
    add_tag(text, "Black", game.human_side == WHITE ? computer : human);
    add_tag(text, "Result", result);
    if (played.start_fen != PGN_START_FEN) {
        add_tag(text, "SetUp", "1");
        add_tag(text, "FEN", played.start_fen);
    }
    text += '\n';

    std::vector<std::string> tokens;
    int number = 1;
    int side = played.first_mover;
    for (std::size_t i = 0; i < played.sans.size(); i++) {
        // A move number stays on the line of its move.
        if (side == WHITE) {
            tokens.push_back(std::to_string(number) + ". " + played.sans[i]);
        } else if (i == 0) {
            tokens.push_back(std::to_string(number) + "... " + played.sans[i]);
        } else {
            tokens.push_back(played.sans[i]);
        }
        if (side == BLACK) number++;
        side = opponent_of[side];
    }
    if (computer_resigned || human_resigned) {
        const int loser = computer_resigned ? game.computer_side : game.human_side;
        tokens.push_back(loser == WHITE ? "{White resigns.}" : "{Black resigns.}");
    }
    tokens.push_back(result);
    add_movetext(text, tokens);
    return true;
}
