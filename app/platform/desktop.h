#pragma once
// The desktops the app is built for and the few things they do differently. This is the one
// place that decides which desktop a build runs on and what that means for the services.

#include <QtGlobal>

enum class Desktop { MacOS, Linux };

constexpr Desktop runningDesktop() {
#if defined(Q_OS_MACOS)
    return Desktop::MacOS;
#else
    return Desktop::Linux;
#endif
}

// macOS has a system share sheet; a Linux desktop has none, so a share goes out as a new mail.
constexpr bool hasShareSheet(Desktop desktop) {
    return desktop == Desktop::MacOS;
}

// On macOS the app is reviewed in the App Store; elsewhere on the store page's own site.
constexpr bool reviewsInAppStore(Desktop desktop) {
    return desktop == Desktop::MacOS;
}
