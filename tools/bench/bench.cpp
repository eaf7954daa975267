// Times the printing programs on a text, against the floor of writing the
// same bytes, and prints one table.
//
//   morvin_bench [--runs N] TEXT...
//
// For each text (any text file, in any encoding the programs read) and each
// job: the wall time of the whole process (minimum and median of N runs
// after one warm-up), the floor (a plain buffered copy of the job's printer
// stream to a file beside it, timed in the same run), their ratio, printer
// megabytes per second, pages per second and the peak resident memory. The
// programs are taken from the folder this tool is in, with the fonts made
// there; the printer stream goes to a file (PRN). The "(stdin)" jobs read
// the text from standard input, through a pipe.
//
// A job that does not end with status 0 is marked in the table, and the
// benchmark then ends with status 1: its figures measure a failure.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "program_table.h"

namespace fs = std::filesystem;

namespace {

struct Job {
    std::string label;
    std::vector<std::string> argv;  // program and options; the text is added
    bool renders = false;           // reads a printer stream, writes pages
    bool piped = false;             // the text comes through a pipe, named "-"
    bool pin24 = false;             // its stream is for a 24-pin printer, which the preview reads
};

struct Run {
    double seconds = 0;
    long peak_kib = 0;
    int status = 0;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Runs argv in folder with PRN set and standard output closed off; standard
// input is a pipe fed from piped_text when one is given, else /dev/null.
Run run_process(const std::vector<std::string>& argv, const fs::path& folder, const fs::path& prn,
                const fs::path& piped_text = {}) {
    auto start = std::chrono::steady_clock::now();
    int pipe_fds[2] = {-1, -1};
    if (!piped_text.empty() && ::pipe(pipe_fds) != 0) return {0, 0, 126};
    pid_t feeder = -1;
    if (!piped_text.empty()) {
        feeder = ::fork();
        if (feeder == 0) {
            ::close(pipe_fds[0]);
            int in = ::open(piped_text.c_str(), O_RDONLY);
            std::vector<char> buffer(64 * 1024);
            for (ssize_t n; (n = ::read(in, buffer.data(), buffer.size())) > 0;)
                if (::write(pipe_fds[1], buffer.data(), static_cast<std::size_t>(n)) != n) break;
            ::_exit(0);
        }
    }
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        ::setenv("PRN", prn.c_str(), 1);
        int null_fd = ::open("/dev/null", O_RDWR);
        ::dup2(pipe_fds[0] >= 0 ? pipe_fds[0] : null_fd, 0);
        ::dup2(null_fd, 1);
        if (pipe_fds[1] >= 0) ::close(pipe_fds[1]);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    if (pipe_fds[0] >= 0) {
        ::close(pipe_fds[0]);
        ::close(pipe_fds[1]);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    if (feeder > 0) ::waitpid(feeder, nullptr, 0);
    Run run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peak_kib = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// The floor: copies from to a new file with a 64 KiB buffer, as a plain
// buffered copy would, and returns the seconds it took.
double plain_copy(const fs::path& from, const fs::path& to) {
    auto start = std::chrono::steady_clock::now();
    int in = ::open(from.c_str(), O_RDONLY);
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    std::vector<char> buffer(64 * 1024);
    for (ssize_t n; (n = ::read(in, buffer.data(), buffer.size())) > 0;)
        if (::write(out, buffer.data(), static_cast<std::size_t>(n)) != n) break;
    ::close(in);
    ::close(out);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Pages of a printer stream: its form feeds, with the data of bit images
// and the parameters of the commands the programs send stepped over.
long count_pages(const fs::path& stream) {
    std::FILE* f = std::fopen(stream.c_str(), "rb");
    if (!f) return 0;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    long pages = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        unsigned char c = bytes[i++];
        if (c == 0x0C) {
            ++pages;
        } else if (c == 0x1B && i < bytes.size()) {
            unsigned char command = bytes[i++];
            if (command == '3' || command == 'A') {
                i += 1;  // ESC 3 n, ESC A n
            } else if ((command == '*' || command == 'L') && i + 3 <= bytes.size()) {
                int mode = command == '*' ? bytes[i++] : 1;  // ESC L is 8-dot
                std::size_t columns = bytes[i] + 256u * bytes[i + 1];
                i += 2 + columns * (mode >= 32 ? 3 : 1);
            }
        }
    }
    return pages;
}

long count_files(const fs::path& folder, const std::string& extension) {
    long n = 0;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        n += entry.path().extension() == extension;
    return n;
}


struct Measure {
    std::vector<double> times;   // wall seconds of the counted runs
    std::vector<double> floors;  // seconds of the plain copy of each stream
    long peak_kib = 0;
    int status = 0;
};

// Runs a job on one input: a warm-up, then runs counted runs, each followed
// by the floor copy of the stream it wrote.
Measure measure(const Job& job, const fs::path& input, const fs::path& work, int runs) {
    std::vector<std::string> argv_full = job.argv;
    argv_full.push_back(job.piped ? "-" : input.string());
    fs::path prn = work / "job.prn";
    Measure m;
    for (int r = 0; r <= runs; ++r) {
        fs::remove_all(work / "pages");
        Run run = run_process(argv_full, work, prn, job.piped ? input : fs::path());
        if (run.status != 0) m.status = run.status;
        if (r == 0) continue;
        m.times.push_back(run.seconds);
        m.peak_kib = std::max(m.peak_kib, run.peak_kib);
        if (!job.renders) m.floors.push_back(plain_copy(prn, work / "floor.prn"));
    }
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    std::vector<fs::path> texts;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            texts.push_back(fs::absolute(argv[i]));
        }
    }
    if (texts.empty()) {
        std::fprintf(stderr, "usage: morvin_bench [--runs N] TEXT...\n");
        return 2;
    }
    fs::path bin = fs::canonical("/proc/self/exe").parent_path();
    // Each printing program on the text, and in double strike where it has
    // it; then each reading the text through a pipe; then the preview.
    std::vector<Job> jobs;
    for (const programs::Program& program : programs::program_table()) {
        const std::string name(program.name), path = (bin / name).string();
        jobs.push_back({program.double_strike_option ? name + " draft" : name, {path}, false, false, program.pins == 24});
        if (program.double_strike_option)
            jobs.push_back({name + " " + program.double_strike_option, {path, program.double_strike_option}});
    }
    for (const programs::Program& program : programs::program_table())
        jobs.push_back({std::string(program.name) + " (stdin)", {(bin / std::string(program.name)).string()}, false,
                        true});
    jobs.push_back({"prnview (24-pin)", {(bin / "prnview").string(), "--out", "pages"}, true});
    for (const fs::path& text : texts) {
        if (!fs::is_regular_file(text)) {
            std::fprintf(stderr, "morvin_bench: %s is not a text file\n", text.c_str());
            return 2;
        }
    }
    fs::path work = fs::temp_directory_path() / ("morvin-bench-" + std::to_string(::getpid()));
    fs::create_directories(work);
    fs::path empty_text = work / "empty.txt";
    std::fclose(std::fopen(empty_text.c_str(), "wb"));
    fs::path last_24pin = work / "last-24pin.prn";

    // What a job costs before its text: starting and loading the fonts, and
    // the one page of an empty text.
    std::vector<double> start_cost(jobs.size(), 0);
    int failed = 0;
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        if (jobs[j].renders || !fs::exists(jobs[j].argv[0])) continue;
        Measure m = measure(jobs[j], empty_text, work, runs);
        start_cost[j] = median(m.times);
        if (m.status != 0) {
            std::fprintf(stderr, "morvin_bench: %s failed on an empty text (exit status %d)\n", jobs[j].label.c_str(),
                         m.status);
            ++failed;
        }
    }

