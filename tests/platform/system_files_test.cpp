// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/system/system_devices.h"

namespace {

namespace fs = std::filesystem;

// Each test works in a fresh temporary directory, made the current one as the game's is.
struct system_files_test : ::testing::Test {
    // The working directory to return to; the temporary one is left before it is deleted.
    fs::path previous;
    fs::path dir;
    system_files files;
    void SetUp() override {
        previous = fs::current_path();
        char name[] = "/tmp/ochess-files.XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
        fs::current_path(dir);
        // Both are process-wide, so values left by an earlier test could pass for results of this
        // one.
        devices.critical_error = nullptr;
        last_dos_error = 0;
    }
    void TearDown() override {
        fs::current_path(previous);
        // One test takes the write permission off the directory, and without it the entries could
        // not be deleted by an ordinary user.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    static std::string contents_of(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Directory iteration has no fixed order, so the names are sorted to be comparable with a
    // literal list.
    static std::vector<std::string> entries() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator("."))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(system_files_test, round_trip_list_and_remove) {
    const std::string text = "Line one\r\nline two\r\n\x1A binary \0 too";
    EXPECT_EQ(files.create_file("ocsavgm.000", text), FILE_OK);
    EXPECT_EQ(files.replace_file("ocsavgm.003", "three"), FILE_OK);
    EXPECT_EQ(files.replace_file("ochess.bk", "book"), FILE_OK);
    // The directory and the link both match the pattern below, yet neither may be listed: the
    // search returns regular files only.
    fs::create_directory("ocsavgm.009");
    fs::create_symlink("ocsavgm.000", "ocsavgm.010");
    std::string read;
    EXPECT_EQ(files.read_file("ocsavgm.000", read), FILE_OK);
    EXPECT_EQ(read, text);
    std::vector<std::string> names;
    EXPECT_EQ(files.list_files("ocsavgm.*", names), FILE_OK);
    EXPECT_EQ(names, (std::vector<std::string>{"ocsavgm.000", "ocsavgm.003"}));
    EXPECT_EQ(files.remove_file("ocsavgm.003"), FILE_OK);
    EXPECT_EQ(files.remove_file("ocsavgm.003"), DOS_FILE_NOT_FOUND);
    EXPECT_EQ(files.read_file("ocsavgm.003", read), DOS_FILE_NOT_FOUND);
    EXPECT_EQ(last_dos_error, DOS_FILE_NOT_FOUND);
    // A missing folder in the path is reported like a missing file, because the system gives
    // ENOENT for both.
    EXPECT_EQ(files.read_file("VORIDI/topic", read), DOS_FILE_NOT_FOUND);
    // No temporary file is left behind.
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"ochess.bk", "ocsavgm.000", "ocsavgm.009", "ocsavgm.010"}));
}

TEST_F(system_files_test, replace_is_atomic_and_never_writes_through_a_link) {
    EXPECT_EQ(files.replace_file("ocsavgm.001", "old game"), FILE_OK);
    // The second replace goes over an existing file; the new contents must stand alone, with
    // nothing of the old.
    EXPECT_EQ(files.replace_file("ocsavgm.001", "new game"), FILE_OK);
    EXPECT_EQ(contents_of("ocsavgm.001"), "new game");
    // A link of the save name to another file: the link is replaced, its target left alone.
    { std::ofstream("precious") << "keep me"; }
    fs::create_symlink("precious", "ocsavgm.002");
    EXPECT_EQ(files.replace_file("ocsavgm.002", "saved"), FILE_OK);
    EXPECT_EQ(contents_of("precious"), "keep me");
    EXPECT_FALSE(fs::is_symlink("ocsavgm.002"));
    EXPECT_EQ(contents_of("ocsavgm.002"), "saved");
    // A target that cannot be replaced (a directory) fails, recorded, and leaves nothing behind.
    static int hook_calls = 0;
    // The hook is a plain function pointer, so its lambda cannot capture and the counter must be
    // static. It is reset here because a static keeps its value when the test is repeated in one
    // process.
    hook_calls = 0;
    devices.critical_error = [](uint16_t, int) { ++hook_calls; };
    fs::create_directory("ocsavgm.003");
    EXPECT_EQ(files.replace_file("ocsavgm.003", "x"), DOS_ACCESS_DENIED);
    EXPECT_EQ(hook_calls, 1);
    devices.critical_error = nullptr;
    EXPECT_TRUE(fs::is_directory("ocsavgm.003"));
    // The exact listing also proves that the failed replace removed its temporary file.
    EXPECT_EQ(entries(), (std::vector<std::string>{"ocsavgm.001", "ocsavgm.002", "ocsavgm.003", "precious"}));
}

