// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory/memory_devices.h"

// Devices that keep a copy of the screen each time the program sleeps or reads a key, so that a
// test can see the boxes that are gone again by the time the command returns.
struct watching_clock : clock_device {
    memory_clock* inner = nullptr;
    memory_display* display = nullptr;
    std::vector<std::string>* screens = nullptr;
    int32_t seconds() override { return inner->seconds(); }
    int32_t ticks() override { return inner->ticks(); }
    calendar_fields local_time() override { return inner->local_time(); }
    void sleep_ms(int32_t milliseconds) override;
};
struct watching_keyboard : keyboard_device {
    memory_keyboard* inner = nullptr;
    memory_display* display = nullptr;
    std::vector<std::string>* screens = nullptr;
    bool key_waiting() override { return inner->key_waiting(); }
    int read_raw() override;
    bool wait_key(int32_t milliseconds) override { return inner->wait_key(milliseconds); }
};

// A fresh program for each screen test: in-memory devices, the toolkit started, the tables built,
// the game state and the game screen's own state reset, and the board drawn from the position.
class game_screen_test : public ::testing::Test {
  protected:
    memory_devices* dev = nullptr;

    void SetUp() override;

    // Places pieces from the board part of a FEN text (rank 8 first) for the human as White,
    // rebuilds the derived fields and redraws the board.
    void place(const char* board);

    // Row text of the board area (columns 0 to 49) and of the panel (columns 50 to 79), both with
    // trailing blanks removed.
    std::string board_row(int row) const;
    std::string panel_row(int row) const;
    // The whole row, trailing blanks removed.
    std::string row(int row) const;

    // From now on, keeps the screens shown while the program sleeps or reads a key.
    void watch_screen();
    // True when one of the kept screens has a row that contains text.
    bool seen(const std::string& text) const;
    std::vector<std::string> screens;
    watching_clock watch_clock;
    watching_keyboard watch_keyboard;

    // Queues text as typed keys, each followed by nothing; enter adds an Enter.
    void type(const char* text, bool enter = true);
};

// The text of one square as the board shows it: its three rows of six characters.
std::string square_rows(const memory_display& display, int square);
