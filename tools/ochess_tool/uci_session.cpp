// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/ochess_tool/uci_session.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "book/opening_book.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "game_screen/book_notices.h"
#include "platform/code_page_437.h"
#include "platform/data_files.h"
#include "platform/devices.h"
#include "platform/memory/memory_devices.h"
#include "position/attacks.h"
#include "position/fen.h"
#include "position/legal_moves.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "position/notation.h"
#include "position/scores.h"
#include "search/alpha_beta.h"
#include "search/computer_turn.h"
#include "search/search_report.h"
#include "search/turn_clock.h"
#include "toolkit/input_fields.h"
#include "tools/ochess_tool/position_setup.h"

namespace {

constexpr int32_t UNLIMITED_SECONDS = 99999;  // a move time the clock never reaches
constexpr int DEFAULT_MOVES_TO_GO = 40;       // moves to go when the GUI gives none, as in the game
constexpr int MAX_MOVES_TO_GO = 1000;
constexpr int64_t INPUT_POLL_MS = 10;      // how often the search looks for a line from the GUI
constexpr int64_t MOVE_OVERHEAD_MS = 50;   // kept back from a fixed move time for sending the move
constexpr int64_t CLOCK_RESERVE_MS = 100;  // never planned into the last of the clock
// The largest number a "go" command gives: 2^40 milliseconds are 34 years, and no sum or product
// of the time rules can overflow from there.
constexpr int64_t MAX_GO_NUMBER = int64_t{1} << 40;

int64_t steady_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The position a "position" command asked for: a start and the moves played from it.
struct position_request {
    std::string fen = INITIAL_FEN;   // the start position
    std::vector<std::string> moves;  // in coordinate notation, in order
    bool operator==(const position_request&) const = default;
};

// What a "go" command asked for; -1 where it gave nothing.
struct go_request {
    int64_t time[2] = {-1, -1};     // wtime, btime: milliseconds left on each clock
    int64_t increment[2] = {0, 0};  // winc, binc: milliseconds added after each move
    int64_t moves_to_go = -1;       // movestogo
    int64_t move_time = -1;         // movetime, milliseconds
    int64_t depth = -1;             // the last iteration
    int64_t nodes = -1;             // the nodes after which the search stops
    bool infinite = false;          // until "stop"
};

struct session_data {
    uci_input* in = nullptr;
    std::ostream* out = nullptr;
    std::deque<std::string> pending;  // lines read and not yet handled, in the order they came
    position_request current;         // the position of the last good "position" command
    int side_to_move = WHITE;         // of current, after its moves
    bool start_is_initial = true;     // current starts from the initial position: the book can follow it
    bool own_book = true;             // the OwnBook option
    bool book_off = false;            // this game has left the book
    bool searching = false;           // inside a "go"
    bool unbounded = false;           // this search has no limit of its own: a "stop" ends it
    bool stop_requested = false;      // this search's "stop" came, or the input ended under it
    bool quit_requested = false;      // "quit" came
    bool input_ended = false;         // the input has no more lines
    bool deadline_passed = false;     // the move must be sent now
    int64_t deadline_ms = -1;         // steady time by which the search must stop; -1 none
    int64_t node_limit = -1;          // the search stops at its first poll at this many nodes; -1 none
    bool node_limit_reached = false;  // a poll found node_limit reached
    int64_t go_start_ms = 0;          // steady time of the "go"
    int64_t last_poll_ms = 0;         // steady time the input was last looked at
};
session_data session;

bool stop_pending() {
    return session.stop_requested || session.quit_requested || session.deadline_passed ||
           session.node_limit_reached;
}

// The length of the well-formed UTF-8 sequence at text[at], or 0 when the byte there starts none.
std::size_t utf8_sequence_length(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;  // the range of the second byte, narrower after some leads
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = at + 2; i < at + length; i++) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

// Sends one line. A GUI reads UTF-8, and a line may echo what it was sent: a byte that starts no
// well-formed UTF-8 sequence goes out as '?'.
void send(const std::string& line) {
    std::string text;
    text.reserve(line.size());
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t length = utf8_sequence_length(line, at);
        if (length == 0) {
            text += '?';
            at++;
        } else {
            text.append(line, at, length);
            at += length;
        }
    }
    *session.out << text << '\n' << std::flush;
}

