#include "make_ziku16.h"

#include <memory>

#include "gb2312.h"
#include "job.h"

namespace morvin9 {

namespace {

/*
 * ziku is read straight from its file, exactly the 7426 records that
 * ziku16 needs, so a failed read shows as a short count and is never
 * mistaken for blank glyphs. A longer ziku gives only its first 7426
 * records; a shorter one is refused, as its last records would be missing.
 * Returns "" with the bytes in place, or the message that says why not.
 */
std::string_view read_ziku(common::Platform& platform, const std::string& path,
                           std::unique_ptr<std::uint8_t[]>& bytes) {
    std::unique_ptr<common::BinaryFile> file = platform.open_binary(path);
    if (!file) return "\ncannot load ziku";
    std::int64_t size = file->size();
    if (size < 0) return "\ncannot load ziku";
    if (static_cast<std::uint64_t>(size) < common::ziku_file_bytes)
        return "\nziku is shorter than 237632 bytes, cannot make ziku16";
    bytes = platform.allocate(common::ziku_file_bytes);
    if (!bytes) return "\ncannot load ziku";
    if (file->read_at(0, bytes.get(), common::ziku_file_bytes) != static_cast<std::int64_t>(common::ziku_file_bytes))
        return "\ncannot load ziku";
    return "";
}

}  // namespace

/*
 * Dot (r, c) of the glyph is bit 7 - c%8 of ziku byte 2r + c/8 and becomes
 * bit 7 - r%8 of ziku16 byte 2c + r/8.
 */
void convert_record(const std::uint8_t* ziku_record, std::uint8_t* ziku16_record) {
    std::uint8_t upper[16] = {};
    std::uint8_t lower[16] = {};
    for (int r = 0; r < 16; ++r) {
        std::uint8_t* band = r < 8 ? upper : lower;
        auto dot = static_cast<std::uint8_t>(0x80 >> (r % 8));
        for (int half = 0; half < 2; ++half) {
            std::uint8_t row_byte = ziku_record[2 * r + half];
            for (int k = 0; k < 8; ++k)
                if (row_byte & (0x80 >> k)) band[8 * half + k] |= dot;
        }
    }
    for (int c = 0; c < 16; ++c) {
        ziku16_record[2 * c] = upper[c];
        ziku16_record[2 * c + 1] = lower[c];
    }
}

/*
 * The file is written under a work name in the same directory and renamed
 * to ziku16 only when every byte has reached the disk, so a failed or
 * interrupted making never leaves an empty or partial ziku16 that a later
 * run would print from. On any failure the work file is removed again.
 * The work file is created before ziku is read, so a directory that cannot
 * take the file is reported without reading ziku.
 */
bool make_ziku16(common::Platform& platform, const std::string& prefix) {
    const std::string target = prefix + "ziku16";
    const std::string work = prefix + ziku16_work_name;

    std::unique_ptr<common::OutputFile> out = platform.create_file(work);
    if (!out) {
        platform.console("\ncannot make ziku16");
        return false;
    }
    auto give_up = [&](std::string_view message) {
        out->close();
        platform.remove_file(work);
        platform.console(message);
        return false;
    };

    std::unique_ptr<std::uint8_t[]> ziku;
    std::string_view failure = read_ziku(platform, prefix + "ziku", ziku);
    if (!failure.empty()) return give_up(failure);

    bool written = true;
    std::uint8_t record[common::ziku_record_bytes];
    for (int i = 0; i < common::glyph_records && written; ++i) {
        convert_record(ziku.get() + static_cast<std::size_t>(i) * common::ziku_record_bytes, record);
        written = out->write(record, sizeof record);
    }
    if (!out->close() || !written) return give_up("\ncannot write ziku16, is the disk full?");
    if (!platform.rename_file(work, target)) {
        platform.remove_file(work);
        platform.console("\ncannot make ziku16");
        return false;
    }
    return true;
}

}  // namespace morvin9
