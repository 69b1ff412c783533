#include "control/clock.h"

#include "platform/devices.h"

clock_data game_clock;

int32_t calendar_seconds() { return devices.clock->seconds(); }

void clock_poll(int) {}

void set_time_control() {}

void allot_time(int, int) {}

void charge_time(int) {}

void level_dialog() {}

int32_t parse_level_number(const char*) { return 0; }
