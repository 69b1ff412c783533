// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The printer: one plain-text job at a time, gathered and handed to the system's print spooler.
struct printer_device {
    virtual ~printer_device() = default;
    virtual bool is_ready() = 0;   // output can go ahead now
    virtual bool begin_job() = 0;  // starts gathering a job; false when it cannot
    virtual bool write_text(const char* text, int length) = 0;  // appends bytes, passed through as they are
    virtual bool end_job() = 0;  // submits the job; false when it was not accepted
};
