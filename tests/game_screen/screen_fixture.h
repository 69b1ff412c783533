#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/memory/memory_devices.h"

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

    // Queues text as typed keys, each followed by nothing; enter adds an Enter.
    void type(const char* text, bool enter = true);
};

// The text of one square as the board shows it: its three rows of six characters.
std::string square_rows(const memory_display& display, int square);
