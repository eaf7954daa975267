/*
 * Runs a print job's program once per copy, found by name in the program table. When the text
 * comes on standard input and more than one copy is asked for, the input is first copied into a
 * unique temporary file whose path replaces the "-" argument, and that file is removed after the
 * last copy. read_copies checks the copies argument before any of this runs.
 */
#include "filter_job.h"

#include <memory>

#include "program_table.h"

namespace morvintext {

namespace {

/// Bytes of standard input copied at a time into the kept text.
constexpr std::size_t copy_block = 64 * 1024;

std::string temporary_directory(common::Platform& platform) {
    std::string directory = platform.environment("TMPDIR").value_or("");
    if (directory.empty()) directory = "/tmp";
    // directory is never empty here, so back() is defined; the separator lets the file prefix be
    // appended directly.
    if (directory.back() != common::directory_separator) directory += common::directory_separator;
    return directory;
}

/*
 * Copies standard input whole into a new temporary file; path then names
 * it. False, with the file removed and error set, when standard input cannot
 * be read or the file cannot be made or written.
 */
bool keep_standard_input(common::Platform& platform, std::string& path, std::string& error) {
    std::string reason;
    std::unique_ptr<common::BinaryFile> input = platform.files().open_input("-", reason);
    if (!input) {
        error = "cannot read standard input: " + reason;
        return false;
    }
    std::unique_ptr<common::OutputFile> kept =
        platform.files().create_unique_file(temporary_directory(platform) + "morvintext-", path, reason);
    if (!kept) {
        error = "cannot keep the text for its copies: " + reason;
        return false;
    }
    auto block = std::make_unique<std::uint8_t[]>(copy_block);
    std::int64_t offset = 0;
    bool written = true;
    for (;;) {
        // Reads by offset: a negative count is a read error, zero is the end of input.
        const std::int64_t count = input->read_at(offset, block.get(), copy_block);
        if (count < 0) {
            error = "cannot read standard input: " + input->error();
            break;
        }
        if (count == 0) break;
        written = kept->write(block.get(), static_cast<std::size_t>(count));
        if (!written) break;
        offset += count;
    }
    // Close runs even after a failed read or write so the file is always closed; a failed close
    // also counts as a failed write.
    written = kept->close() && written;
    // A read error keeps its own message instead of this one.
    if (error.empty() && !written) error = "cannot keep the text for its copies: " + path + " cannot be written";
    if (!error.empty()) {
        platform.files().remove_file(path);
        return false;
    }
    return true;
}

}  // namespace

ProgramRun program_run(std::string_view program) {
    const programs::Program* row = programs::find_program(program);
    return row ? row->run : nullptr;
}

bool read_copies(std::string_view text, int& copies) {
    // Refusing more than four characters keeps value at most 9999, so it cannot overflow; "0000"
    // passes the digit check but gives 0, refused below.
    if (text.empty() || text.size() > 4) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1) return false;
    copies = value;
    return true;
}

int print_copies(common::Platform& platform, std::vector<std::string> args, int copies,
                 const std::function<void()>& after_each_copy) {
    const ProgramRun run = program_run(args.front());
    if (!run) {
        platform.console("no program named " + args.front() + "\n");
        return common::failure_status;
    }
    std::string kept;
    // A single copy reads standard input directly, so nothing needs keeping.
    if (args.back() == "-" && copies > 1) {
        std::string error;
        if (!keep_standard_input(platform, kept, error)) {
            platform.console(error + "\n");
            return common::failure_status;
        }
        args.back() = kept;
    }
    int status = common::success_status;
    // The first copy that fails, or a printer failure, stops the remaining copies.
    for (int copy = 0; copy < copies && status == common::success_status && !platform.printer_failed(); ++copy) {
        status = run(platform, args);
        if (after_each_copy) after_each_copy();
    }
    if (!kept.empty()) platform.files().remove_file(kept);
    return status;
}

}  // namespace morvintext