void info_string(const std::string& text) {
    send("info string " + text);
}

std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : line) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

std::string first_word(const std::string& line) {
    const std::vector<std::string> words = split_words(line);
    return words.empty() ? std::string() : words[0];
}

// A line that arrives while the engine thinks. "isready" is answered at once and "quit" ends the
// search and the session at once. A "stop" belongs to the last "go" before it: it ends this search
// unless another "go" waits behind it, and then waits with it. Everything else waits, in order, for
// the search to end.
void take_line_during_search(const std::string& line) {
    const std::string command = first_word(line);
    if (command.empty()) return;
    if (command == "isready") {
        send("readyok");
    } else if (command == "quit") {
        session.quit_requested = true;
    } else if (command == "stop" &&
               std::none_of(session.pending.begin(), session.pending.end(),
                            [](const std::string& l) { return first_word(l) == "go"; })) {
        session.stop_requested = true;
    } else {
        session.pending.push_back(line);
    }
}

// The end of input leaves nobody to send "stop": a search without a limit of its own ends; any
// other runs to its limits, and the commands read before the end are still handled.
void note_end_of_input() {
    session.input_ended = true;
    if (session.unbounded) session.stop_requested = true;
}

// The next line of input, waiting for it; false at the end of input. A line too long to keep is
// read as an empty line, which every command handler passes over, and the GUI is told.
bool next_line(std::string& line) {
    const int got = session.in->read_line(line);
    if (got == INPUT_ENDED) return false;
    if (got == INPUT_TOO_LONG) {
        line.clear();
        info_string("input line longer than " + std::to_string(MAX_INPUT_LINE) + " bytes skipped");
    }
    return true;
}

void poll_input() {
    while (!session.input_ended && session.in->line_ready()) {
        std::string line;
        if (!next_line(line)) {
            note_end_of_input();
            break;
        }
        take_line_during_search(line);
    }
}

// The calendar clock of the session: real time in whole seconds, with every turn starting at the
// start of a second, so that the game's whole-second time rules count from the "go". Sleeps pass
// at once, counted on the clock (nothing waits for a human here).
struct session_clock : clock_device {
    int64_t phase_ms = 0;      // steady time at which the turn's first second began
    int64_t base_seconds = 0;  // the value of that second
    int64_t skipped_ms = 0;    // time slept, which passes at once
    int64_t last_value = 0;    // the last value given out: the clock never goes back

    void start_turn() {
        phase_ms = steady_ms();
        skipped_ms = 0;
        base_seconds = last_value + 1;
        last_value = base_seconds;
    }
    int64_t milliseconds_now() const { return base_seconds * 1000 + steady_ms() - phase_ms + skipped_ms; }
    int32_t seconds() override {
        last_value = std::max(last_value, milliseconds_now() / 1000);
        return static_cast<int32_t>(last_value);
    }
    int32_t ticks() override {
        const int64_t ms = milliseconds_now();
        return static_cast<int32_t>(ms * TIMER_INPUT_HZ / (static_cast<int64_t>(TIMER_TICK_DIVISOR) * 1000) %
                                    TICKS_PER_DAY);
    }
    calendar_fields local_time() override {
        const std::time_t now = std::time(nullptr);
        std::tm fields{};
        localtime_r(&now, &fields);
        return {static_cast<int16_t>(fields.tm_year + 1900), static_cast<int16_t>(fields.tm_mon + 1),
                static_cast<int16_t>(fields.tm_mday),        static_cast<int16_t>(fields.tm_hour),
                static_cast<int16_t>(fields.tm_min),         static_cast<int16_t>(fields.tm_sec),
                static_cast<int16_t>(fields.tm_wday)};
    }
    void sleep_ms(int32_t milliseconds) override {
        if (milliseconds > 0) skipped_ms += milliseconds;
    }
};

