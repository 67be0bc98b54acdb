#pragma once
// Lists a folder tree with the system's own calls, names kept as bytes, no symbolic link followed
// below the top. An unreadable subfolder is noted and the listing goes on with its siblings.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <functional>

namespace scan {

struct TreeWalk {
    // Called before each listed entry; false stops the whole listing.
    std::function<bool()> beforeEntry;
    // A regular file as listed, its size not read. path is the walk's own buffer, valid during the
    // call only; name is its last segment.
    std::function<void(const QByteArray& path, QByteArrayView name)> file;
    // Subfolders that could not be listed (or could only be listed in part), in listing order.
    QList<QByteArray> unreadable;
    bool stopped = false;
};

// Pre-order, entries in the order the system lists them. followTopLink: whether the folder itself
// may be a symbolic link to a folder. Throws std::system_error when the folder itself cannot be
// opened; every later failure ends up in walk.unreadable.
void walkTree(const QByteArray& folder, bool followTopLink, TreeWalk& walk);
// The same for a folder already opened (folderFd, taken over; -1 with errno set when opening
// failed), listed under the path folder.
void walkTree(int folderFd, const QByteArray& folder, TreeWalk& walk);

// One level of a folder opened as folderFd (taken over, as above): calls entry(path, isFolder,
// isFile) for each entry, links seen as neither. Throws std::system_error when the folder cannot
// be listed.
void listFolder(int folderFd, const QByteArray& folder,
                const std::function<void(const QByteArray& path, bool isFolder, bool isFile)>& entry);

} // namespace scan
