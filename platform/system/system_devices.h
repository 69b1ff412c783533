// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/devices.h"

// The files, the clock and the process exit of the real system (POSIX).

// What a failed system call means to the program: a DOS error code, and whether the failure is one
// the player is told about (recorded through the critical-error hook).
struct file_error_mapping {
    int16_t code;   // DOS numbering (files.h)
    bool recorded;  // false for "not found" and "exists", which callers report themselves
    bool operator==(const file_error_mapping&) const = default;
};

// The error table: ENOENT 2, ENOTDIR and ENAMETOOLONG 3 (not recorded); EEXIST 80 (not recorded);
// EMFILE and ENFILE 4; EACCES, EPERM, EISDIR and ELOOP 5; ENOMEM 8; EROFS 19; ENOSPC, EDQUOT and
// EFBIG 29; EIO 29 when writing, 30 when reading; EBUSY and ETXTBSY 32; anything else 31.
file_error_mapping map_errno(int error_number, bool writing);

// The steps of replace_file and create_file, in order, each reported to step_done once it is done.
inline constexpr int WRITE_SWEPT = 1;    // the leftovers of killed writes are gone
inline constexpr int WRITE_OPENED = 2;   // the new file is open, still empty
inline constexpr int WRITE_WRITTEN = 3;  // its contents are in it and on the disk
inline constexpr int WRITE_NAMED = 4;    // an unnamed file, complete, has its temporary name
inline constexpr int WRITE_DONE = 5;     // the name holds the new file

// replace_file and create_file write the whole file before it takes its name. Where the file system
// allows, the file is unnamed until then (O_TMPFILE), so that a write killed before that leaves
// nothing behind; otherwise it is a hidden temporary ".NAME.ochess-tmp-" and 16 random lower-case
// hexadecimal digits. Before writing they delete the temporaries of that form that killed writes
// left: those of names with the same part before the dot, regular files unchanged for a minute.
// Nothing else in the directory is ever removed or changed.
struct system_files : files_device {
    bool unnamed_temporaries = true;        // false: always a named temporary, as without O_TMPFILE
    void (*step_done)(int step) = nullptr;  // called after each WRITE_* step; a test stops there

    int16_t read_file(const char* name, std::string& contents) override;
    int16_t read_data_file(const char* name, std::string& contents) override;
    int16_t replace_file(const char* name, const std::string& contents) override;
    int16_t create_file(const char* name, const std::string& contents) override;
    int16_t remove_file(const char* name) override;
    int16_t list_files(const char* pattern, std::vector<std::string>& names) override;

  private:
    void reached(int step);
    // Writes contents and gives them name (over an old file when replace); 0 or an errno.
    int write_whole(const std::string& name, const std::string& contents, bool replace);
    // The same through the unnamed file fd, which it closes; CANNOT_LINK_UNNAMED when the file
    // system cannot give it a name.
    int finish_unnamed(int fd, const std::string& name, const std::string& contents, bool replace);
};

struct system_clock : clock_device {
    int32_t seconds() override;
    int32_t ticks() override;
    calendar_fields local_time() override;
    void sleep_ms(int32_t milliseconds) override;
};

// Restores the terminal (restore_terminal) before it ends the process.
struct system_process : process_device {
    [[noreturn]] void exit_program(int status) override;
    [[noreturn]] void exit_with_message(const char* message, int status) override;
};

extern system_files the_system_files;
extern system_clock the_system_clock;
extern system_process the_system_process;
