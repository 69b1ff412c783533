// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_files/pgn_export.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "control/new_game.h"
#include "game/game_state.h"
#include "game_files/saved_games.h"
#include "platform/memory/memory_devices.h"
#include "position/make_unmake.h"
#include "position/san.h"
#include "toolkit/windows.h"

namespace {

const std::string DATA_DIR = std::string(OCHESS_SOURCE_DIR) + "/tests/game_files/data/";

std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class pgn_test : public ::testing::Test {
  protected:
    void SetUp() override {
        install_memory_devices();
        toolkit_init();
        init_distances();
        init_ray_tables();
    }

    // The PGN of a saved game's text, dated 2026.01.02; false when it is refused.
    bool export_text(const std::string& contents, std::string& text, std::string& error) {
        saved_game game;
        if (parse_saved_game(contents.data(), contents.size(), game) != SAVED_GAME_OK) {
            error = "parse";
            return false;
        }
        return export_pgn(game, "2026.01.02", text, error);
    }
};

struct pgn_case {
    const char* file;      // fixture under tests/game_files/data
    const char* expected;  // the whole PGN text
};

// Castling both ways, en passant by each side, under-promotion, promotion with a capture, a file
// disambiguation and a check; mate by either side; a resignation by the human (an entry of its own)
// and by the computer (on its move); an edited start with Black to move; stalemate.
const pgn_case PGN_CASES[] = {
    {"special_moves.sav", R"pgn([Event "ochess game"]
[Site "?"]
[Date "2026.01.02"]
[Round "-"]
[White "Ada \"Q\" Lovelace"]
[Black "Orvandelkin"]
[Result "*"]

1. e4 d5 2. e5 f5 3. exf6 Nc6 4. fxg7 Bd7 5. gxh8=N e6 6. Nf3 Qe7 7. Be2 O-O-O
8. O-O d4 9. c4 dxc3 10. d3 cxb2 11. Nbd2 bxa1=Q 12. Qa4 Qxc1 13. Rxc1 Nb4
14. Rxc7+ Kxc7 *
)pgn"},
    {"scholars_mate.sav", R"pgn([Event "ochess game"]
[Site "?"]
[Date "2026.01.02"]
[Round "-"]
[White "Ada \"Q\" Lovelace"]
[Black "Orvandelkin"]
[Result "1-0"]

1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7# 1-0
)pgn"},
    {"fools_mate.sav", R"pgn([Event "ochess game"]
[Site "?"]
[Date "2026.01.02"]
[Round "-"]
[White "Ada \"Q\" Lovelace"]
[Black "Orvandelkin"]
[Result "0-1"]

1. f3 e5 2. g4 Qh4# 0-1
)pgn"},
    {"human_resigns.sav", R"pgn([Event "ochess game"]
[Site "?"]
[Date "2026.01.02"]
[Round "-"]
[White "Ada \"Q\" Lovelace"]
[Black "Orvandelkin"]
[Result "0-1"]

1. e4 c5 2. Nf3 d6 {White resigns.} 0-1
)pgn"},
    {"computer_resigns.sav", R"pgn([Event "ochess game"]
[Site "?"]
[Date "2026.01.02"]
[Round "-"]
[White "Orvandelkin"]
[Black "Ada \"Q\" Lovelace"]
[Result "0-1"]

1. d4 d5 2. c4 {White resigns.} 0-1
)pgn"},
    {"edited_start.sav", R"pgn([Event "ochess game"]
[Site "?"]
[Date "2026.01.02"]
[Round "-"]
[White "Orvandelkin"]
[Black "Ada \"Q\" Lovelace"]
[Result "1-0"]
[SetUp "1"]
[FEN "6k1/5ppp/8/8/8/8/5PPP/R5K1 b - - 0 1"]

1... Kh8 2. Ra8# 1-0
)pgn"},
    {"stalemate.sav", R"pgn([Event "ochess game"]
[Site "?"]
[Date "2026.01.02"]
[Round "-"]
[White "Orvandelkin"]
[Black "Ada \"Q\" Lovelace"]
[Result "1/2-1/2"]
[SetUp "1"]
[FEN "7k/8/5Q2/8/8/8/8/6K1 w - - 0 1"]

1. Qf7 1/2-1/2
)pgn"},
};

TEST_F(pgn_test, fixture_games_give_their_pgn) {
    for (const pgn_case& c : PGN_CASES) {
        SCOPED_TRACE(c.file);
        std::string text;
        std::string error;
        ASSERT_TRUE(export_text(read_file(DATA_DIR + c.file), text, error)) << error;
        EXPECT_EQ(text, c.expected);
    }
}

// Replaces the first occurrence of from in text.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(pgn_test, records_that_do_not_replay_are_refused) {
    const std::string good = read_file(DATA_DIR + "scholars_mate.sav");
    // 3100 is e2e4 (12 << 8 | 28); the board in the file is the one after the seven moves.
    const std::string cases[] = {
        replaced(good, "\r\n3100 ", "\r\n3099 "),    // a move from an empty square
        replaced(good, "\r\n3100 ", "\r\n3092 "),    // e2e3: the board no longer fits the moves
        replaced(good, "\r\n13348 ", "\r\n15420 "),  // e7e5 replaced by a move that jumps
        good + "3100 0 0 0 0 0 0 0\r\n",             // a move after the mate
    };
    for (const std::string& bad : cases) {
        std::string text;
        std::string error;
        EXPECT_FALSE(export_text(bad, text, error));
        EXPECT_FALSE(error.empty());
    }
}

