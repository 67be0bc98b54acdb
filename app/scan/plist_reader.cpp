/*
 * Reads property lists into JSON objects by one of two routes. On macOS readPlist pipes the bytes
 * through plutil and parses the JSON it prints; elsewhere it calls parsePlist, which turns a
 * binary list into XML and walks that with XmlPlist. A value that cannot be carried over makes the
 * whole list fail, so callers get a complete object or none.
 */
#include "scan/plist_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QXmlStreamReader>
#include <plist/plist.h>

#include <cmath>
#include <memory>

namespace scan {
namespace {

// Bounds the recursion of value(), so deeply nested input cannot exhaust the stack: the root value
// has depth 0 and depth 65 is refused.
constexpr int kMaxDepth = 64;

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};

// Reads the XML form with Qt's stream reader. Binary lists are turned into XML by libplist first:
// its value getters assert (and end the process) on a crafted text with a NUL character, its XML
// writer does not.
class XmlPlist {
public:
    explicit XmlPlist(const QByteArray& xml)
        : m_xml(xml) {}

    // The outermost element must be "plist", and its first child is the value returned; later
    // siblings are not read.
    std::optional<QJsonValue> root() {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"plist") {
                if (!m_xml.readNextStartElement()) return std::nullopt;
                return value(0);
            }
            return std::nullopt;
        }
        return std::nullopt;
    }

private:
    // At the start element of a value; ends after its end element.
    std::optional<QJsonValue> value(int depth) {
        if (depth > kMaxDepth || m_xml.hasError()) return std::nullopt;
        const QStringView name = m_xml.name();
        // An error inside the text is not tested here: the enclosing array or dict finds it
        // through hasError, and a bare string at the root is refused by parsePlist.
        if (name == u"string") return QJsonValue(m_xml.readElementText());
        if (name == u"integer") {
            bool ok = false;
            const qint64 n = m_xml.readElementText().trimmed().toLongLong(&ok);
            // Text that is not decimal or does not fit 64 bits fails the whole list instead of
            // becoming 0.
            return ok ? std::optional(QJsonValue(n)) : std::nullopt;
        }
        if (name == u"real") {
            bool ok = false;
            const double d = m_xml.readElementText().trimmed().toDouble(&ok);
            return ok && std::isfinite(d) ? std::optional(QJsonValue(d)) : std::nullopt;
        }
        if (name == u"true" || name == u"false") {
            const bool truth = name == u"true";
            // Moves to the end element, where the caller's loop expects the reader to stand.
            m_xml.skipCurrentElement();
            return QJsonValue(truth);
        }
        if (name == u"array") {
            QJsonArray array;
            while (m_xml.readNextStartElement()) {
                const auto item = value(depth + 1);
                if (!item) return std::nullopt;
                array.append(*item);
            }
            // The loop ends in the same way at the closing tag and on a read error; without this
            // test a cut-off array would pass as complete.
            return m_xml.hasError() ? std::nullopt : std::optional(QJsonValue(array));
        }
        if (name == u"dict") {
            QJsonObject object;
            while (m_xml.readNextStartElement()) {
                // Keys and values must alternate; a key with no value after it also fails the
                // list. For a repeated key the last value stays, as insert replaces.
                if (m_xml.name() != u"key") return std::nullopt;
                const QString key = m_xml.readElementText();
                if (!m_xml.readNextStartElement()) return std::nullopt;
                const auto item = value(depth + 1);
                if (!item) return std::nullopt;
                object.insert(key, *item);
            }
            return m_xml.hasError() ? std::nullopt : std::optional(QJsonValue(object));
        }
        return std::nullopt; // data, dates and anything else: plutil refuses to write them as JSON
    }

    QXmlStreamReader m_xml;
};

} // namespace

std::optional<QJsonObject> parsePlist(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > maxPlistBytes) return std::nullopt;
    QByteArray xml = bytes;
    if (bytes.startsWith("bplist")) {
        plist_t raw = nullptr;
        plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &raw);
        // Owns the node tree, so the early return below frees it as well; a null raw is not passed
        // to the deleter.
        const std::unique_ptr<void, PlistFree> root(raw);
        if (!raw || plist_get_node_type(raw) != PLIST_DICT) return std::nullopt;
        char* text = nullptr;
        uint32_t length = 0;
        plist_to_xml(raw, &text, &length);
        // Copied before the buffer is freed. Should the writer give no text, xml is empty and
        // root() finds no element.
        xml = QByteArray(text, qsizetype(length));
        free(text);
    }
    const auto json = XmlPlist(xml).root();
    if (!json || !json->isObject()) return std::nullopt;
    return json->toObject();
}

std::optional<QJsonObject> readPlist(const QByteArray& bytes) {
#ifdef Q_OS_MACOS
    if (bytes.isEmpty() || bytes.size() > maxPlistBytes) return std::nullopt;
    QProcess plutil;
    plutil.start(QStringLiteral("/usr/bin/plutil"),
                 {QStringLiteral("-convert"), QStringLiteral("json"), QStringLiteral("-o"),
                  QStringLiteral("-"), QStringLiteral("--"), QStringLiteral("-")});
    plutil.write(bytes);
    // plutil reads its input to the end, so without closing the channel it would go on waiting,
    // and the wait below has no time limit.
    plutil.closeWriteChannel();
    // A plutil that could not be started makes waitForFinished return false, so it ends here like
    // a crash or a non-zero exit code.
    if (!plutil.waitForFinished(-1) || plutil.exitStatus() != QProcess::NormalExit || plutil.exitCode() != 0)
        return std::nullopt;
    const QByteArray out = plutil.readAllStandardOutput();
    if (out.isEmpty()) return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(out);
    if (!document.isObject()) return std::nullopt;
    return document.object();
#else
    return parsePlist(bytes);
#endif
}

} // namespace scan
