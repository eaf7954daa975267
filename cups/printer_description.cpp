#include "printer_description.h"

#include <cups/cups.h>
#include <cups/ppd.h>

namespace morvintext {

namespace {

/// "A4, Letter, FanFoldGerman": the choices of an option, for a message.
std::string choice_list(const ppd_option_t& option) {
    std::string list;
    for (int i = 0; i < option.num_choices; ++i) {
        if (i > 0) list += ", ";
        list += option.choices[i].choice;
    }
    return list;
}

/// Checks each job option that names an option of the PPD against its
/// choices. Options the PPD does not know (job-uuid, media, ...) pass.
bool check_choices(ppd_file_t* ppd, int count, cups_option_t* options, std::string& error) {
    for (int i = 0; i < count; ++i) {
        ppd_option_t* option = ppdFindOption(ppd, options[i].name);
        if (!option || ppdFindChoice(option, options[i].value)) continue;
        error = std::string("the option ") + option->keyword + " has no choice \"" + options[i].value +
                "\"; it takes " + choice_list(*option);
        return false;
    }
    return true;
}

}  // namespace

bool read_printer_description(const std::string& ppd_path, const std::string& job_options, JobRequest& request,
                              std::string& error) {
    ppd_file_t* ppd = ppdOpenFile(ppd_path.c_str());
    if (!ppd) {
        int line = 0;
        const ppd_status_t status = ppdLastError(&line);
        error = "cannot read the PPD " + ppd_path + ": " + ppdErrorString(status);
        if (line > 0) error += " (line " + std::to_string(line) + ")";
        return false;
    }
    cups_option_t* options = nullptr;
    const int count = cupsParseOptions(job_options.c_str(), 0, &options);
    const bool usable = check_choices(ppd, count, options, error);
    if (usable) {
        ppdMarkDefaults(ppd);
        cupsMarkOptions(ppd, count, options);
        for (ppd_option_t* option = ppdFirstOption(ppd); option; option = ppdNextOption(ppd)) {
            if (ppd_choice_t* chosen = ppdFindMarkedChoice(ppd, option->keyword))
                request.choices[option->keyword] = chosen->choice;
        }
        ppd_attr_t* program = ppdFindAttr(ppd, "morvinProgram", nullptr);
        request.program = program && program->value ? program->value : "";
        if (ppd_size_t* size = ppdPageSize(ppd, nullptr)) request.paper_length_points = size->length;
    }
    cupsFreeOptions(count, options);
    ppdClose(ppd);
    return usable;
}

}  // namespace morvintext
