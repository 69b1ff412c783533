// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/printer.h"

// The system's print spooler, CUPS: the printer is the default destination (as lp chooses it,
// PRINTER and LPDEST included). Ready means it exists, accepts jobs and is not stopped. A job's
// text is gathered in memory and submitted as one text/plain job when it ends.
struct cups_printer : printer_device {
    bool in_job = false;  // between begin_job and end_job
    std::string job;      // the text gathered so far

    bool is_ready() override;
    bool begin_job() override;
    bool write_text(const char* text, int length) override;
    bool end_job() override;
};

extern cups_printer the_cups_printer;
