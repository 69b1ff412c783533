// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_files/saved_game_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/clock.h"
#include "game/game_state.h"
#include "position/board_model.h"
#include "position/make_unmake.h"

namespace {

constexpr int SIDE_CODE_EMPTY = 0;  // the side code of an empty square or of no captured piece
constexpr int KING_KIND = 6;
constexpr int MAX_PIECES_A_SIDE = 16;

// Text beyond 127 characters would be cut, but the line end is added afterwards and so survives.
// Each value must match its format exactly, which is why callers cast 32-bit fields to long for
// %ld or to int for %d.
void append_line(std::string& out, const char* format, auto... values) {
    char line[128];
    std::snprintf(line, sizeof line, format, values...);
    out += line;
    out += "\r\n";
}

// The side code of a file: 0 for no side, the side + 1 otherwise.
int side_code(int side) {
    // Sides 0 and 1 become 1 and 2; any other value becomes 0.
    return side == 0 || side == 1 ? side + 1 : SIDE_CODE_EMPTY;
}

// The inverse of side_code: 0 gives 2, the value for no side in memory, and 1 and 2 give 0 and 1.
// The code's range is not tested here, so the caller has to do that.
int side_from_code(int code) {
    return code == SIDE_CODE_EMPTY ? 2 : code - 1;
}

// Unlike isspace, this does not depend on the locale and accepts negative char values, so bytes
// above 127 count as part of a token.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Reads the whitespace-separated numbers after the name, each a whole token of an optional sign and
// decimal digits; stops at the end of the text or at a token that is not a number.
struct number_reader {
    // Reading stays within at and end, so the text needs no terminating zero.
    const char* at;
    const char* end;
    // Once set it stays set, so a caller can read a group of numbers and test it once afterwards.
    bool failed = false;

    // Moves at past the blanks as a side effect. Line ends are blanks too, so the numbers may be
    // spread over lines in any way.
    bool at_end() {
        while (at < end && is_blank(*at)) ++at;
        return at == end;
    }

    // The next number, which must lie in [low, high]; sets failed otherwise. 64 bits on every target,
    // so the cap on a long digit run holds where long is 32 bits too (WebAssembly).
    int64_t next(int64_t low, int64_t high) {
        if (failed || at_end()) {
            failed = true;
            return 0;
        }
        const char* p = at;
        bool negative = false;
        if (*p == '+' || *p == '-') negative = *p++ == '-';
        int64_t value = 0;
        int digits = 0;
        while (p < end && *p >= '0' && *p <= '9') {
            // The value stops growing once it passes the cap while the digits are still consumed.
            // It can reach at most 1000000000009, which cannot overflow 64 bits and lies beyond
            // all 32-bit limits, so a very long number fails the range test instead of wrapping
            // into it.
            if (value <= 100000000000LL) value = value * 10 + (*p - '0');
            ++p;
            ++digits;
        }
        // Refuses a lone sign and a token such as "12x"; at is not advanced in that case.
        if (digits == 0 || (p < end && !is_blank(*p))) {
            failed = true;
            return 0;
        }
        at = p;
        if (negative) value = -value;
        // A number out of range is still returned, so the result means nothing until failed has
        // been tested.
        if (value < low || value > high) failed = true;
        return value;
    }
    // The limits are those of the target type, so the cast changes the value only when failed is
    // set.
    int16_t next16() { return static_cast<int16_t>(next(INT16_MIN, INT16_MAX)); }
    int32_t next32() { return static_cast<int32_t>(next(INT32_MIN, INT32_MAX)); }
};

// A board the program can play on: one king and at most 16 pieces a side.
bool is_playable_board(const saved_game& game) {
    // Occupied squares must have side 0 or 1, since the side is used as an index. The parser makes
    // sure of this before it calls here. Kings count among the 16 pieces.
    std::array<int, 2> kings{}, pieces{};
    for (int square = 0; square < 64; ++square) {
        int kind = game.square_kind[square];
        if (kind == 0) continue;
        int side = game.square_side[square];
        ++pieces[side];
        if (kind == KING_KIND) ++kings[side];
    }
    return kings[0] == 1 && kings[1] == 1 && pieces[0] <= MAX_PIECES_A_SIDE && pieces[1] <= MAX_PIECES_A_SIDE;
}

}  // namespace