    std::printf("%-17s %-11s %8s %8s %8s %8s %6s %7s %8s %8s %7s\n", "job", "text", "min s", "median s", "floor s",
                "floor md", "ratio", "x start", "MB/s", "pages/s", "peak MiB");
    for (const fs::path& text : texts) {
        for (std::size_t j = 0; j < jobs.size(); ++j) {
            const Job& job = jobs[j];
            if (!fs::exists(job.argv[0])) {
                std::fprintf(stderr, "morvin_bench: %s is missing; build it first\n", job.argv[0].c_str());
                ++failed;
                continue;
            }
            Measure m = measure(job, job.renders ? last_24pin : text, work, runs);
            fs::path prn = work / "job.prn";
            double bytes = job.renders ? 0 : static_cast<double>(fs::file_size(prn));
            long pages = job.renders ? count_files(work / "pages", ".png") : count_pages(prn);
            double t_min = *std::min_element(m.times.begin(), m.times.end());
            double t_med = median(m.times);
            char floor_min[16] = "-", floor_med[16] = "-", ratio[16] = "-", rate[16] = "-", start[16] = "-";
            if (!m.floors.empty()) {
                std::snprintf(floor_min, sizeof floor_min, "%.4f", *std::min_element(m.floors.begin(), m.floors.end()));
                std::snprintf(floor_med, sizeof floor_med, "%.4f", median(m.floors));
                std::snprintf(ratio, sizeof ratio, "%.2f", t_med / median(m.floors));
                std::snprintf(rate, sizeof rate, "%.1f", bytes / 1e6 / t_med);
            }
            if (start_cost[j] > 0) std::snprintf(start, sizeof start, "%.2f", t_med / start_cost[j]);
            std::string note = m.status == 0 ? "" : "  FAILED: exit status " + std::to_string(m.status);
            failed += m.status != 0;
            std::printf("%-17s %-11s %8.4f %8.4f %8s %8s %6s %7s %8s %8.0f %7.1f%s\n", job.label.c_str(),
                        text.filename().string().substr(0, 11).c_str(), t_min, t_med, floor_min, floor_med, ratio,
                        start, rate, pages / t_med, m.peak_kib / 1024.0, note.c_str());
            if (job.pin24 && !job.piped && fs::exists(prn))
                fs::copy_file(prn, last_24pin, fs::copy_options::overwrite_existing);
        }
    }
    std::printf("\nfloor: the same bytes copied to a file beside the stream with a 64 KiB buffer;\n"
                "ratio: median over floor median; x start: median over the median run on an empty text\n"
                "(starting the program and loading its fonts).\n");
    fs::remove_all(work);
    if (failed > 0) {
        std::fprintf(stderr, "morvin_bench: %d job%s failed; their figures measure the failure, not the job\n", failed,
                     failed == 1 ? "" : "s");
        return 1;
    }
    return 0;
}
