#pragma once

#include <array>
#include <cstdint>

// The right-hand panel while the computer thinks and after it moves: the clock line, the iteration
// line and the expected line of play; the report of the computer's move with its announcements,
// taunts and the alarm; the principal-variation page; the general notice box.

inline constexpr int LINE_SIZE = 30;        // move codes in a line of play; a 0 ends it
inline constexpr int MAX_SHOWN_MOVES = 20;  // moves of a line shown on the panel or the page
inline constexpr int MATE_BOUND = 29000;    // scores beyond this in absolute value are mates

using line_table = std::array<uint16_t, LINE_SIZE>;  // move codes from << 8 | to; entry 0 unused

struct thinking_data {
    int16_t shown_score = 0;     // score of the last iteration shown (computer's point of view)
    line_table shown_line{};     // copy of the last line shown: entry 1 the computer's move
    int16_t resign_offered = 0;  // 1 once the computer has offered to resign in this game
    int16_t resign_urged = 0;    // 1 once the human has been urged to resign in this game
    line_table mate_line{};      // the announced mating line, for the computer to play out
    int16_t mate_moves = -1;     // moves to the announced mate; -1 when no line is stored
};
extern thinking_data thinking;

// Writes the clock line, the column heads and the "Line Of Play" frame before a search, when the
// show-thinking option is on. side is the computer's side.
void show_thinking_header(int side);

// Shows one iteration (depth, marker, score, time, nodes and up to 20 moves of line) when the
// option is on, and always keeps score and line in shown_score and shown_line.
void show_iteration(int score, const uint16_t* line, char marker);

// The three-line report of the computer's move in rows 3 to 5 from move_text, then the animation
// of the move and its castling rook, then the move sound when sound is on.
void show_my_move();

// Reports the computer's move after its search: mate either way, draw (including stalemate of the
// computer), a coming mate, the resignation offer, the urge to resign, then the alarm.
void announce_move();

// The secondary-menu command "Show Principal Variation": the last line on a full-screen page.
void show_line_screen();

// Reads one raw key and returns its character code, or 0 for an extended key, whose scan code is
// read along with it so that it does not reach the next reader as a letter.
int read_whole_key();

// Beeps twice and shows text in a box with "Hit Any Key To Continue" until a key is pressed; puts
// back what the box covered.
void notice_box(const char* text);
