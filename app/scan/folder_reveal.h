#pragma once
// "Show in folder": the desktop's file manager shows a file selected in its folder; where none
// answers, the folder itself is opened. The shell installs the file manager's call when the
// session has one; with launching off (tests, the tour) nothing outside the process is started.
#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <functional>

class FolderReveal : public QObject {
    Q_OBJECT

public:
    // True when a file manager took the file.
    using FileManager = std::function<bool(const QUrl& file)>;

    static FolderReveal& instance();

    void setFileManager(FileManager fileManager) { m_fileManager = std::move(fileManager); }
    void setLaunching(bool launching) { m_launching = launching; }

    // path: the system's bytes.
    void show(const QByteArray& path);

    // The folder that is opened when no file manager takes the file.
    static QUrl folderOf(const QByteArray& path);

signals:
    // What was asked of the desktop: the file (by the file manager) or its folder.
    void shown(const QUrl& url);

private:
    FolderReveal() = default;

    FileManager m_fileManager;
    bool m_launching = true;
};
