#include "stream_interpreter.h"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <deque>
#include <memory>

#include "command_reader.h"

namespace prnview {

namespace {

/// The line spacing of a printer that has been told none: 1/6 inch.
constexpr std::int64_t sixth_inch = units_per_inch / 6;
/// The unit of ESC A n on the 9-pin printer: 1/72 inch.
constexpr std::int64_t esc_a_unit = units_per_inch / 72;
/// Most pins a bit-image column drives (24-pin printer).
constexpr int most_pins = 24;

std::string hex_byte(int byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(byte & 0xFF));
    return text;
}

/// "0x41 'A'" for a printable byte, "0x07" for others.
std::string describe_byte(int byte) {
    std::string text = hex_byte(byte);
    if (byte > 0x20 && byte < 0x7F) text += std::string(" '") + static_cast<char>(byte) + "'";
    return text;
}

std::string at_offset(std::int64_t offset) {
    char text[64];
    std::snprintf(text, sizeof text, "offset %" PRId64 " (0x%" PRIX64 "): ", offset,
                  static_cast<std::uint64_t>(offset));
    return text;
}

const char* model_name(PrinterModel model) {
    return model == PrinterModel::pin9 ? "9-pin" : "24-pin";
}

/// The name of an ESC sequence as the warnings show it: "ESC * 39", "ESC L".
std::string command_name(const PrinterCommand& command) {
    std::string name = "ESC " + describe_byte(command.code);
    if (command.kind == CommandKind::bit_image && command.parameter >= 0)
        name += " " + std::to_string(command.parameter);
    return name;
}

/// The density of a bit-image command on a printer, or null when the printer
/// has no such mode.
const BitImageDensity* find_density(PrinterModel model, const PrinterCommand& command) {
    for (const BitImageDensity& density : bit_image_densities) {
        if (density.model == model && density.command == command.code &&
            density.mode == command.parameter && density.bytes_per_column == command.bytes_per_column)
            return &density;
    }
    return nullptr;
}

/// The printer a bit-image command belongs to: 24-dot modes (ESC * from 32
/// up) mean a 24-pin printer, the 8-dot ones (ESC * below 32, ESC K/L/Y/Z,
/// ESC ^) a 9-pin printer.
PrinterModel model_of(const PrinterCommand& bit_image) {
    if (bit_image.code == esc_bit_image && bit_image.parameter >= 32) return PrinterModel::pin24;
    return PrinterModel::pin9;
}

/// floor(a / b) for b > 0, also for a negative a.
std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

/*
 * The sheets of paper: the pictures of the sheets the head can still print
 * on, handed to the sink in order once the paper has left them.
 *
 * The sheets run one form length apart from an origin: the top edge of one
 * sheet. ESC C and ESC @ move the origin and change the length (set_form).
 */
class Paper {
public:
    Paper(const ViewSettings& settings, PageSink& sink, RenderReport& report)
        : settings_(settings), sink_(sink), report_(report), length_(settings.form_length) {}

    /// The sheet that holds paper position y (at or below the origin).
    std::int64_t index_of(std::int64_t y) const { return origin_index_ + floor_div(y - origin_top_, length_); }
    /// The paper position of the top edge of sheet `index`.
    std::int64_t top_of(std::int64_t index) const { return origin_top_ + (index - origin_index_) * length_; }
    /// The length of the sheets from the origin on, 1/2160 inch.
    std::int64_t length() const { return length_; }

    /// The picture of sheet `index` (0 for the first), made white when first
    /// asked for; null past the page limit (outcome page_limit). index is
    /// never below the sheet under the head.
    PageRaster* sheet(std::int64_t index) {
        if (index >= settings_.max_pages) {
            report_.outcome = RenderOutcome::page_limit;
            return nullptr;
        }
        auto slot = static_cast<std::size_t>(index - next_);
        while (live_.size() <= slot) live_.emplace_back();
        if (!live_[slot]) live_[slot] = make_sheet(index);
        return live_[slot].get();
    }

    /// Hands over every sheet before `index`, the sheet now under the head;
    /// false when the run must stop (page limit or sink failure).
    bool advance_to(std::int64_t index) {
        while (next_ < index) {
            if (next_ >= settings_.max_pages) {
                report_.outcome = RenderOutcome::page_limit;
                return false;
            }
            if (!hand_over_first()) return false;
        }
        return true;
    }