TEST_F(system_files_test, create_is_exclusive_and_refuses_links) {
    EXPECT_EQ(files.create_file("ocsavgm.001", "first"), FILE_OK);
    // The refused create must not touch the file, so the first contents are checked afterwards.
    EXPECT_EQ(files.create_file("ocsavgm.001", "second"), DOS_FILE_EXISTS);
    EXPECT_EQ(contents_of("ocsavgm.001"), "first");
    fs::create_symlink("elsewhere", "ocsavgm.002");  // dangling: creating would make "elsewhere"
    EXPECT_EQ(files.create_file("ocsavgm.002", "x"), DOS_FILE_EXISTS);
    EXPECT_FALSE(fs::exists("elsewhere"));
    EXPECT_EQ(files.create_file("no_such_dir/ocsavgm.000", "x"), DOS_FILE_NOT_FOUND);
}

// A save the player made read-only is neither replaced nor deleted, even by root; the refusal is
// recorded so that the save can say why.
TEST_F(system_files_test, a_read_only_file_is_neither_replaced_nor_removed) {
    EXPECT_EQ(files.replace_file("ocsavgm.000", "old"), FILE_OK);
    // Renaming over a file or deleting it is governed by the directory's permissions, not the
    // file's. The system alone would therefore allow both here, and the refusal has to come from a
    // check of the file's own mode.
    fs::permissions("ocsavgm.000", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    static int hook_calls = 0;
    hook_calls = 0;
    devices.critical_error = [](uint16_t, int) { ++hook_calls; };
    EXPECT_EQ(files.replace_file("ocsavgm.000", "new"), DOS_ACCESS_DENIED);
    EXPECT_EQ(files.remove_file("ocsavgm.000"), DOS_ACCESS_DENIED);
    EXPECT_EQ(last_dos_error, DOS_ACCESS_DENIED);
    // One call for each of the two refused operations.
    EXPECT_EQ(hook_calls, 2);
    devices.critical_error = nullptr;
    std::string read;
    EXPECT_EQ(files.read_file("ocsavgm.000", read), FILE_OK);
    EXPECT_EQ(read, "old");
    // The old save is still there and no temporary file lies beside it.
    EXPECT_EQ(entries(), (std::vector<std::string>{"ocsavgm.000"}));
    // Writable again, it is replaced and removed as any other.
    fs::permissions("ocsavgm.000", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(files.replace_file("ocsavgm.000", "new"), FILE_OK);
    EXPECT_EQ(contents_of("ocsavgm.000"), "new");
    EXPECT_EQ(files.remove_file("ocsavgm.000"), FILE_OK);
}

// Permissions do not bind root: as root the save runs in a child process that has become "nobody".
TEST_F(system_files_test, failures_in_a_read_only_directory_keep_the_old_file) {
    EXPECT_EQ(files.replace_file("ocsavgm.000", "old"), FILE_OK);
    const uid_t nobody = 65534;
    if (::geteuid() == 0) {
        // The child gives up root for this user, so the directory is handed over to keep it the
        // child's own; what then stops the writes is the missing write bit alone.
        ASSERT_EQ(::chown(".", nobody, nobody), 0);
    }
    // Mode 0555: names can still be looked up and files opened, but entries cannot be added,
    // renamed or removed.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Giving up root cannot be undone, so it happens in a child. Test assertions made there would
    // be lost to the parent, which is why the child reports through its exit status and leaves by
    // _exit without running the rest of the suite.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first; once the user is no longer root, setgid would be refused.
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(10);
        static int hook_calls = 0;
        devices.critical_error = [](uint16_t, int) { ++hook_calls; };
        system_files child_files;
        // Each check owns one bit, so the status tells which ones failed: 5, for example, is 1 +
        // 4, the replace and the create.
        int failures = 0;
        if (child_files.replace_file("ocsavgm.000", "new") != DOS_ACCESS_DENIED) failures |= 1;
        if (last_dos_error != DOS_ACCESS_DENIED || hook_calls != 1) failures |= 2;
        if (child_files.create_file("ocsavgm.001", "new") != DOS_ACCESS_DENIED) failures |= 4;
        if (child_files.remove_file("ocsavgm.000") != DOS_ACCESS_DENIED) failures |= 8;
        ::_exit(failures);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit status, so this is checked before the status is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(contents_of("ocsavgm.000"), "old");
    EXPECT_EQ(entries(), (std::vector<std::string>{"ocsavgm.000"}));
}

// Sets a file's (or a link's own) time of change seconds into the past.
void age(const std::string& name, int seconds) {
    timespec times[2] = {};
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - seconds;
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << name;
}

constexpr const char* OWN_MARK = ".ochess-tmp-";

// The entries of the directory that are temporaries of this program's writes.
std::vector<std::string> own_temporaries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name.find(OWN_MARK) != std::string::npos) names.push_back(name);
    }
    return names;
}

