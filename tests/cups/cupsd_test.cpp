// The filter under a real CUPS server: a private cupsd (its own
// configuration, port, spool and logs, in the build folder), a queue per
// program whose socket:// device is a listener in this test, and jobs sent
// with lp and cancelled with cancel, as an office would.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "byte_compare.h"
#include "run_program.h"
#include "stream_completion.h"
#include "stream_interpreter.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramOutcome;
using testing_support::read_bytes;
using testing_support::run_program;
using testing_support::TempDir;
using testing_support::write_bytes;
using Args = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

const std::string utf8_text = read_bytes(std::string(TEST_DATA_DIR) + "/corpus-10k.utf8.txt");
const std::string gb2312_text = read_bytes(std::string(TEST_DATA_DIR) + "/corpus-10k.gb2312.txt");

struct Program {
    const char* name;
    const char* path;
    prnview::PrinterModel model;
};
const Program programs[] = {{"morvin24", MORVIN24_PROGRAM, prnview::PrinterModel::pin24},
                            {"morvin9", MORVIN9_PROGRAM, prnview::PrinterModel::pin9},
                            {"hzout", HZOUT_PROGRAM, prnview::PrinterModel::pin9}};

/// What the filter sends before a job on 11-inch forms: ESC @, ESC C 66.
const std::string eleven_inches = std::string("\x1b@\x1b" "C\x42", 5);

/// A port no one listens on now.
int free_port() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
    ::close(s);
    return ntohs(a.sin_port);
}

/*
 * The printer: a socket that takes one job per connection, as a network
 * printer's port 9100 does. It can hold a job after so many bytes, taking
 * no more until released, so that the job waits for it like a printer that
 * is busy.
 */
class Listener {
public:
    Listener() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // A small window, so that a held job is held near where it stops.
        int small = 4096;
        ::setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        ::bind(socket_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(socket_, 4);
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&a), &length);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~Listener() {
        stop_ = true;
        release();
        thread_.join();
        ::close(socket_);
    }

    int port() const { return port_; }
    /// The next job is held once it has sent this many bytes.
    void hold_next_after(std::size_t bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        hold_after_ = bytes;
    }
    /// The next job's connection is closed after this many bytes, as by a
    /// printer switched off in the middle of the job.
    void drop_next_after(std::size_t bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        drop_after_ = bytes;
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex_);
        hold_after_ = SIZE_MAX;
        held_ = false;
        changed_.notify_all();
    }
    /// Waits until the held job is held; false after a minute.
    bool wait_until_held() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::minutes(1), [this] { return held_; });
    }
    /// The bytes of job n (from 0) once its connection has closed; "" after
    /// two minutes.
    std::string job(std::size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::minutes(2), [&] { return jobs_done_ > n; });
        return n < jobs_.size() && jobs_done_ > n ? jobs_[n] : std::string();
    }
    std::size_t jobs_begun() {
        std::lock_guard<std::mutex> lock(mutex_);
        return jobs_.size();
    }

private:
    void serve() {
        while (!stop_) {
            struct pollfd p = {socket_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            const int connection = ::accept(socket_, nullptr, nullptr);
            if (connection < 0) continue;
            std::size_t index;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                index = jobs_.size();
                jobs_.emplace_back();
            }
            take_job(connection, index);
            ::close(connection);
            std::lock_guard<std::mutex> lock(mutex_);
            ++jobs_done_;
            changed_.notify_all();
        }
    }

    void take_job(int connection, std::size_t index) {
        char block[4096];
        while (!stop_) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                if (jobs_[index].size() >= hold_after_) {
                    held_ = true;
                    changed_.notify_all();
                    changed_.wait(lock, [this] { return !held_ || stop_; });
                }
            }
            struct pollfd p = {connection, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            std::size_t most = sizeof block;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (hold_after_ != SIZE_MAX) most = std::min(most, hold_after_ - jobs_[index].size());
            }
            const ssize_t n = ::read(connection, block, most);
            if (n <= 0) return;
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_[index].append(block, static_cast<std::size_t>(n));
            if (jobs_[index].size() >= drop_after_) {
                drop_after_ = SIZE_MAX;
                return;
            }
        }
    }

    int socket_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> jobs_;
    std::size_t jobs_done_ = 0;
    std::size_t hold_after_ = SIZE_MAX;
    std::size_t drop_after_ = SIZE_MAX;
    bool held_ = false;
};

