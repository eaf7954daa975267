#include "make_ziku16.h"

#include <memory>

#include "gb2312.h"
#include "job.h"
#include "load_whole_file.h"

namespace morvin9 {

namespace {

/// Why a making failed: one of the program's own messages, for the console,
/// or a line of its own reported on standard error (reported true).
struct Failure {
    std::string message;  ///< empty: no failure
    bool reported = false;
};

constexpr const char* cannot_load_ziku = "\ncannot load ziku";
constexpr const char* cannot_make_ziku16 = "\ncannot make ziku16";

/*
 * ziku is read straight from its file, exactly the 7426 records that
 * ziku16 needs, so a failed read shows as a short count and is never
 * mistaken for blank glyphs. A longer ziku gives only its first 7426
 * records; a shorter one is refused, as its last records would be missing,
 * and so is one longer than any font file.
 * Returns no failure with the bytes in place, or what says why not.
 */
Failure read_ziku(common::Platform& platform, const std::string& path, std::unique_ptr<std::uint8_t[]>& bytes) {
    std::unique_ptr<common::BinaryFile> file = platform.files().open_binary(path);
    if (!file) return {cannot_load_ziku};
    std::int64_t size = file->size();
    if (size < 0) return {cannot_load_ziku};
    if (static_cast<std::uint64_t>(size) < common::ziku_file_bytes)
        return {path + " is damaged: shorter than 237632 bytes", true};
    if (size > common::largest_font_file) return {path + " is damaged: longer than 1048576 bytes", true};
    bytes = platform.allocate(common::ziku_file_bytes);
    if (!bytes) return {cannot_load_ziku};
    if (file->read_at(0, bytes.get(), common::ziku_file_bytes) != static_cast<std::int64_t>(common::ziku_file_bytes))
        return {cannot_load_ziku};
    return {};
}

static_assert(common::largest_font_file == 1048576, "the message above names the limit");

/// A directory as the reports name it.
std::string shown(const std::string& prefix) { return prefix.empty() ? "the current directory" : prefix; }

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
 * Several runs may make ziku16 at once, in a directory others share. Each
 * writes a work file of its own, created exclusively (never an existing
 * file, never through a planted symbolic link), has the disk hold it, and
 * only then renames it to ziku16, in one step. So whatever is named ziku16
 * is always a whole conversion of ziku, whichever run wins and whenever a
 * run is killed: a killed run leaves at most its own work file behind.
 * A run that finds ziku16 there before its rename drops its own work and
 * uses that one.
 *
 * The work file is created before ziku is read, so a directory that cannot
 * take the file is found out without reading ziku. On any failure the work
 * file is removed again. Why a directory refused the file is reported
 * (before the message, which ends without a line end): when ziku16 is made
 * in the cache instead, and when it can be made nowhere. So is a damaged
 * ziku or a failed write, followed by "cannot make ziku16".
 */
MakeResult make_ziku16(common::Platform& platform, const std::string& source_prefix,
                       const std::optional<std::string>& cache_prefix, std::string& made_in) {
    std::string work, reason;
    made_in = source_prefix;
    std::unique_ptr<common::OutputFile> out =
        platform.files().create_unique_file(source_prefix + ziku16_work_name_start, work, reason);
    const std::string source_refusal = reason;
    if (!out && cache_prefix) {
        made_in = *cache_prefix;
        platform.files().create_directories(*cache_prefix);
        out = platform.files().create_unique_file(*cache_prefix + ziku16_work_name_start, work, reason);
        if (!out) platform.report("cannot make ziku16 in " + shown(source_prefix) + ": " + source_refusal);
    }
    if (!out) {
        platform.report("cannot make ziku16 in " + shown(made_in) + ": " + reason);
        platform.console(cannot_make_ziku16);
        return MakeResult::failed;
    }
    auto give_up = [&](const Failure& failure) {
        out->close();
        platform.files().remove_file(work);
        if (failure.reported) {
            platform.report(failure.message);
            platform.console(cannot_make_ziku16);
        } else {
            platform.console(failure.message);
        }
        return MakeResult::failed;
    };

    std::unique_ptr<std::uint8_t[]> ziku;
    Failure failure = read_ziku(platform, source_prefix + "ziku", ziku);
    if (!failure.message.empty()) return give_up(failure);

    bool written = true;
    std::uint8_t record[common::ziku_record_bytes];
    for (int i = 0; i < common::glyph_records && written; ++i) {
        convert_record(ziku.get() + static_cast<std::size_t>(i) * common::ziku_record_bytes, record);
        written = out->write(record, sizeof record);
    }
    if (!written || !out->sync() || !out->close())
        return give_up({"cannot write ziku16 in " + shown(made_in) + ", is the disk full?", true});

    const std::string target = made_in + "ziku16";
    if (platform.files().open_binary(target)) {
        platform.files().remove_file(work);
        return MakeResult::made_meanwhile;
    }
    if (!platform.files().rename_file(work, target, reason)) {
        platform.files().remove_file(work);
        platform.report("cannot make ziku16 in " + shown(made_in) + ": " + reason);
        platform.console(cannot_make_ziku16);
        return MakeResult::failed;
    }
    if (made_in != source_prefix) {
        platform.report("ziku16 is made in " + made_in + ", as " + shown(source_prefix) +
                        " cannot take it: " + source_refusal);
    }
    return MakeResult::made;
}

}  // namespace morvin9
