// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "position/board_model.h"
#include "position/move_generation.h"

// The engine's start-up for one test: in-memory devices, the screen, the distance and ray tables,
// and a new game's state. Positions come from FEN text through the tool's set-up.
class position_test : public ::testing::Test {
  protected:
    void SetUp() override;

    // Sets up fen (which must be valid) and returns the side to move.
    int set_fen(const char* fen);

    // The moves of the list of ply as text ("e2e4", "e7e8q"), in list order, blank-separated.
    static std::string list_text(int ply);
};

inline constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
inline constexpr const char* KIWIPETE_FEN =
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";

// Index of the entry from -> to (with PROMO_KIND kind when promoting, 0 otherwise) in the list of
// ply; -1 if absent.
int find_move(int ply, int from, int to, int kind = 0);

// The square named by text, "a1" .. "h8".
int sq(const char* text);
