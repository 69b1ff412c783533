// SPDX-License-Identifier: GPL-3.0-or-later
#include <dirent.h>
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/web/web_devices.h"

namespace {

// The page's store of the player's files (IndexedDB, with a copy in memory that the page loads
// before the program starts). Writes wait until the browser has stored them.
EM_JS(int, page_file_size, (const char* name), { return Module.ochessPage.fileSize(UTF8ToString(name)); });
// Copies the whole file to out without a terminator, so the caller must first size the buffer from
// page_file_size.
EM_JS(void, page_file_read, (const char* name, char* out),
      { HEAPU8.set(Module.ochessPage.fileBytes(UTF8ToString(name)), out); });
// The names come back joined by newlines in a block from _malloc, which the caller must free.
// lengthBytesUTF8 leaves out the terminating zero, hence the extra byte.
EM_JS(char*, page_file_names, (), {
    var text = Module.ochessPage.fileNames().join("\n");
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// slice copies the bytes, where subarray would only give a view of the program's memory, so the
// data stays fixed while the write is awaited.
EM_ASYNC_JS(int, page_file_write, (const char* name, const char* bytes, int length, int exclusive), {
    var data = HEAPU8.slice(bytes, bytes + length);
    return await Module.ochessPage.writeFile(UTF8ToString(name), data, exclusive != 0);
});
EM_ASYNC_JS(int, page_file_remove, (const char* name),
            { return await Module.ochessPage.removeFile(UTF8ToString(name)); });

// What the page answers for a write or a removal, numbered as the DOS errors they stand for.
constexpr int PAGE_STORED = 0;
constexpr int PAGE_NOT_FOUND = DOS_FILE_NOT_FOUND;
constexpr int PAGE_EXISTS = DOS_FILE_EXISTS;

// The files built into the program (the opening book, the help texts) are read-only; the player's
// files are all in the page's store.
bool is_built_in(const char* name) {
    struct stat info {};
    return ::stat(name, &info) == 0;
}

// contents changes only on success; a failed open or read leaves it as it was.
int16_t read_built_in(const char* name, std::string& contents) {
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) return fail_file_operation(DOS_FILE_NOT_FOUND, false);
    std::string text;
    char buffer[16384];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    // fread returns 0 both at the end and on an error; ferror tells them apart and must be asked
    // before fclose.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return fail_file_operation(DOS_READ_FAULT, true);
    contents = std::move(text);
    return FILE_OK;
}

// An answer other than the three known ones counts as a write fault.
int16_t result_of_page(int answer) {
    if (answer == PAGE_STORED) return FILE_OK;
    if (answer == PAGE_NOT_FOUND) return fail_file_operation(DOS_FILE_NOT_FOUND, false);
    if (answer == PAGE_EXISTS) return fail_file_operation(DOS_FILE_EXISTS, false);
    return fail_file_operation(DOS_WRITE_FAULT, true);
}

// The directory part of a pattern, with its slash ("" for the current directory).
std::string directory_of(const std::string& name) {
    // For "a/b*.x" the slash is at 1, so the result is "a/"; list_files cuts that length off to
    // get the base pattern "b*.x".
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

void list_built_in(const std::string& directory, const char* base_pattern, std::vector<std::string>& names) {
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!matches_dos_pattern(base_pattern, entry->d_name)) continue;
        struct stat info {};
        const std::string path = directory + entry->d_name;
        // Only regular files are listed, which also drops the entries "." and "..".
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(path);
    }
    ::closedir(dir);
}

struct web_files_device : files_device {
    int16_t read_file(const char* name, std::string& contents) override {
        const int size = page_file_size(name);
        // A negative size means the store lacks the name; 0 is a stored empty file, which needs no
        // copy.
        if (size < 0) return read_built_in(name, contents);
        std::string text(static_cast<size_t>(size), '\0');
        if (size > 0) page_file_read(name, text.data());
        contents = std::move(text);
        return FILE_OK;
    }
    // The page stores a file in one IndexedDB transaction, whole or not at all: no temporary file
    // is ever made, so there is nothing to clear up after a closed tab.
    int16_t replace_file(const char* name, const std::string& contents) override {
        if (is_built_in(name)) return fail_file_operation(DOS_ACCESS_DENIED, true);
        return result_of_page(page_file_write(name, contents.data(), static_cast<int>(contents.size()), 0));
    }
    int16_t create_file(const char* name, const std::string& contents) override {
        if (is_built_in(name)) return fail_file_operation(DOS_FILE_EXISTS, false);
        // The final 1 asks for an exclusive write, where replace_file passes 0.
        return result_of_page(page_file_write(name, contents.data(), static_cast<int>(contents.size()), 1));
    }
    int16_t remove_file(const char* name) override {
        if (is_built_in(name)) return fail_file_operation(DOS_ACCESS_DENIED, true);
        return result_of_page(page_file_remove(name));
    }
    int16_t list_files(const char* pattern, std::vector<std::string>& names) override {
        names.clear();
        const std::string directory = directory_of(pattern);
        const std::string base_pattern = std::string(pattern).substr(directory.size());
        char* joined = page_file_names();
        std::string all = joined;
        std::free(joined);
        size_t at = 0;
        // With "a\nbc", at 0 the end is 1 and gives "a"; at 2 no newline is left, so the end
        // becomes 4 and gives "bc"; at 5 the loop stops. An empty store gives no pass.
        while (at < all.size()) {
            size_t end = all.find('\n', at);
            if (end == std::string::npos) end = all.size();
            const std::string name = all.substr(at, end - at);
            if (directory_of(name) == directory &&
                matches_dos_pattern(base_pattern.c_str(), name.c_str() + directory.size()))
                names.push_back(name);
            at = end + 1;
        }
        list_built_in(directory, base_pattern.c_str(), names);
        // unique removes only neighbouring equals, so the sort must come first; a name found in
        // both sources then appears once.
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        return FILE_OK;
    }
};

web_files_device the_files;

}  // namespace

files_device& web_files() {
    return the_files;
}
