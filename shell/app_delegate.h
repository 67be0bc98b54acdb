#pragma once

class QGuiApplication;

// The application's answers to the desktop: closing the last window quits.
class AppDelegate {
public:
    explicit AppDelegate(QGuiApplication& application);

    static constexpr bool applicationShouldTerminateAfterLastWindowClosed() { return true; }
};
