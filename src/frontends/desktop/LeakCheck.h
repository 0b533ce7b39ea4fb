#pragma once

namespace vorn::frontends {

// In builds with the address sanitizer: keeps every library loaded now until the process ends.
// LeakSanitizer scans only the memory of loaded libraries, so what SDL's dynamically loaded
// libraries (X11, EGL and the GL driver, D-Bus) still hold when SDL unloads them at quit would be
// reported as leaked. Called just before SDL quits; does nothing in other builds.
void keepLibrariesForLeakCheck();

}  // namespace vorn::frontends
