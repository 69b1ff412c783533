// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/memory/memory_devices.h"
#include "toolkit/input_fields.h"
#include "toolkit/menus.h"
#include "toolkit/messages.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

// A fresh toolkit on the in-memory devices: live output, colour_normal, the cursor hidden, every
// cell character 0 on attribute 0.
class toolkit_test : public ::testing::Test {
  protected:
    memory_devices* dev = nullptr;

    void SetUp() override {
        dev = &install_memory_devices();
        window_state = {};
        window_buffers = {};
        menu_state = {};
        input_text = {};
        help_topic = {};
        help_showing = 0;
        toolkit_init();
    }

    // A screen row as text (box characters as themselves), all 80 columns.
    std::string row(int r) const { return dev->display.row_text(r); }
    // Columns first to first + length - 1 of a row, as code page 437 bytes.
    std::string cells(int r, int first, int length) const {
        return dev->display.row_bytes(r).substr(static_cast<size_t>(first), static_cast<size_t>(length));
    }
    uint8_t attr(int r, int c) const { return dev->display.attribute(r, c); }
    void keys(std::initializer_list<int> codes) {
        for (int code : codes) dev->keyboard.push_key(code);
    }
    void type(const char* text) { dev->keyboard.push_text(text); }
    // The output position as (row, column).
    std::pair<int, int> position() const { return {screen_state.output_row, screen_state.output_col}; }
    // A screen row as text without its trailing blanks, to compare with the row a test expects.
    std::string shown(int r) const {
        std::string text = row(r);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
    // Rows first to last as shown, each after a line end: the form of a raw string that starts on
    // the line after its opening R"(.
    std::string shown_rows(int first, int last) const {
        std::string text;
        for (int r = first; r <= last; r++) text += "\n" + shown(r);
        return text;
    }
};
