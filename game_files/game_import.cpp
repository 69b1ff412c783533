// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_files/game_import.h"

#include <cctype>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/clock.h"
#include "game/game_state.h"
#include "game_files/game_check.h"
#include "game_files/saved_game_text.h"
#include "platform/code_page_437.h"
#include "position/engine_snapshot.h"
#include "position/fen.h"
#include "position/game_record.h"
#include "position/legal_moves.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "position/san.h"

namespace {

// The first game of a PGN text: its tags in the order they came, and its moves as written.
struct pgn_game {
    std::vector<std::pair<std::string, std::string>> tags;  // name and value
    std::vector<std::string> moves;                         // SAN, with any marks after them
};

const std::string* find_tag(const pgn_game& game, const char* name) {
    for (const auto& [tag, value] : game.tags) {
        if (tag == name) return &value;
    }
    return nullptr;
}

bool is_result(const std::string& token) {
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

// Reads a tag pair "[Name "value"]" from text[at] on, at being the '['; leaves at after the ']'.
bool read_tag(const std::string& text, std::size_t& at, pgn_game& game, std::string& reason) {
    std::size_t i = at + 1;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) i++;
    std::string name;
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) != 0 || text[i] == '_'))
        name += text[i++];
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) i++;
    if (name.empty() || i >= text.size() || text[i] != '"') {
        reason = "a malformed tag";
        return false;
    }
    std::string value;
    for (i++; i < text.size() && text[i] != '"' && text[i] != '\n'; i++) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) i++;
        value += text[i];
    }
    if (i >= text.size() || text[i] != '"') {
        reason = "the tag " + name + " is not closed";
        return false;
    }
    for (i++; i < text.size() && (text[i] == ' ' || text[i] == '\t'); i++) {
    }
    if (i >= text.size() || text[i] != ']') {
        reason = "the tag " + name + " is not closed";
        return false;
    }
    at = i + 1;
    game.tags.emplace_back(name, value);
    return true;
}

// Skips a comment or a variation from text[at] on; leaves at after its end. Variations nest and
// hold comments of their own, which may hold parentheses.
bool skip_aside(const std::string& text, std::size_t& at, std::string& reason) {
    int depth = 0;
    for (std::size_t i = at; i < text.size(); i++) {
        const char c = text[i];
        if (c == '{') {
            const std::size_t end = text.find('}', i);
            if (end == std::string::npos) {
                reason = "a comment is not closed";
                return false;
            }
            i = end;
        } else if (c == ';') {
            const std::size_t end = text.find('\n', i);
            i = end == std::string::npos ? text.size() : end;
        } else if (c == '(') {
            depth++;
        } else if (c == ')') {
            depth--;
        }
        if (depth == 0) {
            at = i + 1;
            return true;
        }
    }
    reason = "a variation is not closed";
    return false;
}

// A move token as the SAN reader takes it: castling may be written with zeros, and a promotion
// without its '='.
std::string normal_san(std::string token) {
    std::string marks;
    while (!token.empty() &&
           (token.back() == '+' || token.back() == '#' || token.back() == '!' || token.back() == '?')) {
        marks.insert(marks.begin(), token.back());
        token.pop_back();
    }
    if (token == "0-0" || token == "0-0-0") {
        for (char& c : token) c = c == '0' ? 'O' : c;
    }
    const std::size_t n = token.size();
    if (n >= 3 && std::string("NBRQ").find(token[n - 1]) != std::string::npos && token[n - 2] >= '1' &&
        token[n - 2] <= '8' && token[0] >= 'a' && token[0] <= 'h') {
        token.insert(n - 1, "=");
    }
    return token + marks;
}

// Reads the tags and moves of the first game of text.
bool read_pgn(const std::string& text, pgn_game& game, std::string& reason) {
    bool in_moves = false;
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        const bool line_start = at == 0 || text[at - 1] == '\n';
        if (line_start && c == '%') {
            // An escaped line, for the program that wrote the file.
            const std::size_t end = text.find('\n', at);
            at = end == std::string::npos ? text.size() : end;
        } else if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            at++;
        } else if (c == '[') {
            // A tag after the moves is the next game's.
            if (in_moves) return true;
            if (!read_tag(text, at, game, reason)) return false;
        } else if (c == '{' || c == ';' || c == '(') {
            if (!skip_aside(text, at, reason)) return false;
        } else if (c == ')' || c == '}' || c == ']') {
            reason = std::string("a '") + c + "' that closes nothing";
            return false;
        } else {
            std::size_t end = at;
            while (end < text.size() && std::isspace(static_cast<unsigned char>(text[end])) == 0 &&
                   std::string("[]{}();").find(text[end]) == std::string::npos) {
                end++;
            }
            std::string token = text.substr(at, end - at);
            at = end;
            in_moves = true;
            if (is_result(token)) return true;
            if (token[0] == '$') continue;  // an annotation glyph
            // A move number, "12." or "12...", may be written against its move.
            std::size_t digits = 0;
            while (digits < token.size() && std::isdigit(static_cast<unsigned char>(token[digits])) != 0)
                digits++;
            std::size_t dots = digits;
            while (dots < token.size() && token[dots] == '.') dots++;
            if (dots > digits || (digits == 0 && dots == 0 && token[0] == '.')) token.erase(0, dots);
            while (!token.empty() && token[0] == '.') token.erase(0, 1);
            if (token.empty() || token == "e.p.") continue;
            game.moves.push_back(token);
        }
    }
    return true;
}

