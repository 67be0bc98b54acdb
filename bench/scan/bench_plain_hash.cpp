// The baseline as a whole process: bench_plain_hash LIST [WORKERS] hashes the files named one per
// line in LIST (the folder scan's own file list, from bench_device_hash --list) with W threads.
#include "plain_hash_loop.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_plain_hash LIST [WORKERS]\n");
        return 1;
    }
    std::vector<std::string> files;
    std::ifstream list(argv[1]);
    for (std::string line; std::getline(list, line);)
        files.push_back(line);
    const int cores = int(std::thread::hardware_concurrency());
    const int workers = argc > 2 ? std::atoi(argv[2]) : std::min(8, std::max(2, cores));
    const auto start = std::chrono::steady_clock::now();
    const long hashed = plainHashLoop(files, workers);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("files %ld seconds %.3f workers %d\n", hashed, seconds, workers);
    return 0;
}
