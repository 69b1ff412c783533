// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "position/board_model.h"

// The move lists of the search's full-width nodes. Most of these nodes are refuted by the first
// move they try, and most often that is a capture scored above anything a quiet move could score:
// such a capture is picked first whatever the rest of the list holds. The list then begins with
// that capture alone, and only when it does not refute is the rest listed, exactly as list_moves
// would have listed it before the capture was searched: the same piece order, ordering context,
// history counters, last move and en passant square.

// Lists the moves of side for the full-width node at ply: the whole list, as list_moves does, or
// only the entry that would be picked first from it when that is sure.
void begin_move_list(int side, int ply);

// After the first entry of the list of ply has been searched: when the list was begun with it
// alone and go_on (it did not refute), lists the rest, leaves every entry where picking the first
// one from the whole list would have left it (the searched entry first) with its pick key, and
// returns the list's last index. Otherwise returns last unchanged.
int complete_move_list(int side, int ply, int last, bool go_on);

// Called before a history counter of side for a move from the square from changes: a list begun
// but not completed keeps the row of counters it would have been listed with.
void keep_history_row(int side, int from);

// Forgets every list begun: the start of a fresh search, or after a stopped one.
void reset_move_lists();
