#include "game_files/pgn_export.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "game/game_state.h"
#include "game_files/game_check.h"
#include "platform/code_page_437.h"
#include "position/attack_test.h"
#include "position/board_model.h"
#include "position/legal_moves.h"
#include "position/make_unmake.h"

namespace {

constexpr std::array<char, KIND_COUNT> SAN_LETTERS = {'?', 'P', 'N', 'B', 'R', 'Q', 'K'};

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

// Plays node (legal for side) and gives its SAN with the check or mate mark. The move stays made.
std::string play_san(int side, const move_node& node, const std::vector<move_node>& moves, made_move& made) {
    std::string text = san_without_check(node, moves);
    apply_move(side, node, made.captured_kind, made.captured_side, made.from_score, made.to_score);
    const int opponent = opponent_of[side];
    if (is_in_check(opponent)) {
        text += legal_moves(opponent, 2).empty() ? '#' : '+';
    }
    return text;
}

// A tag value: the text's code page 437 as UTF-8, trailing blanks dropped, quotes and backslashes
// escaped.
std::string tag_value(const char* text, std::size_t size) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < size && text[i] != 0; i++) {
        if (text[i] != ' ') length = i + 1;
    }
    std::string escaped;
    for (std::size_t i = 0; i < length; i++) {
        if (text[i] == '"' || text[i] == '\\') escaped += '\\';
        escaped += text[i];
    }
    return escaped.empty() ? "?" : cp437_to_utf8(escaped);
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
    made_move made;
    const std::string text = play_san(side, node, moves, made);
    retract_move(side, node, made.captured_kind, made.captured_side, made.from_score, made.to_score);
    position.ep_target = ep;
    last_from = from_before;
    last_to = to_before;
    return text;
}

bool export_pgn(const saved_game& game, const std::string& date, std::string& text, std::string& error) {
    std::vector<std::string> sans;
    game_replay played;
    const auto write_san = [&](int side, const move_node& move) { sans.push_back(format_san(side, move)); };
    if (!check_saved_game(game, played, error, write_san)) return false;
    const int entries = game.last_played + 1;
    const bool resigned = entries > 0 && (game.record[entries - 1].marks & GM_RESIGNED) != 0;
    // The computer resigns on its own move; the human's resignation is an entry of its own, made on
    // the human's turn.
    const bool human_resigned = played.resignation_entry;
    const bool computer_resigned = resigned && !human_resigned;
    if (human_resigned) {
        const int to_move =
            played.last_mover == NEUTRAL ? played.first_mover : opponent_of[played.last_mover];
        if (to_move != game.human_side) {
            error = "the resignation fits neither side's turn";
            return false;
        }
    }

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
    const std::string start_fen = fen_of(played.start, played.first_mover, played.ep_square);
    if (start_fen != PGN_START_FEN) {
        add_tag(text, "SetUp", "1");
        add_tag(text, "FEN", start_fen);
    }
    text += '\n';

    std::vector<std::string> tokens;
    int number = 1;
    int side = played.first_mover;
    for (std::size_t i = 0; i < sans.size(); i++) {
        // A move number stays on the line of its move.
        if (side == WHITE) {
            tokens.push_back(std::to_string(number) + ". " + sans[i]);
        } else if (i == 0) {
            tokens.push_back(std::to_string(number) + "... " + sans[i]);
        } else {
            tokens.push_back(sans[i]);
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