std::string format_saved_game(const saved_game& game) {
    std::string out;
    // An estimate that saves reallocations; a longer text still grows as needed. With an empty
    // record the second term is 0.
    out.reserve(4096 + 40 * (game.last_played + 1));
    out += game.description.data();
    out += "\r\n";
    // No line end follows the name: the first number comes straight after it, and the parser finds
    // that number by counting 20 characters. The name must therefore be padded to its full length,
    // as capture_saved_state and parse_saved_game leave it.
    out += game.player_name.data();
    append_line(out, "%d %d %d", game.computer_side + 1, game.human_side + 1, game.irreversible_at);
    append_line(out, "%d %d %d", game.castled_flag[0], game.castled_flag[1], game.game_over);
    append_line(out, "%d %d %d %d", game.tournament_mode, game.control_minutes,
                static_cast<int>(game.seconds_per_move), game.operator_seconds);
    append_line(out, "%ld %ld %d %d", static_cast<long>(game.seconds_left[0]),
                static_cast<long>(game.seconds_left[1]), game.moves_to_go[0], game.moves_to_go[1]);
    for (int square = 0; square < 64; ++square) {
        int kind = game.square_kind[square];
        // Kind and side share one number. A piece of kind 2 on side 0 is 2 * 256 + 1 = 513, and
        // the parser splits it again into 513 >> 8 = 2 and 513 & 0xFF = 1. An empty square is 0
        // whatever its side field holds.
        int code = kind == 0 ? SIDE_CODE_EMPTY : side_code(game.square_side[square]);
        append_line(out, "%d %d", kind * 256 + code, game.touch_count[square]);
    }
    for (int i = 0; i <= game.last_played && i < MAX_SAVED_ENTRIES; ++i) {
        const saved_entry& e = game.record[i];
        // A castling entry takes nothing but names the side that castled: take back needs it.
        append_line(out, "%d %d %d %ld %d %d %d %d", e.move, e.score, e.depth, static_cast<long>(e.nodes),
                    e.seconds, e.marks, e.captured_kind, side_code(e.captured_side));
    }
    return out;
}

