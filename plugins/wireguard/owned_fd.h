#pragma once

#include <unistd.h>

// A descriptor closed when it goes out of scope; a failed open (-1) closes nothing.
class OwnedFd {
public:
    explicit OwnedFd(int fd)
        : m_fd(fd) {}
    ~OwnedFd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};
