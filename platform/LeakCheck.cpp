/*
 * Walks the shared libraries loaded at the time of the call and pins them in memory, in builds
 * with the address sanitizer only.
 */
#include "platform/LeakCheck.h"

#if defined(__SANITIZE_ADDRESS__)
#define TARVO_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVO_LEAK_CHECK 1
#endif
#endif

#ifdef TARVO_LEAK_CHECK
#include <cstddef>
#include <dlfcn.h>
#include <link.h>
#endif

namespace Platform {

void LeakCheck::KeepLibrariesLoaded() {
#ifdef TARVO_LEAK_CHECK
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // The main program is listed with an empty name and is skipped. RTLD_NOLOAD loads
            // nothing new, and returning 0 continues the walk.
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                // The handle is never closed: keeping the library is the point.
                (void)dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
#endif
}

} // namespace Platform
