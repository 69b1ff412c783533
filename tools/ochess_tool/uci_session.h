// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

// The engine as a Universal Chess Interface engine: commands in lines from a GUI, answers in lines
// back. The session plays the computer's turn of the game for every "go", with the game's clock
// and book, and stops the search through the search's poll, as a key press stops it in the game.

// The longest input line kept: no command comes near it, and a longer line is dropped as it is
// read, so that a GUI gone wrong cannot make the engine hold any amount of memory.
inline constexpr std::size_t MAX_INPUT_LINE = std::size_t{1} << 20;

// What read_line found.
inline constexpr int INPUT_LINE = 0;      // a line, in line
inline constexpr int INPUT_TOO_LONG = 1;  // a line longer than MAX_INPUT_LINE, dropped; line is empty
inline constexpr int INPUT_ENDED = 2;     // the end of input

// Where the session reads its commands. line_ready never blocks, so that the search can look for
// "stop" while it thinks.
struct uci_input {
    virtual ~uci_input() = default;
    virtual bool line_ready() = 0;                 // read_line would not wait
    virtual int read_line(std::string& line) = 0;  // waits for the next line: INPUT_LINE, ...
};

// The lines of a stream that already holds the whole input, as a test gives it.
struct stream_input : uci_input {
    std::istream& in;  // the commands, one a line
    explicit stream_input(std::istream& stream) : in(stream) {}
    bool line_ready() override;
    int read_line(std::string& line) override;
};

// Runs one session: handles the commands in the order they come until "quit", or until the end of
// input once every command read before it is handled, and writes every answer to out, in UTF-8,
// flushed line by line. Needs the engine started as the tool starts it (devices, screen,
// tables); puts its own keyboard (no keys) and clock (real time) into devices for the session and
// the previous ones back at the end. The opening book is read from "ochess.bk" in the current directory or
// beside the program, unless the in-memory files already hold one. Returns the exit status, 0.
int run_uci_session(uci_input& in, std::ostream& out);
