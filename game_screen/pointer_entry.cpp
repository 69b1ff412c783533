#include "game_screen/pointer_entry.h"

pointer_entry_data pointer_entry;

int square_at_pointer(int, int) { return 0; }
int cursor_entry(candidate_text& text) {
    text = {};
    return ENTRY_ESC;
}
int click_entry(candidate_text& text) {
    text = {};
    return ENTRY_ESC;
}
void choose_input_method() {}
