// The program launched on an X display until its main window is mapped, best of several runs.
//
// Usage: bench_launch KEY LABEL N PROGRAM RUNS
//   PROGRAM is an executable inside a program folder (its archive lies beside it); DISPLAY names a
//   running X server (scripts/bench starts Xvfb). Each run starts the program, waits for the map of
//   the window titled " Mensoria", then ends the program. The show handler of the startup screen
//   (its list and alert) runs before that window is mapped, so the time covers them.
// Prints one tab-separated result line, as the other benchmarks do.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string windowName(xcb_connection_t* c, xcb_window_t window) {
    xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    std::string name;
    if (reply) {
        name.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    size_t(xcb_get_property_value_length(reply)));
        std::free(reply);
    }
    return name;
}

// One launch: the time from starting the program to the map of its main window, or a negative
// number when the program ended first or took longer than a minute.
double launchOnce(xcb_connection_t* c, const char* program) {
    char* argv[] = {const_cast<char*>(program), nullptr};
    const Clock::time_point start = Clock::now();
    // The program's own chatter (the sound system's complaints on a display without sound) is not ours.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return -1;
    double ms = -1;
    const int fd = xcb_get_file_descriptor(c);
    while (ms < 0 && msSince(start) < 60000) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = 0;
                break;
            }
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(fd, &readable);
            timeval wait{0, 2000};
            select(fd + 1, &readable, nullptr, nullptr, &wait);
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            const double at = msSince(start);
            if (windowName(c, map->window).find("Mensoria") != std::string::npos)
                ms = at;
        }
        std::free(event);
    }
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: bench_launch KEY LABEL N PROGRAM RUNS\n");
        return 2;
    }
    const char* key = argv[1];
    const char* label = argv[2];
    const int n = std::atoi(argv[3]);
    const char* program = argv[4];
    const int runs = std::max(1, std::atoi(argv[5]));

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "bench_launch: no X display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    double best = -1;
    for (int i = 0; i < runs; ++i) {
        const double ms = launchOnce(c, program);
        if (ms >= 0 && (best < 0 || ms < best))
            best = ms;
        usleep(300000); // let the ended program's window go before the next start
        while (xcb_generic_event_t* stale = xcb_poll_for_event(c))
            std::free(stale);
    }
    xcb_disconnect(c);
    if (best < 0) {
        std::fprintf(stderr, "bench_launch: the program showed no window\n");
        return 1;
    }
    // No raw read here: the figure that counts is the difference between the two archives.
    std::printf("%s\t%s\t%d\t%.2f\t0\t-\t\n", key, label, n, best);
    return 0;
}