// A FEN starts with a placement: piece letters and digits in ranks between slashes. PGN text starts
// with a tag, a move number or a comment.
bool looks_like_fen(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) at++;
    std::size_t end = at;
    while (end < text.size() && std::isspace(static_cast<unsigned char>(text[end])) == 0) end++;
    const std::string first = text.substr(at, end - at);
    return first.find('/') != std::string::npos &&
           first.find_first_not_of("pnbrqkPNBRQK12345678/") == std::string::npos;
}

// The screen's character for a Unicode code point: itself in plain ASCII, the code page 437 byte
// that shows it, or '?'.
char screen_character(char32_t code) {
    if (code >= 0x20 && code < 0x7F) return static_cast<char>(code);
    for (int byte = 0x80; byte < 0x100; byte++) {
        if (CP437_UNICODE[byte] == code) return static_cast<char>(byte);
    }
    return '?';
}

// The 45 characters of a description from UTF-8 text: control characters become blanks, so that
// the description stays one line of the file, and what the screen cannot show becomes '?'.
std::string description_of(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size() && out.size() < DESCRIPTION_SIZE;) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        char32_t code = byte;
        if (byte >= 0xC0 && byte < 0xF8) {
            length = byte < 0xE0 ? 2 : (byte < 0xF0 ? 3 : 4);
            code = byte & (0x3F >> (length - 1));
            for (std::size_t k = 1; k < length; k++) {
                const auto next = i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
                if ((next & 0xC0) != 0x80) {
                    length = k;
                    code = 0xFFFD;
                    break;
                }
                code = (code << 6) | (next & 0x3F);
            }
        } else if (byte >= 0x80) {
            code = 0xFFFD;
        }
        out += code < 0x20 || code == 0x7F ? ' ' : screen_character(code);
        i += length;
    }
    out.resize(DESCRIPTION_SIZE, ' ');
    return out;
}

// "White - Black" from the tags, or the caller's description when the game names nobody.
std::string game_description(const pgn_game& game, const std::string& fallback) {
    const auto named = [&](const char* tag) {
        const std::string* value = find_tag(game, tag);
        return value != nullptr && !value->empty() && *value != "?" ? *value : std::string();
    };
    const std::string white = named("White");
    const std::string black = named("Black");
    if (white.empty() && black.empty()) return description_of(fallback);
    return description_of((white.empty() ? "?" : white) + " - " + (black.empty() ? "?" : black));
}

// What the import plays on: the engine's position, record and lists, and the clock, kept and put
// back, so that the game in progress is as it was.
engine_snapshot kept_engine;  // global: the move lists are too large for the stack

struct engine_guard {
    clock_data clock = game_clock;
    engine_guard() { take_engine_snapshot(kept_engine); }
    ~engine_guard() {
        restore_engine_snapshot(kept_engine);
        game_clock = clock;
    }
    engine_guard(const engine_guard&) = delete;
    engine_guard& operator=(const engine_guard&) = delete;
};

saved_game imported;  // the game being built; global, as it is large
saved_game reread;    // the game read back from its text, as Restore reads it

// Plays the moves from the position on the board, side first, recording each as the game records
// a move when it is played: its marks, irreversible_at and the clock's charge, no time taken.
bool play_moves(const std::vector<std::string>& moves, int& side, int human, std::string& reason) {
    for (std::size_t k = 0; k < moves.size(); k++) {
        // No move is longer; a longer word is shown only in part.
        constexpr std::size_t SHOWN = 12;
        const std::string shown = moves[k].size() > SHOWN ? moves[k].substr(0, SHOWN) + "..." : moves[k];
        const std::string where = "move " + std::to_string(k + 1) + " '" + shown + "'";
        if (k >= static_cast<std::size_t>(MAX_SAVED_ENTRIES)) {
            reason = "more moves than the " + std::to_string(MAX_SAVED_ENTRIES) + " a saved game holds";
            return false;
        }
        move_node move{};
        const int matches = read_san(side, normal_san(moves[k]), move);
        if (matches != 1) {
            reason = where + (matches == 0 ? ": not a legal move" : ": more than one legal move fits");
            return false;
        }
        apply_move(side, move);
        const game_entry& made = game_record[last_played];
        saved_entry& entry = imported.record[static_cast<std::size_t>(last_played)];
        entry = {};
        entry.move = made.move;
        entry.captured_kind = made.captured_kind;
        entry.captured_side = made.captured_side;
        // A castling, a capture or a pawn move cannot be undone: repetitions count from here.
        if ((move.flags & (CASTLING | CAPTURING)) != 0 || position.board[move.to].kind == PAWN)
            irreversible_at = last_played;
        if ((move.flags & EN_PASSANT) != 0) entry.marks |= GM_EN_PASSANT;
        if (is_in_check(opponent_of[side])) entry.marks |= GM_CHECK;
        if ((move.flags & PROMOTION) != 0)
            entry.marks =
                static_cast<int16_t>(entry.marks | position.board[move.to].kind << GM_PROMOTED_SHIFT);
        // The human's move costs a move of its period; the computer's, in tournament play, too, and
        // the end of its period starts a new one for both.
        if (side == human) {
            game_clock.moves_to_go[side]--;
        } else if (charge_move_seconds(side)) {
            start_time_period();
        }
        side = opponent_of[side];
    }
    return true;
}

