// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_screen/thinking_display.h"

#include <cstring>
#include <string>
#include <vector>

#include "book/opening_book.h"
#include "eval/position_score.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "game_screen/board_display.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "position/notation.h"
#include "search/alpha_beta.h"
#include "search/computer_turn.h"
#include "tests/game_screen/screen_fixture.h"
#include "tests/support/squares.h"

namespace {

// The helpers set up by hand what a finished computer turn would leave behind, so announce_move
// can be tested without running a search.
class thinking_display_test : public game_screen_test {
  protected:
    void SetUp() override {
        game_screen_test::SetUp();
        // The base SetUp does not touch this global, so it is cleared here for each test.
        book_open = nullptr;
    }
    // The computer's move as its turn leaves it: made on the board, formatted, scored in entry 0.
    void computer_moved(int from, int to, int score, uint16_t flags = 0) {
        // The piece is copied before its old square is emptied, so from and to must differ.
        // Nothing is drawn here: the screen still shows the piece on its old square, and
        // announce_move has to bring it up to date.
        position.board[to].kind = position.board[from].kind;
        position.board[to].side = position.board[from].side;
        position.board[from].kind = NO_PIECE;
        position.board[from].side = NEUTRAL;
        refresh_position_data();
        format_move(from, to, flags);
        move_buffer[0] = {};
        move_buffer[0].from = static_cast<int16_t>(from);
        move_buffer[0].to = static_cast<int16_t>(to);
        move_buffer[0].score = static_cast<int16_t>(score);
        move_buffer[0].flags = flags;
        // The result marks are looked up in game_record at this index. A test that wants another
        // entry must set last_played after calling this helper.
        last_played = 1;
    }
    int tones_at(int frequency) const {
        int count = 0;
        for (const tone_record& t : dev->speaker.tones) count += t.frequency == frequency ? 1 : 0;
        return count;
    }
};

// Moves start at index 1 and the entries past the last one stay zero. Move 1 is 9 to 17, b2b3;
// move 7 is h2h3, move 8 is a2a3, and move 9 is b2b3 again.
line_table line_of(int moves) {
    line_table line{};
    for (int i = 1; i <= moves && i < LINE_SIZE; i++) line[i] = make_move_code(8 + i % 8, 16 + i % 8);
    return line;
}

TEST_F(thinking_display_test, header_and_iteration_rows) {
    // M in the header is control_moves - moves_to_go + 1, which for Black is 40 - 38 + 1 = 3. It
    // matches the search depth here by chance of the numbers; the large-number test has M = 40
    // with depth 12.
    game_clock.control_moves = 40;
    game_clock.moves_to_go = {40, 38};
    game_clock.seconds_left = {7200, 6950};
    game_clock.elapsed = 2;
    turn.base_time = 180;
    turn.search_depth = 3;
    search.node_count = 12345;
    show_thinking_header(BLACK);
    // Two more moves than the box can hold: rows 8 to 17 show two moves each, which makes 20.
    line_table line = line_of(22);
    show_iteration(-35, line.data(), '.');
    EXPECT_EQ(panel_row(3), "M = 3  T = 180  Clock: 6950");
    EXPECT_EQ(panel_row(4), "Level  Score  Time  Node Count");
    EXPECT_EQ(panel_row(5), " 3.      -35     2     12345");
    EXPECT_EQ(panel_row(7), "      ╔═[Line Of Play]═╗");
    EXPECT_EQ(panel_row(8), "      ║   b2b3  c2c3   ║");
    EXPECT_EQ(panel_row(17), "      ║   d2d3  e2e3   ║");  // moves 19 and 20: the last shown
    EXPECT_EQ(panel_row(18), "      ║                ║");
    EXPECT_EQ(thinking.shown_score, -35);
    EXPECT_EQ(thinking.shown_line, line);

    // A shorter line blanks what the longer one left.
    line = line_of(3);
    // Three moves fill row 8 and half of row 9, so the other half and row 10 must come out blank.
    show_iteration(10, line.data(), '+');
    EXPECT_EQ(panel_row(5), " 3+       10     2     12345");
    EXPECT_EQ(panel_row(9), "      ║   d2d3         ║");
    EXPECT_EQ(panel_row(10), "      ║                ║");
}

// The panel is columns 50 to 79: texts that large numbers make longer are cut at column 79, and
// nothing runs on into the board at column 0 of the next row.
TEST_F(thinking_display_test, large_numbers_stay_in_the_panel) {
    place("3k4/8/8/8/8/8/8/4K3");
    std::vector<std::string> before;
    for (int r = 0; r < 25; r++) before.push_back(board_row(r));
    // Text that ran past column 79 of row 5 would land in this cell, so its character code is
    // compared directly as well.
    const uint8_t beside_rank_6 = dev->display.character(6, 0);
    // Every board row as before, but those of a square the computer's move animates.
    const auto expect_board_as_before = [&](const std::vector<int>& moved) {
        // A row is skipped when it lies within the three rows of a moved square, because the move
        // changes the picture there. An empty list checks all 25 rows.
        for (int r = 0; r < 25; r++) {
            bool animated = false;
            for (const int square : moved) {
                const int top = board_display.square_layout[square].top;
                animated = animated || (r >= top && r < top + SQUARE_HEIGHT);
            }
            if (!animated) {
                EXPECT_EQ(board_row(r), before[r]) << "row " << r;
            }
        }
        EXPECT_EQ(dev->display.character(6, 0), beside_rank_6);
    };

    game_clock.control_moves = 40;
    game_clock.moves_to_go = {1, 1};
    // The largest 32-bit value. The header reaches column 79 after "Clock: 2147", which is exactly
    // 30 characters, and the remaining digits are cut.
    game_clock.seconds_left = {2147483647, 2147483647};
    game_clock.elapsed = 123456;
    turn.base_time = 99999;
    turn.search_depth = 12;
    search.node_count = 2147483647;
    show_thinking_header(BLACK);
    const line_table line = line_of(4);
    show_iteration(-35, line.data(), '.');
    EXPECT_EQ(panel_row(3), "M = 40  T = 99999  Clock: 2147");
    EXPECT_EQ(panel_row(5), "12.      -35  123456  21474836");
    expect_board_as_before({});

    search.node_count = 12345678;
    eval_score.eval_count = 23456789;
    game_clock.node_rate = 3456789;
    // Both squares are on rank 8, so the check afterwards leaves out just one group of three rows.
    computer_moved(59, 60, 35);  // d8e8
    announce_move();
    EXPECT_EQ(panel_row(3), "My Move: King   From d8 To e8.");
    EXPECT_EQ(panel_row(5), "N=12345678  E=23456789  R=3456");
    expect_board_as_before({59, 60});
}

TEST_F(thinking_display_test, thinking_off_draws_nothing_but_keeps_the_line) {
    // Switching the display off must stop the drawing but not the bookkeeping: shown_score and
    // shown_line are still updated.
    user_options.show_thinking = 0;
    const std::string before = dev->display.screen_text();
    show_thinking_header(BLACK);
    const line_table line = line_of(5);
    show_iteration(77, line.data(), '&');
    EXPECT_EQ(dev->display.screen_text(), before);
    EXPECT_EQ(thinking.shown_score, 77);
    EXPECT_EQ(thinking.shown_line, line);
}

TEST_F(thinking_display_test, move_line_score_and_counters) {
    search.node_count = 4000;
    eval_score.eval_count = 1500;
    game_clock.node_rate = 800;
    computer_moved(62, 45, 35);  // g8f6
    announce_move();
    EXPECT_EQ(panel_row(3), "My Move: Knight From g8 To f6.");
    EXPECT_EQ(panel_row(4), "Score = 35.");
    EXPECT_EQ(panel_row(5), "N=4000  E=1500  R=800");
    EXPECT_EQ(dev->display.attribute(3, 50), 0x1E);
    EXPECT_EQ(square_rows(dev->display, 45), "▒[^║▒▒|▒ N║▒▒|▒ ╘╨▒▒");
    // The square the knight left must show its bare background once the move is announced.
    EXPECT_EQ(square_rows(dev->display, 62), "▓▓▓▓▓▓|▓▓▓▓▓▓|▓▓▓▓▓▓");
    ASSERT_EQ(dev->speaker.tones.size(), 2u);
    EXPECT_EQ(dev->speaker.tones[0].frequency, 440);
    EXPECT_NEAR(dev->speaker.tones[1].frequency, 880, 1);  // the timer's divisor may round the pitch
    EXPECT_EQ(game_state.game_over, 0);
}

TEST_F(thinking_display_test, castling_move_animates_the_rook_too) {
    // The helper moves just the king, e8 to g8, so the test puts the rook on f8 itself. No flag is
    // passed, so the rook's part has to be recognised without one.
    place("r3k2r/8/8/8/8/8/8/4K3");
    computer_moved(60, 62, 0);
    position.board["f8"_sq].kind = ROOK;
    position.board["f8"_sq].side = BLACK;
    position.board["h8"_sq].kind = NO_PIECE;
    position.board["h8"_sq].side = NEUTRAL;
    announce_move();
    EXPECT_EQ(square_rows(dev->display, 61), "▒╬╬╬▒▒|▒║R║▒▒|▒╚═╝▒▒");
    EXPECT_EQ(square_rows(dev->display, 63), "▒▒▒▒▒▒|▒▒▒▒▒▒|▒▒▒▒▒▒");
}

TEST_F(thinking_display_test, no_move_shows_nothing_but_the_sound) {
    format_move(12, 28, 0);  // an earlier move's characters stay behind the empty text
    format_move(0, 0, 0);
    show_my_move();
    EXPECT_EQ(panel_row(3), "");
    EXPECT_EQ(dev->speaker.tones.size(), 2u);
}

TEST_F(thinking_display_test, computer_checkmated_shows_the_fallen_king) {
    // The rook on a8 gives check along the back rank and Black's own pawns on f7, g7 and h7 shut
    // the king in. Black is the computer's side, so the human wins.
    place("R5k1/5ppp/8/8/8/8/8/6K1");
    format_move(0, 0, 0);
    // The stalemate test uses the same score and the same empty move, so the two endings can be
    // told apart only by whether the king is in check.
    move_buffer[0].score = -29999;
    announce_move();
    EXPECT_EQ(panel_row(4), "Checkmate! You Win!");
    EXPECT_EQ(panel_row(3), "");
    EXPECT_EQ(square_rows(dev->display, 62), "▓ ═╗▓▓|▓+K║▓▓|▓ ═╝▓▓");
    EXPECT_EQ(dev->speaker.tones.size(), 36u);
}

TEST_F(thinking_display_test, computer_stalemated_is_a_draw) {
    // The king on h8 is not attacked, but the queen on f7 covers g8, g7 and h7, so Black has no
    // move.
    place("7k/5Q2/6K1/8/8/8/8/8");
    // Picks the entry of game_record that must receive the draw mark.
    last_played = 4;
    format_move(0, 0, 0);
    move_buffer[0].score = -29999;
    announce_move();
    EXPECT_EQ(panel_row(4), "The Game Is A Draw!");
    EXPECT_EQ(square_rows(dev->display, 63), "▒ ┼ ▒▒|▒║K║▒▒|▒╚═╝▒▒");
    EXPECT_EQ(game_state.game_over, 1);
    EXPECT_EQ(game_record[4].marks & GM_DRAW, GM_DRAW);
    EXPECT_EQ(dev->speaker.tones.size(), 36u);
}

TEST_F(thinking_display_test, computer_mates_with_its_move) {
    // The rook goes from a8 to a1 and mates the king on g1 behind its own pawns. Square 6 is g1,
    // where the fallen king must appear.
    place("r5k1/8/8/8/8/8/5PPP/6K1");
    computer_moved(56, 0, 29998);
    announce_move();
    EXPECT_EQ(panel_row(4), "Checkmate! Orvandelkin Wins!");
    EXPECT_EQ(square_rows(dev->display, 6), "▒ ═╗▒▒|▒+K║▒▒|▒ ═╝▒▒");
    EXPECT_EQ(dev->display.attribute(22, 38), 0x70);
}

struct announcement_case {
    int score;
    uint16_t flags;
    const char* row4;    // what row 4 of the panel says
    int16_t mate_moves;  // mate_moves afterwards
    int16_t game_over;   // game_over afterwards
    int warning_tones;   // tones of 600 Hz played
};

TEST_F(thinking_display_test, announcement_by_score) {
    // The move count is (29998 - score) / 2: 29996 gives 1, 29994 gives 2 and 29001 gives 997 / 2
    // = 498, rounded down. Scores of exactly 29000 and -29000 are still reported as plain numbers,
    // and mate_moves is -1 whenever no mate count is announced.
    const announcement_case cases[] = {
        {29996, 0, "Mate In 1 Move(s)!", 1, 0, 1},     {29994, 0, "Mate In 2 Move(s)!", 2, 0, 1},
        {29000, 0, "Score = 29000.", -1, 0, 0},        {29001, 0, "Mate In 498 Move(s)!", 498, 0, 1},
        {-29001, 0, "You will soon win!", -1, 0, 0},   {-29000, 0, "Score = -29000.", -1, 0, 0},
        {150, DRAWN, "The Game Is A Draw!", -1, 1, 0},
    };
    for (const announcement_case& c : cases) {
        SCOPED_TRACE(c.score);
        // Each case needs a fresh screen and an empty tone list, or the tones of the case before
        // would be counted again.
        SetUp();
        // With both flags already set, the resignation question and the seven-second message stay
        // away. Otherwise scores this large would bring them up, with a key to wait for or a 600
        // Hz tone of their own.
        thinking.resign_offered = 1;
        thinking.resign_urged = 1;
        const line_table line = line_of(6);
        // Stores the line that mate_line is compared with below.
        show_iteration(c.score, line.data(), '.');
        computer_moved(52, 36, c.score, c.flags);
        announce_move();
        EXPECT_EQ(panel_row(4), c.row4);
        EXPECT_EQ(thinking.mate_moves, c.mate_moves);
        EXPECT_EQ(game_state.game_over, c.game_over);
        // The draw announcement plays one 600 Hz tone itself, which is taken off before comparing.
        EXPECT_EQ(tones_at(600) - (c.flags & DRAWN ? 1 : 0), c.warning_tones);
        if (c.mate_moves > 0) {
            EXPECT_EQ(thinking.mate_line, line);
        }
        if (c.flags & DRAWN) {
            EXPECT_EQ(game_record[1].marks & GM_DRAW, GM_DRAW);
        }
    }
}

TEST_F(thinking_display_test, resignation_offered_once_and_refused) {
    computer_moved(52, 36, -2001);
    // The x is no answer and is passed over; the capital N refuses. Both keys must be used up.
    dev->keyboard.push_text("xN");
    announce_move();
    EXPECT_EQ(thinking.resign_offered, 1);
    EXPECT_EQ(game_state.game_over, 0);
    EXPECT_TRUE(dev->keyboard.raw.empty());
    EXPECT_EQ(board_row(12).find("You have"), std::string::npos);  // the box is gone

    // Lost again at the next turn: only the move is reported.
    computer_moved(36, 28, -2500);
    // No key is queued now, so a second question would end the test with keyboard_exhausted.
    announce_move();
    EXPECT_EQ(panel_row(3), "My Move: Pawn   From e5 To e4.");
    EXPECT_EQ(game_state.game_over, 0);
}

TEST_F(thinking_display_test, resignation_accepted) {
    computer_moved(52, 36, -2001);
    // Set after computer_moved, which would put it back to 1.
    last_played = 7;
    dev->keyboard.push_char('y');
    announce_move();
    EXPECT_EQ(game_state.game_over, 1);
    EXPECT_EQ(game_record[7].marks & GM_RESIGNED, GM_RESIGNED);
}

TEST_F(thinking_display_test, getting_dusted_shown_for_seven_seconds_once) {
    computer_moved(52, 36, 2001);
    const int64_t slept_before = dev->clock.slept_ms;
    announce_move();
    EXPECT_EQ(thinking.resign_urged, 1);
    EXPECT_GE(dev->clock.slept_ms - slept_before, 6000);
    EXPECT_EQ(tones_at(600), 1);
    const int32_t sleeps = dev->clock.sleep_calls;
    announce_move();
    // The second call still sleeps a little while it shows the move, so the limit leaves room for
    // that instead of asking for zero.
    EXPECT_LT(dev->clock.sleep_calls - sleeps, 100);  // no second seven-second wait
}

TEST_F(thinking_display_test, alarm_rings_until_a_key_only_when_allowed) {
    user_options.alarm_on = 1;
    computer_moved(52, 36, 0);
    // The waiting key ends the alarm after its first round; five of the ten tones in a round are
    // at 1200 Hz.
    dev->keyboard.push_char(' ');
    announce_move();
    EXPECT_TRUE(dev->keyboard.raw.empty());
    EXPECT_EQ(tones_at(1200), 5);  // one round of the alarm, ten tones

    user_options.think_ahead = 1;
    dev->speaker.tones.clear();
    dev->keyboard.push_char(' ');
    announce_move();
    // With think ahead on the alarm must not ring, and the queued key is left for whoever reads
    // next.
    EXPECT_EQ(dev->keyboard.raw.size(), 1u);
    EXPECT_EQ(tones_at(1200), 0);
}

TEST_F(thinking_display_test, principal_variation_page) {
    const line_table line = line_of(4);
    show_iteration(-120, line.data(), '.');
    move_buffer[0].score = -120;
    // Taken after show_iteration has drawn its panel, since that is the picture the page must put
    // back.
    const std::string before = dev->display.screen_text();
    dev->keyboard.push_char('q');
    std::string page;
    // The page is read before the key restores the screen: run it with the key queued and look
    // at what the slots put back, then at the page drawn a second time with no key.
    show_line_screen();
    EXPECT_EQ(dev->display.screen_text(), before);
    // With no key queued the read throws before the screen is restored, so the page is still there
    // for the row checks below.
    EXPECT_THROW(show_line_screen(), keyboard_exhausted);
    EXPECT_EQ(row(2), "                              PRINCIPAL VARIATION");
    EXPECT_EQ(row(5), "                                Score:    -120");
    EXPECT_EQ(row(8), "                           b2b3                c2c3");
    EXPECT_EQ(row(9), "                           d2d3                e2e3");
    EXPECT_EQ(row(24), "                          Hit Any Key To Continue ...");
}

TEST_F(thinking_display_test, principal_variation_of_a_mate) {
    const line_table line = line_of(3);
    show_iteration(29996, line.data(), '.');
    // The score is 29998 - 2, so the page reports a mate in one move in place of the number.
    move_buffer[0].score = 29996;
    EXPECT_THROW(show_line_screen(), keyboard_exhausted);
    EXPECT_EQ(row(5), "                              Mate In 1 Move(s)!");
}

TEST_F(thinking_display_test, notice_box_puts_back_what_it_covered) {
    // An earlier full-screen save in the same slot must not leak into the restore.
    const line_table line = line_of(4);
    show_iteration(5, line.data(), '.');
    dev->keyboard.push_char(' ');
    show_line_screen();
    // Redrawing the board makes the screen differ from the one saved by the page above, so a
    // restore from that older copy would fail the comparison.
    place("4k3/8/8/8/8/8/8/4K3");
    const std::string before = dev->display.screen_text();
    // The box is gone when notice_box returns, so it can be found only in the screens kept while
    // it waited for the key.
    watch_screen();
    dev->keyboard.push_extended(72);  // an arrow key: its scan code goes with it
    notice_box("Some Notice.");
    EXPECT_TRUE(seen("Some Notice."));
    EXPECT_EQ(dev->display.screen_text(), before);
    EXPECT_TRUE(dev->keyboard.raw.empty());
}

TEST_F(thinking_display_test, principal_variation_needs_think_ahead_off) {
    user_options.think_ahead = 1;
    // No key is queued, so the exception leaves the message on the screen, where the rows can be
    // read with parts of the board still visible to its left.
    EXPECT_THROW(show_line_screen(), keyboard_exhausted);
    EXPECT_EQ(dev->display.beeps, 2);
    EXPECT_EQ(row(11), " ▒▒▒▒║           You Must Toggle Think Ahead Off To Use This Option.           ║");
    EXPECT_EQ(row(12), " ▓▓▓▓║                     Hit Any Key To Continue                             ║");
    EXPECT_EQ(dev->display.attribute(11, 20), 0x74);
}

}  // namespace
