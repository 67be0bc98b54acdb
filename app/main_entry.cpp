#include "main_entry.h"

#include "backend/brain.h"
#include "i18n/pseudo_locale.h"
#include "i18n/user_language.h"
#include "platform/messenger.h"
#include "platform/settings_store.h"
#include "ui/snack_bar.h"
#include "ui/theme.h"

#include <QCoreApplication>
#include <QLocale>
#include <QQmlError>
#include <QQuickStyle>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <utility>

namespace pelmora {
namespace {

constexpr auto rootUrl = "qrc:/qt/qml/Pelmora/DovuvevUdeApp.qml";
constexpr auto benchVariable = "PELMORA_BENCH_FIRST_FRAME";

void reportFirstFrameAndQuit(QQuickWindow* window) {
    // frameSwapped may come from the render thread, so more than one can be queued already.
    auto reported = std::make_shared<bool>(false);
    // The handler holds the flag by shared pointer, so it outlives this function and all calls see
    // the same one.
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [reported] {
        // exchange() returns the old value: false on the first call, true on each later one.
        if (std::exchange(*reported, true)) return;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("first_frame_monotonic_ns=%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
        // Output to a pipe or file is buffered, so the line is pushed out before the quit is
        // requested.
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

} // namespace

void bindEngine(QQmlApplicationEngine& engine) {
    // The style can be chosen only before the first control is loaded.
    if (QQuickStyle::name() != QLatin1String("Basic")) QQuickStyle::setStyle(QStringLiteral("Basic"));
    applyPelmoraTheme();
    // The user's languages in their order (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG), English last.
    // The pseudo-locale (LANGUAGE=en_XA) speaks stretched English, for looking at the screens.
    static QTranslator translator;
    static PseudoLocale::Translator pseudo(translator);
    if (translator.isEmpty()) {
        const QLocale user = QLocale::system();
        QLocale::setDefault(UserLanguage::load(translator, user));
        QCoreApplication::installTranslator(PseudoLocale::asked(user) ? &pseudo : &translator);
    }
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

QCoro::Task<QQuickWindow*> runApp(QQmlApplicationEngine& engine, Messenger& messenger,
                                  WindowSetup setUpWindow, bool showWindow) {
    Messenger::setDefaultInstance(&messenger);
    bindEngine(engine);
    // Wired before the first step: a notice from start-up waits for the window instead of being lost.
    SnackBar::instance().showNotices(engine);

    co_await Brain::instance().initialize();
    co_await SettingsStore::instance().load();

    QStringList errors;
    const auto collect = QObject::connect(&engine, &QQmlApplicationEngine::warnings, &engine,
                                          [&errors](const QList<QQmlError>& warnings) {
                                              for (const QQmlError& warning : warnings)
                                                  errors << warning.toString();
                                          });
    const qsizetype before = engine.rootObjects().size();
    engine.load(QUrl(QString::fromLatin1(rootUrl)));
    QObject::disconnect(collect);
    QQuickWindow* window = engine.rootObjects().size() > before
                               ? qobject_cast<QQuickWindow*>(engine.rootObjects().constLast())
                               : nullptr;
    if (!window)
        throw std::runtime_error("the app root could not be created: " +
                                 errors.join(QLatin1Char('\n')).toStdString());
    applyPelmoraTheme(window);
    if (setUpWindow) setUpWindow(window);
    if (qEnvironmentVariableIsSet(benchVariable)) reportFirstFrameAndQuit(window);
    if (showWindow) window->show();
    co_return window;
}

void reportStartFailure(const char* reason) {
    std::fprintf(stderr, "Pelmora VPN could not start: %s\n", reason);
    std::fflush(stderr);
}

namespace {

// The two callbacks are taken by value so that they live in the coroutine's own frame; the
// caller's lambda is gone before the awaits finish.
QCoro::Task<> startOrExit(QQmlApplicationEngine& engine, Messenger& messenger, WindowSetup setUpWindow,
                          std::function<void(QQuickWindow*)> started, bool showWindow) {
    try {
        QQuickWindow* window = co_await runApp(engine, messenger, std::move(setUpWindow), showWindow);
        if (started) started(window);
    } catch (const std::exception& failure) {
        reportStartFailure(failure.what());
        QCoreApplication::exit(1);
    }
}

} // namespace

// Returns before any start-up step has run. The engine is the timer's context, so nothing starts
// if it is destroyed first.
void startApp(QQmlApplicationEngine& engine, Messenger& messenger, WindowSetup setUpWindow,
              std::function<void(QQuickWindow*)> started, bool showWindow) {
    // Run from the event loop: an exit asked for before exec() would be forgotten by it.
    QTimer::singleShot(0, &engine,
                       [&engine, &messenger, setUpWindow = std::move(setUpWindow),
                        started = std::move(started), showWindow]() mutable {
                           // The returned task is dropped on purpose: a QCoro coroutine runs on
                           // without it, and failures are handled inside.
                           startOrExit(engine, messenger, std::move(setUpWindow), std::move(started),
                                       showWindow);
                       });
}

} // namespace pelmora
