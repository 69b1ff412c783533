// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string>

// The program's own data files (the opening book) as the system holds them: where the running program
// lives, so that they can be found beside it or in the data directory it was installed with, and a
// read that takes only a regular file of bounded size.

// Reads the whole of the file at path when it is a regular file (a symbolic link to one counts) of at
// most max_size bytes. Anything else (missing, unreadable, a FIFO, a device, a directory, or larger) is
// refused at once, without waiting on a writer or reading without end: false, contents unchanged.
bool read_regular_file(const char* path, std::size_t max_size, std::string& contents);

// Where one of the program's data files is looked for, in this order: the current directory; the data
// directory of an installed program (<prefix>/share/ochess beside <prefix>/bin); beside the program,
// as in a build tree. name is the file's path below any of them ("ochess.bk", "help/main.txt").
// With program_directory "" (not known) only the current directory; an empty place is no place.
inline constexpr int DATA_FILE_PLACES = 3;
using data_place_list = std::array<std::string, DATA_FILE_PLACES>;
data_place_list data_file_places(const std::string& program_directory, const std::string& name);

// The directory of the running program's executable, without a final slash; "" when the system does
// not say.
std::string program_directory();
