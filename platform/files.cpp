// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <utility>

#include "platform/devices.h"

int16_t last_dos_error = 0;

namespace {

// Matches one part of a name (the name before the dot or the extension) against one part of a
// pattern: '?' takes one character, '*' everything that is left of the part.
bool matches_part(const char* pattern, int pattern_length, const char* name, int name_length) {
    int n = 0;
    for (int p = 0; p < pattern_length; ++p) {
        if (pattern[p] == '*') return true;
        if (n >= name_length) return false;
        if (pattern[p] != '?' && pattern[p] != name[n]) return false;
        ++n;
    }
    return n == name_length;
}

int length_of(const char* text) {
    int length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

// The position of the dot that starts the extension, or the length when there is none.
int extension_dot(const char* text, int length) {
    for (int i = length - 1; i >= 0; --i)
        if (text[i] == '.') return i;
    return length;
}

}  // namespace

bool matches_dos_pattern(const char* pattern, const char* name) {
    if (name[0] == '\0' || name[0] == '.') return false;
    const int pattern_length = length_of(pattern);
    const int name_length = length_of(name);
    const int pattern_dot = extension_dot(pattern, pattern_length);
    const int name_dot = extension_dot(name, name_length);
    // A DOS name has one dot at most: temporary files such as "ocsavgm.000.tmp" never match.
    for (int i = 0; i < name_dot; ++i)
        if (name[i] == '.') return false;
    if (!matches_part(pattern, pattern_dot, name, name_dot)) return false;
    const bool pattern_has_extension = pattern_dot < pattern_length;
    const bool name_has_extension = name_dot < name_length;
    if (!pattern_has_extension) return !name_has_extension;
    const char* extension = pattern + pattern_dot + 1;
    const int extension_length = pattern_length - pattern_dot - 1;
    if (!name_has_extension) return matches_part(extension, extension_length, "", 0);
    return matches_part(extension, extension_length, name + name_dot + 1, name_length - name_dot - 1);
}

int16_t fail_file_operation(int16_t code, bool recorded) {
    // The handler records a failure as the system's critical-error interrupt would; the library's
    // error code is set after it, as the failed call returns.
    if (recorded && devices.critical_error != nullptr) devices.critical_error(0x8000, 12);
    last_dos_error = code;
    return code;
}

int16_t files_device::read_data_file(const char* name, std::string& contents) {
    std::string text;
    if (read_file(name, text) != FILE_OK || text.size() > MAX_DATA_FILE_SIZE)
        return fail_file_operation(DOS_FILE_NOT_FOUND, false);
    contents = std::move(text);
    return FILE_OK;
}
