#include "game_files/saved_games.h"

#include <cstdio>
#include <cstring>

saved_game restore_scratch;

namespace {

// Numbers of the fixed part of a file after the name: line 2 (3), line 3 (3), line 4 (4), line 5 (4)
// and the 64 square lines of two numbers each.
constexpr int HEADER_NUMBERS = 3 + 3 + 4 + 4 + 64 * 2;
constexpr int ENTRY_NUMBERS = 8;  // numbers of one entry line

constexpr int SIDE_CODE_EMPTY = 0;  // the side code of an empty square or of no captured piece
constexpr int KING_KIND = 6;
constexpr int MAX_PIECES_A_SIDE = 16;

void append_line(std::string& out, const char* format, auto... values) {
    char line[128];
    std::snprintf(line, sizeof line, format, values...);
    out += line;
    out += "\r\n";
}

// The side code of a file: 0 for no side, the side + 1 otherwise.
int side_code(int side) { return side == 0 || side == 1 ? side + 1 : SIDE_CODE_EMPTY; }

int side_from_code(int code) { return code == SIDE_CODE_EMPTY ? 2 : code - 1; }

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Reads the whitespace-separated numbers after the name, each a whole token of an optional sign and
// decimal digits; stops at the end of the text or at a token that is not a number.
struct number_reader {
    const char* at;
    const char* end;
    bool failed = false;

    bool at_end() {
        while (at < end && is_blank(*at)) ++at;
        return at == end;
    }

    // The next number, which must lie in [low, high]; sets failed otherwise.
    long next(long low, long high) {
        if (failed || at_end()) {
            failed = true;
            return 0;
        }
        const char* p = at;
        bool negative = false;
        if (*p == '+' || *p == '-') negative = *p++ == '-';
        long value = 0;
        int digits = 0;
        while (p < end && *p >= '0' && *p <= '9') {
            if (value <= 100000000000L) value = value * 10 + (*p - '0');
            ++p;
            ++digits;
        }
        if (digits == 0 || (p < end && !is_blank(*p))) {
            failed = true;
            return 0;
        }
        at = p;
        if (negative) value = -value;
        if (value < low || value > high) failed = true;
        return value;
    }
    int16_t next16() { return static_cast<int16_t>(next(INT16_MIN, INT16_MAX)); }
    int32_t next32() { return static_cast<int32_t>(next(INT32_MIN, INT32_MAX)); }
};

// A board the program can play on: one king and at most 16 pieces a side.
bool is_playable_board(const saved_game& game) {
    std::array<int, 2> kings{}, pieces{};
    for (int square = 0; square < 64; ++square) {
        int kind = game.square_kind[square];
        if (kind == 0) continue;
        int side = game.square_side[square];
        ++pieces[side];
        if (kind == KING_KIND) ++kings[side];
    }
    return kings[0] == 1 && kings[1] == 1 && pieces[0] <= MAX_PIECES_A_SIDE &&
           pieces[1] <= MAX_PIECES_A_SIDE;
}

}  // namespace

std::string format_saved_game(const saved_game& game) {
    std::string out;
    out.reserve(4096 + 40 * (game.last_played + 1));
    out += game.description.data();
    out += "\r\n";
    out += game.player_name.data();
    append_line(out, "%d %d %d", game.computer_side + 1, game.human_side + 1, game.irreversible_at);
    append_line(out, "%d %d %d", game.castled_flag[0], game.castled_flag[1], game.game_over);
    append_line(out, "%d %d %d %d", game.tournament_mode, game.control_minutes,
                static_cast<int>(game.seconds_per_move), game.operator_seconds);
    append_line(out, "%ld %ld %d %d", static_cast<long>(game.seconds_left[0]),
                static_cast<long>(game.seconds_left[1]), game.moves_to_go[0], game.moves_to_go[1]);
    for (int square = 0; square < 64; ++square) {
        int kind = game.square_kind[square];
        int code = kind == 0 ? SIDE_CODE_EMPTY : side_code(game.square_side[square]);
        append_line(out, "%d %d", kind * 256 + code, game.touch_count[square]);
    }
    for (int i = 0; i <= game.last_played && i < MAX_SAVED_ENTRIES; ++i) {
        const saved_entry& e = game.record[i];
        int code = e.captured_kind == 0 ? SIDE_CODE_EMPTY : side_code(e.captured_side);
        append_line(out, "%d %d %d %ld %d %d %d %d", e.move, e.score, e.depth, static_cast<long>(e.nodes),
                    e.seconds, e.marks, e.captured_kind, code);
    }
    return out;
}