/// True when the user may enter every folder on the way to path.
bool user_reaches(uid_t user, gid_t group, const std::string& path) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(group) == 0 && ::setuid(user) == 0;
        ::_exit(dropped && ::access(path.c_str(), X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/*
 * A CUPS server of the test's own: cupsd in the foreground, with a
 * configuration that lets anyone do anything, its files in one folder.
 * Filters run from a ServerBin laid out as an install is (lib/cups/filter
 * beside bin with the fonts), so the filter finds the fonts of the build.
 * Started as root, cupsd runs filters and backends as the user lp, so the
 * folder must be one that lp can enter: the build folder when it can, else
 * one in the temporary directory.
 */
class PrivateCupsd {
public:
    ~PrivateCupsd() { stop(); }

    /// Starts cupsd; false with why_not set when it cannot run here.
    bool start(std::string& why_not) {
        try {
            return start_server(why_not);
        } catch (const fs::filesystem_error& e) {
            why_not = e.what();
            return false;
        }
    }

    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (temporary_) {
            std::error_code ignored;
            fs::remove_all(folder_, ignored);
            temporary_ = false;
        }
    }

    /// Runs a CUPS client program (lp, lpadmin, ...) against this server.
    ProgramOutcome client(const char* program, const Args& args) {
        return run_program(program, folder_, args, std::nullopt);
    }

    std::string log() { return read_bytes(folder_ + "/log/error_log"); }

private:
    bool start_server(std::string& why_not) {
        const bool root = ::geteuid() == 0;
        const passwd* lp = root ? ::getpwnam("lp") : nullptr;
        if (root && !lp) {
            why_not = "running as root, and there is no user lp to run the filters as";
            return false;
        }
        folder_ = std::string(CUPSD_TEST_DIR);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        fs::create_directories(folder_);
        if (root && !user_reaches(lp->pw_uid, lp->pw_gid, folder_)) {
            char name[] = "/tmp/morvin-cupsd-XXXXXX";
            folder_ = ::mkdtemp(name);
            temporary_ = true;
        }
        ::chmod(folder_.c_str(), 0755);
        for (const char* sub : {"conf", "spool", "spool/tmp", "log", "state", "cache", "lib/cups/filter",
                                "lib/cups/backend", "lib/cups/daemon", "bin"})
            fs::create_directories(folder_ + "/" + sub);
        for (const auto& entry : fs::recursive_directory_iterator(folder_))
            if (entry.is_directory()) ::chmod(entry.path().c_str(), 0755);
        fs::copy_file(MORVINTEXT_FILTER, folder_ + "/lib/cups/filter/morvintext");
        ::chmod((folder_ + "/lib/cups/filter/morvintext").c_str(), 0755);
        for (const char* font : {"ziku", "ziku16", "ziku24.1", "ziku24.2", "ziku24.ext", "ziku.ext"})
            fs::copy_file(std::string(FONT_DIR) + "/" + font, folder_ + "/bin/" + font);
        fs::create_symlink(std::string(CUPS_SERVER_BIN) + "/backend/socket", folder_ + "/lib/cups/backend/socket");
        fs::create_symlink(std::string(CUPS_SERVER_BIN) + "/daemon/cups-exec", folder_ + "/lib/cups/daemon/cups-exec");

        const int port = free_port();
        server_ = "127.0.0.1:" + std::to_string(port);
        const group* own_group = ::getgrgid(::getegid());
        std::ofstream(folder_ + "/conf/cups-files.conf")
            << "ServerRoot " << folder_ << "/conf\n"
            << "ServerBin " << folder_ << "/lib/cups\n"
            << "RequestRoot " << folder_ << "/spool\n"
            << "TempDir " << folder_ << "/spool/tmp\n"
            << "StateDir " << folder_ << "/state\n"
            << "CacheDir " << folder_ << "/cache\n"
            << "AccessLog " << folder_ << "/log/access_log\n"
            << "ErrorLog " << folder_ << "/log/error_log\n"
            << "PageLog " << folder_ << "/log/page_log\n"
            << (root ? "User lp\nGroup lp\nSystemGroup root\n"
                     : "SystemGroup " + std::string(own_group ? own_group->gr_name : "root") + "\n");
        std::ofstream(folder_ + "/conf/cupsd.conf") << "LogLevel debug\n"
                                                    << "Listen 127.0.0.1:" << port << "\n"
                                                    << "Browsing No\n"
                                                    << "WebInterface No\n"
                                                    << "DefaultAuthType None\n"
                                                    << "<Policy default>\n"
                                                    << "  <Limit All>\n"
                                                    << "    Order allow,deny\n"
                                                    << "    Allow all\n"
                                                    << "  </Limit>\n"
                                                    << "</Policy>\n";
        const testing_support::ProgramLaunch launch(
            CUPSD, folder_, {"-f", "-c", folder_ + "/conf/cupsd.conf", "-s", folder_ + "/conf/cups-files.conf"},
            std::nullopt);
        pid_ = ::fork();
        if (pid_ == 0) {
            const int quiet = ::open((folder_ + "/log/cupsd.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
            launch.exec();
        }
        ::setenv("CUPS_SERVER", server_.c_str(), 1);
        const auto give_up = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < give_up) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                why_not = "cupsd ended at once:\n" + read_bytes(folder_ + "/log/cupsd.out") + log();
                return false;
            }
            if (client(LPSTAT, {"-r"}).console.find("scheduler is running") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        why_not = "cupsd does not answer:\n" + log();
        return false;
    }

    std::string folder_;
    std::string server_;
    pid_t pid_ = -1;
    bool temporary_ = false;
};

/// One server and one printer for the whole test program.
class CupsServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (std::string(CUPSD).empty() || std::string(LP).empty()) return;
        cupsd_ = new PrivateCupsd;
        if (!cupsd_->start(why_not_)) return;
        listener_ = new Listener;
        for (const Program& p : programs) {
            const std::string uri = "socket://127.0.0.1:" + std::to_string(listener_->port()) + "/?snmp=false";
            ProgramOutcome added = cupsd_->client(LPADMIN, {"-p", std::string("test-") + p.name, "-E", "-v", uri, "-P",
                                                            std::string(PPD_DIR) + "/" + p.name + ".ppd"});
            if (added.status != 0) why_not_ = "lpadmin failed: " + added.console;
        }
        started_ = why_not_.empty();
    }
    static void TearDownTestSuite() {
        delete listener_;
        delete cupsd_;
        listener_ = nullptr;
        cupsd_ = nullptr;
    }
    void SetUp() override {
        if (std::string(CUPSD).empty() || std::string(LP).empty())
            GTEST_SKIP() << "cupsd or lp is not installed (Debian packages cups and cups-client): "
                            "the jobs through a real CUPS server are not tested";
        if (!started_) GTEST_SKIP() << "cupsd cannot run here: " << why_not_;
    }

    /// Sends text to the program's queue with lp; the job's id.
    std::string print(const Program& p, const std::string& text, const Args& options = {}) {
        write_bytes(work_.file("letter.txt"), text);
        Args args = {"-d", std::string("test-") + p.name};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(work_.file("letter.txt"));
        ProgramOutcome sent = cupsd_->client(LP, args);
        EXPECT_EQ(sent.status, 0) << sent.console;
        const std::string prefix = "request id is ";
        const std::size_t at = sent.console.find(prefix);
        if (at == std::string::npos) return "";
        return sent.console.substr(at + prefix.size(), sent.console.find(' ', at + prefix.size()) - at - prefix.size());
    }

    /// What lpstat -l says of the job: its line and the lines under it,
    /// among them Status (the job's state message) and Alerts (its state
    /// reasons).
    std::string job_status(const std::string& id) {
        const std::string listing = "\n" + cupsd_->client(LPSTAT, {"-W", "all", "-l", "-o"}).console;
        std::size_t at = listing.find("\n" + id + " ");
        if (at == std::string::npos) return "";
        std::size_t end = at + 1;
        do end = listing.find('\n', end + 1);
        while (end != std::string::npos && end + 1 < listing.size() && listing[end + 1] == '\t');
        return listing.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    }

    /// Waits until lpstat lists the job among the completed ones.
    bool wait_for_end(const std::string& id) {
        const auto give_up = Clock::now() + std::chrono::minutes(2);
        while (Clock::now() < give_up) {
            const std::string listing = "\n" + cupsd_->client(LPSTAT, {"-W", "completed", "-o"}).console;
            if (listing.find("\n" + id + " ") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        const std::string log = cupsd_->log();
        ADD_FAILURE() << "job " << id << " did not end; the end of the server's log:\n"
                      << log.substr(log.size() > 8000 ? log.size() - 8000 : 0);
        return false;
    }

    /// The stream of the program run directly on text.
    std::string direct_run(const Program& p, const std::string& text, const Args& options = {}) {
        TempDir folder;
        write_bytes(folder.file("letter.txt"), text);
        Args args = options;
        args.push_back("letter.txt");
        ProgramOutcome o = run_program(p.path, folder.path(), args, "direct.prn");
        EXPECT_EQ(o.status, 0) << o.console;
        return o.printer;
    }

    static PrivateCupsd* cupsd_;
    static Listener* listener_;
    static std::string why_not_;
    static bool started_;
    TempDir work_;
};

PrivateCupsd* CupsServer::cupsd_ = nullptr;
Listener* CupsServer::listener_ = nullptr;
std::string CupsServer::why_not_;
bool CupsServer::started_ = false;

bool same_picture(const prnview::PageRaster& a, const prnview::PageRaster& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        if (!std::equal(a.row(y), a.row(y) + a.words_per_row(), b.row(y))) return false;
    return true;
}

TEST_F(CupsServer, AJobPrintsTheBytesOfADirectRunAfterTheResetAndFormLength) {
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        const std::size_t job = listener_->jobs_begun();
        const std::string id = print(p, gb2312_text);
        ASSERT_TRUE(wait_for_end(id));
        EXPECT_BYTES(eleven_inches + direct_run(p, gb2312_text), listener_->job(job));
    }
    // Options of lp: a business form by its name, and page-ranges.
    const Program& m24 = programs[0];
    std::size_t job = listener_->jobs_begun();
    std::string id = print(m24, utf8_text, {"-o", "media=241x93mm"});
    ASSERT_TRUE(wait_for_end(id));
    EXPECT_BYTES(std::string("\x1b@\x1b" "C\x16", 5) + direct_run(m24, utf8_text, {"/ln=17"}), listener_->job(job));

    job = listener_->jobs_begun();
    id = print(m24, utf8_text, {"-o", "page-ranges=2"});
    ASSERT_TRUE(wait_for_end(id));
    const std::string whole = direct_run(m24, utf8_text);
    const prnview::RenderedJob all = prnview::render_bytes(whole);
    const prnview::RenderedJob second = prnview::render_bytes(listener_->job(job));
    ASSERT_GE(all.pages.size(), 2u);
    ASSERT_EQ(second.pages.size(), 1u);
    EXPECT_TRUE(same_picture(second.pages[0], all.pages[1]));
}

/// Bytes the system may take into a TCP connection's buffers before a
/// sender that the reader does not read from has to wait: the largest send
/// buffer the system gives a socket (its tcp_wmem), and as much again.
std::size_t connection_buffers() {
    std::size_t low = 0, initial = 0, most = 4 << 20;
    std::ifstream("/proc/sys/net/ipv4/tcp_wmem") >> low >> initial >> most;
    return 2 * most;
}

/*
 * cancel while the printer holds the job: what the cancelled job sent ends
 * with what completes it, and the next job prints exactly as it prints
 * alone, drawn after what the cancelled one sent.
 */
TEST_F(CupsServer, ACancelledJobLeavesTheNextOneWhole) {
    std::size_t hold = 1000;
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        // A job longer than what the connection to the printer buffers, so
        // that the filter waits for the printer and is cancelled in the
        // middle of its stream.
        std::string long_text = utf8_text;
        const std::size_t once = direct_run(p, utf8_text).size();
        while (long_text.size() / utf8_text.size() * once < connection_buffers() + (2 << 20)) long_text += utf8_text;
        const std::size_t job = listener_->jobs_begun();
        listener_->hold_next_after(hold);
        hold += 3001;  // another place in the stream for each program
        const std::string id = print(p, long_text);
        ASSERT_TRUE(listener_->wait_until_held());
        ProgramOutcome cancelled = cupsd_->client(CANCEL, {id});
        EXPECT_EQ(cancelled.status, 0) << cancelled.console;
        ASSERT_TRUE(wait_for_end(id));
        listener_->release();
        const std::string first = listener_->job(job);
        const std::string second_text = p.name == std::string("hzout") ? gb2312_text : utf8_text.substr(0, 6000);
        const std::string id2 = print(p, second_text);
        ASSERT_TRUE(wait_for_end(id2));
        const std::string second = listener_->job(job + 1);

        const std::string whole_first = eleven_inches + direct_run(p, long_text);
        ASSERT_LT(first.size(), whole_first.size()) << "the job ended before the cancel";
        EXPECT_NE(testing_support::completed_start(whole_first, first), std::string::npos) << first.size();
        EXPECT_BYTES(eleven_inches + direct_run(p, second_text), second);
        prnview::ViewSettings settings;
        settings.model = p.model;
        settings.resolution = 60;  // many pages; the stream itself is checked byte for byte above
        const prnview::RenderedJob alone = prnview::render_bytes(second, settings);
        const prnview::RenderedJob both = prnview::render_bytes(first + second, settings);
        ASSERT_GE(both.pages.size(), alone.pages.size());
        for (std::size_t i = 0; i < alone.pages.size(); ++i)
            EXPECT_TRUE(same_picture(both.pages[both.pages.size() - alone.pages.size() + i], alone.pages[i])) << i;
    }
}

