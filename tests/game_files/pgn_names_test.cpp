// SPDX-License-Identifier: GPL-3.0-or-later
// The PGN export writes what the world outside reads as UTF-8: a name typed in the game's code page
// comes out as the terminal shows it.

#include <gtest/gtest.h>

#include <string>

#include "game/game_state.h"
#include "game_files/pgn_export.h"
#include "game_files/saved_games.h"
#include "platform/memory/memory_devices.h"
#include "position/board_model.h"
#include "tests/game_files/fixture_files.h"
#include "toolkit/windows.h"

namespace {

struct name_case {
    const char* name;      // code page 437 bytes, blank-padded as the name dialog leaves them
    const char* expected;  // the White tag's value
};

TEST(pgn_names, code_page_437_names_are_written_as_utf8) {
    install_memory_devices();
    toolkit_init();
    init_distances();
    init_ray_tables();
    const name_case cases[] = {
        {"Ren\x82 M\x81ller", "René Müller"},
        {"\x9B\x01 \xC9\xCD\xBB", "¢☺ ╔═╗"},
        {"Ann \"\x84\" \\", "Ann \\\"ä\\\" \\\\"},
    };
    const std::string file = read_fixture("two_moves.sav");
    for (const name_case& c : cases) {
        SCOPED_TRACE(c.expected);
        saved_game game;
        ASSERT_EQ(parse_saved_game(file.data(), file.size(), game), SAVED_GAME_OK);
        std::string name = c.name;
        name.resize(SAVED_NAME_SIZE, ' ');
        for (int i = 0; i < SAVED_NAME_SIZE; i++) game.player_name[i] = name[i];
        std::string text;
        std::string error;
        ASSERT_TRUE(export_pgn(game, "2026.01.02", text, error)) << error;
        EXPECT_NE(text.find("[White \"" + std::string(c.expected) + "\"]\n"), std::string::npos) << text;
    }
}

}  // namespace
