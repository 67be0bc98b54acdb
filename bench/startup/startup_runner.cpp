// Runs programs that print "first_frame_monotonic_ns=<n>" at their first frame, N times each,
// alternating, and prints the median time from launch to first frame and the median peak RSS, each
// also as a multiple of the first program's (the baseline). The programs' own output on standard
// error is dropped unless --verbose is given.
//   pelmora-startup-bench [--runs N] [--verbose] NAME=PROGRAM [NAME=PROGRAM …]
#include <QByteArray>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// One launch's result: the time from just before the fork to the first frame, and the child's peak
// memory.
struct Sample {
    double firstFrameMs = 0;
    double peakRssMb = 0;
};

// CLOCK_MONOTONIC is shared by the processes of one system, so a value read here can be subtracted
// from one that a launched program prints. 2 s and 5 ns give 2000000005.
long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

// One launch; false when the program failed or printed no first frame.
bool runOnce(const std::string& program, bool verbose, Sample& sample) {
    int out[2];
    if (pipe(out) != 0) return false;
    // Read before the fork, so the measured time includes process creation, exec and library
    // loading.
    const long long launched = monotonicNs();
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        if (!verbose) {
            if (const int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, STDERR_FILENO);
        }
        setenv("PELMORA_BENCH_FIRST_FRAME", "1", 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit leaves the stdio buffers copied from the parent
        // unflushed, and the non-zero status makes runOnce return false.
        _exit(127);
    }
    // While the parent holds a write end, read never reports end of file and the loop below would
    // not finish.
    close(out[1]);
    QByteArray output;
    char buffer[4096];
    // The pipe is drained before wait4: a child blocked on a full pipe could not exit while the
    // parent waited for it.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, n);
    close(out[0]);
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this child alone, so one run's peak does not carry over into the
    // next.
    wait4(child, &status, 0, &usage);
    const qsizetype at = output.indexOf("first_frame_monotonic_ns=");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at < 0) return false;
    // 25 is the length of "first_frame_monotonic_ns=". The text is cut at the line end before it
    // is converted.
    const long long frame = output.mid(at + 25).split('\n').constFirst().toLongLong();
    sample.firstFrameMs = double(frame - launched) / 1e6;
    // With ru_maxrss in kilobytes, as on Linux, 204800 becomes 200.0.
    sample.peakRssMb = double(usage.ru_maxrss) / 1024.0;
    return true;
}

// Sorts its own copy. It needs at least one value: ten values average the sorted entries 4 and 5,
// three take entry 1.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 10;
    bool verbose = false;
    std::vector<std::pair<std::string, std::string>> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            // atoi gives 0 for text that is not a number, and max turns that into one run, so
            // median always has a value.
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (const auto eq = arg.find('='); eq != std::string::npos) {
            // Splits at the first "=", so a program path may contain more of them.
            programs.emplace_back(arg.substr(0, eq), arg.substr(eq + 1));
        } else {
            std::fprintf(stderr, "usage: %s [--runs N] [--verbose] NAME=PROGRAM [NAME=PROGRAM ...]\n",
                         argv[0]);
            return 2;
        }
    }
    if (programs.empty()) {
        std::fprintf(stderr, "usage: %s [--runs N] [--verbose] NAME=PROGRAM [NAME=PROGRAM ...]\n", argv[0]);
        return 2;
    }
    std::vector<std::vector<Sample>> samples(programs.size());
    for (int run = 0; run < runs; ++run) {
        // Each round launches every program once, so a drift in the machine's load touches them
        // all alike.
        for (size_t p = 0; p < programs.size(); ++p) {
            Sample sample;
            if (!runOnce(programs[p].second, verbose, sample)) {
                std::fprintf(stderr, "%s: no first frame (run %d)\n", programs[p].first.c_str(), run + 1);
                return 1;
            }
            samples[p].push_back(sample);
        }
    }
    std::printf("%-20s %5s %15s %8s %12s %8s\n", "program", "runs", "first frame ms", "x base", "peak RSS MB",
                "x base");
    double baseFrame = 0, baseRss = 0;
    for (size_t p = 0; p < programs.size(); ++p) {
        std::vector<double> frames, rss;
        for (const Sample& s : samples[p]) {
            frames.push_back(s.firstFrameMs);
            rss.push_back(s.peakRssMb);
        }
        const double frame = median(frames), memory = median(rss);
        // The first program sets both bases, so its own ratios print as 1.00. With a base of 200
        // ms, a median of 300 ms prints 1.50.
        if (p == 0) {
            baseFrame = frame;
            baseRss = memory;
        }
        std::printf("%-20s %5d %15.1f %8.2f %12.1f %8.2f\n", programs[p].first.c_str(), runs, frame,
                    frame / baseFrame, memory, memory / baseRss);
    }
    return 0;
}
