/*
 * Starts an Xvfb child process, learns its display number through a pipe, and acts on the windows
 * there as an ordinary X client. The constructor blocks until the server has reported or failed,
 * and leaves either a name or an error. Each window request opens its own connection and finds the
 * window by title, so no X state is kept between calls.
 */
#include "proofs/VirtualDisplay.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Proofs {

namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// The top-level window with the title, or 0.
Window FindWindow(Display* display, const std::string& title) {
    // Only direct children of the root are searched. They come in stacking order, bottom first, so
    // of two windows sharing a title the lower one is returned.
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return 0;
    }
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            if (title == name) {
                found = children[i];
            }
            XFree(name);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

} // namespace

VirtualDisplay::VirtualDisplay() {
    int ready[2];
    if (::pipe(ready) != 0) {
        _error = std::strerror(errno);
        return;
    }
    _pid = ::fork();
    if (_pid == 0) {
        ::close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x800x24",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    // The wait ends at the newline, at end of file when the child exits without writing, or after
    // 20 seconds without a byte; that limit restarts with each byte.
    while (::poll(&wait, 1, 20000) > 0) {
        char c = 0;
        if (::read(ready[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    ::close(ready[0]);
    // A failed fork ends here too: the pipe has no writer left, so the read meets end of file, and
    // Kill skips the pid of -1.
    if (number.empty()) {
        _error = "Xvfb did not start (is it installed? scripts/install-deps)";
        Kill();
        return;
    }
    _name = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    Kill();
}

void VirtualDisplay::Kill() {
    // Waiting reaps the child, and the -1 keeps a later call, such as the destructor's, from
    // signalling a pid that may have been reused.
    if (_pid > 0) {
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, nullptr, 0);
        _pid = -1;
    }
}

bool VirtualDisplay::RequestClose(const std::string& title) const {
    DisplayPtr display(XOpenDisplay(_name.c_str()));
    const Window window = display ? FindWindow(display.get(), title) : 0;
    if (window == 0) {
        return false;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window. True means
    // the request was sent, not that the window has closed.
    XSendEvent(display.get(), window, False, NoEventMask, &event);
    XSync(display.get(), False);
    return true;
}

bool VirtualDisplay::KillClient(const std::string& title) const {
    DisplayPtr display(XOpenDisplay(_name.c_str()));
    const Window window = display ? FindWindow(display.get(), title) : 0;
    if (window == 0) {
        return false;
    }
    XKillClient(display.get(), window);
    XSync(display.get(), False);
    return true;
}

bool VirtualDisplay::HasWindow(const std::string& title) const {
    DisplayPtr display(XOpenDisplay(_name.c_str()));
    return display && FindWindow(display.get(), title) != 0;
}

} // namespace Proofs
