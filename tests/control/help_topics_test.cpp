// SPDX-License-Identifier: GPL-3.0-or-later
// F1 on every screen that offers help: the screen's own text from help/ in the viewer's frame, and
// Esc back to the screen as it was. The shipped texts fit the viewer.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "control/main_menu.h"
#include "game/game_state.h"
#include "game_screen/move_entry.h"
#include "platform/memory/memory_devices.h"
#include "position/board_model.h"
#include "position/make_unmake.h"
#include "toolkit/input_fields.h"
#include "toolkit/menus.h"
#include "toolkit/messages.h"
#include "toolkit/windows.h"

namespace {

namespace fs = std::filesystem;
using screen_cells = decltype(memory_display::cells);

const fs::path HELP_SOURCE = fs::path(OCHESS_SOURCE_DIR) / "help";

std::string contents_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Thrown once the viewer has closed and the program asks for its next key or the time.
struct viewer_closed {};

// The keyboard of one case: F1 and Esc are held back until the queued path is used up and the
// program asks for a key while the screen's topic is set, so that F1 reaches that very screen
// (while the computer thinks, too). Keeps the screen before F1, the viewer's page, and the screen
// when the program goes on after Esc.
struct help_keyboard : keyboard_device {
    memory_keyboard* inner = nullptr;
    const memory_display* display = nullptr;
    std::string topic;
    std::deque<int> held;
    bool closed = false;
    screen_cells before{}, page{}, after{};
    bool seen_before = false, seen_page = false;