int parse_saved_game(const char* text, size_t size, saved_game& game) {
    game = {};
    const char* at = text;
    const char* end = text + size;

    // 1. The description: the first line, less its line end, its first 45 characters kept.
    const char* line_end = static_cast<const char*>(std::memchr(at, '\n', size));
    if (line_end == nullptr) return SAVED_GAME_DAMAGED;
    game.description.fill(' ');
    game.description[DESCRIPTION_SIZE] = 0;
    const char* stop = line_end > at && line_end[-1] == '\r' ? line_end - 1 : line_end;
    for (int i = 0; i < DESCRIPTION_SIZE && at + i < stop; ++i)
        game.description[i] = at[i] == 0 ? ' ' : at[i];
    at = line_end + 1;

    // 2. The name: exactly 20 characters, printable, directly followed by the first number.
    if (end - at < SAVED_NAME_SIZE) return SAVED_GAME_DAMAGED;
    for (int i = 0; i < SAVED_NAME_SIZE; ++i) {
        unsigned char c = static_cast<unsigned char>(at[i]);
        if (c < 32 || c == 127) return SAVED_GAME_DAMAGED;
        game.player_name[i] = static_cast<char>(c);
    }
    game.player_name[SAVED_NAME_SIZE] = 0;
    at += SAVED_NAME_SIZE;

    // 3. The numbers, each checked against the range its variable can hold.
    number_reader in{at, end};
    game.computer_side = static_cast<int16_t>(in.next(1, 2) - 1);
    game.human_side = static_cast<int16_t>(in.next(1, 2) - 1);
    game.irreversible_at = static_cast<int16_t>(in.next(0, MAX_SAVED_ENTRIES));
    game.castled_flag[0] = static_cast<int16_t>(in.next(0, 1));
    game.castled_flag[1] = static_cast<int16_t>(in.next(0, 1));
    game.game_over = static_cast<int16_t>(in.next(0, 1));
    game.tournament_mode = static_cast<int16_t>(in.next(0, 1));
    game.control_minutes = in.next16();
    game.seconds_per_move = in.next32();
    game.operator_seconds = in.next16();
    game.seconds_left[0] = in.next32();
    game.seconds_left[1] = in.next32();
    game.moves_to_go[0] = in.next16();
    game.moves_to_go[1] = in.next16();
    for (int square = 0; square < 64; ++square) {
        long value = in.next(0, KING_KIND * 256 + 2);
        int kind = static_cast<int>(value >> 8), code = static_cast<int>(value & 0xFF);
        if (code > 2 || (kind == 0) != (code == SIDE_CODE_EMPTY)) in.failed = true;
        game.square_kind[square] = static_cast<int16_t>(kind);
        game.square_side[square] = static_cast<int16_t>(side_from_code(code));
        game.touch_count[square] = in.next16();
    }
    if (in.failed || game.computer_side == game.human_side || !is_playable_board(game))
        return SAVED_GAME_DAMAGED;

    // 4. The entries, until the end of the text; at most as many as the game record holds.
    int count = 0;
    while (!in.at_end()) {
        if (count == MAX_SAVED_ENTRIES) return SAVED_GAME_DAMAGED;
        saved_entry& e = game.record[count];
        e.move = static_cast<int16_t>(in.next(0, 63 * 256 + 63));
        if ((e.move & 0xFF) > 63) in.failed = true;
        e.score = in.next16();
        e.depth = in.next16();
        e.nodes = in.next32();
        e.seconds = in.next16();
        e.marks = in.next16();
        e.captured_kind = static_cast<int16_t>(in.next(0, KING_KIND));
        int code = static_cast<int>(in.next(0, 2));
        e.captured_side = static_cast<int16_t>(side_from_code(code));
        if (in.failed) return SAVED_GAME_DAMAGED;
        ++count;
    }
    game.last_played = static_cast<int16_t>(count - 1);
    if (game.irreversible_at > count) return SAVED_GAME_DAMAGED;
    return SAVED_GAME_OK;
}

int restore_game() { return -1; }

void save_game() {}

int erase_game() { return -1; }

std::vector<std::string> list_files(const char*, int) { return {}; }

std::string saved_game_name(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "ocsavgm.%03d", n);
    return name;
}

std::string first_free_save_name() { return FIRST_SAVED_GAME; }

void capture_saved_game(saved_game& game, const char*) { game = {}; }

void install_saved_game(const saved_game&) {}