int parse_saved_game(const char* text, size_t size, saved_game& game, std::string& reason) {
    // The structure is filled as the reading goes on, so after SAVED_GAME_DAMAGED it holds a
    // partial game that must not be installed.
    game = {};
    reason.clear();
    const auto damaged = [&reason](const std::string& fault) {
        reason = fault;
        return SAVED_GAME_DAMAGED;
    };
    const char* at = text;
    const char* end = text + size;

    // 1. The description: the first line, less its line end, its first 45 characters kept.
    const char* line_end = static_cast<const char*>(std::memchr(at, '\n', size));
    if (line_end == nullptr) return damaged("the file has only one line");
    game.description.fill(' ');
    game.description[DESCRIPTION_SIZE] = 0;
    // The carriage return is optional, so files with plain newlines are read as well.
    const char* stop = line_end > at && line_end[-1] == '\r' ? line_end - 1 : line_end;
    // A zero byte becomes a blank because format_saved_game would end the description there.
    for (int i = 0; i < DESCRIPTION_SIZE && at + i < stop; ++i)
        game.description[i] = at[i] == 0 ? ' ' : at[i];
    at = line_end + 1;

    // 2. The name: exactly 20 characters, printable, directly followed by the first number.
    if (end - at < SAVED_NAME_SIZE) return damaged("line 2 is too short for the player's name");
    for (int i = 0; i < SAVED_NAME_SIZE; ++i) {
        // Unsigned, so that code page characters above 127 pass; as negative chars they would fail
        // the test against 32.
        unsigned char c = static_cast<unsigned char>(at[i]);
        if (c < 32 || c == 127) return damaged("the player's name holds a control character");
        game.player_name[i] = static_cast<char>(c);
    }
    game.player_name[SAVED_NAME_SIZE] = 0;
    at += SAVED_NAME_SIZE;

    // 3. The numbers, each checked against the range its variable can hold.
    const char* const OUT_OF_RANGE = " is missing, not a number or out of range";
    number_reader in{at, end};
    // The file counts sides from 1 and memory from 0. A failed read gives a meaningless side here,
    // but the test after the group returns before it is used.
    game.computer_side = static_cast<int16_t>(in.next(1, 2) - 1);
    game.human_side = static_cast<int16_t>(in.next(1, 2) - 1);
    // The number of entries is not known yet, so only the capacity limits this value; it is
    // compared with the real record at the end.
    game.irreversible_at = static_cast<int16_t>(in.next(0, MAX_SAVED_ENTRIES));
    if (in.failed)
        return damaged(std::string("a number of line 2 (sides, last irreversible entry)") + OUT_OF_RANGE);
    game.castled_flag[0] = static_cast<int16_t>(in.next(0, 1));
    game.castled_flag[1] = static_cast<int16_t>(in.next(0, 1));
    game.game_over = static_cast<int16_t>(in.next(0, 1));
    if (in.failed) return damaged(std::string("a flag of line 3 (castled, game over)") + OUT_OF_RANGE);
    game.tournament_mode = static_cast<int16_t>(in.next(0, 1));
    game.control_minutes = in.next16();
    game.seconds_per_move = in.next32();
    game.operator_seconds = in.next16();
    if (in.failed) return damaged(std::string("a number of line 4 (the time control)") + OUT_OF_RANGE);
    game.seconds_left[0] = in.next32();
    game.seconds_left[1] = in.next32();
    game.moves_to_go[0] = in.next16();
    game.moves_to_go[1] = in.next16();
    if (in.failed) return damaged(std::string("a number of line 5 (the clocks)") + OUT_OF_RANGE);
    for (int square = 0; square < 64; ++square) {
        long value = in.next(0, KING_KIND * 256 + 2);
        int kind = static_cast<int>(value >> 8), code = static_cast<int>(value & 0xFF);
        // A side code must be at most 2, and a piece and a side must come together. So 512 (kind 2
        // without a side), 1 (a side without a piece) and 515 (code 3) are all refused.
        if (code > 2 || (kind == 0) != (code == SIDE_CODE_EMPTY)) in.failed = true;
        game.square_kind[square] = static_cast<int16_t>(kind);
        game.square_side[square] = static_cast<int16_t>(side_from_code(code));
        game.touch_count[square] = in.next16();
        if (in.failed)
            return damaged(std::string("the line of square ") + square_names[square].data() + OUT_OF_RANGE);
    }
    // The range test lets each side be 1 or 2 on its own, so equal sides have to be caught here.
    if (game.computer_side == game.human_side) return damaged("both players have the same side");
    if (!is_playable_board(game)) return damaged("the board has not one king and at most 16 men a side");

    // 4. The entries, until the end of the text; at most as many as the game record holds.
    int count = 0;
    while (!in.at_end()) {
        // Tested before the write, and only when more text follows, so a record that exactly fills
        // the array is accepted. A last entry that breaks off early fails in next instead.
        if (count == MAX_SAVED_ENTRIES) return damaged("the record has more than 500 entries");
        saved_entry& e = game.record[count];
        e.move = static_cast<move_code>(in.next(0, make_move_code(63, 63)));
        // The upper limit on the whole code does not by itself promise a to-square on the board,
        // so that is tested separately.
        if (code_to(e.move) > 63) in.failed = true;
        e.score = in.next16();
        e.depth = in.next16();
        e.nodes = in.next32();
        e.seconds = in.next16();
        e.marks = in.next16();
        e.captured_kind = static_cast<int16_t>(in.next(0, KING_KIND));
        // Unlike on the board, a side may stand here with captured kind 0, since a castling entry
        // is written that way.
        int code = static_cast<int>(in.next(0, 2));
        e.captured_side = static_cast<int16_t>(side_from_code(code));
        if (in.failed) return damaged("a number of entry " + std::to_string(count + 1) + OUT_OF_RANGE);
        ++count;
    }
    // A file without entries gives -1, the value that makes loops up to last_played do nothing.
    game.last_played = static_cast<int16_t>(count - 1);
    // Older builds left irreversible_at where it stood when moves were taken back, beyond the end of
    // the record; the repetition and fifty-move tests need an entry still in the game, found as take
    // back finds it.
    if (game.irreversible_at > std::max<int>(game.last_played, 0))
        game.irreversible_at = last_irreversible_entry(game.square_kind, game.record, game.last_played);
    return SAVED_GAME_OK;
}

// For callers that need only the status; the reason is dropped.
int parse_saved_game(const char* text, size_t size, saved_game& game) {
    std::string reason;
    return parse_saved_game(text, size, game, reason);
}

