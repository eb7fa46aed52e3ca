/*
 * Sets path and name together: "Music/Default" gives the name "Default".
 */
#include "platform/Asset.h"

namespace Platform {

void Asset::SetPath(std::string path) {
    auto slash = path.rfind('/');
    SetName(slash == std::string::npos ? path : path.substr(slash + 1));
    _path = std::move(path);
}

} // namespace Platform
