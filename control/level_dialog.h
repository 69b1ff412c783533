// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main-menu command "Set The Level Of Play": tournament play or a fixed time per move.
void level_dialog();
