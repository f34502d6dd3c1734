#pragma once

// What the tests of platform/ need to make the system refuse a call, and to read what the code
// under test then says on standard error.

#include <QByteArray>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <vector>

// What the code under test writes to standard error while it runs, read back through a pipe.
class CapturedStandardError {
public:
    CapturedStandardError() {
        if (::pipe2(m_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
            qFatal("pipe2: %s", std::strerror(errno));
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_pipe[1], STDERR_FILENO);
    }
    ~CapturedStandardError() { restore(); }

    // Ends the capture; returns what was written.
    QByteArray restore() {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
            ::close(m_pipe[1]);
            char buffer[4096];
            ssize_t got;
            while ((got = ::read(m_pipe[0], buffer, sizeof buffer)) > 0)
                m_text.append(buffer, got);
            ::close(m_pipe[0]);
        }
        return m_text;
    }

private:
    int m_pipe[2] = {-1, -1};
    int m_saved = -1;
    QByteArray m_text;
};

// Takes every free file descriptor under a lowered limit, so that the next call that needs one
// fails with EMFILE, as in a process that leaks descriptors.
class NoFreeDescriptors {
public:
    NoFreeDescriptors() {
        ::getrlimit(RLIMIT_NOFILE, &m_limit);
        rlimit lowered = m_limit;
        lowered.rlim_cur = 256;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            m_taken.push_back(fd);
    }
    ~NoFreeDescriptors() {
        for (const int fd : m_taken)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &m_limit);
    }

private:
    rlimit m_limit = {};
    std::vector<int> m_taken;
};
