// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <array>

#include "platform/memory/memory_devices.h"
#include "toolkit/input_fields.h"
#include "toolkit/menus.h"
#include "toolkit/windows.h"

namespace {

// clang-format off
const std::array<menu_item, 14> MAIN_LIKE_MENU = {{
    {1, "Announce Openings (Toggle)", "", ""}, {2, "Ask For A Hint", "", ""}, {3, "Enter Players Name", "", ""},
    {4, "Make A Move", "", ""}, {5, "Print Move History", "", ""}, {6, "Quit Chess", "", ""},
    {7, "Restore A Saved Game", "", ""}, {8, "Save The Current Game", "", ""}, {9, "Set The Level Of Play", "", ""},
    {10, "Start A New Game", "", ""}, {11, "Switch Sides With Computer", "", ""}, {12, "Take Back A Move", "", ""},
    {13, "Go To Secondary Menu", "", ""},
    {-1, nullptr, nullptr, nullptr},
}};
// clang-format on

// One step of the menu bar and its confirmation; reports the cells sent to the display for it.
void bm_menu_bar_step(benchmark::State& state) {
    memory_devices& dev = install_memory_devices();
    toolkit_init();
    titled_frame(6, 50, 20, 79, "Main Menu");
    show_menu(6, 50, MAIN_LIKE_MENU.data());
    int32_t cells_before = dev.display.cells_written;
    int64_t steps = 0;
    for (auto _ : state) {
        dev.keyboard.push_key(KEY_DOWN);
        dev.keyboard.push_key(KEY_ENTER);
        benchmark::DoNotOptimize(choose_menu(3));
        steps++;
    }
    state.counters["cells_per_choice"] =
        static_cast<double>(dev.display.cells_written - cells_before) / static_cast<double>(steps);
}
BENCHMARK(bm_menu_bar_step);

// A full-screen pop-up: save the screen, draw the help frame, put the screen back.
void bm_full_screen_popup(benchmark::State& state) {
    install_memory_devices();
    toolkit_init();
    clear_area(0, 0, 24, 79);
    for (auto _ : state) {
        save_window(9, FULL_SCREEN_FRAME);
        help_frame();
        restore_window(9, FULL_SCREEN_FRAME);
    }
}
BENCHMARK(bm_full_screen_popup);

}  // namespace
