#pragma once
// The device scan's baseline: W threads, each taking the next path of a prepared list, reading it
// with read() into a 512 KiB buffer and feeding OpenSSL SHA-256. Nothing else: no walk, no
// filter, no progress. Returns the number of files hashed.
#include <atomic>
#include <openssl/evp.h>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

inline long plainHashLoop(const std::vector<std::string>& files, int workers) {
    std::atomic<std::size_t> next{0};
    std::atomic<long> hashed{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            std::vector<unsigned char> buffer(512 * 1024);
            EVP_MD_CTX* ctx = EVP_MD_CTX_new();
            for (std::size_t i; (i = next.fetch_add(1)) < files.size();) {
                const int fd = ::open(files[i].c_str(), O_RDONLY | O_CLOEXEC);
                if (fd < 0) continue;
                EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
                ssize_t n;
                while ((n = ::read(fd, buffer.data(), buffer.size())) > 0)
                    EVP_DigestUpdate(ctx, buffer.data(), std::size_t(n));
                ::close(fd);
                unsigned char digest[EVP_MAX_MD_SIZE];
                unsigned int size = 0;
                EVP_DigestFinal_ex(ctx, digest, &size);
                if (n == 0) hashed.fetch_add(1);
            }
            EVP_MD_CTX_free(ctx);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    return hashed.load();
}
