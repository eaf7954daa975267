// prnview's interpreter on any byte stream. The first input byte chooses
// the printer, the command set, the resolution and the paper; the rest is
// the stream. Pages stay small and few, so each run is quick.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "byte_source.h"
#include "job.h"
#include "stream_interpreter.h"

namespace {

/// Checks each page against the settings and counts them. ESC C and ESC @
/// change the form length, so a page is as high as any form may be at most.
class CheckingSink : public prnview::PageSink {
public:
    explicit CheckingSink(const prnview::ViewSettings& settings) : settings_(settings) {}
    bool take_page(const prnview::PageRaster& page) override {
        ++pages;
        if (page.number() != pages || page.width() != prnview::page_width_pixels(settings_) ||
            page.height() < 1 ||
            page.height() > prnview::pixel_of(prnview::max_form_length, settings_.resolution))
            std::abort();
        return true;
    }
    int pages = 0;

private:
    const prnview::ViewSettings& settings_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int choice = data[0];
    prnview::ViewSettings settings;
    constexpr prnview::PrinterModel models[] = {prnview::PrinterModel::automatic, prnview::PrinterModel::pin24,
                                                prnview::PrinterModel::pin9, prnview::PrinterModel::automatic};
    settings.model = models[choice & 3];
    settings.command_set = (choice & 4) ? prnview::CommandSet::ibm : prnview::CommandSet::escp;
    settings.resolution = (choice & 8) ? 60 : 72;
    settings.form_length = (choice & 16) ? prnview::min_form_length : 3 * prnview::units_per_inch;
    settings.paper_width = (choice & 32) ? prnview::min_paper_width : 4 * prnview::units_per_inch;
    settings.left_offset = (choice & 64) ? prnview::units_per_inch / 7 : 0;
    settings.top_offset = (choice & 128) ? prnview::units_per_inch / 3 : 0;
    settings.max_pages = 40;
    if (!prnview::check_settings(settings).empty()) std::abort();

    prnview::MemorySource source(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    CheckingSink sink(settings);
    prnview::RenderReport report = prnview::render_stream(source, settings, sink);
    // Every byte is read unless the page limit stopped the run, and no more
    // pages than allowed come out.
    if (report.pages != sink.pages || report.pages > settings.max_pages) std::abort();
    if (report.outcome == prnview::RenderOutcome::complete && report.bytes_read != static_cast<std::int64_t>(size - 1))
        std::abort();
    return 0;
}
