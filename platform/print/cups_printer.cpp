// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/print/cups_printer.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <cstring>

cups_printer the_cups_printer;

namespace {

constexpr const char* JOB_TITLE = "ochess move history";

// The system's CUPS library, by the name of its interface version. It pulls in some thirty more
// libraries, so it is loaded the first time the printer is asked anything, not when the program
// starts; the header gives the functions' types.
constexpr const char* CUPS_LIBRARY = "libcups.so.2";

// The library's functions that the printer calls, all found or none.
struct cups_functions {
    bool tried = false;   // the library has been looked for
    bool loaded = false;  // it was found with every function below
    decltype(&cupsGetNamedDest) get_named_dest = nullptr;
    decltype(&cupsGetOption) get_option = nullptr;
    decltype(&cupsFreeDests) free_dests = nullptr;
    decltype(&cupsCopyDestInfo) copy_dest_info = nullptr;
    decltype(&cupsFreeDestInfo) free_dest_info = nullptr;
    decltype(&cupsCreateDestJob) create_dest_job = nullptr;
    decltype(&cupsStartDestDocument) start_dest_document = nullptr;
    decltype(&cupsWriteRequestData) write_request_data = nullptr;
    decltype(&cupsFinishDestDocument) finish_dest_document = nullptr;
    decltype(&cupsCancelDestJob) cancel_dest_job = nullptr;
};
cups_functions cups;

template <typename function>
bool find_function(void* library, const char* name, function& found) {
    found = reinterpret_cast<function>(dlsym(library, name));
    return found != nullptr;
}

// The library, loaded on first use and kept; false when it or one of its functions is missing,
// in which case no printer is ready.
bool cups_loaded() {
    if (cups.tried) return cups.loaded;
    cups.tried = true;
    void* library = dlopen(CUPS_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    cups.loaded = find_function(library, "cupsGetNamedDest", cups.get_named_dest) &&
                  find_function(library, "cupsGetOption", cups.get_option) &&
                  find_function(library, "cupsFreeDests", cups.free_dests) &&
                  find_function(library, "cupsCopyDestInfo", cups.copy_dest_info) &&
                  find_function(library, "cupsFreeDestInfo", cups.free_dest_info) &&
                  find_function(library, "cupsCreateDestJob", cups.create_dest_job) &&
                  find_function(library, "cupsStartDestDocument", cups.start_dest_document) &&
                  find_function(library, "cupsWriteRequestData", cups.write_request_data) &&
                  find_function(library, "cupsFinishDestDocument", cups.finish_dest_document) &&
                  find_function(library, "cupsCancelDestJob", cups.cancel_dest_job);
    return cups.loaded;
}

// The default destination, or nullptr when there is none, no scheduler answers or there is no
// CUPS library.
cups_dest_t* default_destination() {
    if (!cups_loaded()) return nullptr;
    return cups.get_named_dest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
}

// Sends text as one plain-text job to dest; true when the scheduler took all of it.
bool submit(cups_dest_t* dest, const std::string& text) {
    cups_dinfo_t* info = cups.copy_dest_info(CUPS_HTTP_DEFAULT, dest);
    if (info == nullptr) return false;
    int job_id = 0;
    bool ok =
        cups.create_dest_job(CUPS_HTTP_DEFAULT, dest, info, &job_id, JOB_TITLE, 0, nullptr) == IPP_STATUS_OK;
    if (ok) {
        ok = cups.start_dest_document(CUPS_HTTP_DEFAULT, dest, info, job_id, JOB_TITLE, CUPS_FORMAT_TEXT, 0,
                                      nullptr, 1) == HTTP_STATUS_CONTINUE;
        if (ok && !text.empty())
            ok = cups.write_request_data(CUPS_HTTP_DEFAULT, text.data(), text.size()) == HTTP_STATUS_CONTINUE;
        // The document is finished even after a failed write, so that the connection is left clean;
        // the job then counts as failed.
        if (cups.finish_dest_document(CUPS_HTTP_DEFAULT, dest, info) != IPP_STATUS_OK) ok = false;
        if (!ok) cups.cancel_dest_job(CUPS_HTTP_DEFAULT, dest, job_id);
    }
    cups.free_dest_info(info);
    return ok;
}

}  // namespace

bool cups_printer::is_ready() {
    cups_dest_t* dest = default_destination();
    if (dest == nullptr) return false;
    const char* state = cups.get_option("printer-state", dest->num_options, dest->options);
    const char* accepting = cups.get_option("printer-is-accepting-jobs", dest->num_options, dest->options);
    // printer-state 5 is "stopped"; 3 idle and 4 processing can take a job.
    const bool ready = (accepting == nullptr || std::strcmp(accepting, "true") == 0) &&
                       (state == nullptr || std::strcmp(state, "5") != 0);
    cups.free_dests(1, dest);
    return ready;
}

bool cups_printer::begin_job() {
    in_job = true;
    job.clear();
    return true;
}

bool cups_printer::write_text(const char* text, int length) {
    if (!in_job) return false;
    if (length > 0) job.append(text, static_cast<size_t>(length));
    return true;
}

bool cups_printer::end_job() {
    if (!in_job) return false;
    in_job = false;
    cups_dest_t* dest = default_destination();
    if (dest == nullptr) return false;
    const bool ok = submit(dest, job);
    cups.free_dests(1, dest);
    job.clear();
    return ok;
}
