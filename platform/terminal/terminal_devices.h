#pragma once

// The game's back ends: the terminal (ncursesw) for the display, the keyboard and the mouse; ALSA
// for the speaker; CUPS for the printer; the system's files, clock and process exit.

// Sets the locale, checks that standard input and output are a terminal (otherwise a message on
// standard error and exit status 1), starts the terminal, waits until it is at least 80 x 25, and
// installs every real device into `devices`. The terminal is restored on every way out: exit,
// SIGINT, SIGTERM, SIGHUP, and the process device's exits.
void install_terminal_devices();

// Puts the terminal back as it was (cursor, echo, colours, mouse reporting); harmless when it was
// never started or is already restored.
void restore_terminal();