    /*
     * Makes `top` the top edge of a sheet, and `length` the length of that
     * sheet and of those after it; head_y is the head's place, on the sheet
     * that holds it. When top lies at or above the top edge of that sheet
     * (the head at its top of form, or within the top offset), that sheet
     * keeps its top edge and takes the new length. When it lies below, the
     * sheet ends at top: its picture is cut there, and what a band printed
     * below the cut goes on the new sheet that begins at top. False when
     * the run must stop.
     */
    bool set_form(std::int64_t top, std::int64_t length, std::int64_t head_y) {
        const std::int64_t index = index_of(head_y);
        const std::int64_t sheet_top = top_of(index);
        const std::int64_t old_length = length_;
        if (top <= sheet_top) {
            origin_index_ = index;
            origin_top_ = sheet_top;
            length_ = length;
            const int height = sheet_height();
            for (std::size_t slot = static_cast<std::size_t>(index - next_); slot < live_.size(); ++slot)
                if (live_[slot]) live_[slot]->set_height(height);
            return true;
        }
        PageRaster* cut = sheet(index);
        if (!cut) return false;
        const auto slot = static_cast<std::size_t>(index - next_);
        std::unique_ptr<PageRaster> below = slot + 1 < live_.size() ? std::move(live_[slot + 1]) : nullptr;
        live_.resize(slot + 1);
        origin_index_ = index + 1;
        origin_top_ = top;
        length_ = length;
        const int cut_row = std::max(1, static_cast<int>(pixel_of(top - sheet_top, settings_.resolution)));
        if ((cut_row < cut->height() && !cut->blank()) || (below && !below->blank())) {
            PageRaster* next = sheet(index + 1);
            if (!next) return false;
            next->add_rows(*cut, cut_row, 0);
            if (below)
                next->add_rows(*below, 0,
                               static_cast<int>(pixel_of(sheet_top + old_length - top, settings_.resolution)));
        }
        cut->set_height(std::min(cut_row, cut->height()));
        return true;
    }

    /// Hands over the sheets still held, up to the last one printed on.
    void finish() {
        while (!live_.empty() && !live_.back()) live_.pop_back();
        while (!live_.empty())
            if (!hand_over_first()) return;
    }

private:
    int sheet_height() const { return static_cast<int>(pixel_of(length_, settings_.resolution)); }

    std::unique_ptr<PageRaster> make_sheet(std::int64_t index) const {
        return std::make_unique<PageRaster>(page_width_pixels(settings_), sheet_height(), settings_.resolution,
                                            static_cast<int>(index + 1));
    }

    bool hand_over_first() {
        std::unique_ptr<PageRaster> page;
        if (!live_.empty()) {
            page = std::move(live_.front());
            live_.pop_front();
        }
        if (!page) page = make_sheet(next_);
        ++next_;
        if (!sink_.take_page(*page)) {
            report_.outcome = RenderOutcome::sink_failed;
            return false;
        }
        ++report_.pages;
        return true;
    }

    const ViewSettings& settings_;
    PageSink& sink_;
    RenderReport& report_;
    std::int64_t next_ = 0;  ///< index of the next sheet to hand over
    std::deque<std::unique_ptr<PageRaster>> live_;  ///< sheets next_, next_ + 1, ...; null while white
    std::int64_t origin_index_ = 0;  ///< the sheet whose top edge is origin_top_
    std::int64_t origin_top_ = 0;    ///< 1/2160 inch from the top of the first sheet
    std::int64_t length_;            ///< sheets from the origin on, 1/2160 inch
};

/// Where the head and the paper are, and the settings that move them. ESC @
/// puts all of it but the paper's place back to these starting values.
struct HeadState {
    std::int64_t x = 0;  ///< head from the left edge of printing, 1/2160 inch
    std::int64_t y = 0;  ///< top pin from the top of the first sheet, 1/2160 inch
    std::int64_t line_spacing = sixth_inch;    ///< paper moved by LF, 1/2160 inch
    std::int64_t stored_spacing = sixth_inch;  ///< IBM mode: ESC A spacing waiting for ESC 2
};

/// The rows one pin prints on: up to two pieces when its dot crosses the
/// perforation.
struct PinRows {
    int pieces = 0;
    std::int64_t sheet[2] = {0, 0};
    int top[2] = {0, 0};     ///< first pixel row
    int bottom[2] = {0, 0};  ///< pixel row after the last
};

class Interpreter {
public:
    Interpreter(ByteSource& source, const ViewSettings& settings, PageSink& sink, RenderReport& report,
                const WarningHandler& on_warning)
        : source_(source), settings_(settings), report_(report), on_warning_(on_warning),
          paper_(settings, sink, report), model_(settings.model) {
        head_.y = settings.top_offset;
        report_.model = model_;
    }

