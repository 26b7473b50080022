#pragma once

#include <cerrno>
#include <unistd.h>
#include <utility>

// Owns one POSIX file descriptor and closes it when it goes out of scope.
class CTQUniqueFd {
public:
    CTQUniqueFd() = default;
    explicit CTQUniqueFd(int fd) : m_fd(fd) {}
    CTQUniqueFd(CTQUniqueFd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    CTQUniqueFd& operator=(CTQUniqueFd&& other) noexcept {
        if (this != &other)
            Reset(std::exchange(other.m_fd, -1));
        return *this;
    }
    CTQUniqueFd(const CTQUniqueFd&) = delete;
    CTQUniqueFd& operator=(const CTQUniqueFd&) = delete;
    ~CTQUniqueFd() { Reset(); }

    int Get() const { return m_fd; }
    bool IsValid() const { return m_fd >= 0; }
    int Release() { return std::exchange(m_fd, -1); }

    // Closes the held descriptor, keeping errno as the last failing call left it.
    void Reset(int fd = -1) {
        if (m_fd >= 0) {
            const int saved = errno;
            ::close(m_fd);
            errno = saved;
        }
        m_fd = fd;
    }

    // Closes the descriptor and reports whether the close succeeded (errno set when not).
    bool Close() { return m_fd < 0 || ::close(std::exchange(m_fd, -1)) == 0; }

private:
    int m_fd = -1;
};