    void go_on() {
        if (closed) {
            after = display->cells;
            throw viewer_closed{};
        }
        if (!held.empty() && inner->raw.empty() && topic == help_topic.data()) {
            for (int byte : held) inner->push_raw(byte);
            held.clear();
        }
    }
    bool key_waiting() override {
        go_on();
        return inner->key_waiting();
    }
    int read_raw() override {
        go_on();
        if (held.empty() && inner->raw.size() == 3) {  // 0 and 59 (F1), then Esc
            before = display->cells;
            seen_before = true;
        }
        if (held.empty() && inner->raw.size() == 1) {  // the Esc, read by the viewer
            page = display->cells;
            seen_page = true;
        }
        const int key = inner->read_raw();
        closed = held.empty() && inner->raw.empty() && seen_page;
        return key;
    }
    bool wait_key(int32_t milliseconds) override {
        go_on();
        return inner->wait_key(milliseconds);
    }
};

// The clock too tells when the program goes on: a search reads it, not the keyboard, once the
// viewer has closed.
struct help_clock : clock_device {
    memory_clock* inner = nullptr;
    help_keyboard* keyboard = nullptr;
    int32_t seconds() override {
        keyboard->go_on();
        return inner->seconds();
    }
    int32_t ticks() override {
        keyboard->go_on();
        return inner->ticks();
    }
    calendar_fields local_time() override { return inner->local_time(); }
    void sleep_ms(int32_t milliseconds) override {
        keyboard->go_on();
        inner->sleep_ms(milliseconds);
    }
};

// The row's characters from column first on, as code page 437 bytes.
std::string cells_text(const screen_cells& cells, int row, int first, int length) {
    std::string text;
    for (int col = first; col < first + length; col++)
        text.push_back(static_cast<char>(cells[2 * (row * 80 + col)]));
    return text;
}

// Home, then Down count times, then Enter: item count of the menu on the screen.
std::vector<int> item(int count) {
    std::vector<int> keys{KEY_HOME};
    for (int i = 0; i < count; i++) keys.push_back(KEY_DOWN);
    keys.push_back(KEY_ENTER);
    return keys;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<int> typed(const char* text) {
    std::vector<int> keys;
    for (const char* p = text; *p != 0; p++) keys.push_back(*p);
    return keys;
}

// Main menu items and the way to the secondary menu's items.
const std::vector<int> SECONDARY = item(12);
const std::vector<int> MAKE_A_MOVE = item(3);
// Save To New File with an empty description: a saved game for restore and erase to list.
const std::vector<int> SAVE_ONE = item(7) + item(1) + std::vector<int>{KEY_ENTER};

void input_method(int method) {
    move_entry.input_method = static_cast<int16_t>(method);
}

// A white pawn on e7 that promotes on e8, the kings out of the way.
void pawn_to_promote() {
    input_method(INPUT_TYPED);
    for (int square = 0; square < 64; square++) {
        position.board[square].kind = NO_PIECE;
        position.board[square].side = NEUTRAL;
        position.touch_count[square] = 10;
    }
    const auto put = [](int square, int side, int kind) {
        position.board[square].kind = static_cast<int16_t>(kind);
        position.board[square].side = static_cast<int16_t>(side);
    };
    put(0, WHITE, KING);
    put(52, WHITE, PAWN);
    put(47, BLACK, KING);
    refresh_position_data();
}

struct help_case {
    const char* topic;
    std::function<void(memory_devices&)> setup;  // before the keys, after start-up
    std::vector<int> path;                       // from the main menu to the screen
};

class help_topics_test : public ::testing::Test {
  protected:
    memory_devices* machine = nullptr;
    help_keyboard keyboard;
    help_clock clock;

    // A fresh game at its main menu, with the shipped help texts in help/ of the current directory.
    void start() {
        machine = &install_memory_devices();
        window_state = {};
        window_buffers = {};
        menu_state = {};
        main_menu_state = {};
        help_topic = {};
        help_showing = 0;
        machine->keyboard.push_key(' ');  // the title page's key
        start_up();
        for (const auto& entry : fs::directory_iterator(HELP_SOURCE))
            machine->files.files["help/" + entry.path().filename().string()] = contents_of(entry.path());
    }
};

TEST_F(help_topics_test, f1_shows_the_screens_text_and_esc_puts_the_screen_back) {
    const help_case cases[] = {
        {"main.txt", nullptr, {}},
        {"secondary.txt", nullptr, SECONDARY},
        {"level.txt", nullptr, item(8)},
        {"name.txt", nullptr, item(2)},
        {"typed.txt", [](memory_devices&) { input_method(INPUT_TYPED); }, MAKE_A_MOVE},
        {"cursor.txt", [](memory_devices&) { input_method(INPUT_CURSOR); }, MAKE_A_MOVE},
        {"mouse.txt", [](memory_devices&) { input_method(INPUT_MOUSE); }, MAKE_A_MOVE},
        {"edit_board.txt", nullptr, SECONDARY + item(3)},
        {"promotion.txt", [](memory_devices&) { pawn_to_promote(); }, MAKE_A_MOVE + typed("e7e8\r")},
        {"save.txt", nullptr, item(7)},
        {"restore.txt", nullptr, SAVE_ONE + item(6)},
        {"erase.txt", nullptr, SAVE_ONE + SECONDARY + item(1)},
        // Switch Sides: the computer thinks (there is no book here), and the clock moves as it does.
        {"thinking.txt", [](memory_devices& m) { m.clock.advance_per_read_ms = 5; }, item(10)},
    };
    for (const help_case& c : cases) {
        SCOPED_TRACE(c.topic);
        start();
        if (c.setup) c.setup(*machine);
        for (int key : c.path) machine->keyboard.push_key(key);
        keyboard = {};
        keyboard.inner = &machine->keyboard;
        keyboard.display = &machine->display;
        keyboard.topic = c.topic;
        keyboard.held = {0, -KEY_F1, KEY_ESC};
        clock = {};
        clock.inner = &machine->clock;
        clock.keyboard = &keyboard;
        devices.keyboard = &keyboard;
        devices.clock = &clock;
        bool went_on = false;
        try {
            run_main_menu();
        } catch (const viewer_closed&) {
            went_on = true;
        } catch (const keyboard_exhausted&) {
        }
        ASSERT_TRUE(went_on && keyboard.seen_before && keyboard.seen_page) << "F1 did not reach the viewer";

        // The viewer's frame, and the text's first page from column 2 of row 1.
        EXPECT_EQ(cells_text(keyboard.page, 0, 0, 2), "\xC9\xCD");
        EXPECT_EQ(cells_text(keyboard.page, 22, 0, 2), "\xCC\xCD");
        EXPECT_EQ(cells_text(keyboard.page, 24, 78, 1), "\xBC");
        const std::vector<std::string> lines = lines_of(contents_of(HELP_SOURCE / c.topic));
        ASSERT_FALSE(lines.empty());
        for (std::size_t i = 0; i < lines.size() && i < HELP_PAGE_LINES; i++) {
            const int row = static_cast<int>(i) + 1;
            EXPECT_EQ(cells_text(keyboard.page, row, 0, 2 + static_cast<int>(lines[i].size())),
                      "\xBA " + lines[i]);
            EXPECT_EQ(cells_text(keyboard.page, row, 78, 1), "\xBA");
        }
        EXPECT_EQ(keyboard.after, keyboard.before) << "the screen is not as it was before F1";
        EXPECT_EQ(help_showing, 0);
    }
}

// Every text is one page of the viewer: at most 20 lines, none cut (the viewer shows 76 characters
// of a line), plain printable ASCII.
TEST_F(help_topics_test, every_shipped_text_fits_one_page) {
    for (const auto& entry : fs::directory_iterator(HELP_SOURCE)) {
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_LT(entry.path().filename().string().size(), static_cast<std::size_t>(HELP_TOPIC_SIZE));
        const std::string text = contents_of(entry.path());
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        const std::vector<std::string> lines = lines_of(text);
        EXPECT_LE(lines.size(), static_cast<std::size_t>(HELP_PAGE_LINES));
        for (const std::string& line : lines) {
            EXPECT_LE(line.size(), 76U) << line;
            for (char ch : line) EXPECT_TRUE(ch >= 32 && ch <= 126) << line;
        }
    }
}

}  // namespace
