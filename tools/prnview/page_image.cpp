#include "page_image.h"

#include <bit>
#include <cairo-pdf.h>
#include <cairo.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <csetjmp>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>
#include <vector>

namespace prnview {

namespace {

/// PDF points per inch.
constexpr double points_per_inch = 72.0;

/// Temporary names tried for one file before giving up.
constexpr int temporary_name_tries = 100;

/*
 * An image file that shows up under its name only when it is whole. It is
 * written under a hidden temporary name in the same folder (".page-001.png.
 * <process>.<n>", made exclusively, so that nothing planted there is written
 * through) and renamed over the name when complete. A write that fails half
 * way, as on a full disk, removes the temporary file: no truncated page is
 * left, and an earlier file of the name stays as it was.
 */
class FileInProgress {
public:
    /// Makes the temporary file; check error() afterwards.
    explicit FileInProgress(const std::string& path) : path_(path) {
        std::size_t slash = path.rfind('/');
        std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        for (int n = 0; n < temporary_name_tries; ++n) {
            temporary_ = folder + "." + name + "." + std::to_string(::getpid()) + "." + std::to_string(n);
            int descriptor = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (descriptor < 0 && errno == EEXIST) continue;
            if (descriptor < 0) break;
            file_ = ::fdopen(descriptor, "wb");
            if (!file_) {
                error_ = errno;
                ::close(descriptor);
                ::unlink(temporary_.c_str());
                temporary_.clear();
            }
            return;
        }
        error_ = errno;
        temporary_.clear();
    }
    ~FileInProgress() { abandon(); }
    FileInProgress(const FileInProgress&) = delete;
    FileInProgress& operator=(const FileInProgress&) = delete;

    /// The open temporary file; null when it could not be made.
    std::FILE* file() const { return file_; }
    /// Empty while all went well; otherwise the reason of the first failure.
    std::string error() const { return error_ != 0 ? std::strerror(error_) : std::string(); }
    /// Records the errno of a failed write, unless one is known already.
    void note_write_error(int error) {
        if (error_ == 0) error_ = error != 0 ? error : EIO;
    }

    /// Closes the file and, when every write went well, gives it its name;
    /// otherwise removes it. The reason of the first failure, or empty.
    std::string finish() {
        if (file_) {
            if (std::ferror(file_)) note_write_error(errno);
            if (std::fclose(file_) != 0) note_write_error(errno);
            file_ = nullptr;
        }
        if (error_ == 0 && ::rename(temporary_.c_str(), path_.c_str()) != 0) note_write_error(errno);
        if (error_ != 0) {
            abandon();
            return error();
        }
        temporary_.clear();
        return {};
    }

