#pragma once
// Runs a piece of a test in a child process (for a private mount namespace, or a second copy of
// the program) and returns the child's exit status: 0 when its checks held.
#include <sys/wait.h>
#include <unistd.h>

template <typename Fn> int inChild(Fn fn) {
    pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(fn());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// Starts fn in a child process and returns at once with the child's id (the caller kills or waits).
template <typename Fn> pid_t startChild(Fn fn) {
    pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(fn());
    return pid;
}

// A child process started now that runs fn only when told (go): for a second copy of the program
// whose step comes while windows are open. Forked before they start their workers, it inherits no
// lock another thread held half-way (a fork then could leave the child waiting for ever).
class WaitingChild {
public:
    template <typename Fn> explicit WaitingChild(Fn fn) {
        if (::pipe(m_go) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(m_go[1]);
            char c = 0;
            ::_exit(::read(m_go[0], &c, 1) == 1 ? fn() : 98);
        }
        ::close(m_go[0]);
    }
    ~WaitingChild() {
        if (m_pid > 0 && !m_done) {
            ::close(m_go[1]); // never told: it ends without running
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    WaitingChild(const WaitingChild&) = delete;
    WaitingChild& operator=(const WaitingChild&) = delete;
    // Runs fn in the child and returns its exit status (0 when its checks held).
    int go() {
        if (m_pid <= 0 || m_done || ::write(m_go[1], "G", 1) != 1)
            return 97;
        m_done = true;
        ::close(m_go[1]);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
    }

private:
    int m_go[2] = {-1, -1};
    pid_t m_pid = -1;
    bool m_done = false;
};