// The keyboard of the session: nobody types, so a key is never waiting and a wait for one ends at
// once. The GUI's lines are no keys: they come through the search's poll. Nothing in a headless
// game reads a key; should anything, it gets Esc, the key that backs out of a question.
struct session_keyboard : keyboard_device {
    bool key_waiting() override { return false; }
    int read_raw() override { return KEY_ESC; }
    bool wait_key(int32_t) override { return false; }
};

session_clock uci_clock;
session_keyboard uci_keyboard;

// The search's poll: the turn's clock once a second, as in the game, and on every poll what only
// the session knows, which stops the search as a key stops it in the game (from the second
// iteration on, so that the move is always a searched one): a "stop" or "quit" from the GUI, looked
// for every INPUT_POLL_MS, the move's hard deadline, and the node limit.
void poll_session(void*, int reset) {
    poll_turn_clock(reset);
    if (!session.searching) return;
    const int64_t now = steady_ms();
    if (now - session.last_poll_ms >= INPUT_POLL_MS) {
        session.last_poll_ms = now;
        poll_input();
    }
    if (session.deadline_ms >= 0 && now >= session.deadline_ms) session.deadline_passed = true;
    if (session.node_limit >= 0 && search.node_count >= session.node_limit) session.node_limit_reached = true;
    stop_on_key(stop_pending());
}

// The book text, found where the game looks for it, into the in-memory files that the book reader
// reads; a book the files already hold is kept.
void load_book_text() {
    auto* files = dynamic_cast<memory_files*>(devices.files);
    if (files == nullptr || files->files.count(BOOK_FILE_NAME) != 0) return;
    set_book_places(program_directory());
    for (const std::string& place : book_places) {
        std::string text;
        if (place.empty() || !read_regular_file(place.c_str(), MAX_DATA_FILE_SIZE, text)) continue;
        files->files[BOOK_FILE_NAME] = std::move(text);
        return;
    }
}

bool is_initial_position(int side) {
    if (side != WHITE || position.ep_target != -1) return false;
    if (position.kinds() != start_kind || position.sides() != start_side) return false;
    return std::all_of(position.touch_count.begin(), position.touch_count.end(),
                       [](int16_t n) { return n == 0; });
}

// Sets up the requested position in the engine; false with the reason when it cannot be played.
bool set_up(const position_request& request, std::string& error) {
    int side = WHITE;
    if (!setup_position_from_fen(request.fen.c_str(), side, error)) {
        error = "bad FEN: " + error;
        return false;
    }
    const bool initial = is_initial_position(side);
    if (!play_coordinate_moves(side, request.moves, error)) return false;
    session.side_to_move = side;
    session.start_is_initial = initial;
    return true;
}

bool extends(const position_request& before, const position_request& after) {
    return before.fen == after.fen && after.moves.size() >= before.moves.size() &&
           std::equal(before.moves.begin(), before.moves.end(), after.moves.begin());
}

void position_command(const std::vector<std::string>& words) {
    position_request request;
    std::size_t i = 1;
    if (i < words.size() && words[i] == "startpos") {
        i++;
    } else if (i < words.size() && words[i] == "fen") {
        i++;
        std::string fen;
        for (; i < words.size() && words[i] != "moves"; i++) fen += (fen.empty() ? "" : " ") + words[i];
        request.fen = fen;
    } else {
        info_string("position needs 'startpos' or 'fen FEN'; the previous position is kept");
        return;
    }
    if (i < words.size()) {
        if (words[i] != "moves") {
            info_string("position: unexpected '" + words[i] + "'; the previous position is kept");
            return;
        }
        request.moves.assign(words.begin() + static_cast<std::ptrdiff_t>(i) + 1, words.end());
    }
    std::string error;
    if (!set_up(request, error)) {
        info_string("position: " + error + "; the previous position is kept");
        std::string ignored;
        set_up(session.current, ignored);
        return;
    }
    // A position that does not continue the last one is another game: its book starts afresh.
    if (!extends(session.current, request)) session.book_off = false;
    session.current = request;
}