    /// Closes and removes the temporary file; the name is left alone.
    void abandon() {
        if (file_) std::fclose(file_);
        file_ = nullptr;
        if (!temporary_.empty()) ::unlink(temporary_.c_str());
        temporary_.clear();
    }

private:
    std::string path_;
    std::string temporary_;  ///< empty once renamed or removed
    std::FILE* file_ = nullptr;
    int error_ = 0;  ///< errno of the first failure
};

cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<FileInProgress*>(closure);
    errno = 0;
    if (std::fwrite(data, 1, length, out->file()) != length) {
        out->note_write_error(errno);
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

std::uint32_t reverse_bits(std::uint32_t word) {
    std::uint32_t out = 0;
    for (int i = 0; i < 32; ++i, word >>= 1) out = out << 1 | (word & 1u);
    return out;
}

/*
 * A 1-bit cairo surface of the page, set where ink is: a mask to paint black
 * through. Cairo packs 1-bit pixels in native-endian 32-bit words, the
 * leftmost pixel first in memory order; the raster keeps the leftmost pixel in
 * the low bit, which is the same on little-endian machines.
 */
cairo_surface_t* ink_mask(const PageRaster& page) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A1, page.width(), page.height());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return surface;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < page.height(); ++y) {
        const std::uint32_t* in = page.row(y);
        unsigned char* out = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int w = 0; w < page.words_per_row(); ++w) {
            std::uint32_t word = in[w];
            if constexpr (std::endian::native == std::endian::big) word = reverse_bits(word);
            std::memcpy(out + 4 * w, &word, sizeof word);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

/// zlib level of the PNG files: fast, since page pictures of dots compress
/// well anyway and a long job writes thousands of them.
constexpr int png_compression_level = 3;
/// Metres per inch, for the pixel density recorded in the PNG.
constexpr double metres_per_inch = 0.0254;

/// byte_reversed[b]: b with its bit order reversed.
struct ByteReverser {
    std::uint8_t table[256] = {};
    constexpr ByteReverser() {
        for (int b = 0; b < 256; ++b)
            for (int i = 0; i < 8; ++i)
                if (b & (1 << i)) table[b] = static_cast<std::uint8_t>(table[b] | (0x80 >> i));
    }
};
constexpr ByteReverser byte_reversed;

/// One PNG being written: what the libpng callbacks and the encoder share.
/// Plain data only, since a libpng error returns by longjmp.
struct PngJob {
    const PageRaster* page = nullptr;
    std::FILE* file = nullptr;
    std::uint8_t* row = nullptr;  ///< one packed row, (width + 7) / 8 bytes
    char message[160] = {};       ///< libpng's complaint, when it had one
};

void on_png_error(png_structp png, png_const_charp text) {
    auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
    std::snprintf(job->message, sizeof job->message, "%s", text);
    png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

/// Packs row y for a 1-bit greyscale PNG: leftmost pixel in the high bit of
/// the first byte, 1 for white paper.
void pack_row(const PageRaster& page, int y, std::uint8_t* out) {
    const std::uint32_t* words = page.row(y);
    const int bytes = (page.width() + 7) / 8;
    for (int i = 0; i < bytes; ++i) {
        std::uint32_t ink = words[i / 4] >> (8 * (i % 4));
        out[i] = byte_reversed.table[~ink & 0xFFu];
    }
}

/// Encodes the page into job.file; false on a libpng error.
bool encode_png(PngJob& job) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, on_png_error, on_png_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const PageRaster& page = *job.page;
    png_init_io(png, job.file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(page.width()), static_cast<png_uint_32>(page.height()), 1,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    auto per_metre = static_cast<png_uint_32>(page.resolution() / metres_per_inch + 0.5);
    png_set_pHYs(png, info, per_metre, per_metre, PNG_RESOLUTION_METER);
    png_set_compression_level(png, png_compression_level);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < page.height(); ++y) {
        pack_row(page, y, job.row);
        png_write_row(png, job.row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

/*
 * PNG files are written with libpng itself rather than through cairo: cairo
 * widens 1-bit pictures to 8-bit grey and compresses at zlib's default level,
 * which makes the files eight times larger and the writing too slow for long
 * jobs.
 */
std::string write_png(const PageRaster& page, const std::string& path) {
    FileInProgress out(path);
    if (!out.file()) return out.error();
    std::vector<std::uint8_t> row(static_cast<std::size_t>(page.width() + 7) / 8);
    PngJob job;
    job.page = &page;
    job.file = out.file();
    job.row = row.data();
    errno = 0;
    bool encoded = encode_png(job);
    if (std::ferror(out.file())) out.note_write_error(errno);
    if (!out.error().empty()) return out.error();  // the disk's complaint comes before libpng's
    if (!encoded) return job.message[0] != 0 ? job.message : "the PNG encoder failed";
    return out.finish();
}

struct PdfDocument::State {
    explicit State(const std::string& path) : out(path) {}
    FileInProgress out;
    cairo_surface_t* surface = nullptr;
};

PdfDocument::PdfDocument(const std::string& path) : state_(std::make_unique<State>(path)), path_(path) {
    if (!state_->out.file()) {
        error_ = state_->out.error();
        return;
    }
    // The size is set again for every page.
    state_->surface = cairo_pdf_surface_create_for_stream(write_to_file, &state_->out, points_per_inch,
                                                          points_per_inch);
    if (cairo_surface_status(state_->surface) != CAIRO_STATUS_SUCCESS)
        error_ = cairo_status_to_string(cairo_surface_status(state_->surface));
}

PdfDocument::~PdfDocument() { close(); }

bool PdfDocument::add_page(const PageRaster& page) {
    if (!error_.empty() || !state_->surface) return false;
    const double scale = points_per_inch / page.resolution();
    cairo_pdf_surface_set_size(state_->surface, page.width() * scale, page.height() * scale);
    cairo_surface_t* ink = ink_mask(page);
    cairo_t* cr = cairo_create(state_->surface);
    cairo_scale(cr, scale, scale);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_pattern_t* mask = cairo_pattern_create_for_surface(ink);
    // Dots stay sharp squares in every viewer, not blurred when enlarged.
    cairo_pattern_set_filter(mask, CAIRO_FILTER_NEAREST);
    cairo_mask(cr, mask);
    cairo_show_page(cr);
    cairo_status_t status = cairo_status(cr);
    cairo_pattern_destroy(mask);
    cairo_destroy(cr);
    cairo_surface_destroy(ink);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(state_->surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error_ = !state_->out.error().empty() ? state_->out.error() : cairo_status_to_string(status);
        return false;
    }
    return true;
}

/*
 * The PDF gets its name only when every page and the end of the document
 * were written; after any failure the file is removed and the name is left
 * alone.
 */
bool PdfDocument::close() {
    if (!state_->out.file()) return error_.empty();
    if (state_->surface) {
        cairo_surface_finish(state_->surface);
        cairo_status_t status = cairo_surface_status(state_->surface);
        if (status != CAIRO_STATUS_SUCCESS && error_.empty())
            error_ = !state_->out.error().empty() ? state_->out.error() : cairo_status_to_string(status);
        cairo_surface_destroy(state_->surface);
        state_->surface = nullptr;
    }
    if (!error_.empty()) {
        state_->out.abandon();
        return false;
    }
    error_ = state_->out.finish();
    return error_.empty();
}

}  // namespace prnview
