/* first_window COMMAND [ARG...]: starts the command and prints the
 * milliseconds from its exec to the first top-level window mapped on the
 * display, whichever process maps it (a hand-over counts to the window of
 * the build it hands over to). Exit status 1 when no window shows in 20 s. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

static double nowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: first_window COMMAND [ARG...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "first_window: no display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const double start = nowMs();
    const pid_t child = fork();
    if (child == 0) {
        /* Only the figure goes to standard output. */
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    struct pollfd watch = {ConnectionNumber(display), POLLIN, 0};
    while (nowMs() - start < 20000) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) {
                printf("%.1f\n", nowMs() - start);
                XCloseDisplay(display);
                return 0;
            }
        }
        poll(&watch, 1, 100);
    }
    XCloseDisplay(display);
    return 1;
}
