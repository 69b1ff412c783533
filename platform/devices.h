// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/printer.h"
#include "platform/process.h"
#include "platform/speaker.h"

// The machine as the program sees it: one back end per device. The game installs the terminal back
// ends (platform/terminal/terminal_devices.h), the tests and the headless tool the in-memory ones
// (platform/memory/memory_devices.h). Nothing outside platform/ reaches the machine another way.
struct device_set {
    display_device* display = nullptr;             // the text screen
    keyboard_device* keyboard = nullptr;           // raw keystrokes
    clock_device* clock = nullptr;                 // calendar time, ticks, sleeping
    speaker_device* speaker = nullptr;             // tones
    mouse_device* mouse = nullptr;                 // the pointer
    printer_device* printer = nullptr;             // the printer
    files_device* files = nullptr;                 // files in the current directory
    process_device* process = nullptr;             // ending the program
    critical_error_hook critical_error = nullptr;  // called on a recorded file failure; none at start
};
extern device_set devices;
