// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/system_devices.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/data_files.h"
#include "platform/terminal/terminal_devices.h"

system_files the_system_files;
system_clock the_system_clock;
system_process the_system_process;

namespace {

int16_t fail_with_errno(int error_number, bool writing) {
    const file_error_mapping mapping = map_errno(error_number, writing);
    return fail_file_operation(mapping.code, mapping.recorded);
}

// Writes all of contents to fd, flushes it to the disk and closes it; 0 or the errno of the failure.
int write_all_and_close(int fd, const std::string& contents) {
    size_t done = 0;
    int error = 0;
    while (done < contents.size()) {
        const ssize_t written = ::write(fd, contents.data() + done, contents.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        done += static_cast<size_t>(written);
    }
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
    if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    return error;
}

// The directory part of a name, with its slash ("" for the current directory).
std::string directory_of(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string base_of(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Flushes a directory's entries, so that a rename or a link survives a crash.
void sync_directory(const std::string& directory) {
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The temporary of a write to NAME is ".NAME.XXXXXX", the six letters and digits filled in by
// mkstemp. A write killed between writing and renaming leaves it behind.
constexpr const char* TEMPORARY_LETTERS = "XXXXXX";
constexpr size_t TEMPORARY_LETTER_COUNT = 6;
// A write renames its temporary within moments of creating it: one that has not changed for a minute
// belongs to no running write.
constexpr time_t LEFTOVER_SECONDS = 60;

// True when entry is the temporary of a write to a name of the family of base: the same part before
// the dot and any extension ("ocsavgm.*" for "ocsavgm.003"), so that a save also clears what a
// killed save to another number left.
bool is_temporary_of_family(const std::string& entry, const std::string& base) {
    const size_t length = entry.size();
    // The leading dot, a name of one character at least, the dot and the letters.
    if (length < 3 + TEMPORARY_LETTER_COUNT || entry[0] != '.') return false;
    const size_t dot = length - TEMPORARY_LETTER_COUNT - 1;
    if (entry[dot] != '.') return false;
    for (size_t i = dot + 1; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(entry[i]);
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    const size_t base_dot = base.find('.');
    const std::string family = base_dot == std::string::npos ? base : base.substr(0, base_dot) + ".*";
    return matches_dos_pattern(family.c_str(), entry.substr(1, dot - 1).c_str());
}

// Deletes the temporaries of name's family in its directory that no running write can own: regular
// files, not links, unchanged for a minute. Nothing else is touched, and a failure changes nothing
// of the write that follows.
void remove_leftover_temporaries(const std::string& name) {
    const std::string directory = directory_of(name);
    const std::string base = base_of(name);
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return;
    const time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!is_temporary_of_family(entry->d_name, base)) continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || now - info.st_mtime < LEFTOVER_SECONDS) continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// Writes contents to a new hidden file beside name and returns its path in temp; 0 or an errno.
// The new file gets the permissions a plain create would give it. What killed writes of the same
// family left behind goes first.
int write_temporary(const std::string& name, const std::string& contents, std::string& temp) {
    remove_leftover_temporaries(name);
    temp = directory_of(name) + "." + base_of(name) + "." + TEMPORARY_LETTERS;
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return errno;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    const int error = write_all_and_close(fd, contents);
    if (error != 0) ::unlink(temp.c_str());
    return error;
}

// 0 when the file of that name may be changed, EACCES when it is read-only. A regular file without
// any write permission is read-only for everyone, root included, as a file with the read-only
// attribute is: the player protected that save. Names that are no regular file are left to the call.
int check_writable(const char* name) {
    struct stat info {};
    if (::lstat(name, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
    if (::access(name, W_OK) != 0 && errno == EACCES) return EACCES;
    return 0;
}

}  // namespace

file_error_mapping map_errno(int error_number, bool writing) {
    switch (error_number) {
        case ENOENT:
            return {DOS_FILE_NOT_FOUND, false};
        case ENOTDIR:
        case ENAMETOOLONG:
            return {DOS_PATH_NOT_FOUND, false};
        case EEXIST:
            return {DOS_FILE_EXISTS, false};
        case EMFILE:
        case ENFILE:
            return {DOS_TOO_MANY_FILES, true};
        case EACCES:
        case EPERM:
        case EISDIR:
        case ELOOP:
            return {DOS_ACCESS_DENIED, true};
        case ENOMEM:
            return {DOS_INSUFFICIENT_MEMORY, true};
        case EROFS:
            return {DOS_WRITE_PROTECTED, true};
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return {DOS_WRITE_FAULT, true};
        case EIO:
            return {writing ? DOS_WRITE_FAULT : DOS_READ_FAULT, true};
        case EBUSY:
        case ETXTBSY:
            return {DOS_SHARING_VIOLATION, true};
        default:
            return {DOS_GENERAL_FAILURE, true};
    }
}

int16_t system_files::read_file(const char* name, std::string& contents) {
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail_with_errno(errno, false);
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return fail_with_errno(error, false);
        }
        if (got == 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    contents = std::move(text);
    return FILE_OK;
}

int16_t system_files::read_data_file(const char* name, std::string& contents) {
    if (!read_regular_file(name, MAX_DATA_FILE_SIZE, contents))
        return fail_file_operation(DOS_FILE_NOT_FOUND, false);
    return FILE_OK;
}

int16_t system_files::replace_file(const char* name, const std::string& contents) {
    // The rename below would replace a read-only file as readily as any other.
    if (const int denied = check_writable(name); denied != 0) return fail_with_errno(denied, true);
    std::string temp;
    const int error = write_temporary(name, contents, temp);
    if (error != 0) return fail_with_errno(error, true);
    // rename replaces the name itself, never what a symbolic link of that name points to.
    if (::rename(temp.c_str(), name) != 0) {
        const int rename_error = errno;
        ::unlink(temp.c_str());
        return fail_with_errno(rename_error, true);
    }
    sync_directory(directory_of(name));
    return FILE_OK;
}

int16_t system_files::create_file(const char* name, const std::string& contents) {
    // The complete file is written under a temporary name, then linked to the new name: link never
    // replaces an existing name or follows a symbolic link, and the name never shows a partial file.
    std::string temp;
    const int error = write_temporary(name, contents, temp);
    if (error != 0) return fail_with_errno(error, true);
    if (::link(temp.c_str(), name) == 0) {
        ::unlink(temp.c_str());
        sync_directory(directory_of(name));
        return FILE_OK;
    }
    const int link_error = errno;
    ::unlink(temp.c_str());
    if (link_error != EPERM && link_error != EOPNOTSUPP && link_error != EXDEV)
        return fail_with_errno(link_error, true);
    // A file system without hard links: an exclusive create that refuses symbolic links.
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return fail_with_errno(errno, true);
    const int write_error = write_all_and_close(fd, contents);
    if (write_error != 0) {
        ::unlink(name);
        return fail_with_errno(write_error, true);
    }
    return FILE_OK;
}

int16_t system_files::remove_file(const char* name) {
    if (const int denied = check_writable(name); denied != 0) return fail_with_errno(denied, true);
    if (::unlink(name) != 0) return fail_with_errno(errno, true);
    return FILE_OK;
}

int16_t system_files::list_files(const char* pattern, std::vector<std::string>& names) {
    names.clear();
    const std::string directory = directory_of(pattern);
    const std::string base_pattern = base_of(pattern);
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return fail_with_errno(errno, false);
    while (const dirent* entry = ::readdir(dir)) {
        if (!matches_dos_pattern(base_pattern.c_str(), entry->d_name)) continue;
        // Only regular files, as a DOS search for normal files finds: no directories, and no
        // symbolic links, which the game would not have written.
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(info.st_mode)) names.push_back(directory + entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return FILE_OK;
}

int32_t system_clock::seconds() {
    return static_cast<int32_t>(std::time(nullptr));
}

int32_t system_clock::ticks() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    const int64_t seconds_today = local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59);
    // In timer input periods (1193180 a second) first; nanoseconds times the rate would overflow.
    const int64_t periods = seconds_today * TIMER_INPUT_HZ + now.tv_nsec * TIMER_INPUT_HZ / 1000000000LL;
    const int64_t ticks = periods / TIMER_TICK_DIVISOR;
    return static_cast<int32_t>(std::min<int64_t>(ticks, TICKS_PER_DAY - 1));
}

calendar_fields system_clock::local_time() {
    const time_t now = std::time(nullptr);
    tm local{};
    ::localtime_r(&now, &local);
    calendar_fields fields;
    fields.year = static_cast<int16_t>(local.tm_year + 1900);
    fields.month = static_cast<int16_t>(local.tm_mon + 1);
    fields.day = static_cast<int16_t>(local.tm_mday);
    fields.hour = static_cast<int16_t>(local.tm_hour);
    fields.minute = static_cast<int16_t>(local.tm_min);
    fields.second = static_cast<int16_t>(local.tm_sec);
    fields.weekday = static_cast<int16_t>(local.tm_wday);
    return fields;
}

void system_clock::sleep_ms(int32_t milliseconds) {
    if (milliseconds <= 0) return;
    timespec remaining{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
    // A signal (a resize, for one) cuts the sleep short; sleep the rest.
    while (::nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

void system_process::exit_program(int status) {
    restore_terminal();
    std::exit(status);
}

void system_process::exit_with_message(const char* message, int status) {
    restore_terminal();
    std::fputs(message, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    std::exit(status);
}
