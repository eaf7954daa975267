// The printer's PPD and the job's options, as libcups reads them.
//
// The one file of the filter that uses libcups.
#pragma once

#include <string>

#include "job_options.h"

namespace morvintext {

/*
 * Reads the PPD at ppd_path and marks on it its defaults, then the job's
 * options (argv[5] of a filter: "name=value name2=value2 ..."), with CUPS's
 * own rules, so that "media=A4" chooses the PageSize A4 and
 * "media=Custom.241x100mm" a custom size. Fills request's program, choices,
 * paper size and job options, and its warnings with a media that names no
 * paper of the PPD (CUPS passes over it); leaves its charset. False, with
 * error set, when the PPD cannot be read, when the job gives one of the
 * PPD's own options a value that is none of its choices (it would otherwise
 * print with the default, unseen), or a custom size beyond the PPD's limits.
 */
bool read_printer_description(const std::string& ppd_path, const std::string& job_options, JobRequest& request,
                              std::string& error);

}  // namespace morvintext
