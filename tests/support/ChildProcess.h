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
