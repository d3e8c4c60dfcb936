// The program launched on an X display until its main window is mapped, best of several runs.
//
// Usage: bench_launch [--cold] KEY LABEL N PROGRAM RUNS
//   PROGRAM is an executable inside a program folder (its archive lies beside it); DISPLAY names a
//   running X server (scripts/bench starts Xvfb). Each run starts the program, waits for the map of
//   the window titled " Mensoria", then ends the program. The show handler of the startup screen
//   (its list and alert) runs before that window is mapped, so the time covers them. The note says
//   how many bytes the program had read by then, as a multiple of the archive's size: how often
//   the start-up reads the archive.
//   --cold: before each run the page cache is dropped (as root), and the archive file is first
//   read raw from the disk, then the cache dropped again and the program started: the first start
//   of the day, libraries included. Without the right to drop the cache it prints a note instead.
// Prints tab-separated result lines, as the other benchmarks do.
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
#include <sys/stat.h>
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

// The bytes a process has read through read() and its kin so far (rchar), or -1.
long long bytesRead(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/io";
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f)
        return -1;
    long long value = -1;
    char name[64];
    long long v = 0;
    while (std::fscanf(f, "%63s %lld", name, &v) == 2)
        if (std::strcmp(name, "rchar:") == 0)
            value = v;
    std::fclose(f);
    return value;
}

// Empties the page cache, so that every file is next read from the disk. False when not allowed.
bool dropPageCache() {
    sync();
    const int fd = open("/proc/sys/vm/drop_caches", O_WRONLY);
    if (fd < 0)
        return false;
    const bool done = write(fd, "3", 1) == 1;
    close(fd);
    return done;
}

// The whole file read sequentially in 1 MiB blocks, in ms; -1 when it cannot be read.
double rawReadMs(const std::string& path) {
    const Clock::time_point start = Clock::now();
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return -1;
    std::string buffer(1 << 20, '\0');
    while (read(fd, buffer.data(), buffer.size()) > 0) {
    }
    close(fd);
    return msSince(start);
}

// One launch: the time from starting the program to the map of its main window, or a negative
// number when the program ended first or took longer than a minute. *read gets the bytes the program
// had read when its window was mapped.
double launchOnce(xcb_connection_t* c, const char* program, long long* read) {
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
            if (windowName(c, map->window).find("Mensoria") != std::string::npos) {
                ms = at;
                *read = bytesRead(pid);
            }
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
    const bool cold = argc > 1 && std::strcmp(argv[1], "--cold") == 0;
    if (cold) {
        --argc;
        ++argv;
    }
    if (argc < 6) {
        std::fprintf(stderr, "usage: bench_launch [--cold] KEY LABEL N PROGRAM RUNS\n");
        return 2;
    }
    const char* key = argv[1];
    const char* label = argv[2];
    const int n = std::atoi(argv[3]);
    const char* program = argv[4];
    const int runs = std::max(1, std::atoi(argv[5]));
    std::string archive = program;
    archive = archive.substr(0, archive.find_last_of('/') + 1) + "Archivio_Prenotazioni.pro";
    struct stat archiveStat {};
    const long long archiveSize = stat(archive.c_str(), &archiveStat) == 0 ? archiveStat.st_size : 0;

    if (cold && !dropPageCache()) {
        std::printf("# note: the cold start was not measured: dropping the page cache was not allowed "
                    "(it needs root and a writable /proc/sys/vm/drop_caches)\n");
        return 0;
    }

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "bench_launch: no X display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    double best = -1, bestRaw = -1;
    long long read = -1;
    for (int i = 0; i < runs; ++i) {
        if (cold) {
            dropPageCache();
            const double raw = rawReadMs(archive);
            if (raw >= 0 && (bestRaw < 0 || raw < bestRaw))
                bestRaw = raw;
            dropPageCache();
        }
        long long r = -1;
        const double ms = launchOnce(c, program, &r);
        if (ms >= 0 && (best < 0 || ms < best)) {
            best = ms;
            read = r;
        }
        usleep(300000); // let the ended program's window go before the next start
        while (xcb_generic_event_t* stale = xcb_poll_for_event(c))
            std::free(stale);
    }
    xcb_disconnect(c);
    if (best < 0) {
        std::fprintf(stderr, "bench_launch: the program showed no window\n");
        return 1;
    }
    char note[160] = "";
    if (archiveSize > 0 && read >= 0)
        std::snprintf(note, sizeof note, "%lld MB read by then: %.2f times the archive", read / 1000000,
                      double(read) / double(archiveSize));
    if (cold) {
        // The cold start against the cold read of the same file, taken in the same runs.
        std::printf("raw-cold\traw sequential read from the disk (page cache dropped)\t%d\t%.2f\t%.2f\t-\t\n", n,
                    bestRaw, bestRaw);
        std::printf("%s\t%s\t%d\t%.2f\t%.2f\t-\t%s\n", key, label, n, best, std::max(0.0, bestRaw), note);
    } else {
        // No raw read here: the figure that counts is the difference between the two archives.
        std::printf("%s\t%s\t%d\t%.2f\t0\t-\t%s\n", key, label, n, best, note);
    }
    return 0;
}
