#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

// Asks the user for one file or one folder. The dialogs themselves are QML (FilePickerHost.qml,
// placed once in the main window); this service is what screens call and await. With no host
// attached (no window) a request fails with PlatformException "no_picker".
class FilePicker : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)

public:
    enum class Mode { File, Folder };
    Q_ENUM(Mode)

    static FilePicker& instance();

    // The chosen file or folder as the system's bytes, so that a name that is not UTF-8 stays
    // exact; nothing when the user cancels. A second request while one is open fails with
    // PlatformException "picker_busy".
    QCoro::Task<std::optional<QByteArray>> pickNativeFile(QString title = {});
    QCoro::Task<std::optional<QByteArray>> pickNativeFolder(QString title = {});
    // A file link's local path as the system's bytes (percent-decoded, never through text).
    static std::optional<QByteArray> nativePath(const QUrl& url);

    bool pending() const { return m_pending; }

    // Called by the host.
    Q_INVOKABLE void attachHost() { ++m_hosts; }
    Q_INVOKABLE void detachHost();
    Q_INVOKABLE void complete(const QUrl& chosen);
    Q_INVOKABLE void cancel();

signals:
    void requested(FilePicker::Mode mode, const QString& title);
    void pendingChanged();
    void finished();

private:
    FilePicker() = default;
    QCoro::Task<std::optional<QString>> pick(Mode mode, QString title);
    QCoro::Task<std::optional<QByteArray>> pickNative(Mode mode, QString title);
    void finish(std::optional<QString> path);

    int m_hosts = 0;
    bool m_pending = false;
    std::optional<QString> m_result;
    std::optional<QByteArray> m_nativeResult;
};
