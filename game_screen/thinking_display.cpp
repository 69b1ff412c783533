#include "game_screen/thinking_display.h"

thinking_data thinking;

void show_thinking_header(int) {}
void show_iteration(int score, const uint16_t* line, char) {
    thinking.shown_score = static_cast<int16_t>(score);
    for (int i = 0; i < LINE_SIZE; i++) thinking.shown_line[i] = line[i];
}
void show_my_move() {}
void announce_move() {}
void show_line_screen() {}
void notice_box(const char*) {}