struct sweep_case {
    const char* name;
    char kind;  // 'f' a regular file, 'l' a symbolic link, 'd' a directory
    bool old;   // unchanged for two minutes, else new
    bool kept;
};

// What a save removes before it writes: only the game's own temporaries of a saved game, left for a
// minute; the player's look-alike names, and every other name, stay as they were.
TEST_F(system_files_test, a_save_sweeps_only_the_games_own_old_temporaries) {
    const sweep_case cases[] = {
        {".ocsavgm.000.backup", 'f', true, true},
        {".ocsavgm.007.NOTES1", 'f', true, true},
        {".ocsavgm.003.Zq9Xk2", 'f', true, true},
        {".ocsavgm.003.ochess-tmp-0123456789abcdef", 'f', true, false},
        {".ocsavgm.012.ochess-tmp-fedcba9876543210", 'f', true, false},
        {".ocsavgm.000.ochess-tmp-00000000deadbeef", 'f', false, true},  // a save writing now
        {".ocsavgm.003.ochess-tmp-0123456789ABCDEF", 'f', true, true},
        {".ocsavgm.003.ochess-tmp-0123456789abcde", 'f', true, true},
        {".ocsavgm.003.ochess-tmp-0123456789abcdef0", 'f', true, true},
        {".ocsavgm.003.ochess-tmp-0123456789abcdeg", 'f', true, true},
        {".ocsavgm.003.ochess-tmp-0123456789abcdef.txt", 'f', true, true},
        {"ocsavgm.003.ochess-tmp-0123456789abcdef", 'f', true, true},
        {".notes.txt.ochess-tmp-0123456789abcdef", 'f', true, true},
        {".ocsavgm.004.ochess-tmp-0123456789abcdef", 'l', true, true},
        {".ocsavgm.005.ochess-tmp-0123456789abcdef", 'd', true, true},
        {"keep_target", 'f', true, true},
    };
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporaries" : "named temporaries");
        for (const sweep_case& c : cases) {
            if (c.kind == 'l') fs::create_symlink("keep_target", c.name);
            if (c.kind == 'd') fs::create_directory(c.name);
            if (c.kind == 'f') std::ofstream(c.name) << "the player's";
            if (c.old) age(c.name, 120);
        }
        files.unnamed_temporaries = unnamed;
        std::ofstream("ocsavgm.000") << "old game";
        EXPECT_EQ(files.replace_file("ocsavgm.000", "new game"), FILE_OK);  // "Reuse A Save Game File"
        EXPECT_EQ(files.create_file("ocsavgm.001", "another"), FILE_OK);    // "Save To New File"
        for (const sweep_case& c : cases) {
            EXPECT_EQ(fs::exists(fs::symlink_status(c.name)), c.kept) << c.name;
            if (c.kept && c.kind == 'f') {
                EXPECT_EQ(contents_of(c.name), "the player's") << c.name;
            }
        }
        EXPECT_EQ(contents_of("ocsavgm.000"), "new game");
        EXPECT_EQ(contents_of("ocsavgm.001"), "another");
        for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    }
}

struct kill_case {
    bool unnamed;  // the file system has unnamed temporaries
    bool replace;  // replace_file over an old file, else create_file
};

int kill_at_step = 0;  // the WRITE_* step at which the child process is killed

