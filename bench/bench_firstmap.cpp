// Times a program from its start to its first window on screen, seen from outside the process: it
// watches the X server's root window for top-level windows being mapped, starts the command, and
// prints the milliseconds from just before the fork to the first MapNotify of a window of that
// process (or of a window that names no process). Then it ends the process and its group.
//
//   DISPLAY=:N bench_firstmap TIMEOUT_MS COMMAND [ARGUMENT...]
//
// Prints one line: "mapped_ms M" (monotonic clock, to the microsecond). Exit code 0 when a window
// was mapped, 1 when the process ended first, 2 on a bad call, 3 when the time ran out.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
}

// The process that made the window, as it told the window manager; -1 when it did not say.
long windowPid(Display *display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data && format == 32 && items == 1)
        pid = long(*reinterpret_cast<unsigned long *>(data));
    if (data)
        XFree(data);
    return pid;
}

// The window may be gone again by the time its property is asked for.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

void endGroup(pid_t child)
{
    kill(-child, SIGTERM);
    for (int waited = 0; waited < 200; ++waited) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return;
        usleep(10000);
    }
    kill(-child, SIGKILL);
    waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: DISPLAY=:N %s TIMEOUT_MS COMMAND [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    const double timeoutMs = std::atof(argv[1]);
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display %s\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    // The child must not inherit this connection: its own would share the socket.
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    // The selection is in force at the server before the child can map anything.
    XSync(display, False);

    const double startMs = nowMs();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 2;
    }
    if (child == 0) {
        // A group of its own, so that whatever it starts ends with it.
        setpgid(0, 0);
        execvp(argv[2], argv + 2);
        std::fprintf(stderr, "cannot run %s: %s\n", argv[2], std::strerror(errno));
        _exit(127);
    }
    setpgid(child, child);

    const int connection = ConnectionNumber(display);
    while (true) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify || event.xmap.event != DefaultRootWindow(display) ||
                event.xmap.override_redirect)
                continue;
            const double mappedMs = nowMs() - startMs;
            const long pid = windowPid(display, event.xmap.window);
            if (pid != -1 && pid != long(child))
                continue;
            std::printf("mapped_ms %.3f\n", mappedMs);
            std::fflush(stdout);
            endGroup(child);
            XCloseDisplay(display);
            return 0;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "%s ended before it showed a window (status %d)\n", argv[2], status);
            XCloseDisplay(display);
            return 1;
        }
        const double left = timeoutMs - (nowMs() - startMs);
        if (left <= 0) {
            std::fprintf(stderr, "no window of %s within %.0f ms\n", argv[2], timeoutMs);
            endGroup(child);
            XCloseDisplay(display);
            return 3;
        }
        // Woken by the X connection at once; the short cap only notices a child that ended.
        pollfd wait{connection, POLLIN, 0};
        poll(&wait, 1, left < 50 ? int(left) + 1 : 50);
    }
}
