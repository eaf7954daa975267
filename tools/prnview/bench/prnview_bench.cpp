// Pages per second of prnview on jobs shaped like the printing programs'
// output: 100 full pages of glyph-like dots for a 24-pin and a 9-pin printer,
// drawn in memory only, and drawn and written as PNG files or one PDF.
//
// Run: bin/prnview_bench (the "pages/s" column is the figure to watch).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "page_image.h"
#include "stream_interpreter.h"

namespace {

constexpr int job_pages = 100;

/// A made-up font of 256 glyphs of 24 x 24 dots built from strokes, so that
/// pages compress like printed text rather than like noise.
struct StrokeFont {
    std::uint8_t columns[256][24][3] = {};
    StrokeFont() {
        std::uint32_t seed = 7;
        auto next = [&seed](int n) {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
        };
        for (auto& glyph : columns) {
            auto set = [&glyph](int x, int y) { glyph[x][y / 8] |= static_cast<std::uint8_t>(0x80 >> (y % 8)); };
            for (int stroke = 0; stroke < 5; ++stroke) {
                int a = 2 + next(20), from = 1 + next(10), to = 12 + next(11);
                for (int t = from; t <= to; ++t) {
                    if (stroke % 2 == 0) set(t, a); else set(a, t);
                }
            }
        }
    }
};

/// Column byte b (0..2) of column `column` of a line of glyphs chosen by seed.
std::uint8_t glyph_byte(const StrokeFont& font, std::uint32_t line_seed, int column, int byte) {
    std::uint32_t glyph = (line_seed + static_cast<std::uint32_t>(column / 24) * 2654435761u) >> 24;
    return font.columns[glyph][column % 24][byte];
}

void put_header(std::string& s, int mode, int columns) {
    s += '\x1b';
    s += '*';
    s += static_cast<char>(mode);
    s += static_cast<char>(columns % 256);
    s += static_cast<char>(columns / 256);
}

void put_feed(std::string& s, int n) {
    s += "\x1b" "3";
    s += static_cast<char>(n);
    s += "\r\n";
}

/// 36 lines a page, each one band of 90 margin columns and 1296 glyph columns
/// at ESC * 39, then 24/180 inch and 24/180 inch of line separation.
std::string job_24pin() {
    static const StrokeFont font;
    std::string s;
    for (int page = 0; page < job_pages; ++page) {
        for (int line = 0; line < 36; ++line) {
            auto seed = static_cast<std::uint32_t>(page * 97 + line) * 40503u;
            put_header(s, 39, 90 + 1296);
            s.append(3 * 90, '\0');
            for (int c = 0; c < 1296; ++c)
                for (int b = 0; b < 3; ++b) s += static_cast<char>(glyph_byte(font, seed, c, b));
            put_feed(s, 24);
            put_feed(s, 24);
        }
        s += '\f';
    }
    return s;
}

/// 27 lines a page, each two bands of 60 margin and 864 glyph columns at
/// ESC * 1, with the 1 + 23 feeds of a band and 24/216 inch between lines.
std::string job_9pin() {
    static const StrokeFont font;
    std::string s;
    for (int page = 0; page < job_pages; ++page) {
        for (int line = 0; line < 27; ++line) {
            auto seed = static_cast<std::uint32_t>(page * 89 + line) * 40503u;
            for (int band = 0; band < 2; ++band) {
                put_header(s, 1, 60 + 864);
                s.append(60, '\0');
                for (int c = 0; c < 864; ++c) s += static_cast<char>(glyph_byte(font, seed, c * 24 / 18, band));
                put_feed(s, 1);
                put_feed(s, 23);
            }
            put_feed(s, 24);
        }
        s += '\f';
    }
    return s;
}

class NullSink : public prnview::PageSink {
public:
    bool take_page(const prnview::PageRaster& page) override {
        benchmark::DoNotOptimize(page.row(0));
        return true;
    }
};

class PngSink : public prnview::PageSink {
public:
    explicit PngSink(std::filesystem::path folder) : folder_(std::move(folder)) {}
    bool take_page(const prnview::PageRaster& page) override {
        return prnview::write_png(page, (folder_ / "page.png").string()).empty();
    }

private:
    std::filesystem::path folder_;
};

class PdfSink : public prnview::PageSink {
public:
    explicit PdfSink(const std::filesystem::path& path) : pdf_(path.string()) {}
    bool take_page(const prnview::PageRaster& page) override { return pdf_.add_page(page); }

private:
    prnview::PdfDocument pdf_;
};

enum class Output { memory, png, pdf };

void render(benchmark::State& state, const std::string& stream, Output output) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "prnview-bench";
    std::filesystem::create_directories(folder);
    prnview::ViewSettings settings;
    std::int64_t pages = 0;
    for (auto _ : state) {
        prnview::MemorySource source(stream);
        NullSink null_sink;
        PngSink png_sink(folder);
        prnview::RenderReport report;
        if (output == Output::pdf) {
            PdfSink pdf_sink(folder / "pages.pdf");
            report = prnview::render_stream(source, settings, pdf_sink);
        } else {
            report = prnview::render_stream(source, settings,
                                            output == Output::png ? static_cast<prnview::PageSink&>(png_sink)
                                                                  : null_sink);
        }
        if (report.outcome != prnview::RenderOutcome::complete) state.SkipWithError("render failed");
        pages += report.pages;
    }
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
    std::filesystem::remove_all(folder);
}

const std::string& stream_24pin() {
    static const std::string s = job_24pin();
    return s;
}
const std::string& stream_9pin() {
    static const std::string s = job_9pin();
    return s;
}

void BM_24pin_memory(benchmark::State& state) { render(state, stream_24pin(), Output::memory); }
void BM_24pin_png(benchmark::State& state) { render(state, stream_24pin(), Output::png); }
void BM_24pin_pdf(benchmark::State& state) { render(state, stream_24pin(), Output::pdf); }
void BM_9pin_memory(benchmark::State& state) { render(state, stream_9pin(), Output::memory); }
void BM_9pin_png(benchmark::State& state) { render(state, stream_9pin(), Output::png); }
void BM_9pin_pdf(benchmark::State& state) { render(state, stream_9pin(), Output::pdf); }

BENCHMARK(BM_24pin_memory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_24pin_png)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_24pin_pdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_9pin_memory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_9pin_png)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_9pin_pdf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