    void run();

private:
    void execute(const PrinterCommand& command);
    void choose_model(PrinterModel model) {
        model_ = model;
        report_.model = model;
    }
    void set_line_spacing(std::int64_t units) { head_.line_spacing = units; }
    void carriage_return() { head_.x = 0; }
    void line_feed();
    void feed_paper(std::int64_t units) { move_paper_to(head_.y + units); }
    void initialize();
    void set_form_length(const PrinterCommand& command);
    void set_top_of_form(std::int64_t length);
    void form_feed();
    void move_paper_to(std::int64_t y);
    void draw_bit_image(const PrinterCommand& command, const BitImageDensity& density);
    void skip_bit_image(const PrinterCommand& command, const std::string& why);
    void compute_pin_rows(int pins, PinRows* rows) const;
    void warn(WarningKind kind, const PrinterCommand& command, const std::string& text);

    ByteSource& source_;
    const ViewSettings& settings_;
    RenderReport& report_;
    const WarningHandler& on_warning_;
    Paper paper_;
    PrinterModel model_;
    HeadState head_;
    bool stopped_ = false;  ///< page limit reached or a page could not be handed over
};

void Interpreter::warn(WarningKind kind, const PrinterCommand& command, const std::string& text) {
    auto& count = report_.warning_counts[static_cast<std::size_t>(kind)];
    if (count++ > 0) return;
    Warning warning{kind, command.offset, command.code, at_offset(command.offset) + text};
    report_.warnings.push_back(warning);
    if (on_warning_) on_warning_(warning);
}

/*
 * The printer is found from the first bit-image command when it is not given.
 * Until then the commands are kept (the units of ESC 3 depend on the
 * printer) and carried out once it is known. When no bit image comes within
 * model_search_window bytes, or none at all, the stream is drawn for a 24-pin
 * printer with a warning; an empty stream decides nothing.
 */
void Interpreter::run() {
    std::vector<PrinterCommand> waiting;
    while (!stopped_) {
        PrinterCommand command = read_command(source_);
        if (model_ == PrinterModel::automatic) {
            if (command.kind == CommandKind::bit_image) {
                choose_model(model_of(command));
            } else if (command.kind == CommandKind::end || command.offset >= model_search_window) {
                if (command.kind != CommandKind::end || !waiting.empty()) {
                    choose_model(PrinterModel::pin24);
                    warn(WarningKind::model_guessed, command,
                         command.kind == CommandKind::end
                             ? "no bit-image command in the stream; drawn for a 24-pin printer"
                             : "no bit-image command in the first " + std::to_string(model_search_window) +
                                   " bytes; drawn for a 24-pin printer");
                }
            } else {
                waiting.push_back(command);
                continue;
            }
            for (const PrinterCommand& earlier : waiting) {
                if (stopped_) break;
                execute(earlier);
            }
            waiting.clear();
            waiting.shrink_to_fit();
        }
        if (command.kind == CommandKind::end || stopped_) break;
        execute(command);
    }
    report_.bytes_read = source_.offset();
    if (report_.outcome != RenderOutcome::sink_failed) paper_.finish();
}

void Interpreter::execute(const PrinterCommand& command) {
    bool nine_pin = model_ == PrinterModel::pin9;
    switch (command.kind) {
    case CommandKind::carriage_return:
        carriage_return();
        break;
    case CommandKind::line_feed:
        line_feed();
        break;
    case CommandKind::form_feed:
        form_feed();
        break;
    case CommandKind::line_spacing:
        set_line_spacing(command.parameter * line_spacing_unit(model_));
        break;
    case CommandKind::line_spacing_72:
        if (!nine_pin) {
            warn(WarningKind::unknown_command, command, command_name(command) + " not known to the 24-pin printer; ignored");
        } else if (settings_.command_set == CommandSet::ibm) {
            head_.stored_spacing = command.parameter * esc_a_unit;
        } else {
            set_line_spacing(command.parameter * esc_a_unit);
        }
        break;
    case CommandKind::line_spacing_6:
        if (!nine_pin) {
            warn(WarningKind::unknown_command, command, command_name(command) + " not known to the 24-pin printer; ignored");
        } else {
            set_line_spacing(settings_.command_set == CommandSet::ibm ? head_.stored_spacing : sixth_inch);
        }
        break;
    case CommandKind::paper_feed:
        feed_paper(command.parameter * line_spacing_unit(model_));
        break;
    case CommandKind::initialize:
        initialize();
        break;
    case CommandKind::form_length_lines:
    case CommandKind::form_length_inches:
        set_form_length(command);
        break;
    case CommandKind::bit_image:
        if (const BitImageDensity* density = find_density(model_, command)) {
            draw_bit_image(command, *density);
        } else {
            skip_bit_image(command, command_name(command) + " is no bit-image mode of the " +
                                        model_name(model_) + " printer; its " + std::to_string(command.columns) +
                                        " columns are skipped");
        }
        break;
    case CommandKind::other_command:
        warn(WarningKind::unknown_command, command,
             command_name(command) + " not drawn by this " + model_name(model_) + " printer; ignored");
        break;
    case CommandKind::control_code:
        warn(WarningKind::control_code, command, "control code " + hex_byte(command.code) + " ignored");
        break;
    case CommandKind::text:
        warn(WarningKind::text_character, command,
             "character " + describe_byte(command.code) + " ignored: only bit images are drawn");
        break;
    case CommandKind::cut_short:
        warn(WarningKind::cut_short, command,
             "the stream ends inside " + (command.code == escape_byte ? std::string("ESC") : command_name(command)));
        break;
    case CommandKind::end:
        break;
    }
}

void Interpreter::line_feed() {
    move_paper_to(head_.y + head_.line_spacing);
    head_.x = 0;
}

/*
 * ESC @ gives the printer its power-on state: the head at the left edge,
 * the line spacing of 1/6 inch and the form length it was set up with
 * (--form-length), with the top of form at the head's line, as a printer
 * takes the paper where it stands when switched on.
 */
void Interpreter::initialize() {
    HeadState start;
    start.y = head_.y;
    head_ = start;
    set_top_of_form(settings_.form_length);
}

/*
 * ESC C n (n lines of the current line spacing) and ESC C NUL n (n inches)
 * set the form length and make the head's line the top of form. Lengths
 * beyond 22 inches or of no line at all are ignored, as a printer ignores
 * them; so, here, are forms shorter than an inch (the shortest the viewer
 * draws), which a band of pins could cross more than once.
 */
void Interpreter::set_form_length(const PrinterCommand& command) {
    const bool lines = command.kind == CommandKind::form_length_lines;
    const std::int64_t length = command.parameter * (lines ? head_.line_spacing : units_per_inch);
    if (command.parameter < 1 || length < min_form_length || length > max_form_length) {
        warn(WarningKind::unknown_command, command,
             "ESC C with a form length of " + std::to_string(command.parameter) + (lines ? " lines" : " inches") +
                 " ignored: it must be 1 to 22 inches");
        return;
    }
    set_top_of_form(length);
}

void Interpreter::set_top_of_form(std::int64_t length) {
    if (!paper_.set_form(head_.y - settings_.top_offset, length, head_.y)) stopped_ = true;
}

/*
 * The tops of form lie one form length apart from the first, which is the top
 * offset below the first sheet's edge. FF always goes on to the next one, even
 * from a top of form, as a printer ejects a sheet on every FF.
 */
void Interpreter::form_feed() {
    const std::int64_t form = paper_.index_of(head_.y - settings_.top_offset);
    move_paper_to(paper_.top_of(form + 1) + settings_.top_offset);
    head_.x = 0;
}

void Interpreter::move_paper_to(std::int64_t y) {
    head_.y = y;
    if (!paper_.advance_to(paper_.index_of(y))) stopped_ = true;
}

void Interpreter::compute_pin_rows(int pins, PinRows* rows) const {
    const std::int64_t pitch = pin_pitch(model_);
    const std::int64_t form = paper_.length();
    const int height = static_cast<int>(pixel_of(form, settings_.resolution));
    const int dpi = settings_.resolution;
    for (int pin = 0; pin < pins; ++pin) {
        PinRows& r = rows[pin];
        std::int64_t top = head_.y + pin * pitch;
        std::int64_t bottom = top + pitch;
        std::int64_t sheet = paper_.index_of(top);
        std::int64_t sheet_top = paper_.top_of(sheet);
        r.pieces = 1;
        r.sheet[0] = sheet;
        r.top[0] = static_cast<int>(pixel_of(top - sheet_top, dpi));
        r.bottom[0] = static_cast<int>(pixel_of(std::min(bottom, sheet_top + form) - sheet_top, dpi));
        // A dot smaller than a pixel still shows as one.
        if (r.bottom[0] <= r.top[0]) r.bottom[0] = std::min(r.top[0] + 1, height);
        if (bottom > sheet_top + form) {
            int rest = static_cast<int>(pixel_of(bottom - sheet_top - form, dpi));
            if (rest > 0) {
                r.pieces = 2;
                r.sheet[1] = sheet + 1;
                r.top[1] = 0;
                r.bottom[1] = rest;
            }
        }
    }
}

/*
 * Draws the columns of a bit image from the head and moves the head past
 * them. Columns past the right edge of the paper are read and dropped (with
 * one warning); a bit image cut short by the end of the stream draws the
 * columns that arrived whole.
 */
void Interpreter::draw_bit_image(const PrinterCommand& command, const BitImageDensity& density) {
    const int pins = 8 * density.bytes_per_column;
    const std::int64_t pitch = column_pitch(density.dots_per_inch);
    const int dpi = settings_.resolution;
    const int width = page_width_pixels(settings_);
    PinRows rows[most_pins];
    compute_pin_rows(pins, rows);
    // The sheets of this band, fetched when the first dot lands on them.
    PageRaster* sheets[2] = {nullptr, nullptr};
    const std::int64_t first_sheet = rows[0].sheet[0];

    const std::int64_t left = settings_.left_offset + head_.x;
    bool past_edge = false;
    for (int column = 0; column < command.columns; ++column) {
        std::uint32_t dots = 0;
        for (int b = 0; b < density.bytes_per_column; ++b) {
            int byte = source_.get();
            if (byte < 0) {
                warn(WarningKind::cut_short, command,
                     "the stream ends inside the bit image " + command_name(command) + " after " +
                         std::to_string(column) + " of " + std::to_string(command.columns) + " columns");
                head_.x += column * pitch;
                return;
            }
            dots = dots << 8 | static_cast<std::uint32_t>(byte);
        }
        if (dots == 0 || stopped_) continue;
        std::int64_t x = left + column * pitch;
        int x0 = static_cast<int>(pixel_of(x, dpi));
        if (x0 >= width) {
            past_edge = true;
            continue;
        }
        int x1 = std::max(static_cast<int>(pixel_of(x + pitch, dpi)), x0 + 1);
        dots <<= 32 - pins;  // the top pin in bit 31
        while (dots != 0) {
            int pin = std::countl_zero(dots);
            dots &= ~(std::uint32_t{0x80000000} >> pin);
            const PinRows& r = rows[pin];
            for (int piece = 0; piece < r.pieces; ++piece) {
                auto which = static_cast<std::size_t>(r.sheet[piece] - first_sheet);
                if (!sheets[which]) {
                    sheets[which] = paper_.sheet(r.sheet[piece]);
                    if (!sheets[which]) {
                        stopped_ = true;  // page limit: read on to the end of this image, draw no more
                        break;
                    }
                }
                sheets[which]->fill(x0, x1, r.top[piece], r.bottom[piece]);
            }
            if (stopped_) break;
        }
    }
    if (past_edge)
        warn(WarningKind::past_right_edge, command,
             "the bit image " + command_name(command) + " runs past the right edge of the paper; dots there are dropped");
    head_.x += command.columns * pitch;
}

void Interpreter::skip_bit_image(const PrinterCommand& command, const std::string& why) {
    warn(WarningKind::unknown_bit_image_mode, command, why);
    std::int64_t bytes = static_cast<std::int64_t>(command.columns) * command.bytes_per_column;
    for (std::int64_t i = 0; i < bytes; ++i) {
        if (source_.get() < 0) {
            warn(WarningKind::cut_short, command, "the stream ends inside the bit image " + command_name(command));
            return;
        }
    }
}

/// Keeps every page in memory.
class KeepingSink : public PageSink {
public:
    explicit KeepingSink(std::vector<PageRaster>& pages) : pages_(pages) {}
    bool take_page(const PageRaster& page) override {
        pages_.push_back(page);
        return true;
    }

private:
    std::vector<PageRaster>& pages_;
};

}  // namespace

