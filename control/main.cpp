#include "control/main_menu.h"
#include "platform/terminal/terminal_devices.h"

// The game: the terminal's back ends, the start-up sequence, then the main menu until Quit, which
// ends the process.
int main() {
    install_terminal_devices();
    start_up();
    run_main_menu();
    return 0;
}
