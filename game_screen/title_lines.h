// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The title lines at the top of the panel: "White:" and "Black:" with the players' names, and
// "Level:" with the level of play. Everything that changes a name, the sides or the level shows it
// through these, so that the three lines always read the same way.

// The three lines as the game screen first shows them: the labels, the names, and the level the
// program starts with. Leaves colour_normal selected.
void show_title_lines();

// The names: White's player on row 0 and Black's on row 1, the computer's name on the row of the
// side it plays. Leaves colour_normal selected.
void show_title_names();

// The human's name alone, on the row of the side the human plays.
void show_player_name();

// Blanks the level line and writes the time control there: "%d Moves In %d Minutes", or with
// per_move "%d Seconds Per Move". Leaves colour_normal selected.
void show_level(bool per_move);
