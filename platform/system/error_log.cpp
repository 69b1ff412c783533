// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/error_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr const char* LOG_FILE_NAME = "ochess.log";
constexpr off_t MAX_LOG_SIZE = 1024 * 1024;  // above this a run starts the log afresh

int saved_error_fd = -1;  // the standard error to put back; -1 while the log is not started

bool is_absolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// Makes the folders of path below base (which must exist already), each readable by its owner only.
bool make_folders(const std::string& path, std::size_t base) {
    for (std::size_t at = path.find('/', base + 1);; at = path.find('/', at + 1)) {
        const std::string folder = path.substr(0, at);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (at == std::string::npos) return true;
    }
}

// The log, opened for appending; -1 when it cannot be. Never follows a symbolic link, never waits on
// a FIFO, and takes nothing but a regular file.
int open_log() {
    const char* state_home = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    const std::string folder = error_log_directory(state_home, home);
    if (folder.empty()) return -1;
    // The home folder itself is never made; the state folders below it are.
    const std::size_t base = is_absolute(state_home) ? 0 : std::string(home).size();
    if (!make_folders(folder, base)) return -1;
    const std::string path = folder + "/" + LOG_FILE_NAME;
    const int fd = ::open(
        path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    if (info.st_size > MAX_LOG_SIZE && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::string error_log_directory(const char* state_home, const char* home) {
    if (is_absolute(state_home)) return std::string(state_home) + "/ochess";
    if (is_absolute(home)) return std::string(home) + "/.local/state/ochess";
    return "";
}

void start_error_log() {
    if (saved_error_fd >= 0) return;
    int log = open_log();
    if (log < 0) log = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (log < 0) return;
    saved_error_fd = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved_error_fd < 0 || ::dup2(log, STDERR_FILENO) < 0) {
        if (saved_error_fd >= 0) ::close(saved_error_fd);
        saved_error_fd = -1;
    }
    ::close(log);
}

void stop_error_log() {
    if (saved_error_fd < 0) return;
    ::dup2(saved_error_fd, STDERR_FILENO);
    ::close(saved_error_fd);
    saved_error_fd = -1;
}
