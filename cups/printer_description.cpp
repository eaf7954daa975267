#include "printer_description.h"

#include <cups/cups.h>
#include <cups/ppd.h>
#include <cups/pwg.h>

#include <cmath>
#include <cstdio>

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

/// True when the PPD has a page size of the PWG or legacy media name, by
/// its dimensions (within a point).
bool has_size_of(ppd_file_t* ppd, const char* name) {
    pwg_media_t* media = pwgMediaForPWG(name);
    if (!media) media = pwgMediaForLegacy(name);
    if (!media) return false;
    const double width = media->width * 72.0 / 2540, length = media->length * 72.0 / 2540;
    for (int i = 0; i < ppd->num_sizes; ++i)
        if (std::fabs(ppd->sizes[i].width - width) <= 1 && std::fabs(ppd->sizes[i].length - length) <= 1) return true;
    return false;
}

/*
 * The names in a media option ("A5", "iso_a5_148x210mm", "Custom.241x100mm",
 * several separated by commas, as CUPS passes media=) that name no paper of
 * the PPD: CUPS's own marking passes over them in silence.
 */
std::string unknown_media(ppd_file_t* ppd, const char* media) {
    std::string unknown;
    std::string list = media;
    for (std::size_t at = 0; at <= list.size();) {
        std::size_t comma = list.find(',', at);
        if (comma == std::string::npos) comma = list.size();
        const std::string name = list.substr(at, comma - at);
        at = comma + 1;
        if (name.empty()) continue;
        const bool custom = name.compare(0, 7, "Custom.") == 0 || name.compare(0, 7, "custom.") == 0;
        if ((custom && ppd->variable_sizes) || (!custom && ppdPageSize(ppd, name.c_str())) ||
            has_size_of(ppd, name.c_str()))
            continue;
        unknown += (unknown.empty() ? "" : ",") + name;
    }
    return unknown;
}

/*
 * A custom page size outside what the PPD allows (its ParamCustomPageSize
 * limits): no such form goes through the printer. False with error set.
 */
bool custom_size_fits(ppd_file_t* ppd, const ppd_size_t& size, std::string& error) {
    ppd_size_t least {}, most {};
    if (!ppdPageSizeLimits(ppd, &least, &most)) return true;
    if (size.width >= least.width - 0.5 && size.width <= most.width + 0.5 && size.length >= least.length - 0.5 &&
        size.length <= most.length + 0.5)
        return true;
    char text[200];
    std::snprintf(text, sizeof text,
                  "the custom page size %.0f x %.0f mm is outside what this printer takes: %.0f to %.0f mm wide, "
                  "%.0f to %.0f mm long",
                  size.width * 25.4 / 72, size.length * 25.4 / 72, least.width * 25.4 / 72, most.width * 25.4 / 72,
                  least.length * 25.4 / 72, most.length * 25.4 / 72);
    error = text;
    return false;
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
    bool usable = check_choices(ppd, count, options, error);
    if (usable) {
        for (int i = 0; i < count; ++i) request.job_options.emplace_back(options[i].name, options[i].value);
        ppdMarkDefaults(ppd);
        cupsMarkOptions(ppd, count, options);
        for (ppd_option_t* option = ppdFirstOption(ppd); option; option = ppdNextOption(ppd)) {
            if (ppd_choice_t* chosen = ppdFindMarkedChoice(ppd, option->keyword))
                request.choices[option->keyword] = chosen->choice;
        }
        ppd_attr_t* program = ppdFindAttr(ppd, "morvinProgram", nullptr);
        request.program = program && program->value ? program->value : "";
        if (ppd_size_t* size = ppdPageSize(ppd, nullptr)) {
            request.paper_length_points = size->length;
            request.paper_width_points = size->width;
            request.paper_name = size->name;
            if (request.paper_name == "Custom") {
                char name[64];
                std::snprintf(name, sizeof name, "Custom.%.0fx%.0fmm", size->width * 25.4 / 72, size->length * 25.4 / 72);
                request.paper_name = name;
                usable = custom_size_fits(ppd, *size, error);
            }
        }
        if (const char* media = cupsGetOption("media", count, options)) {
            const std::string unknown = unknown_media(ppd, media);
            if (!unknown.empty())
                request.warnings.push_back("media=" + unknown + " is no paper of this printer: printing on " +
                                           request.paper_name);
        }
    }
    cupsFreeOptions(count, options);
    ppdClose(ppd);
    return usable;
}

}  // namespace morvintext