// Reads a whole number of a "go" command, clamped to 0 .. MAX_GO_NUMBER: a number out of range
// is taken as the nearest one in range, never wrapped.
bool parse_number(const std::string& text, int64_t& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || (errno != 0 && errno != ERANGE)) return false;
    // A clock that has run out below zero has nothing left.
    value = std::clamp<long long>(parsed, 0, MAX_GO_NUMBER);
    return true;
}

go_request parse_go(const std::vector<std::string>& words) {
    go_request request;
    for (std::size_t i = 1; i < words.size(); i++) {
        const std::string& word = words[i];
        int64_t* target = nullptr;
        if (word == "wtime")
            target = &request.time[WHITE];
        else if (word == "btime")
            target = &request.time[BLACK];
        else if (word == "winc")
            target = &request.increment[WHITE];
        else if (word == "binc")
            target = &request.increment[BLACK];
        else if (word == "movestogo")
            target = &request.moves_to_go;
        else if (word == "movetime")
            target = &request.move_time;
        else if (word == "depth")
            target = &request.depth;
        else if (word == "nodes")
            target = &request.nodes;
        else if (word == "infinite")
            request.infinite = true;
        else if (word == "ponder")
            info_string("go: pondering is not supported; searching normally");
        else
            info_string("go: '" + word + "' is not supported; ignored");
        if (target == nullptr) continue;
        int64_t value = 0;
        if (i + 1 < words.size() && parse_number(words[i + 1], value)) {
            *target = value;
            i++;
        } else {
            info_string("go: '" + word + "' needs a number; ignored");
        }
    }
    return request;
}

// The search settings of the game for the GUI's time: movetime as a fixed time per move in whole
// seconds, the clocks as tournament play, nothing as unlimited time. Returns the hard limit of the
// move in milliseconds from the go, -1 for none, so that the move never comes too late.
int64_t set_time(const go_request& request, int side) {
    clock_data& c = game_clock;
    c.operator_seconds = 0;
    c.ahead_seconds = 0;
    if (!request.infinite && request.move_time >= 0) {
        c.tournament_mode = 0;
        c.seconds_per_move =
            static_cast<int32_t>(std::clamp<int64_t>(request.move_time / 1000, 1, UNLIMITED_SECONDS));
        return std::max(request.move_time - MOVE_OVERHEAD_MS, request.move_time / 2);
    }
    if (!request.infinite && request.time[side] >= 0) {
        const int moves = static_cast<int>(std::clamp<int64_t>(
            request.moves_to_go > 0 ? request.moves_to_go : DEFAULT_MOVES_TO_GO, 1, MAX_MOVES_TO_GO));
        c.tournament_mode = 1;
        c.seconds_per_move = 0;
        c.control_moves = static_cast<int16_t>(std::max(DEFAULT_MOVES_TO_GO, moves));
        for (int s = WHITE; s <= BLACK; s++) {
            const int64_t left = std::max<int64_t>(request.time[s], 0) + request.increment[s];
            c.seconds_left[s] = static_cast<int32_t>(std::min<int64_t>(left / 1000, INT32_MAX));
            c.moves_to_go[s] = static_cast<int16_t>(moves);
        }
        const int64_t left = request.time[side];
        const int64_t limit =
            std::min(left / 5 + request.increment[side] * 4 / 5, left - std::min(left / 2, CLOCK_RESERVE_MS));
        return std::max<int64_t>(limit, 10);
    }
    c.tournament_mode = 0;
    c.seconds_per_move = UNLIMITED_SECONDS;
    return -1;
}

void write_score(std::ostringstream& line, int score, int& plies) {
    // No legal move at the root: mated when in check, otherwise stalemated, a draw.
    if (score <= MATED) {
        const int side = game_state.computer_side;
        line << (is_in_check(side) ? "mate 0" : "cp 0");
        plies = 0;
        return;
    }
    // Mate at ply p scores MATE_SCORE - p: the engine mates with its M-th move at MATE_SCORE - (2M - 1).
    if (score > MATE_BOUND) {
        const int moves = (MATE_MOVES_BASE - score) / 2;
        line << "mate " << moves;
        plies = 2 * moves - 1;
    } else if (score < -MATE_BOUND) {
        const int moves = (MATE_MOVES_BASE + score) / 2;
        line << "mate " << -moves;
        plies = 2 * moves;
    } else {
        line << "cp " << score;
    }
}

