/*
 * Turns a dialog shown by QML into a result that can be awaited. pick marks a request as pending,
 * emits requested and waits; the host answers through complete or cancel, and both end in finish,
 * which stores the result and emits finished. The results live in members, which is why a second
 * request is refused while one is pending.
 */
#include "platform/file_picker.h"

#include "platform/platform_exception.h"

#include <QCoroSignal>
#include <QUrl>

#include <utility>

FilePicker& FilePicker::instance() {
    static FilePicker* const picker = new FilePicker;
    return *picker;
}

QCoro::Task<std::optional<QByteArray>> FilePicker::pickNativeFile(QString title) {
    return pickNative(Mode::File, std::move(title));
}

QCoro::Task<std::optional<QByteArray>> FilePicker::pickNativeFolder(QString title) {
    return pickNative(Mode::Folder, std::move(title));
}

QCoro::Task<std::optional<QByteArray>> FilePicker::pickNative(Mode mode, QString title) {
    const std::optional<QString> path = co_await pick(mode, std::move(title));
    if (!path) co_return std::nullopt;
    // The text path above only tells whether something was chosen; the bytes come from complete.
    // The exchange leaves no old result behind.
    co_return std::exchange(m_nativeResult, std::nullopt);
}

std::optional<QByteArray> FilePicker::nativePath(const QUrl& url) {
    if (!url.isLocalFile()) return std::nullopt;
    // A name with the byte FF appears as %FF in the link and comes back as that byte, which a
    // QString could not hold.
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

QCoro::Task<std::optional<QString>> FilePicker::pick(Mode mode, QString title) {
    if (m_hosts <= 0)
        throw PlatformException(QStringLiteral("no_picker"),
                                QStringLiteral("no window to show a file dialog in"));
    if (m_pending)
        throw PlatformException(QStringLiteral("picker_busy"),
                                QStringLiteral("a file dialog is already open"));
    // State is set and old results are cleared before requested is emitted, because a host may
    // answer from inside that signal.
    m_pending = true;
    m_result.reset();
    m_nativeResult.reset();
    emit pendingChanged();
    emit requested(mode, title);
    // If the host has already answered, finished has been emitted and waiting for it would never
    // end.
    if (m_pending) co_await qCoro(this, &FilePicker::finished);
    co_return std::exchange(m_result, std::nullopt);
}

void FilePicker::detachHost() {
    if (m_hosts > 0) --m_hosts;
    // With the last host gone nobody can answer, so the waiting caller gets an empty result.
    if (m_hosts == 0 && m_pending) cancel();
}

void FilePicker::complete(const QUrl& chosen) {
    if (!chosen.isLocalFile()) {
        finish(std::nullopt);
        return;
    }
    // Must be stored before finish, which wakes the waiting caller.
    m_nativeResult = nativePath(chosen);
    finish(chosen.toLocalFile());
}

void FilePicker::cancel() {
    finish(std::nullopt);
}

void FilePicker::finish(std::optional<QString> path) {
    // A late or repeated answer, with no request open, changes nothing.
    if (!m_pending) return;
    m_result = std::move(path);
    m_pending = false;
    emit pendingChanged();
    emit finished();
}
