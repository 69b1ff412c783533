// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Pop-ups of the toolkit: the error or warning box that points at a field, the help viewer with its
// one-line alert, and the current date and time as text.

inline constexpr int HELP_TOPIC_SIZE = 16;  // up to 15 characters and the ending zero
using help_topic_text = std::array<char, HELP_TOPIC_SIZE>;

// The help files: one a topic, named as the topic, in this directory. It is looked for where the
// opening book is: the current directory, the installed data directory, beside the program.
inline constexpr const char* HELP_DIRECTORY = "help/";
// A help text is a page or two: a larger file, or one holding a zero byte (no text at all), is
// passed over as a missing one.
inline constexpr std::size_t HELP_MAX_SIZE = 64 * 1024;
inline constexpr int HELP_LINE_SIZE = 77;   // characters read at a time from a help file
inline constexpr int HELP_PAGE_LINES = 20;  // lines to a page, shown on rows 1 to 20
inline constexpr int HELP_SLOT = 9;         // the window slot of the help viewer
inline constexpr int ALERT_SLOT = 10;       // the window slot of alert_line

inline constexpr int MESSAGE_ERROR = 1;    // message_box kind: "ERROR---->"
inline constexpr int MESSAGE_WARNING = 0;  // message_box kind: "WARNING---->"
inline constexpr int MESSAGE_SLOT = 2;     // the window slot of message_box
inline constexpr int MESSAGE_WIDTH = 73;   // the message line inside the box, padded or cut

inline constexpr int DATE_TIME_SIZE = 21;  // "12/17/1991  07:30:05" and the ending zero
using date_time_text = std::array<char, DATE_TIME_SIZE>;

extern help_topic_text help_topic;  // the topic F1 shows; empty: there is no help
extern int16_t help_showing;        // 1 while the help viewer runs, so F1 does not open it again

// Makes topic (cut to 15 characters) the one F1 shows: each screen names its own on entry.
void set_help_topic(const char* topic);

// Where the help files are looked for, for a program in program_directory (no final slash); with ""
// (not known, as at start) only the current directory's help/.
void set_help_places(const std::string& program_directory);

// Shows "ERROR---->text" (kind 1) or "WARNING---->text" (kind 0) in a box above a field on a row
// below 12, else below it, joined to the field at (row, col) by a line; beeps twice, waits for a key,
// then puts the screen back and selects colour_normal.
void message_box(int kind, const char* text, int row, int col);

// Pages through the help file of help_topic, 20 lines at a time, or says on row 23 that there is no
// help. The screen and the drawing state are as before when it returns.
void show_help();

// Shows text on the row in colour_alert with two beeps, waits for a key, puts the row back and
// selects colour_normal.
void alert_line(const char* text, int row);

// Writes the local date and time as "MM/DD/YYYY  hh:mm:ss" into buffer, which needs 21 characters.
void format_date_time(char* buffer);
