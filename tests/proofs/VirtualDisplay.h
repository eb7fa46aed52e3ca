#pragma once
// A virtual X server (Xvfb) for proofs of what the game does in a real window: it picks a free display
// number itself, so that proofs running side by side never share one.

#include <string>
#include <sys/types.h>

namespace Proofs {

class VirtualDisplay {
public:
    VirtualDisplay();
    // Ends the server if it still runs.
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    [[nodiscard]] bool Running() const noexcept { return _pid > 0; }
    // ":N", for DISPLAY.
    [[nodiscard]] const std::string& Name() const noexcept { return _name; }
    // Why the server did not start.
    [[nodiscard]] const std::string& Error() const noexcept { return _error; }
    // The server goes away at once, as a crashed one does.
    void Kill();

    // What a window manager does to the top-level window of that title: asks it to close
    // (WM_DELETE_WINDOW), or closes its client's connection (XKillClient). False when no such window is
    // there.
    bool RequestClose(const std::string& title) const;
    bool KillClient(const std::string& title) const;
    [[nodiscard]] bool HasWindow(const std::string& title) const;

private:
    pid_t _pid = -1;
    std::string _name;
    std::string _error;
};

} // namespace Proofs
