#include "platform/UrlOpener.h"
#include "platform/web/BrowserPage.h"

namespace Platform {

// A new tab, so that the game stays where it was; the page it opens cannot reach back into the game's.
bool OpenUrlWithSystem(const std::string& address, std::string& error) {
    if (tarvo_page_open_url(address.c_str()) == 0) {
        error = "the browser did not open a new tab";
        return false;
    }
    return true;
}

} // namespace Platform
