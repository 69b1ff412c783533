// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "book/opening_book.h"
#include "control/new_game.h"
#include "game/game_state.h"
#include "game_screen/book_notices.h"
#include "platform/data_files.h"
#include "platform/memory/memory_devices.h"
#include "platform/system/system_devices.h"
#include "position/board_model.h"
#include "toolkit/windows.h"

// The book as the game opens it from the real files: only a regular file of a sane size is a book.
// Anything else under the book's name (a FIFO, which would wait for a writer for ever, or a link to
// a device such as /dev/zero, which never ends) is passed over at once, as a missing book is.

namespace {

namespace fs = std::filesystem;

constexpr const char* BOOK_TEXT = "T Kept\nW\ne2e4 e7e5\n\n";

int recorded_failures = 0;  // calls of the critical-error hook, which tells the player of a failure

struct book_file_test : ::testing::Test {
    fs::path dir;
    system_files files;

    void SetUp() override {
        char name[] = "/tmp/ochess-book.XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
        install_memory_devices();
        devices.files = &files;
        recorded_failures = 0;
        devices.critical_error = [](uint16_t, int) { ++recorded_failures; };
        toolkit_init();
        init_distances();
        build_ray_tables();
        reset_game_state();
        reset_book();
        // The current directory's place is the temporary one; the book beside the program is the
        // fall-back the tests look for.
        fs::create_directories(dir / "bin");
        set_book_places((dir / "bin").string());
        book_places[0] = (dir / BOOK_FILE_NAME).string();
    }
    void TearDown() override {
        reset_book();
        set_book_places("");
        install_memory_devices();
        fs::remove_all(dir);
    }
    fs::path book_path() const { return dir / BOOK_FILE_NAME; }
    void write(const fs::path& path, const std::string& text) const {
        std::ofstream(path, std::ios::binary) << text;
    }
    // The name of the book's first opening as read_book finds it, or "" without a book.
    static std::string name_read() {
        read_book();
        return book_all == nullptr ? "" : book_all->name.data();
    }
};

TEST_F(book_file_test, regular_file_is_read_whole) {
    write(book_path(), BOOK_TEXT);
    std::string text;
    EXPECT_TRUE(read_regular_file(book_path().c_str(), MAX_DATA_FILE_SIZE, text));
    EXPECT_EQ(text, BOOK_TEXT);
    EXPECT_EQ(name_read(), "Kept");
}

TEST_F(book_file_test, fifo_device_link_directory_and_oversized_file_are_no_book) {
    struct not_a_book {
        const char* trace;
        void (*make)(const fs::path& path);
    };
    const not_a_book cases[] = {
        {"FIFO", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
        {"link to /dev/zero", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }},
        {"directory", [](const fs::path& path) { fs::create_directory(path); }},
        {"larger than the bound",
         [](const fs::path& path) {
             std::ofstream(path, std::ios::binary) << BOOK_TEXT;
             fs::resize_file(path, MAX_DATA_FILE_SIZE + 1);  // sparse: no time, no disk
         }},
    };
    for (const not_a_book& c : cases) {
        SCOPED_TRACE(c.trace);
        fs::remove_all(book_path());
        fs::remove_all(dir / "bin" / BOOK_FILE_NAME);
        c.make(book_path());
        std::string text = "unchanged";
        EXPECT_FALSE(read_regular_file(book_path().c_str(), MAX_DATA_FILE_SIZE, text));
        EXPECT_EQ(text, "unchanged");

        // Through the game's own opening of the book: no book, and no error recorded for the player.
        reset_book();
        EXPECT_EQ(name_read(), "");
        EXPECT_EQ(files.read_data_file(book_path().c_str(), text), DOS_FILE_NOT_FOUND);
        EXPECT_EQ(recorded_failures, 0);

        // The search goes on to the next place, as past a missing book.
        reset_book();
        write(dir / "bin" / BOOK_FILE_NAME, BOOK_TEXT);
        EXPECT_EQ(name_read(), "Kept");
    }
}

}  // namespace