// A save killed at any step: the name holds the old file or the new one whole, never a part; the
// only other thing left is a temporary of the game's own, none at all with unnamed temporaries up to
// the naming, and the next save removes it once it is a minute old.
TEST_F(system_files_test, a_save_killed_at_any_step_leaves_no_partial_file) {
    const std::string contents(200000, 'n');  // more than one write of a pipe's or a page's size
    const kill_case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    int kills = 0;
    for (const kill_case& c : cases) {
        for (int step = WRITE_SWEPT; step <= WRITE_DONE; ++step) {
            SCOPED_TRACE(std::string(c.unnamed ? "unnamed, " : "named, ") +
                         (c.replace ? "replace" : "create") + ", killed after step " + std::to_string(step));
            if (c.replace) std::ofstream("ocsavgm.000") << "old game";
            std::ofstream(".ocsavgm.000.backup") << "the player's";
            kill_at_step = step;
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                files.unnamed_temporaries = c.unnamed;
                files.step_done = [](int done) {
                    if (done == kill_at_step) ::raise(SIGKILL);
                };
                if (c.replace) files.replace_file("ocsavgm.000", contents);
                if (!c.replace) files.create_file("ocsavgm.000", contents);
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            // A step a way of writing has not (the naming of an unnamed file for a create) lets it end.
            const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
            kills += killed ? 1 : 0;

            const bool exists = fs::exists("ocsavgm.000");
            if (exists) {
                const std::string got = contents_of("ocsavgm.000");
                EXPECT_TRUE(got == contents || (c.replace && got == "old game")) << got.size() << " bytes";
            }
            EXPECT_TRUE(exists || !c.replace);
            const std::vector<std::string> left = own_temporaries();
            if (c.unnamed && step < WRITE_NAMED) {
                EXPECT_TRUE(left.empty());
            }
            for (const std::string& name : left) {
                EXPECT_EQ(name.rfind(".ocsavgm.000.ochess-tmp-", 0), 0u) << name;
                age(name, 120);
            }
            EXPECT_EQ(entries().size(), left.size() + (exists ? 2 : 1));

            // The next save clears what the killed one left, and nothing of the player's.
            EXPECT_EQ(files.replace_file("ocsavgm.001", "next"), FILE_OK);
            EXPECT_TRUE(own_temporaries().empty());
            EXPECT_EQ(contents_of(".ocsavgm.000.backup"), "the player's");
            for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
        }
    }
    EXPECT_EQ(kills, 5 + 4 + 4 + 4);
}

TEST(errno_mapping, table) {
    struct mapping_case {
        int error_number;
        bool writing;
        file_error_mapping mapping;
    };
    // The direction matters as well as the number: EIO is a write fault when writing and a read
    // fault otherwise. The flag is false for the rows about a missing, unusable or already
    // existing name and true for the others.
    const mapping_case cases[] = {
        {ENOENT, false, {DOS_FILE_NOT_FOUND, false}},
        {ENOTDIR, false, {DOS_PATH_NOT_FOUND, false}},
        {ENAMETOOLONG, true, {DOS_PATH_NOT_FOUND, false}},
        {EEXIST, true, {DOS_FILE_EXISTS, false}},
        {EACCES, true, {DOS_ACCESS_DENIED, true}},
        {EPERM, true, {DOS_ACCESS_DENIED, true}},
        {EISDIR, true, {DOS_ACCESS_DENIED, true}},
        {ELOOP, false, {DOS_ACCESS_DENIED, true}},
        {EROFS, true, {DOS_WRITE_PROTECTED, true}},
        {ENOSPC, true, {DOS_WRITE_FAULT, true}},
        {EDQUOT, true, {DOS_WRITE_FAULT, true}},
        {EIO, true, {DOS_WRITE_FAULT, true}},
        {EIO, false, {DOS_READ_FAULT, true}},
        {EMFILE, false, {DOS_TOO_MANY_FILES, true}},
        {ENOMEM, false, {DOS_INSUFFICIENT_MEMORY, true}},
        {EBUSY, true, {DOS_SHARING_VIOLATION, true}},
        {EXDEV, true, {DOS_GENERAL_FAILURE, true}},
    };
    for (const mapping_case& c : cases)
        EXPECT_EQ(map_errno(c.error_number, c.writing), c.mapping) << c.error_number;
}

TEST(system_clock, agrees_with_the_system) {
    system_clock clock;
    // Taken before the device is asked, so the device may be equal or later; the one second of
    // slack covers a change of second between the two calls.
    const int32_t before = static_cast<int32_t>(std::time(nullptr));
    const int32_t seconds = clock.seconds();
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, before + 1);
    const calendar_fields now = clock.local_time();
    const int32_t ticks = clock.ticks();
    // 3600LL makes the arithmetic 64 bits wide. Already at 01:00:00 the product is 4295448000, too
    // large for 32 bits, and the result is 65543 ticks.
    const int32_t expected =
        static_cast<int32_t>((now.hour * 3600LL + now.minute * 60 + now.second) * 1193180 / 65536);
    // At about 18.2 ticks a second, 40 ticks are some 2.2 seconds: room for the fraction that
    // local_time drops and for the time between the two readings.
    EXPECT_NEAR(ticks, expected, 40);
    EXPECT_GE(now.year, 2024);
    // The steady clock is used because it is not moved when the system time is adjusted.
    const auto start = std::chrono::steady_clock::now();
    clock.sleep_ms(30);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

}  // namespace
