// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

bool read_regular_file(const char* path, std::size_t max_size, std::string& contents) {
    // Opened without blocking: opening a FIFO for reading would otherwise wait for a writer. The
    // flag changes nothing for a regular file.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<std::size_t>(info.st_size) > max_size) {
        ::close(fd);
        return false;
    }
    // The size can change while the file is read: reading stops one byte past the bound.
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    std::array<char, 16384> buffer{};
    bool ok = true;
    while (text.size() <= max_size) {
        const std::size_t want = std::min(buffer.size(), max_size + 1 - text.size());
        const ssize_t got = ::read(fd, buffer.data(), want);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ok = false;
        if (got <= 0) break;
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (!ok || text.size() > max_size) return false;
    contents = std::move(text);
    return true;
}

data_place_list data_file_places(const std::string& program_directory, const std::string& name) {
    data_place_list places = {name};
    if (program_directory.empty()) return places;
    places[1] = program_directory + "/../share/ochess/" + name;
    places[2] = program_directory + "/" + name;
    return places;
}

std::string program_directory() {
    std::array<char, 4096> path{};
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return "";
    const std::string program(path.data(), static_cast<std::size_t>(length));
    const std::size_t slash = program.rfind('/');
    if (slash == std::string::npos) return "";
    return program.substr(0, slash);
}