// One info line per iteration. The line of play stops where a mate ends it (the search's line goes
// on with the mated side's first move, which is illegal) and gets the promotion letters the move
// codes lack: the root move's own, a queen for the moves below it.
void report_iteration(void*, int score, const move_code*) {
    const int64_t elapsed = std::max<int64_t>(steady_ms() - session.go_start_ms, 0);
    const int64_t nodes = search.node_count;
    std::ostringstream line;
    line << "info depth " << turn.search_depth << " score ";
    int plies = MAX_PLY;
    write_score(line, score, plies);
    line << " nodes " << nodes << " nps " << nodes * 1000 / std::max<int64_t>(elapsed, 1) << " time "
         << elapsed;
    square_table kinds = position.kinds();
    const move_node& root = move_buffer[ply_first[1]];
    for (int i = 1; i < MAX_PLY && i <= plies && turn.principal_line[i] != 0; i++) {
        const move_code move = turn.principal_line[i];
        const int from = code_from(move);
        const int to = code_to(move);
        int flags = 0;
        if (kinds[from] == PAWN && (rank_of(to) == 0 || rank_of(to) == 7)) {
            const bool root_move =
                i == 1 && root.from == from && root.to == to && (root.flags & PROMOTION) != 0;
            flags = PROMOTION | (root_move ? (root.flags & PROMO_KIND) : QUEEN);
        }
        format_move(from, to, flags);
        // A line of play takes one move or more: with none, the word is left out.
        line << (i == 1 ? " pv " : " ") << move_text.data();
        kinds[to] = kinds[from];
        kinds[from] = NO_PIECE;
    }
    send(line.str());
}

void wait_for_stop() {
    while (!session.stop_requested && !session.quit_requested) {
        std::string line;
        if (session.input_ended || !next_line(line)) {
            note_end_of_input();
            break;
        }
        take_line_during_search(line);
    }
}

