// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

// The game's back ends: the terminal (ncursesw) for the display, the keyboard and the mouse; ALSA
// for the speaker; CUPS for the printer; the system's files, clock and process exit.

// Sets the locale, checks that standard input and output are a terminal (otherwise a message on
// standard error and exit status 1), starts the terminal, sends standard error to the log while the
// screen is up (platform/system/error_log.h), waits until the window is at least 80 x 25, and
// installs every real device into `devices`. The terminal is restored on every way out: exit,
// SIGINT, SIGTERM, SIGHUP, a fatal signal, the process device's exits, and the end of the terminal's
// input (a hang-up without the signal), which ends the game with status 129 as SIGHUP would.
void install_terminal_devices();

// Puts the terminal back as it was (cursor, echo, colours, mouse reporting, standard error); harmless
// when it was never started or is already restored.
void restore_terminal();

// Starts ncurses on the given streams with a terminal type (nullptr: $TERM), without touching
// `devices`; false, with nothing started, when the type is unknown. install_terminal_devices uses it
// on the standard streams, the tests on a pseudo-terminal.
bool start_terminal(FILE* output, FILE* input, const char* terminal_type);

// The terminal's devices, live between start_terminal and restore_terminal.
display_device& terminal_display();
keyboard_device& terminal_keyboard();
mouse_device& terminal_mouse();
clock_device& terminal_clock();  // the system's clock, sleeping in the terminal's input wait

// The text shown in place of the game while the window is smaller than 80 x 25.
inline constexpr const char* TOO_SMALL_TEXT =
    "ochess needs a terminal of at least 80 columns and 25 lines. Please make this window larger; "
    "the game goes on as soon as it fits. (Ctrl-C quits.)";