// Builds the saved game of pgn from its start; the engine serves as scratch.
bool build_game(const pgn_game& pgn, const std::string& start, const std::string& description,
                std::string& reason) {
    int side = WHITE;
    std::string error;
    if (!read_fen(start.c_str(), side, error)) {
        reason = "the start position: " + error;
        return false;
    }
    irreversible_at = 0;
    imported = {};
    // The human is on the side to move after the last move: the sides alternate back from there.
    const int human = pgn.moves.size() % 2 == 0 ? side : opponent_of[side];
    // A new game's clock at the current level: tournament play starts full periods.
    game_clock.elapsed = 0;
    if (game_clock.tournament_mode != 0) start_time_period();
    if (!play_moves(pgn.moves, side, human, reason)) return false;

    // A mate or a stalemate given by the last move ends the game, as the computer's move that gives
    // one does, marking the move final instead of checking; a record that is full ends it unmarked.
    const bool no_move = legal_moves(side, 1).empty();
    const int16_t over = no_move || last_played > MAX_GAME_PLIES - 2 ? 1 : 0;
    if (no_move && last_played >= 0) {
        saved_entry& last = imported.record[static_cast<std::size_t>(last_played)];
        last.marks = static_cast<int16_t>(last.marks & ~GM_CHECK);
        if (!is_in_check(side)) last.marks |= GM_DRAW;
        last.marks |= GM_FINAL;
    }

    saved_game& game = imported;
    const std::string text = game_description(pgn, description);
    for (int i = 0; i < DESCRIPTION_SIZE; i++) game.description[i] = text[static_cast<std::size_t>(i)];
    game.description[DESCRIPTION_SIZE] = 0;
    capture_saved_state(game);
    game.human_side = static_cast<int16_t>(human);
    game.computer_side = opponent_of[human];
    game.game_over = over;
    game.last_played = last_played;
    return true;
}

// The reason as one line of plain text: it may quote the input, which is anybody's, and goes to a
// terminal.
void make_plain(std::string& reason) {
    constexpr std::size_t LONGEST = 200;
    if (reason.size() > LONGEST) reason = reason.substr(0, LONGEST) + "...";
    for (char& c : reason) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) c = '?';
    }
}

bool import_text(const std::string& input, const std::string& description, std::string& saved_text,
                 std::string& reason) {
    // 1. The game as text: a FEN alone, or the first game of a PGN file.
    std::string text = input;
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a byte order mark
    pgn_game pgn;
    std::string start = INITIAL_FEN;
    if (looks_like_fen(text)) {
        const std::size_t end = text.find_first_of("\r\n", text.find_first_not_of(" \t\r\n"));
        start = text.substr(0, end);
    } else {
        if (!read_pgn(text, pgn, reason)) return false;
        const std::string* fen = find_tag(pgn, "FEN");
        const std::string* set_up = find_tag(pgn, "SetUp");
        if (set_up != nullptr && *set_up == "1" && fen == nullptr) {
            reason = "the SetUp tag asks for a FEN tag that is missing";
            return false;
        }
        if (fen != nullptr && (set_up == nullptr || *set_up != "0")) start = *fen;
        if (pgn.tags.empty() && pgn.moves.empty()) {
            reason = "no game and no position in the text";
            return false;
        }
    }

    // 2. The saved game, played on the engine, which is put back afterwards.
    {
        const engine_guard kept;
        if (!build_game(pgn, start, description, reason)) return false;
    }

    // 3. The file as Save writes it, and the checks that Restore makes of it.
    saved_text = format_saved_game(imported);
    game_replay replay;
    std::string why;
    if (parse_saved_game(saved_text.data(), saved_text.size(), reread, why) != SAVED_GAME_OK) {
        reason = "the game does not fit a saved game file: " + why;
        return false;
    }
    if (!check_saved_game(reread, replay, why)) {
        reason = "the saved game would not restore: " + why;
        return false;
    }
    return true;
}

}  // namespace

bool import_game(const std::string& input, const std::string& description, std::string& saved_text,
                 std::string& reason) {
    if (import_text(input, description, saved_text, reason)) return true;
    make_plain(reason);
    return false;
}
