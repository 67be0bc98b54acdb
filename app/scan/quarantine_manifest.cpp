/*
 * Turns the list of quarantined files into indented JSON and back. manifestBytes() and
 * parseManifest() mirror each other key by key, so a field added to one needs the other as well.
 * Reading is all or nothing: it gives the whole list or none. Parsing only decodes the paths;
 * judging them is a separate step, placeIsSafe().
 */
#include "scan/quarantine_manifest.h"

#include "scan/native_path.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>

namespace {

// Read in both directions, by stateName() when writing and stateOf() when reading. A state without
// a row here would be written as an empty name, and parseManifest() would then refuse the whole
// manifest.
constexpr std::array<std::pair<QuarantineEntry::State, const char*>, 4> kStates{{
    {QuarantineEntry::State::moving, "moving"},
    {QuarantineEntry::State::quarantined, "quarantined"},
    {QuarantineEntry::State::restoring, "restoring"},
    {QuarantineEntry::State::deleting, "deleting"},
}};

std::optional<QuarantineEntry::State> stateOf(const QString& name) {
    for (const auto& [state, text] : kStates) {
        if (name == QLatin1String(text)) return state;
    }
    return std::nullopt;
}

bool isHexId(const QString& id) {
    if (id.size() != 32) return false;
    for (QChar c : id) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
    }
    return true;
}

} // namespace

QString QuarantineEntry::path() const {
    return scan::displayPath(originalPath);
}

bool QuarantineEntry::placeIsSafe() const {
    // An empty target means that none is set, so it passes; the original path must always hold up.
    return quarantine::isSafePath(originalPath) && (target.isEmpty() || quarantine::isSafePath(target));
}

QString QuarantineEntry::stateName(State state) {
    for (const auto& [known, text] : kStates) {
        if (known == state) return QLatin1String(text);
    }
    return {};
}

namespace quarantine {

bool isSafePath(const QByteArray& path) {
    if (!path.startsWith('/') || path.size() < 2 || path.contains('\0')) return false;
    // The leading "/" is dropped first, as it would yield an empty segment. Doubled and trailing
    // slashes do yield one and are refused: "/a//b" splits into "a", "" and "b".
    for (const QByteArray& segment : path.sliced(1).split('/')) {
        if (segment.isEmpty() || segment == "." || segment == "..") return false;
    }
    return true;
}

QByteArray manifestBytes(const QList<QuarantineEntry>& entries) {
    QJsonArray list;
    for (const QuarantineEntry& entry : entries) {
        QJsonObject object{{"id", entry.id},
                           {"path", QString::fromLatin1(entry.originalPath.toBase64())},
                           {"sha256", entry.sha256},
                           {"name", entry.name},
                           {"reason", entry.reason},
                           {"mode", qint64(entry.mode)},
                           {"owner", qint64(entry.owner)},
                           {"group", qint64(entry.group)},
                           {"date", entry.date.toString(Qt::ISODateWithMs)},
                           {"state", QuarantineEntry::stateName(entry.state)}};
        if (!entry.target.isEmpty()) object.insert("target", QString::fromLatin1(entry.target.toBase64()));
        list.append(object);
    }
    return QJsonDocument(QJsonObject{{"version", 1}, {"entries", list}}).toJson(QJsonDocument::Indented);
}

std::optional<QList<QuarantineEntry>> parseManifest(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject root = document.object();
    // A missing version reads as 0 and is refused too. An empty entries array is valid and gives
    // an empty list, not nullopt.
    if (root.value("version").toInt() != 1 || !root.value("entries").isArray()) return std::nullopt;
    QList<QuarantineEntry> entries;
    for (const QJsonValue& value : root.value("entries").toArray()) {
        const QJsonObject object = value.toObject();
        const auto state = stateOf(object.value("state").toString());
        QuarantineEntry entry;
        entry.id = object.value("id").toString();
        // One bad entry rejects the whole manifest. A list element that is not an object ends here
        // too, since it reads as an empty object without state or id.
        if (!state || !isHexId(entry.id)) return std::nullopt;
        entry.state = *state;
        entry.originalPath = QByteArray::fromBase64(object.value("path").toString().toLatin1());
        // An absent key decodes to an empty target, matching the writer, which leaves the key out.
        entry.target = QByteArray::fromBase64(object.value("target").toString().toLatin1());
        entry.sha256 = object.value("sha256").toString();
        entry.name = object.value("name").toString();
        entry.reason = object.value("reason").toString();
        // Keeps the permission, set-id and sticky bits and drops the file type: 0100644 becomes
        // 0644.
        entry.mode = mode_t(object.value("mode").toInteger()) & 07777;
        entry.owner = uid_t(object.value("owner").toInteger());
        entry.group = gid_t(object.value("group").toInteger());
        entry.date = QDateTime::fromString(object.value("date").toString(), Qt::ISODateWithMs);
        entries.append(entry);
    }
    return entries;
}

} // namespace quarantine
