// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/system_devices.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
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

// Writes all of contents to fd and flushes it to the disk; 0 or the errno of the failure.
int write_all(int fd, const std::string& contents) {
    size_t done = 0;
    while (done < contents.size()) {
        const ssize_t written = ::write(fd, contents.data() + done, contents.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(written);
    }
    if (::fsync(fd) != 0 && errno != EINVAL) return errno;
    return 0;
}

// write_all, then closes fd; 0 or the errno of the first failure.
int write_all_and_close(int fd, const std::string& contents) {
    const int error = write_all(fd, contents);
    if (::close(fd) != 0 && error == 0 && errno != EINTR) return errno;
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

// A complete file that cannot stay unnamed until it takes its name waits under a temporary
// ".NAME.ochess-tmp-HHHHHHHHHHHHHHHH": the program's own mark and sixteen random lower-case
// hexadecimal digits, a name that no person or other program picks by chance. Only names of that
// form are ever swept.
constexpr const char* TEMPORARY_MARK = ".ochess-tmp-";
constexpr size_t TEMPORARY_MARK_LENGTH = 12;
constexpr size_t TEMPORARY_DIGITS = 16;
// A write renames its temporary within moments of creating it: one that has not changed for a minute
// belongs to no running write.
constexpr time_t LEFTOVER_SECONDS = 60;
// Names tried for a temporary before giving up: each taken one is a collision of 64 random bits.
constexpr int TEMPORARY_ATTEMPTS = 16;
// What finishing an unnamed file returns when this file system cannot give it a name.
constexpr int CANNOT_LINK_UNNAMED = -1;
// What naming a temporary returns when the file system can neither rename without replacing nor
// link: the file is then created in place.
constexpr int CANNOT_NAME_EXCLUSIVELY = -2;

bool is_lower_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// Sixteen random lower-case hexadecimal digits; the clock, the process number and a count stand in
// where the system has no random numbers to give.
std::string random_digits() {
    uint64_t value = 0;
    if (::getrandom(&value, sizeof value, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof value)) {
        static uint64_t count = 0;
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        value = (static_cast<uint64_t>(now.tv_sec) << 32) ^ static_cast<uint64_t>(now.tv_nsec) ^
                (static_cast<uint64_t>(::getpid()) << 40) ^ (++count * 0x9E3779B97F4A7C15ULL);
    }
    static constexpr char HEX[] = "0123456789abcdef";
    std::string digits(TEMPORARY_DIGITS, '0');
    for (size_t i = 0; i < TEMPORARY_DIGITS; ++i) digits[i] = HEX[(value >> (4 * i)) & 15];
    return digits;
}

std::string temporary_name(const std::string& name) {
    return directory_of(name) + "." + base_of(name) + TEMPORARY_MARK + random_digits();
}

// True when entry is a temporary of this program for a name of the family of base: the same part
// before the dot and any extension ("ocsavgm.*" for "ocsavgm.003"), so that a save also clears what
// a killed save to another number left.
bool is_temporary_of_family(const std::string& entry, const std::string& base) {
    const size_t length = entry.size();
    // The leading dot, a name of one character at least, the mark and the digits.
    if (length < 2 + TEMPORARY_MARK_LENGTH + TEMPORARY_DIGITS || entry[0] != '.') return false;
    const size_t mark = length - TEMPORARY_DIGITS - TEMPORARY_MARK_LENGTH;
    if (entry.compare(mark, TEMPORARY_MARK_LENGTH, TEMPORARY_MARK) != 0) return false;
    for (size_t i = mark + TEMPORARY_MARK_LENGTH; i < length; ++i)
        if (!is_lower_hex(entry[i])) return false;
    const size_t base_dot = base.find('.');
    const std::string family = base_dot == std::string::npos ? base : base.substr(0, base_dot) + ".*";
    return matches_dos_pattern(family.c_str(), entry.substr(1, mark - 1).c_str());
}

// Deletes this program's temporaries of name's family in its directory that no running write can
// own: regular files, not links, unchanged for a minute. Nothing else is touched, and a failure
// changes nothing of the write that follows.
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

// An unnamed file in name's directory, which the system deletes by itself when the process ends
// before it is linked; -1 with errno when there is none to be had. The mode is a plain create's.
int open_unnamed(const std::string& name) {
    const std::string directory = directory_of(name);
    return ::open(directory.empty() ? "." : directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// Errors that say only that this file system or kernel has no unnamed files.
bool has_no_unnamed_files(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

// Errors of a link that say only that it cannot be made here: no hard links on this file system, or
// no way to link a file by its descriptor.
bool cannot_link_here(int error) {
    return error == ENOENT || error == EPERM || error == EOPNOTSUPP || error == EXDEV || error == EINVAL ||
           error == ENOSYS || error == EMLINK;
}

// Gives the unnamed file fd the name target, which must not exist yet (a symbolic link of that
// name counts, and is never followed); 0 or an errno, EEXIST for a taken name.
int link_unnamed(int fd, const std::string& target) {
    if (::linkat(fd, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno == EEXIST) return EEXIST;
    // Linking by descriptor asks for a capability that a player's process lacks; the same link
    // through /proc does not.
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    return errno;
}

// Moves the complete temporary over name; 0 or an errno, with the temporary gone either way.
int rename_over(const std::string& temp, const std::string& name) {
    // rename replaces the name itself, never what a symbolic link of that name points to.
    if (::rename(temp.c_str(), name.c_str()) == 0) return 0;
    const int error = errno;
    ::unlink(temp.c_str());
    return error;
}

// Gives the complete temporary the name, which must not exist yet; 0, an errno (EEXIST for a taken
// name) or CANNOT_NAME_EXCLUSIVELY, with the temporary gone in every case.
int rename_exclusively(const std::string& temp, const std::string& name) {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
    int error = errno;
    if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP) {
        // No exclusive rename here: a hard link never replaces a name either.
        if (::link(temp.c_str(), name.c_str()) == 0) {
            ::unlink(temp.c_str());
            return 0;
        }
        error = errno;
        if (error == EPERM || error == EOPNOTSUPP || error == EXDEV) error = CANNOT_NAME_EXCLUSIVELY;
    }
    ::unlink(temp.c_str());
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

void system_files::reached(int step) {
    if (step_done != nullptr) step_done(step);
}

int system_files::finish_unnamed(int fd, const std::string& name, const std::string& contents, bool replace) {
    reached(WRITE_OPENED);
    if (const int error = write_all(fd, contents); error != 0) {
        ::close(fd);
        return error;
    }
    reached(WRITE_WRITTEN);
    if (!replace) {
        // The new name goes to the complete file in one step.
        const int error = link_unnamed(fd, name);
        ::close(fd);
        return error != 0 && error != EEXIST && cannot_link_here(error) ? CANNOT_LINK_UNNAMED : error;
    }
    // No name can be linked over another: the complete file takes a temporary name first, and the
    // rename moves it over the old file.
    std::string temp;
    int error = EEXIST;
    for (int attempt = 0; attempt < TEMPORARY_ATTEMPTS && error == EEXIST; ++attempt) {
        temp = temporary_name(name);
        error = link_unnamed(fd, temp);
    }
    ::close(fd);
    if (error != 0) return error != EEXIST && cannot_link_here(error) ? CANNOT_LINK_UNNAMED : error;
    reached(WRITE_NAMED);
    return rename_over(temp, name);
}

int system_files::write_whole(const std::string& name, const std::string& contents, bool replace) {
    remove_leftover_temporaries(name);
    reached(WRITE_SWEPT);

    // 1. An unnamed file: a kill before its link leaves nothing behind.
    if (unnamed_temporaries) {
        const int fd = open_unnamed(name);
        if (fd < 0 && !has_no_unnamed_files(errno)) return errno;
        if (fd >= 0) {
            const int error = finish_unnamed(fd, name, contents, replace);
            if (error != CANNOT_LINK_UNNAMED) return error;
        }
    }

    // 2. Otherwise a named temporary, which takes the name only once it is complete.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < TEMPORARY_ATTEMPTS && fd < 0; ++attempt) {
        temp = temporary_name(name);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return errno;
    }
    if (fd < 0) return EEXIST;
    reached(WRITE_OPENED);
    if (const int error = write_all_and_close(fd, contents); error != 0) {
        ::unlink(temp.c_str());
        return error;
    }
    reached(WRITE_WRITTEN);
    if (replace) return rename_over(temp, name);
    const int error = rename_exclusively(temp, name);
    if (error != CANNOT_NAME_EXCLUSIVELY) return error;

    // 3. A file system that can neither rename without replacing nor link: an exclusive create in
    //    place, which refuses symbolic links; only here can a kill leave a partial file.
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    if (const int write_error = write_all_and_close(fd, contents); write_error != 0) {
        ::unlink(name.c_str());
        return write_error;
    }
    return 0;
}

int16_t system_files::replace_file(const char* name, const std::string& contents) {
    // The rename would replace a read-only file as readily as any other.
    if (const int denied = check_writable(name); denied != 0) return fail_with_errno(denied, true);
    if (const int error = write_whole(name, contents, true); error != 0) return fail_with_errno(error, true);
    sync_directory(directory_of(name));
    reached(WRITE_DONE);
    return FILE_OK;
}

int16_t system_files::create_file(const char* name, const std::string& contents) {
    // The name appears only for the complete file, and never replaces a name that exists or
    // follows a symbolic link.
    if (const int error = write_whole(name, contents, false); error != 0) return fail_with_errno(error, true);
    sync_directory(directory_of(name));
    reached(WRITE_DONE);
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
