// SPDX-License-Identifier: GPL-3.0-or-later
#include <emscripten.h>

#include "platform/web/web_devices.h"

namespace {

// The page puts its notice over the grid (the message, if any, and how to start again). The
// program then waits for nothing for ever: the tab stays as it is and uses no processor time.
EM_ASYNC_JS(void, end_on_page, (const char* message, int status), {
    Module.ochessPage.ended(UTF8ToString(message), status);
    await new Promise(function(){});
});

struct web_process_device : process_device {
    [[noreturn]] void exit_program(int status) override {
        show_web_screen();
        end_on_page("", status);
        __builtin_unreachable();
    }
    [[noreturn]] void exit_with_message(const char* message, int status) override {
        show_web_screen();
        end_on_page(message, status);
        __builtin_unreachable();
    }
};

web_process_device the_process;

}  // namespace

process_device& web_process() {
    return the_process;
}
