#pragma once

#include <QString>

// The XDG autostart entry that starts the app at login: the app's own desktop entry, started
// with --hidden, in ~/.config/autostart (XDG_CONFIG_HOME when set).
class AutostartEntry {
public:
    static constexpr auto hiddenArgument = "--hidden";
    static constexpr auto fileName = "com.brantlow.dovuvevude.desktop";

    explicit AutostartEntry(QString folder = defaultFolder());
    static QString defaultFolder();

    QString path() const;
    bool isPresent() const;
    // Both throw std::runtime_error with the path when the file cannot be written or removed.
    void write() const;
    void remove() const;

    // The installed desktop entry with its Exec line starting the program with --hidden.
    static QString entryText();

private:
    QString m_folder;
};
