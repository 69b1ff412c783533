// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fstream>
#include <sstream>
#include <string>

// The bytes of a fixture file under tests/game_files/data; empty when there is none.
inline std::string read_fixture(const char* name) {
    std::ifstream in(std::string(OCHESS_SOURCE_DIR) + "/tests/game_files/data/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
