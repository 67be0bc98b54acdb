/*
 * Keeps the names in a list ordered by their last recording, and a hash from name to list node, so
 * lookup, refresh and eviction need no search. The two change together: a hash entry must point at
 * a live node.
 */
#include "scan/checked_files.h"

FileIdentity FileIdentity::of(const struct stat& status) {
    // One number from both parts: 2 s and 5 ns give 2'000'000'005.
    return {quint64(status.st_ino), qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

void CheckedFiles::record(const QByteArray& name, FileIdentity identity) {
    if (const auto found = m_index.constFind(name); found != m_index.cend()) {
        found.value()->second = identity;
        // Splicing makes the name the newest without invalidating the iterator in the hash.
        m_entries.splice(m_entries.end(), m_entries, found.value());
        return;
    }
    m_index.insert(name, m_entries.insert(m_entries.end(), {name, identity}));
    while (m_index.size() > m_limit) {
        // Comes before pop_front, which destroys the node this key is read from.
        m_index.remove(m_entries.front().first);
        m_entries.pop_front();
    }
}

bool CheckedFiles::holds(const QByteArray& name, FileIdentity identity) const {
    const auto found = m_index.constFind(name);
    return found != m_index.cend() && found.value()->second == identity;
}

void CheckedFiles::keepOnly(const QSet<QByteArray>& present) {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (present.contains(it->first)) {
            ++it;
        } else {
            m_index.remove(it->first);
            it = m_entries.erase(it);
        }
    }
}

void CheckedFiles::clear() {
    m_index.clear();
    m_entries.clear();
}
