// SPDX-License-Identifier: GPL-3.0-or-later
#include <emscripten.h>

#include <array>
#include <string>

#include "platform/code_page_437.h"
#include "platform/web/web_devices.h"

namespace {

// The page shows the listing as a page of its own, with buttons to print it and to download it as
// a text file.
EM_JS(void, show_page_listing, (const char* text), { Module.ochessPage.showListing(UTF8ToString(text)); });

// Line ends and the form feed stay what they are; every other byte is shown as its code page 437
// character.
bool is_layout_byte(uint8_t byte) {
    return byte == '\n' || byte == '\r' || byte == '\f' || byte == '\t';
}

struct web_printer_data {
    std::string job;  // the bytes of the job being gathered
    bool open = false;
};
web_printer_data web_print;

struct web_printer_device : printer_device {
    bool is_ready() override { return true; }
    bool begin_job() override {
        web_print.job.clear();
        web_print.open = true;
        return true;
    }
    bool write_text(const char* text, int length) override {
        if (!web_print.open || length < 0) return false;
        web_print.job.append(text, static_cast<size_t>(length));
        return true;
    }
    bool end_job() override {
        if (!web_print.open) return false;
        web_print.open = false;
        std::string utf8;
        std::array<char, 4> bytes{};
        for (const char c : web_print.job) {
            const auto byte = static_cast<uint8_t>(c);
            if (is_layout_byte(byte)) {
                utf8.push_back(c);
                continue;
            }
            utf8.append(bytes.data(), static_cast<size_t>(cp437_to_utf8(byte, bytes.data())));
        }
        show_page_listing(utf8.c_str());
        web_print.job.clear();
        return true;
    }
};

web_printer_device the_printer;

}  // namespace

printer_device& web_printer() {
    return the_printer;
}
