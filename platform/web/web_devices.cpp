// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/web/web_devices.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "platform/devices.h"

namespace {

constexpr int EVENT_NONE = 0;
constexpr int EVENT_KEY = 1;
constexpr int EVENT_POINTER = 2;
constexpr int EVENT_TAP = 3;
constexpr int KEY_NAME_SIZE = 64;          // room for the longest DOM key name in UTF-8
constexpr double YIELD_INTERVAL_MS = 250;  // the longest a computation keeps the page from painting
constexpr double FRAME_MS = 1000.0 / 60;   // how often a browser paints

struct web_input_data {
    double last_yield_ms = 0;                // performance.now() when the browser last had control
    web_upload_handler on_upload = nullptr;  // what takes the loaded files; none before the game is set up
    bool taking_upload = false;              // a loaded file is being handled (and may wait for the page)
};
web_input_data web_input;

// One event from the page's queue: a key (its name into key_name, shift into values[0]), a
// pointer press or release (row, column, button, pressed into values[0..3]) or a tap (row, column
// into values[0..1]); EVENT_NONE when the queue is empty.
EM_JS(int, take_page_event, (char* key_name, int key_name_size, int* values), {
    var event = Module.ochessPage.takeEvent();
    if (!event) return 0;
    if (event.kind == 1) {
        stringToUTF8(event.key, key_name, key_name_size);
        HEAP32[values >> 2] = event.shift ? 1 : 0;
        return 1;
    }
    HEAP32[values >> 2] = event.row;
    HEAP32[(values >> 2) + 1] = event.col;
    if (event.kind == 3) return 3;
    HEAP32[(values >> 2) + 2] = event.button;
    HEAP32[(values >> 2) + 3] = event.pressed ? 1 : 0;
    return 2;
});

// The first file the player loaded into the page and the program has not answered yet: its size
// (-1 when there is none), its bytes and its name; the answer then takes it from the page's queue.
EM_JS(int, page_upload_size, (), { return Module.ochessPage.uploadSize(); });
EM_JS(void, page_upload_read, (char* out), { HEAPU8.set(Module.ochessPage.uploadBytes(), out); });
EM_JS(char*, page_upload_name, (), {
    var text = Module.ochessPage.uploadName();
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
EM_JS(void, page_upload_answer, (int outcome, const char* text),
      { Module.ochessPage.answerUpload(outcome, UTF8ToString(text)); });

// Hands each loaded file to the handler and its answer to the page. The handler writes the file,
// which waits for the browser: a file loaded meanwhile waits for the next call.
void take_web_uploads() {
    if (web_input.on_upload == nullptr || web_input.taking_upload) return;
    web_input.taking_upload = true;
    for (int size = page_upload_size(); size >= 0; size = page_upload_size()) {
        std::string contents(static_cast<size_t>(size), '\0');
        if (size > 0) page_upload_read(contents.data());
        char* name = page_upload_name();
        const std::string file_name = name;
        std::free(name);
        const web_upload_answer answer = web_input.on_upload(file_name, contents);
        page_upload_answer(answer.outcome, answer.text.c_str());
    }
    web_input.taking_upload = false;
}

// Hands control to the browser until the page has an event or milliseconds have passed (0: only
// for a moment, so that it can paint).
EM_ASYNC_JS(void, wait_page_event, (int milliseconds), {
    await new Promise(function(resolve) { Module.ochessPage.waitForEvent(milliseconds, resolve); });
});

}  // namespace

void take_web_events() {
    std::array<char, KEY_NAME_SIZE> key_name{};
    std::array<int, 4> values{};
    for (;;) {
        const int kind = take_page_event(key_name.data(), KEY_NAME_SIZE, values.data());
        if (kind == EVENT_NONE) break;
        if (kind == EVENT_KEY) take_web_key(key_name.data(), values[0] != 0);
        if (kind == EVENT_POINTER) take_web_pointer(values[0], values[1], values[2], values[3] != 0);
        if (kind == EVENT_TAP) take_web_tap(values[0], values[1]);
    }
    take_web_uploads();
}

void set_web_upload_handler(web_upload_handler handler) {
    web_input.on_upload = handler;
}

bool wait_web_input(int32_t milliseconds, bool (*ready)()) {
    take_web_events();
    if (ready()) return true;
    const double deadline = emscripten_get_now() + std::max<int32_t>(milliseconds, 0);
    // A wait shorter than a frame (the steps of the move's flicker) hands the browser control only
    // when it has not painted for a frame: painting every step would make the flicker take a frame
    // a step, while the screen shows no more than a frame's worth of it anyway.
    if (milliseconds < FRAME_MS && emscripten_get_now() - web_input.last_yield_ms < FRAME_MS) {
        while (emscripten_get_now() < deadline) {
        }
        take_web_events();
        return ready();
    }
    for (;;) {
        show_web_screen();
        const double left = deadline - emscripten_get_now();
        wait_page_event(static_cast<int>(std::max(left, 0.0)));
        web_input.last_yield_ms = emscripten_get_now();
        take_web_events();
        if (ready()) return true;
        if (emscripten_get_now() >= deadline) return false;
    }
}

void yield_web_if_due() {
    if (emscripten_get_now() - web_input.last_yield_ms < YIELD_INTERVAL_MS) return;
    show_web_screen();
    wait_page_event(0);
    web_input.last_yield_ms = emscripten_get_now();
}

void install_web_devices() {
    devices.display = &web_display();
    devices.keyboard = &web_keyboard();
    devices.mouse = &web_mouse();
    devices.clock = &web_clock();
    devices.speaker = &web_speaker();
    devices.printer = &web_printer();
    devices.files = &web_files();
    devices.process = &web_process();
}
