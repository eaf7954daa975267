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
 * own rules, so that "media=A4" chooses the PageSize A4. Fills request's
 * program, choices and paper length; leaves its charset. False, with error
 * set, when the PPD cannot be read, or when the job gives one of the PPD's
 * own options a value that is none of its choices (it would otherwise print
 * with the default, unseen).
 */
bool read_printer_description(const std::string& ppd_path, const std::string& job_options, JobRequest& request,
                              std::string& error);

}  // namespace morvintext
