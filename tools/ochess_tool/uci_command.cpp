// SPDX-License-Identifier: GPL-3.0-or-later
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>

#include "tools/ochess_tool/tool_commands.h"
#include "tools/ochess_tool/uci_session.h"

namespace {

// Standard input read straight from the descriptor, so that the search can ask whether a line is
// waiting without blocking: a buffered stream could hold the line where poll cannot see it.
struct descriptor_input : uci_input {
    int fd = 0;          // the descriptor read
    std::string buffer;  // bytes read and not yet given out as lines
    bool ended = false;  // the descriptor reported the end of input or an error

    bool has_line() const { return buffer.find('\n') != std::string::npos; }

    // Reads what is there; with wait, waits for something first.
    void fill(bool wait) {
        pollfd watched{fd, POLLIN, 0};
        const int ready = poll(&watched, 1, wait ? -1 : 0);
        if (ready < 0) {
            if (errno != EINTR) ended = true;
            return;
        }
        if (ready == 0) return;
        char chunk[4096];
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got > 0) {
            buffer.append(chunk, static_cast<std::size_t>(got));
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            ended = true;
        }
    }

    bool line_ready() override {
        if (!has_line() && !ended) fill(false);
        return has_line() || ended;
    }

    bool read_line(std::string& line) override {
        while (!has_line() && !ended) fill(true);
        const std::size_t end = buffer.find('\n');
        if (end == std::string::npos) {
            // The last line may lack its line end.
            if (buffer.empty()) return false;
            line = buffer;
            buffer.clear();
            return true;
        }
        line = buffer.substr(0, end);
        buffer.erase(0, end + 1);
        return true;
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
