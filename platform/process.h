// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Ending the program. Both operations put the terminal back as it was before they end the process.
struct process_device {
    virtual ~process_device() = default;
    [[noreturn]] virtual void exit_program(int status) = 0;
    // Writes message and a line end on the standard output, then ends with status.
    [[noreturn]] virtual void exit_with_message(const char* message, int status) = 0;
};
