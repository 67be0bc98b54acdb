#pragma once
// Known-bad path fragments and application bundle identifiers.
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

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
    bool matchBundleId(const QString& id) const { return m_bundleIds.contains(id.toLower()); }

private:
    qint64 m_builtAt = 0;
    QStringList m_pathSubstrings;
    QSet<QString> m_bundleIds;
};

} // namespace scan
