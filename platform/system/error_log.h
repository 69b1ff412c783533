// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Standard error while the game's screen is up. Libraries the game uses (a sound plug-in, the
// printing library) may write messages there, and on the terminal they would land over the board:
// between start_error_log and stop_error_log they go to a log file instead, or nowhere when no log
// can be made.

// The log's folder: $XDG_STATE_HOME/ochess, or $HOME/.local/state/ochess when XDG_STATE_HOME is unset
// or not an absolute path; "" when neither gives one. The arguments are the two variables' values
// (null when unset).
std::string error_log_directory(const char* state_home, const char* home);

// Points standard error at the log ($XDG_STATE_HOME/ochess/ochess.log, its folders made as needed),
// or at /dev/null when that cannot be opened, keeping the old standard error to put back. A log over
// 1 MB is started afresh. Does nothing when already started.
void start_error_log();

// Puts the standard error of before start_error_log back; nothing when it was not started. Safe in a
// signal handler.
void stop_error_log();