void capture_saved_game(saved_game& game, const char* description) {
    game = {};
    game.description.fill(' ');
    game.description[DESCRIPTION_SIZE] = 0;
    // Copied over the blanks set above, so a short description stays padded. The source must end
    // in a zero unless it has at least DESCRIPTION_SIZE characters.
    for (int i = 0; i < DESCRIPTION_SIZE && description[i] != 0; ++i) game.description[i] = description[i];
    capture_saved_state(game);
    game.computer_side = game_state.computer_side;
    game.human_side = game_state.human_side;
    game.game_over = game_state.game_over;
    // Entries beyond the capacity of the saved record are left out. With no moves played last is
    // -1 and nothing is copied.
    int last = last_played < MAX_SAVED_ENTRIES ? last_played : MAX_SAVED_ENTRIES - 1;
    for (int i = 0; i <= last; ++i) {
        const game_entry& e = game_record[i];
        game.record[i] = {e.move,    e.score, e.depth,         e.nodes,
                          e.seconds, e.marks, e.captured_kind, e.captured_side};
    }
    game.last_played = static_cast<int16_t>(last);
}

// Fills the name, clocks, castling flags, board and irreversible_at, but not the description, the
// sides, game_over or the record. A caller that wants a complete game must set those itself, as
// capture_saved_game does.
void capture_saved_state(saved_game& game) {
    for (int i = 0; i < SAVED_NAME_SIZE; ++i) {
        char c = game_state.player_name[i];
        // Zeros become blanks so that the name keeps the fixed 20 characters the file format
        // depends on.
        game.player_name[i] = c == 0 ? ' ' : c;
    }
    game.player_name[SAVED_NAME_SIZE] = 0;
    game.irreversible_at = irreversible_at;
    game.castled_flag = {position.castled_flag[WHITE], position.castled_flag[BLACK]};
    game.tournament_mode = game_clock.tournament_mode;
    game.control_minutes = game_clock.control_minutes;
    game.seconds_per_move = game_clock.seconds_per_move;
    game.operator_seconds = game_clock.operator_seconds;
    game.seconds_left = {game_clock.seconds_left[WHITE], game_clock.seconds_left[BLACK]};
    game.moves_to_go = {game_clock.moves_to_go[WHITE], game_clock.moves_to_go[BLACK]};
    for (int square = 0; square < 64; ++square) {
        game.square_kind[square] = position.board[square].kind;
        game.square_side[square] = position.board[square].side;
        game.touch_count[square] = position.touch_count[square];
    }
}

// Overwrites the game in progress without checking anything, so the game has to be one that
// parse_saved_game accepted or that was captured from the program.
void install_saved_game(const saved_game& game) {
    for (int i = 0; i < SAVED_NAME_SIZE; ++i) game_state.player_name[i] = game.player_name[i];
    game_state.player_name[SAVED_NAME_SIZE] = 0;
    game_state.computer_side = game.computer_side;
    game_state.human_side = game.human_side;
    irreversible_at = game.irreversible_at;
    position.castled_flag[WHITE] = game.castled_flag[0];
    position.castled_flag[BLACK] = game.castled_flag[1];
    game_state.game_over = game.game_over;
    // Not final: this must come before the test of White's clock further down, which can still
    // turn the mode on.
    game_clock.tournament_mode = game.tournament_mode;
    game_clock.control_minutes = game.control_minutes;
    game_clock.seconds_per_move = game.seconds_per_move;
    game_clock.operator_seconds = game.operator_seconds;
    game_clock.seconds_left[WHITE] = game.seconds_left[0];
    game_clock.seconds_left[BLACK] = game.seconds_left[1];
    game_clock.moves_to_go[WHITE] = game.moves_to_go[0];
    game_clock.moves_to_go[BLACK] = game.moves_to_go[1];
    for (int square = 0; square < 64; ++square) {
        position.board[square].kind = game.square_kind[square];
        position.board[square].side = game.square_side[square];
        position.touch_count[square] = game.touch_count[square];
    }
    // Entries above last_played keep their old contents; last_played, set after the loop, marks
    // where the installed game ends.
    for (int i = 0; i <= game.last_played; ++i) {
        const saved_entry& e = game.record[i];
        game_entry& g = game_record[i];
        g.move = e.move;
        g.score = e.score;
        g.depth = e.depth;
        g.nodes = e.nodes;
        g.seconds = e.seconds;
        g.marks = e.marks;
        g.captured_kind = e.captured_kind;
        g.captured_side = e.captured_side;
    }
    last_played = game.last_played;
    // A clock with time on it means tournament play, whatever the file's mode line says.
    if (game_clock.seconds_left[WHITE] > 0) game_clock.tournament_mode = 1;
    // Comes after the loop that writes the squares straight into position.board, since data
    // refreshed earlier would belong to the previous board.
    refresh_position_data();
}
