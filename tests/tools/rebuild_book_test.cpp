// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

// The book that ships with the game is made from the opening lines kept in the repository: the
// converter run on them again writes the same file, byte for byte.

namespace {

std::string contents_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(rebuild_book, from_the_repository_gives_the_shipped_book) {
    const std::string source = std::string(OCHESS_SOURCE_DIR);
    const std::string output = ::testing::TempDir() + "ochess_rebuilt_" + std::to_string(getpid()) + ".bk";
    const std::string command = "'" + std::string(OCHESS_BINARY_DIR) + "/make_book' '" + source +
                                "/book/openings' '" + output + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string rebuilt = contents_of(output);
    const std::string shipped = contents_of(source + "/ochess.bk");
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(rebuilt.size(), shipped.size());
    EXPECT_TRUE(rebuilt == shipped) << "make_book book/openings ochess.bk changes the shipped book";
    std::remove(output.c_str());
}

}  // namespace
