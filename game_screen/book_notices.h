// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the screen shows of the opening book: the box that lists the openings as the book is read,
// and the name of an opening the computer enters.

// Makes the whole book current again for a new game or a restore, reading the file the first
// time it is found, with the names shown in a box as they are read; then blanks the notice row,
// which also clears the "Initializing ..." left by the start-up.
void read_book();

// Shows name for five seconds when openings are announced and it is not the one shown last;
// null shows nothing.
void announce_book_opening(const char* name);