struct san_case {
    const char* placement;  // FEN placement; men on their start squares count as unmoved
    int side;               // side to move
    const char* move;       // from and to squares, with a promotion letter
    const char* san;        // expected
};

const san_case SAN_CASES[] = {
    {"4k3/8/8/R7/8/8/8/R3K3", WHITE, "a1a3", "R1a3"},     // rooks on one file: the rank
    {"4k3/8/8/8/8/8/8/R4RK1", WHITE, "a1d1", "Rad1"},     // rooks on one rank: the file
    {"4k3/8/8/8/8/Q7/8/Q1Q1K3", WHITE, "a1b2", "Qa1b2"},  // both needed
    {"4k3/8/8/8/8/8/8/4K2R", WHITE, "e1g1", "O-O"},
    {"5k2/8/8/8/8/8/8/4K2R", WHITE, "e1g1", "O-O+"},  // the rook gives check
    {"r3k3/8/8/8/8/8/8/4K3", BLACK, "e8c8", "O-O-O"},
    {"3rk3/2P5/8/8/8/8/8/4K3", WHITE, "c7d8n", "cxd8=N"},  // under-promotion with capture
    {"4k3/8/8/8/8/8/p7/4K3", BLACK, "a2a1q", "a1=Q+"},
    {"k7/8/1K6/8/8/8/8/7R", WHITE, "h1h8", "Rh8#"},
    {"k7/8/1K6/8/8/8/8/N6R", WHITE, "a1b3", "Nb3"},
};

TEST_F(pgn_test, san_of_single_moves) {
    for (const san_case& c : SAN_CASES) {
        SCOPED_TRACE(c.placement);
        reset_game_state();
        position.clear_men();
        int rank = 7;
        int file = 0;
        for (const char* p = c.placement; *p != 0; p++) {
            if (*p == '/') {
                rank--;
                file = 0;
            } else if (*p >= '1' && *p <= '8') {
                file += *p - '0';
            } else {
                const int square = square_at(rank, file++);
                position.board[square].kind =
                    static_cast<int16_t>(std::string(" pnbrqk").find(static_cast<char>(std::tolower(*p))));
                position.board[square].side = static_cast<int16_t>(std::isupper(*p) ? WHITE : BLACK);
            }
        }
        for (int s = 0; s < SQUARE_COUNT; s++)
            position.touch_count[s] = position.board[s].kind == start_kind[s] ? 0 : 10;
        refresh_position_data();
        const int from = square_at(c.move[1] - '1', c.move[0] - 'a');
        const int to = square_at(c.move[3] - '1', c.move[2] - 'a');
        const int promotion = c.move[4] == 0 ? 0 : static_cast<int>(std::string(" pnbrqk").find(c.move[4]));
        ply_first[1] = 0;
        list_moves(c.side, 1);
        const move_node* chosen = nullptr;
        for (int i = ply_first[1]; i < ply_first[2]; i++) {
            const move_node& node = move_buffer[i];
            if (node.from == from && node.to == to &&
                ((node.flags & PROMOTION) == 0 || (node.flags & PROMO_KIND) == promotion)) {
                chosen = &node;
            }
        }
        ASSERT_NE(chosen, nullptr);
        const move_node move = *chosen;
        const position_data before = position;
        EXPECT_EQ(format_san(c.side, move), c.san);
        // The move is taken back: the board and what the generators read are as they were.
        EXPECT_EQ(position.kinds(), before.kinds());
        EXPECT_EQ(position.sides(), before.sides());
        EXPECT_EQ(position.touch_count, before.touch_count);
        EXPECT_EQ(position.material, before.material);
        EXPECT_EQ(position.ep_target, before.ep_target);
        EXPECT_EQ(position.castled_flag, before.castled_flag);
    }
}

std::string run_pgn(const std::string& path, int& status) {
    const std::string out = ::testing::TempDir() + "ochess_pgn_" + std::to_string(getpid()) + ".out";
    const std::string command =
        "'" + std::string(OCHESS_BINARY_DIR) + "/ochess-tool' pgn '" + path + "' >'" + out + "' 2>&1";
    const int raw = std::system(command.c_str());
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return read_file(out);
}

TEST_F(pgn_test, tool_dates_the_game_by_its_file_and_refuses_others) {
    const std::string copy = ::testing::TempDir() + "ochess_dated_" + std::to_string(getpid()) + ".sav";
    std::filesystem::copy_file(DATA_DIR + "fools_mate.sav", copy,
                               std::filesystem::copy_options::overwrite_existing);
    std::tm noon{};
    noon.tm_year = 2024 - 1900;
    noon.tm_mon = 2;
    noon.tm_mday = 5;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&noon));
    std::filesystem::last_write_time(copy, std::chrono::file_clock::from_sys(when));
    int status = -1;
    const std::string text = run_pgn(copy, status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(text.find("[Date \"2024.03.05\"]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("1. f3 e5 2. g4 Qh4# 0-1\n"), std::string::npos) << text;

    const std::string damaged = ::testing::TempDir() + "ochess_damaged_" + std::to_string(getpid()) + ".sav";
    std::ofstream(damaged, std::ios::binary)
        << replaced(read_file(DATA_DIR + "fools_mate.sav"), "\r\n", "\r\nnot a number");
    const std::string refusals[] = {damaged, ::testing::TempDir() + "no_such_file.sav", ::testing::TempDir()};
    for (const std::string& path : refusals) {
        SCOPED_TRACE(path);
        const std::string message = run_pgn(path, status);
        EXPECT_EQ(status, 2);
        EXPECT_NE(message.find("ochess-tool pgn:"), std::string::npos) << message;
    }
}

}  // namespace