std::string check_settings(const ViewSettings& settings) {
    auto inches = [](std::int64_t units) { return std::to_string(units / units_per_inch); };
    if (settings.resolution < min_resolution || settings.resolution > max_resolution)
        return "the resolution must be " + std::to_string(min_resolution) + " to " + std::to_string(max_resolution) +
               " pixels per inch";
    if (settings.form_length < min_form_length || settings.form_length > max_form_length)
        return "the form length must be " + inches(min_form_length) + " to " + inches(max_form_length) + " inches";
    if (settings.paper_width < min_paper_width || settings.paper_width > max_paper_width)
        return "the paper width must be " + inches(min_paper_width) + " to " + inches(max_paper_width) + " inches";
    if (settings.left_offset < 0 || settings.left_offset >= settings.paper_width)
        return "the left offset must be 0 or more and less than the paper width";
    if (settings.top_offset < 0 || settings.top_offset >= settings.form_length)
        return "the top offset must be 0 or more and less than the form length";
    if (settings.max_pages < 1 || settings.max_pages > max_max_pages)
        return "the page limit must be 1 to " + std::to_string(max_max_pages);
    return {};
}

std::int64_t pin_pitch(PrinterModel model) {
    return model == PrinterModel::pin9 ? units_per_inch / 72 : units_per_inch / 180;
}

