// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_files/pgn_export.h"

#include <vector>

#include "game/game_state.h"
#include "game_files/game_check.h"
#include "platform/code_page_437.h"
#include "position/board_model.h"
#include "position/san.h"

namespace {

// A tag value: the text's code page 437 as UTF-8, trailing blanks dropped, quotes and backslashes
// escaped.
std::string tag_value(const char* text, std::size_t size) {
    // Ends up one past the last character that is not a blank, so inner blanks stay: "Al B  "
    // gives 4. The scan stops at a zero or at size, whichever comes first, so a full array without
    // a terminator is read correctly.
    std::size_t length = 0;
    for (std::size_t i = 0; i < size && text[i] != 0; i++) {
        if (text[i] != ' ') length = i + 1;
    }
    std::string escaped;
    for (std::size_t i = 0; i < length; i++) {
        if (text[i] == '"' || text[i] == '\\') escaped += '\\';
        escaped += text[i];
    }
    // A name that is empty or all blanks becomes "?", the PGN value for something unknown.
    return escaped.empty() ? "?" : cp437_to_utf8(escaped);
}

// The value goes in as it is, so a player's text must have been through tag_value first, or a
// quote in it would end the tag early.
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
        // The 1 is the joining blank. With 75 characters on the line a token of 3 still fits (75 +
        // 1 + 3 = 79), while one of 4 starts a new line. A token longer than the width gets a line
        // to itself.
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

bool export_pgn(const saved_game& game, const std::string& date, std::string& text, std::string& error) {
    std::vector<std::string> sans;
    game_replay played;
    // The moves are turned into SAN while check_saved_game replays the game, so one pass both
    // checks the record and collects the text.
    const auto write_san = [&](int side, const move_node& move) { sans.push_back(format_san(side, move)); };
    // A refusal returns before text is cleared, so the caller's text is unchanged.
    if (!check_saved_game(game, played, error, write_san)) return false;
    // An empty record has last_played -1 and gives 0 here; the tests of entries > 0 below keep
    // record[-1] from being read.
    const int entries = game.last_played + 1;
    const bool resigned = entries > 0 && (game.record[entries - 1].marks & GM_RESIGNED) != 0;
    // The computer resigns on its own move; the human's resignation is an entry of its own, made on
    // the human's turn.
    const bool human_resigned = played.resignation_entry;
    const bool computer_resigned = resigned && !human_resigned;

    const int winner_none = NEUTRAL;
    int winner = winner_none;
    bool draw = false;
    // A resignation is tested before the state of the board. A game that fits no branch leaves
    // winner neutral and is written as "*", even if its game_over flag is set.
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
    // A saved game holds no name for the computer, so the running program's name is used.
    const std::string computer = tag_value(game_state.computer_name.data(), game_state.computer_name.size());
    text.clear();
    add_tag(text, "Event", "ochess game");
    add_tag(text, "Site", "?");
    add_tag(text, "Date", date);
    add_tag(text, "Round", "-");
    add_tag(text, "White", game.human_side == WHITE ? human : computer);
    add_tag(text, "Black", game.human_side == WHITE ? computer : human);
    add_tag(text, "Result", result);
    // The whole FEN is compared, so the usual setup with Black to move also gets the two tags.
    const std::string start_fen = fen_of(played.start, played.first_mover, played.ep_square);
    if (start_fen != PGN_START_FEN) {
        add_tag(text, "SetUp", "1");
        add_tag(text, "FEN", start_fen);
    }
    text += '\n';

    std::vector<std::string> tokens;
    // Numbering starts at 1 whatever the start position. If Black moves first, e5 and Nf3 come out
    // as "1... e5" and "2. Nf3", because the number goes up after each Black move.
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
    // The result does not say how the game ended, so a brace comment does. It is one token, which
    // keeps its inner blank from becoming a line break.
    if (computer_resigned || human_resigned) {
        const int loser = computer_resigned ? game.computer_side : game.human_side;
        tokens.push_back(loser == WHITE ? "{White resigns.}" : "{Black resigns.}");
    }
    tokens.push_back(result);
    add_movetext(text, tokens);
    return true;
}
