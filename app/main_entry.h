#pragma once
// The library's entry point, run once by the shell after it has registered its plug-ins.

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <functional>
#include <qcorotask.h>

class Messenger;

namespace pelmora {

// Applied to the root window after it is created and before it is shown (the shell's geometry).
using WindowSetup = std::function<void(QQuickWindow*)>;

// Start-up, each step awaited before the next: bind the library to the engine and the messenger,
// Brain::initialize(), SettingsStore::load(), then create and show DovuvevUdeApp. Completes with
// the shown root window. A failure of the backend client or of the settings propagates, and the
// root is then not shown.
//
// With PELMORA_BENCH_FIRST_FRAME set in the environment the process prints
// "first_frame_monotonic_ns=<CLOCK_MONOTONIC>" when the window's first frame is on screen, and quits.
// With showWindow false the root is created hidden (a start in the status area).
QCoro::Task<QQuickWindow*> runApp(QQmlApplicationEngine& engine, Messenger& messenger,
                                  WindowSetup setUpWindow = {}, bool showWindow = true);

// Runs runApp from a plain main(), once its event loop runs: started(window) follows when the
// root is shown; a failure of start-up or of started is printed and ends the event loop with exit
// code 1, so a failed start never leaves a process without a window behind.
void startApp(QQmlApplicationEngine& engine, Messenger& messenger, WindowSetup setUpWindow,
              std::function<void(QQuickWindow*)> started, bool showWindow = true);

// "Pelmora VPN could not start: <reason>" on standard error.
void reportStartFailure(const char* reason);

// Binds the library to an engine without running start-up (tests and tools that load screens):
// import path, controls style, theme and locale.
void bindEngine(QQmlApplicationEngine& engine);

} // namespace pelmora
