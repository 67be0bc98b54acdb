#pragma once
// What the download check has already seen in its folder, by name and the file's identity (inode,
// size, modification time), so that a rescan after lost events checks only files that are new or
// changed. Bounded: past the limit the oldest names are forgotten, and such a file is at worst
// checked once more.
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <list>
#include <sys/stat.h>
#include <utility>

struct FileIdentity {
    quint64 inode = 0;
    qint64 size = 0;
    qint64 mtimeNs = 0;

    static FileIdentity of(const struct stat& status);
    bool operator==(const FileIdentity&) const = default;
};

class CheckedFiles {
public:
    explicit CheckedFiles(qsizetype limit)
        : m_limit(limit) {}

    void record(const QByteArray& name, FileIdentity identity);
    bool holds(const QByteArray& name, FileIdentity identity) const;
    // Forgets every name not in present, after a full listing of the folder.
    void keepOnly(const QSet<QByteArray>& present);
    void clear();
    qsizetype size() const { return m_index.size(); }

private:
    using Entry = std::pair<QByteArray, FileIdentity>;
    qsizetype m_limit;
    // Oldest first.
    std::list<Entry> m_entries;
    QHash<QByteArray, std::list<Entry>::iterator> m_index;
};
