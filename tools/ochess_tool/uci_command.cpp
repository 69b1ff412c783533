// SPDX-License-Identifier: GPL-3.0-or-later
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iostream>
#include <string>

#include "tools/ochess_tool/tool_commands.h"
#include "tools/ochess_tool/uci_session.h"

namespace {

// Standard input read straight from the descriptor, so that the search can ask whether a line is
// waiting without blocking: a buffered stream could hold the line where poll cannot see it. Each
// byte is looked at once as it comes, so a line costs time in proportion to its length, and a line
// longer than MAX_INPUT_LINE is dropped as it comes in, so that it costs no memory.
struct descriptor_input : uci_input {
    struct read_result {
        int kind = INPUT_LINE;  // INPUT_LINE or INPUT_TOO_LONG
        std::string text;       // the line without its line end
    };
    int fd = 0;                     // the descriptor read
    std::deque<read_result> lines;  // lines read and not yet given out, in order
    std::string partial;            // the start of the line being read
    bool dropping = false;          // the line being read is too long: its bytes are dropped
    bool ended = false;             // the descriptor reported the end of input or an error

    // Takes the bytes read into lines, the last one unfinished in partial.
    void take(const char* bytes, std::size_t count) {
        while (count > 0) {
            const char* end = static_cast<const char*>(std::memchr(bytes, '\n', count));
            const std::size_t length = end == nullptr ? count : static_cast<std::size_t>(end - bytes);
            if (!dropping) {
                if (partial.size() + length > MAX_INPUT_LINE) {
                    partial = std::string();
                    dropping = true;
                } else {
                    partial.append(bytes, length);
                }
            }
            if (end == nullptr) return;
            finish_line();
            bytes += length + 1;
            count -= length + 1;
        }
    }

    void finish_line() {
        if (dropping) {
            lines.push_back({INPUT_TOO_LONG, std::string()});
        } else {
            lines.push_back({INPUT_LINE, std::move(partial)});
        }
        partial = std::string();
        dropping = false;
    }

    // Reads what is there; with wait, waits for something first.
    void fill(bool wait) {
        pollfd watched{fd, POLLIN, 0};
        const int ready = poll(&watched, 1, wait ? -1 : 0);
        if (ready < 0) {
            if (errno != EINTR) end_input();
            return;
        }
        if (ready == 0) return;
        char chunk[65536];
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got > 0) {
            take(chunk, static_cast<std::size_t>(got));
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            end_input();
        }
    }

    // The last line may lack its line end.
    void end_input() {
        if (dropping || !partial.empty()) finish_line();
        ended = true;
    }

    bool line_ready() override {
        if (lines.empty() && !ended) fill(false);
        return !lines.empty() || ended;
    }

    int read_line(std::string& line) override {
        while (lines.empty() && !ended) fill(true);
        if (lines.empty()) return INPUT_ENDED;
        read_result next = std::move(lines.front());
        lines.pop_front();
        line = std::move(next.text);
        return next.kind;
    }
};

int uci_command(int argc, char**) {
    if (argc != 0) {
        std::fprintf(stderr, "usage: ochess-tool uci\n");
        return 2;
    }
    descriptor_input input;
    return run_uci_session(input, std::cout);
}

const bool registered = register_tool_command("uci", uci_command, "uci");

}  // namespace