std::string trimmed(const char* text) {
    std::string s(text);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

void go_command(const std::vector<std::string>& words) {
    const go_request request = parse_go(words);
    std::string error;
    if (!set_up(session.current, error)) {
        // The position was checked when it came; this cannot happen, but a GUI must get an answer.
        info_string("go: " + error);
        send("bestmove 0000");
        return;
    }
    const int side = session.side_to_move;
    game_state.computer_side = static_cast<int16_t>(side);
    game_state.human_side = opponent_of[side];
    set_up_headless_game();
    // Analysis (infinite) searches; a game follows the book while its moves are in it.
    const bool book_on =
        session.own_book && session.start_is_initial && !session.book_off && !request.infinite;
    book_open = book_on ? book_all : nullptr;

    const int64_t limit = set_time(request, side);
    turn.search_depth = 0;
    // A depth of 0 or less would never end an iteration loop that starts at depth 1.
    turn.max_search_depth = static_cast<int16_t>(
        request.depth >= 0 ? std::clamp<int64_t>(request.depth, 1, MAX_SEARCH_DEPTH) : MAX_SEARCH_DEPTH);
    session.unbounded = request.infinite || (limit < 0 && request.depth < 0 && request.nodes < 0);
    session.node_limit = request.nodes;
    session.stop_requested = session.unbounded && session.input_ended;
    session.deadline_passed = false;
    session.node_limit_reached = false;
    // The lines already read behind this "go" come to the search first, in their order: a "stop"
    // among them may be this search's.
    std::deque<std::string> behind;
    behind.swap(session.pending);
    for (const std::string& line : behind) take_line_during_search(line);
    uci_clock.start_turn();
    session.go_start_ms = steady_ms();
    session.last_poll_ms = session.go_start_ms;
    session.deadline_ms = limit >= 0 ? session.go_start_ms + limit : -1;
    game_clock.elapsed = 0;
    poll_session(nullptr, 1);

    session.searching = true;
    reporting = {};
    reporting.iteration = report_iteration;
    reporting.poll = poll_session;
    computer_turn(side, TURN_PLAY);
    reporting = {};
    if (request.infinite) wait_for_stop();
    session.searching = false;
    session.unbounded = false;
    session.deadline_ms = -1;
    session.node_limit = -1;

    if (book_on) {
        if (book_open == nullptr) {
            session.book_off = true;
        } else if (book_line != nullptr) {
            // The book's names are in code page 437, the screen's characters; the GUI reads UTF-8.
            info_string("book " + cp437_to_utf8(trimmed(book_line->name.data())));
        }
    }
    const move_node& best = move_buffer[0];
    const bool has_move = turn.root_score > MATED && best.from != best.to;
    // A played move that leaves the king attacked would be no move at all: the side is stalemated.
    const bool played = turn.root_repetitions <= 2 && has_move;
    if (!has_move || (played && is_in_check(side))) {
        send("bestmove 0000");
        return;
    }
    format_move(best.from, best.to, best.flags);
    send(std::string("bestmove ") + move_text.data());
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void setoption_command(const std::vector<std::string>& words) {
    std::string name;
    std::string value;
    std::string* part = nullptr;
    for (std::size_t i = 1; i < words.size(); i++) {
        if (words[i] == "name" && part == nullptr) {
            part = &name;
        } else if (words[i] == "value" && part == &name) {
            part = &value;
        } else if (part != nullptr) {
            *part += (part->empty() ? "" : " ") + words[i];
        }
    }
    if (lower(name) == "ownbook") {
        if (lower(value) == "true" || lower(value) == "false") {
            session.own_book = lower(value) == "true";
        } else {
            info_string("setoption: OwnBook takes true or false");
        }
        return;
    }
    info_string("setoption: no option named '" + name + "'");
}

void new_game_command() {
    session.current = {};
    session.book_off = false;
    book_line = nullptr;
    turn.search_depth = 0;
    std::string ignored;
    set_up(session.current, ignored);
}

void handle_command(const std::string& line) {
    const std::vector<std::string> words = split_words(line);
    if (words.empty()) return;
    const std::string& command = words[0];
    if (command == "uci") {
        send("id name Orvandelkin");
        send("id author the ochess developers");
        send("option name OwnBook type check default true");
        send("uciok");
    } else if (command == "isready") {
        send("readyok");
    } else if (command == "ucinewgame") {
        new_game_command();
    } else if (command == "position") {
        position_command(words);
    } else if (command == "go") {
        go_command(words);
    } else if (command == "setoption") {
        setoption_command(words);
    } else if (command == "quit") {
        session.quit_requested = true;
    } else if (command == "stop" || command == "ponderhit" || command == "debug" || command == "register") {
        // Nothing to do: no search runs, the engine never ponders, and it has no debug output.
    } else {
        info_string("unknown command '" + command + "'");
    }
}

}  // namespace

bool stream_input::line_ready() {
    return true;
}

int stream_input::read_line(std::string& line) {
    if (!std::getline(in, line)) return INPUT_ENDED;
    if (line.size() <= MAX_INPUT_LINE) return INPUT_LINE;
    line.clear();
    return INPUT_TOO_LONG;
}

int run_uci_session(uci_input& in, std::ostream& out) {
    session = {};
    session.in = &in;
    session.out = &out;
    keyboard_device* old_keyboard = devices.keyboard;
    clock_device* old_clock = devices.clock;
    devices.keyboard = &uci_keyboard;
    devices.clock = &uci_clock;

    load_book_text();
    read_book();
    new_game_command();
    // Every line is handled in the order it came; the end of input ends the session once the lines
    // read before it are done.
    while (!session.quit_requested) {
        std::string line;
        if (!session.pending.empty()) {
            line = session.pending.front();
            session.pending.pop_front();
        } else if (session.input_ended || !next_line(line)) {
            break;
        }
        handle_command(line);
    }

    devices.keyboard = old_keyboard;
    devices.clock = old_clock;
    return 0;
}
