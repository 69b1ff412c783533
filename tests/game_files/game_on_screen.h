// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "control/new_game.h"
#include "devices/printer_errors.h"
#include "game_screen/board_display.h"
#include "platform/memory/memory_devices.h"
#include "position/board_model.h"
#include "toolkit/windows.h"

// A new game on the screen of the in-memory machine, its board drawn, as the saved-game menus and
// the import find it when the player starts them; files() is the folder they read and write.
class game_on_screen_test : public ::testing::Test {
  public:
    memory_devices* machine = nullptr;

    void SetUp() override {
        machine = &install_memory_devices();
        install_critical_error_handler();
        toolkit_init();
        init_distances();
        init_ray_tables();
        new_game();
        draw_board(0);
    }

    std::map<std::string, std::string>& files() { return machine->files.files; }
};
