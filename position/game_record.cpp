// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/game_record.h"

// Defines the global ply record with its two indexes, and their reset.
game_record_table game_record;
int16_t last_played = -1;
int16_t irreversible_at = 0;

void reset_game_record() {
    last_played = -1;
    irreversible_at = 0;
    // Starts at 0, past guard entry -1.
    for (int i = 0; i < GAME_RECORD_SIZE; i++) game_record[i].marks = 0;
}
