// Times whole processes: each command runs RUNS times (after WARMUP runs not counted), the commands
// in turn, and for each it prints the median wall time, CPU time and peak resident memory, and the
// median of its wall time over the first command's in the same round (the baseline), so that a
// machine whose speed drifts moves both sides of each ratio alike. Output goes to /dev/null.
//   pelmora-process-bench [--runs N] [--warmup N] NAME='PROGRAM ARG …' [NAME='PROGRAM ARG …' …]
// A command is split at spaces; a failing run (non-zero exit) is reported and ends the bench.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Command {
    std::string name;
    std::vector<std::string> argv;
};

struct Sample {
    double wallMs = 0;
    double cpuMs = 0;
    double peakRssMb = 0;
};

double monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double ms(const timeval& t) {
    return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
}

// One run; false when it could not start or did not exit with 0.
bool runOnce(const Command& command, Sample& sample) {
    std::vector<char*> argv;
    for (const std::string& arg : command.argv)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const double started = monotonicMs();
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        if (const int null = open("/dev/null", O_RDWR); null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return false;
    sample.wallMs = monotonicMs() - started;
    sample.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    sample.peakRssMb = double(usage.ru_maxrss) / 1024.0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int usage(const char* self) {
    std::fprintf(stderr,
                 "usage: %s [--runs N] [--warmup N] NAME='PROGRAM ARG ...' [NAME='PROGRAM ARG ...' ...]\n",
                 self);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 10;
    int warmup = 1;
    std::vector<Command> commands;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--warmup" && i + 1 < argc) {
            warmup = std::max(0, std::atoi(argv[++i]));
        } else if (const auto eq = arg.find('='); eq != std::string::npos && eq > 0) {
            Command command{arg.substr(0, eq), {}};
            std::istringstream words(arg.substr(eq + 1));
            for (std::string word; words >> word;)
                command.argv.push_back(word);
            if (command.argv.empty()) return usage(argv[0]);
            commands.push_back(std::move(command));
        } else {
            return usage(argv[0]);
        }
    }
    if (commands.empty()) return usage(argv[0]);
    std::vector<std::vector<Sample>> samples(commands.size());
    for (int round = 0; round < warmup + runs; ++round) {
        for (size_t c = 0; c < commands.size(); ++c) {
            Sample sample;
            if (!runOnce(commands[c], sample)) {
                std::fprintf(stderr, "%s: failed (round %d)\n", commands[c].name.c_str(), round + 1);
                return 1;
            }
            if (round >= warmup) samples[c].push_back(sample);
        }
    }
    std::printf("%-20s %5s %10s %10s %12s %8s\n", "command", "runs", "wall ms", "cpu ms", "peak RSS MB",
                "x base");
    for (size_t c = 0; c < commands.size(); ++c) {
        std::vector<double> wall, cpu, rss, ratio;
        for (size_t r = 0; r < samples[c].size(); ++r) {
            wall.push_back(samples[c][r].wallMs);
            cpu.push_back(samples[c][r].cpuMs);
            rss.push_back(samples[c][r].peakRssMb);
            ratio.push_back(samples[c][r].wallMs / samples[0][r].wallMs);
        }
        std::printf("%-20s %5d %10.1f %10.1f %12.1f %8.2f\n", commands[c].name.c_str(), runs, median(wall),
                    median(cpu), median(rss), median(ratio));
    }
    return 0;
}
