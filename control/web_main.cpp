// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/main_menu.h"
#include "platform/web/web_devices.h"

// The game in a web page: the browser's back ends, the start-up sequence, then the main menu until
// Quit, which ends the game and leaves the page showing how to start again.
int main() {
    install_web_devices();
    start_up();
    run_main_menu();
    return 0;
}
