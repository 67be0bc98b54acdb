/*
 * Converts file paths to and from the text-only map of a shared item, and hands a pending item
 * over once. sharedFilePath undoes sharedFileItem, including for names that text cannot hold.
 */
#include "scan/shared_scan.h"

#include "scan/native_path.h"

#include <QFile>

namespace {
const QString kValue = QStringLiteral("value");
const QString kNativePath = QStringLiteral("nativePath");
} // namespace

SharedItem sharedFileItem(const QByteArray& path) {
    SharedItem item;
    item.insert(QStringLiteral("type"), QStringLiteral("file"));
    const QString text = QFile::decodeName(path);
    // The round trip is the test: if decoding lost a byte, encoding gives a different path and the
    // exact bytes must travel separately.
    if (QFile::encodeName(text) == path) {
        item.insert(kValue, text);
    } else {
        item.insert(kValue, scan::displayPath(path));
        item.insert(kNativePath, QString::fromLatin1(path.toBase64()));
    }
    return item;
}

QByteArray sharedFilePath(const SharedItem& item) {
    const auto native = item.constFind(kNativePath);
    if (native != item.cend()) return QByteArray::fromBase64(native->toLatin1());
    return QFile::encodeName(item.value(kValue));
}

SharedScan& SharedScan::instance() {
    static SharedScan* shared = new SharedScan();
    return *shared;
}

QCoro::Task<std::optional<SharedItem>> SharedScan::take() {
    // The exchange empties the slot, so a second take finds nothing.
    std::optional<SharedItem> item = std::exchange(m_pending, std::nullopt);
    co_return item;
}