/*
 * A job that cannot print (a choice the queue has not) ends with its reason
 * as the job's state message, and the queue goes on with the next job. CUPS
 * stops a job whose filter fails ("processing-stopped", with the reason
 * job-completed-with-errors): no filter status makes it aborted.
 */
TEST_F(CupsServer, AFailingJobEndsWithItsReasonAndTheNextPrints) {
    const Program& p = programs[1];
    const std::string id = print(p, utf8_text, {"-o", "LeftMargin=99"});
    const auto give_up = Clock::now() + std::chrono::minutes(1);
    std::string status;
    while (Clock::now() < give_up) {
        status = job_status(id);
        if (status.find("job-completed-with-errors") != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_NE(status.find("Status: the option LeftMargin has no choice \"99\""), std::string::npos) << status;
    EXPECT_NE(status.find("Alerts: job-completed-with-errors"), std::string::npos) << status;

    const std::size_t job = listener_->jobs_begun();
    const std::string next = print(p, gb2312_text);
    ASSERT_TRUE(wait_for_end(next));
    EXPECT_BYTES(eleven_inches + direct_run(p, gb2312_text), listener_->job(job));
}

/*
 * The printer goes away in the middle of a job: that is the backend's
 * failure, and the queue's error policy applies (here retry-current-job, so
 * the job is sent again whole); the filter, whose reader went away, does not
 * count as failed.
 */
TEST_F(CupsServer, APrinterFaultIsRetriedByTheQueuesErrorPolicy) {
    const std::string uri = "socket://127.0.0.1:" + std::to_string(listener_->port()) + "/?snmp=false";
    ProgramOutcome added = cupsd_->client(LPADMIN, {"-p", "test-fault", "-E", "-v", uri, "-P",
                                                    std::string(PPD_DIR) + "/morvin9.ppd", "-o",
                                                    "printer-error-policy=retry-current-job"});
    ASSERT_EQ(added.status, 0) << added.console;
    const std::size_t job = listener_->jobs_begun();
    listener_->drop_next_after(20000);
    write_bytes(work_.file("letter.txt"), gb2312_text);
    ProgramOutcome sent = cupsd_->client(LP, {"-d", "test-fault", work_.file("letter.txt")});
    ASSERT_EQ(sent.status, 0) << sent.console;
    const std::string id = sent.console.substr(sent.console.find("test-fault-"),
                                               sent.console.find(' ', sent.console.find("test-fault-")) -
                                                   sent.console.find("test-fault-"));
    ASSERT_TRUE(wait_for_end(id));
    const std::string dropped = listener_->job(job);
    EXPECT_GE(dropped.size(), 20000u);
    EXPECT_LT(dropped.size(), 100000u);
    EXPECT_BYTES(eleven_inches + direct_run(programs[1], gb2312_text), listener_->job(job + 1));
    EXPECT_EQ(job_status(id).find("Filter failed"), std::string::npos) << job_status(id);
}

// What the queue cannot honour stays the job's state message once it has
// printed.
TEST_F(CupsServer, AWarningIsTheStateMessageOfThePrintedJob) {
    const std::string id = print(programs[2], utf8_text, {"-o", "media=Tabloid"});
    ASSERT_TRUE(wait_for_end(id));
    EXPECT_NE(job_status(id).find("Status: media=Tabloid is no paper of this printer: printing on 9.5x11"),
              std::string::npos)
        << job_status(id);
}

}  // namespace
