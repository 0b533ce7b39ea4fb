/*
 * Pins the libraries loaded at the moment of the call, in address-sanitizer builds.
 */
#include "LeakCheck.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace vorn::frontends {

void keepLibrariesForLeakCheck() {
#if defined(__SANITIZE_ADDRESS__)
    // Names are gathered first, then reopened: RTLD_NOLOAD brings in nothing new, and
    // RTLD_NODELETE keeps a library mapped after its last dlclose.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    // Outside the iteration, which holds the loader's lock.
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace vorn::frontends
