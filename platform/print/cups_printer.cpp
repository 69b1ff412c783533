#include "platform/print/cups_printer.h"

#include <cups/cups.h>

#include <cstring>

cups_printer the_cups_printer;

namespace {

constexpr const char* JOB_TITLE = "ochess move history";

// The default destination, or nullptr when there is none or no scheduler answers.
cups_dest_t* default_destination() {
    return cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
}

// Sends text as one plain-text job to dest; true when the scheduler took all of it.
bool submit(cups_dest_t* dest, const std::string& text) {
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    if (info == nullptr) return false;
    int job_id = 0;
    bool ok =
        cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest, info, &job_id, JOB_TITLE, 0, nullptr) == IPP_STATUS_OK;
    if (ok) {
        ok = cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest, info, job_id, JOB_TITLE, CUPS_FORMAT_TEXT, 0,
                                   nullptr, 1) == HTTP_STATUS_CONTINUE;
        if (ok && !text.empty())
            ok = cupsWriteRequestData(CUPS_HTTP_DEFAULT, text.data(), text.size()) == HTTP_STATUS_CONTINUE;
        // The document is finished even after a failed write, so that the connection is left clean;
        // the job then counts as failed.
        if (cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest, info) != IPP_STATUS_OK) ok = false;
        if (!ok) cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest, job_id);
    }
    cupsFreeDestInfo(info);
    return ok;
}

}  // namespace

bool cups_printer::is_ready() {
    cups_dest_t* dest = default_destination();
    if (dest == nullptr) return false;
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    // printer-state 5 is "stopped"; 3 idle and 4 processing can take a job.
    const bool ready = (accepting == nullptr || std::strcmp(accepting, "true") == 0) &&
                       (state == nullptr || std::strcmp(state, "5") != 0);
    cupsFreeDests(1, dest);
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
    cupsFreeDests(1, dest);
    job.clear();
    return ok;
}
