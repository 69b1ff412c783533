#include "control/main_menu.h"

int main() {
    start_up();
    run_main_menu();
    return 0;
}
