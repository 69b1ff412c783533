#include <gtest/gtest.h>

#include <string>

#include "book/opening_book.h"
#include "control/game_state.h"
#include "platform/memory/memory_devices.h"
#include "position/board_model.h"
#include "toolkit/windows.h"

// Where the book is looked for: the current directory first, then the data directory of an
// installed program, then beside the program; the first place that holds a book is the book.

namespace {

constexpr const char* PROGRAM_DIRECTORY = "/opt/games/bin";
constexpr const char* INSTALLED_BOOK = "/opt/games/bin/../share/ochess/ochess.bk";
constexpr const char* BUILD_TREE_BOOK = "/opt/games/bin/ochess.bk";

// A one-line book whose opening is named, so that a test can tell which file was read.
std::string book_named(const std::string& name) {
    return "T " + name + "\nW\ne2e4 e7e5\n\n";
}

class BookPlaces : public ::testing::Test {
  protected:
    memory_devices* machine = nullptr;

    void SetUp() override {
        machine = &install_memory_devices();
        toolkit_init();
        init_distances();
        build_ray_tables();
        reset_game_state();
        reset_book();
        set_book_places(PROGRAM_DIRECTORY);
    }
    void TearDown() override {
        reset_book();
        set_book_places("");
    }
    // The name of the book's only opening, or "" without a book.
    std::string name_read() {
        read_book();
        return book_all == nullptr ? "" : book_all->name.data();
    }
};

TEST_F(BookPlaces, CurrentDirectoryThenInstalledDataThenBesideTheProgram) {
    EXPECT_EQ(book_places, (book_place_list{BOOK_FILE_NAME, INSTALLED_BOOK, BUILD_TREE_BOOK}));
    set_book_places("");
    EXPECT_EQ(book_places, (book_place_list{BOOK_FILE_NAME, "", ""}));
}

TEST_F(BookPlaces, FirstPlaceHoldingABookIsRead) {
    struct book_case {
        const char* trace;
        bool current, installed, build_tree;  // which places hold a book
        const char* expected;                 // the name read
    };
    const book_case cases[] = {
        {"all three", true, true, true, "current"},
        {"installed and build tree", false, true, true, "installed"},
        {"build tree only", false, false, true, "build tree"},
        {"none", false, false, false, ""},
    };
    for (const book_case& c : cases) {
        SCOPED_TRACE(c.trace);
        reset_book();
        machine->files.files.clear();
        if (c.current) machine->files.files[BOOK_FILE_NAME] = book_named("current");
        if (c.installed) machine->files.files[INSTALLED_BOOK] = book_named("installed");
        if (c.build_tree) machine->files.files[BUILD_TREE_BOOK] = book_named("build tree");
        EXPECT_EQ(name_read(), c.expected);
    }
}

TEST_F(BookPlaces, ABookTooLargeForTheReaderCountsAsMissing) {
    machine->files.files[BOOK_FILE_NAME] = std::string(MAX_DATA_FILE_SIZE + 1, '#');
    machine->files.files[INSTALLED_BOOK] = book_named("installed");
    EXPECT_EQ(name_read(), "installed");
}

TEST_F(BookPlaces, OpeningsPastTheCapacityAreNotRead) {
    std::string text;
    for (int i = 0; i < MAX_BOOK_OPENINGS + 3; ++i) text += "a2a3\n\n";
    machine->files.files[BOOK_FILE_NAME] = text;
    read_book();
    int count = 0;
    for (const opening_entry* e = book_all; e != nullptr; e = e->next) ++count;
    EXPECT_EQ(count, MAX_BOOK_OPENINGS);
}

}  // namespace
