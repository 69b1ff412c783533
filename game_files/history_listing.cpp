// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_files/history_listing.h"

#include <cstdio>
#include <cstring>

#include "devices/printer_errors.h"
#include "devices/sounds.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "game_screen/panel.h"
#include "platform/devices.h"
#include "position/board_model.h"
#include "position/scores.h"
#include "toolkit/menus.h"
#include "toolkit/messages.h"
#include "toolkit/windows.h"

namespace {

constexpr int DATE_SIZE = 21;               // "MM/DD/YYYY  hh:mm:ss" and a zero
constexpr int PRINTER_FAILURE_SECONDS = 3;  // how long a printer failure stays readable

char history_date[DATE_SIZE];  // the date and time of the command, for the printed header

const menu_item MEDIA_MENU[] = {
    {1, "Return To Main Menu", "", ""},
    {2, "Print To Printer", "", ""},
    {3, "Print To Screen", "", ""},
    {-1, nullptr, nullptr, nullptr},
};

const char* white_name() {
    return game_state.computer_side == WHITE ? game_state.computer_name.data()
                                             : game_state.player_name.data();
}
const char* black_name() {
    return game_state.computer_side == WHITE ? game_state.player_name.data()
                                             : game_state.computer_name.data();
}

history_move_text entry_move_text(int i) {
    const game_entry& e = game_record[i];
    return format_history_move(e.move, e.marks, e.captured_kind);
}

history_score_text entry_score_text(int i) {
    return format_history_score(game_record[i].score, game_record[i].depth);
}

// The page heads of the screen listing.
void page_heads() {
    char heads[96];
    print_at(0, 0, "           White                             Black");
    std::snprintf(heads, sizeof heads, "Move    %s Score Depth  %s Score Depth", white_name(), black_name());
    print_at(1, 3, heads);
}

// "Hit Any Key To Continue ..." on the bottom row, then one raw keystroke (both bytes of an
// extended key).
void wait_page_key() {
    colour_title();
    print_at(24, 26, "Hit Any Key To Continue ...");
    colour_normal();
    devices.display->flush();
    if (devices.keyboard->read_raw() == 0) devices.keyboard->read_raw();
}

// The printer's failure on the prompt line: two beeps and the text in the alert colour. The main
// menu blanks the prompt lines as soon as it is drawn again, so the text is held for a moment.
void printer_failure(const char* text) {
    devices.display->beep();
    devices.display->beep();
    colour_alert();
    print_at(PROMPT_ROW, PANEL_LEFT, text);
    colour_normal();
    wait_seconds(PRINTER_FAILURE_SECONDS);
}

// The square's name in coordinate notation, written at out[0] and out[1].
void put_square(char* out, int square) {
    out[0] = static_cast<char>('a' + square % 8);
    out[1] = static_cast<char>('1' + square / 8);
}

}  // namespace

history_move_text format_history_move(move_code move, int marks, int captured_kind) {
    history_move_text text{};
    put_square(&text[0], code_from(move));
    text[2] = captured_kind != 0 || (marks & GM_EN_PASSANT) ? 'x' : '-';
    put_square(&text[3], code_to(move));
    // The human's resignation is an entry without a move: no squares, only its mark.
    if (move == 0) std::memset(&text[0], ' ', 5);
    // Promoted kinds: 2 knight, 3 bishop, 4 rook, 5 queen.
    static constexpr const char* PROMOTION_LETTERS = "  NBRQ  ";
    text[5] = PROMOTION_LETTERS[(marks >> 8) & 7];
    const char* tail = "      ";
    if (marks & GM_RESIGNED)
        tail = "Resign";
    else if (marks & GM_DRAW)
        tail = "Draw  ";
    else if (marks & GM_CHECK)
        tail = "+     ";
    else if (marks & GM_FINAL)
        tail = "++    ";
    std::memcpy(&text[6], tail, 6);
    text[HISTORY_MOVE_SIZE] = 0;
    return text;
}

history_score_text format_history_score(int score, int depth) {
    history_score_text text{};
    if (score > MATE_BOUND)
        std::snprintf(text.data(), text.size(), " Mate %1d   %2d", (MATES_AT_ONCE - score) / 2, depth);
    else
        std::snprintf(text.data(), text.size(), " %5d    %2d", score, depth);
    return text;
}

std::string format_printed_history(const char* date) {
    std::string out;
    char text[160];
    if (game_clock.seconds_per_move == 0)
        std::snprintf(text, sizeof text, "\n\nLEVEL: %d Moves In %d Minutes                    %s",
                      game_clock.control_moves, game_clock.control_minutes, date);
    else
        std::snprintf(text, sizeof text, "\n\nLEVEL: %ld Seconds Per Move                        %s",
                      static_cast<long>(game_clock.seconds_per_move), date);
    out += text;
    out += "\n\n                White                             Black";
    std::snprintf(text, sizeof text, "\n   Move   %s Score Depth  %s Score Depth\n", white_name(),
                  black_name());
    out += text;
    out += "   -------------------------------------------------------------------------\n";
    for (int i = 0; i <= last_played && i < MAX_GAME_PLIES; ++i) {
        if (i % 2 == 0) {
            std::snprintf(text, sizeof text, "\n  %3d.", (i + 2) / 2);
            out += text;
        }
        out += "         ";
        out += entry_move_text(i).data();
        out += " ";
        out += entry_score_text(i).data();
    }
    out += "\f";
    return out;
}

void print_history_listing() {
    if (printer_ready("LPT1") == 0) {
        printer_failure("Printer Error.");
        return;
    }
    print_at(PROMPT_ROW, PANEL_LEFT, "              ");
    if (!devices.printer->begin_job()) {
        printer_failure("Can't Open Printer.");
        return;
    }
    print_at(PROMPT_ROW, PANEL_LEFT, "                   ");
    std::string text = format_printed_history(history_date);
    bool written = devices.printer->write_text(text.data(), static_cast<int>(text.size()));
    // The job goes to the spooler only now; a refusal there is the same failure as a closed device.
    if (!devices.printer->end_job() || !written) printer_failure("Can't Open Printer.");
}

void show_history_screen() {
    save_window(2, {0, 0, 23, 79});
    save_window(3, {24, 0, 24, 78});
    clear_area(0, 0, 24, 79);
    page_heads();
    int row = 2;
    for (int i = 0; i <= last_played && i < MAX_GAME_PLIES; ++i) {
        if (row >= 22 && i % 2 == 0) {
            row = 2;
            wait_page_key();
            clear_area(0, 0, 24, 79);
            page_heads();
        }
        int col = 45;
        if (i % 2 == 0) {
            ++row;
            char number[16];
            std::snprintf(number, sizeof number, "%3d.", (i + 2) / 2);
            print_at(row, 2, number);
            col = 11;
        }
        print_at(row, col, entry_move_text(i).data());
        print_at(row, col + 20, entry_score_text(i).data());
    }
    wait_page_key();
    restore_window(2, {0, 0, 23, 79});
    restore_window(3, {24, 0, 24, 78});
}

void print_history() {
    format_date_time(history_date);
    clear_area(MENU_TOP, PANEL_LEFT, PROMPT_ROW, PANEL_RIGHT);
    for (;;) {
        titled_frame(MENU_TOP, PANEL_LEFT, 10, PANEL_RIGHT, "Select Print Media");
        show_menu(MENU_TOP, PANEL_LEFT, MEDIA_MENU);
        switch (choose_menu(0)) {
            case 1:
                return;
            case 2:
                print_history_listing();
                return;
            case 3:
                show_history_screen();
                return;
            default:
                break;
        }
    }
}
