#include "scan/plist_reader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <plist/plist.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace scan {
namespace {

// A launch item or Info.plist is a few kilobytes; a bigger file is not read for targets.
constexpr qint64 kMaxPlistBytes = 16 * 1024 * 1024;
constexpr int kMaxDepth = 64;

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};

std::optional<QJsonValue> toJson(plist_t node, int depth) {
    if (!node || depth > kMaxDepth) return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return QJsonValue(value != 0);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // libplist keeps signed integers in the same node; the bits are the signed value.
        return QJsonValue(qint64(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        if (!std::isfinite(value)) return std::nullopt;
        return QJsonValue(value);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        char* value = nullptr;
        plist_get_string_val(node, &value);
        const QString text = QString::fromUtf8(value ? value : "");
        free(value);
        return QJsonValue(text);
    }
    case PLIST_ARRAY: {
        QJsonArray array;
        const uint32_t size = plist_array_get_size(node);
        for (uint32_t i = 0; i < size; ++i) {
            const auto item = toJson(plist_array_get_item(node, i), depth + 1);
            if (!item) return std::nullopt;
            array.append(*item);
        }
        return QJsonValue(array);
    }
    case PLIST_DICT: {
        QJsonObject object;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iter, &key, &value);
            if (!value) {
                free(key);
                break;
            }
            const auto item = toJson(value, depth + 1);
            const QString name = QString::fromUtf8(key ? key : "");
            free(key);
            if (!item) {
                free(iter);
                return std::nullopt;
            }
            object.insert(name, *item);
        }
        free(iter);
        return QJsonValue(object);
    }
    default: // data, dates, UIDs: plutil refuses to write them as JSON
        return std::nullopt;
    }
}

} // namespace

std::optional<QJsonObject> parsePlist(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > kMaxPlistBytes) return std::nullopt;
    plist_t raw = nullptr;
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &raw);
    const std::unique_ptr<void, PlistFree> root(raw);
    if (!raw || plist_get_node_type(raw) != PLIST_DICT) return std::nullopt;
    const auto json = toJson(raw, 0);
    if (!json || !json->isObject()) return std::nullopt;
    return json->toObject();
}

std::optional<QJsonObject> readPlist(const QString& path) {
#ifdef Q_OS_MACOS
    QProcess plutil;
    plutil.start(QStringLiteral("/usr/bin/plutil"),
                 {QStringLiteral("-convert"), QStringLiteral("json"), QStringLiteral("-o"),
                  QStringLiteral("-"), QStringLiteral("--"), path});
    if (!plutil.waitForFinished(-1) || plutil.exitStatus() != QProcess::NormalExit || plutil.exitCode() != 0)
        return std::nullopt;
    const QByteArray out = plutil.readAllStandardOutput();
    if (out.isEmpty()) return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(out);
    if (!document.isObject()) return std::nullopt;
    return document.object();
#else
    std::error_code error;
    if (!std::filesystem::is_regular_file(QFile::encodeName(path).toStdString(), error)) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPlistBytes) return std::nullopt;
    return parsePlist(file.read(kMaxPlistBytes + 1));
#endif
}

} // namespace scan
