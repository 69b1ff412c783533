// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/printer.h"
#include "platform/process.h"
#include "platform/speaker.h"

// The browser's back ends: the page (web/ochess_page.js) shows the screen as a grid of text, queues
// the keys and pointer presses it receives, plays the tones and keeps the saved games in IndexedDB.
// The program reaches the page through small JavaScript functions; the page never calls the
// program, which takes what the page queued whenever it waits or looks for input.
//
// The program runs on the page's only thread, so every wait hands control back to the browser
// (Asyncify): the tab then repaints, takes input and uses no processor time until the wait ends.

// Installs every web device into `devices`. The page has loaded the saved games before the program
// starts, so nothing here waits.
void install_web_devices();

// The devices, for install_web_devices.
display_device& web_display();
keyboard_device& web_keyboard();
mouse_device& web_mouse();
clock_device& web_clock();
speaker_device& web_speaker();
printer_device& web_printer();
files_device& web_files();
process_device& web_process();

// Moves everything the page has queued into the keyboard's and the mouse's queues, and hands the
// files the player has loaded into the page to the upload handler.
void take_web_events();

// What became of a file the player loaded into the page ("Saved games...", from the computer).
struct web_upload_answer {
    int outcome = 0;   // one of the WEB_UPLOAD_ values
    std::string text;  // the name it was stored under, or a one-line reason
};
inline constexpr int WEB_UPLOAD_STORED = 0;      // stored as a saved game: text is its name
inline constexpr int WEB_UPLOAD_DAMAGED = 1;     // a saved game that would not restore: text says why
inline constexpr int WEB_UPLOAD_NOT_A_GAME = 2;  // neither a saved game nor a game to import
inline constexpr int WEB_UPLOAD_NOT_STORED = 3;  // the browser would not store it: text says why
using web_upload_handler = web_upload_answer (*)(const std::string& file_name, const std::string& contents);

// The handler of loaded files, installed once the game is set up to play moves; until then the page
// keeps them. The program takes them where it takes keys, when it waits or looks for input (a search
// looks once a second), so a file is handled on the program's own stack between its steps, never
// while it is asleep in a wait, and one at a time; the handler keeps the game and the engine as they
// were (the import plays its moves on a snapshot of the engine), so a search goes on undisturbed.
void set_web_upload_handler(web_upload_handler handler);

// Shows the screen, then hands control to the browser until ready() or until milliseconds have
// passed; takes in the page's events as they arrive. True when ready() held.
bool wait_web_input(int32_t milliseconds, bool (*ready)());

// A long computation polls the keyboard from time to time; this gives the browser a moment (to paint
// the thinking display, to deliver a key) when it has had none for a while.
void yield_web_if_due();

// Passes the screen's changes to the page (web_display.cpp).
void show_web_screen();

// A key from the page (its DOM key name, such as "a", "Enter", "ArrowUp") into the keyboard's queue
// as raw console bytes (web_keyboard.cpp).
void take_web_key(const char* key_name, bool shift);

// Whether the keyboard's queue holds a byte, without looking for new events.
bool web_key_queued();

// A press (pressed) or release of a pointer button (0 left, 2 right) over a cell of the grid, into
// the mouse's queue while the mouse reports (web_mouse.cpp).
void take_web_pointer(int row, int col, int button, bool pressed);

// A tap on a cell of the grid while the pointer is hidden, into the mouse's taps (web_mouse.cpp).
void take_web_tap(int row, int col);

// The raw console bytes for a DOM key name: count 0 for a key the PC keyboard has no code for.
struct web_raw_key {
    int count = 0;       // 0, 1 or 2
    uint8_t first = 0;   // the character, or 0 before a scan code
    uint8_t second = 0;  // the scan code of an extended key
    bool operator==(const web_raw_key&) const = default;
};
web_raw_key raw_key_for_web_key(const char* key_name, bool shift);
