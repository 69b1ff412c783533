#include "platform/terminal/terminal_devices.h"

void install_terminal_devices() {}

void restore_terminal() {}