std::int64_t line_spacing_unit(PrinterModel model) {
    return model == PrinterModel::pin9 ? units_per_inch / 216 : units_per_inch / 180;
}

RenderReport render_stream(ByteSource& source, const ViewSettings& settings, PageSink& sink,
                           const WarningHandler& on_warning) {
    RenderReport report;
    if (!check_settings(settings).empty()) {
        report.outcome = RenderOutcome::bad_settings;
        return report;
    }
    Interpreter interpreter(source, settings, sink, report, on_warning);
    interpreter.run();
    return report;
}

RenderedJob render_bytes(std::string_view stream, const ViewSettings& settings) {
    RenderedJob job;
    MemorySource source(stream);
    KeepingSink sink(job.pages);
    job.report = render_stream(source, settings, sink);
    return job;
}

std::string read_columns(const PageRaster& page, const DotGrid& grid, int columns) {
    const int bytes_per_column = (grid.dots + 7) / 8;
    std::string out(static_cast<std::size_t>(std::max(columns, 0) * bytes_per_column), '\0');
    const int dpi = page.resolution();
    for (int column = 0; column < columns; ++column) {
        std::int64_t x = grid.left + column * grid.column_pitch + grid.column_pitch / 2;
        int px = static_cast<int>(pixel_of(x, dpi));
        for (int dot = 0; dot < grid.dots; ++dot) {
            std::int64_t y = grid.top + dot * grid.dot_pitch + grid.dot_pitch / 2;
            if (page.black(px, static_cast<int>(pixel_of(y, dpi))))
                out[static_cast<std::size_t>(column * bytes_per_column + dot / 8)] |=
                    static_cast<char>(0x80 >> (dot % 8));
        }
    }
    return out;
}

}  // namespace prnview
