// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A quick look at the game record before count_repetitions walks it square by square: the walk
// finds a repetition only where every square has been left as often as it has been reached since,
// and then the keys of the squares left and reached cancel out. When no stretch of the record back
// to the last irreversible move sums to zero, no placement there can equal the current one.

// False when the moves recorded after irreversible_at up to last_played cannot bring back any
// earlier placement, in which case count_repetitions finds none; true when they may. Reads the
// record only.
bool placement_may_repeat();
