#pragma once
// Known-bad path fragments and application bundle identifiers.
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace scan {

class Indicators {
public:
    Indicators() = default; // the empty set: builtAt 0, nothing listed

    // Throws FormatException "indicators: not an object" (or for text that is not JSON at all)
    // and TypeError for a key of the wrong JSON type.
    static Indicators parse(const QByteArray& text);

    qint64 builtAt() const { return m_builtAt; }
    const QStringList& pathSubstrings() const { return m_pathSubstrings; }
    const QSet<QString>& bundleIds() const { return m_bundleIds; }
    bool isEmpty() const { return m_pathSubstrings.isEmpty() && m_bundleIds.isEmpty(); }

    std::optional<QString> matchedPathIndicator(const QString& path) const;
    // The same for a path as the system's bytes (shown with invalid bytes as \xHH): a plain
    // ASCII path, most of them, is lowered and searched in place, without a text of its own.
    std::optional<QString> matchedPathIndicator(QByteArrayView path) const;
    bool matchBundleId(const QString& id) const { return m_bundleIds.contains(id.toLower()); }

private:
    qint64 m_builtAt = 0;
    QStringList m_pathSubstrings;
    std::vector<std::string> m_pathSubstringsUtf8; // the same, as UTF-8
    QSet<QString> m_bundleIds;
};

} // namespace scan
