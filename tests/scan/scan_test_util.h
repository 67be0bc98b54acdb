#pragma once
#include "support/wait_task.h"
// Small helpers of the scanning tests: filter files and a backend function caller over real HTTP.
#include "backend/backend_http.h"
#include "backend/functions_client.h"
#include "scan/filter_writer.h"
#include "scan/scanner_service.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <unistd.h>

inline QByteArray filterBytes(quint32 builtAt, const QStringList& digests = {}, unsigned k = 3,
                              quint32 m = 4096) {
    scan::FilterWriter writer({k, m, builtAt});
    for (const QString& d : digests)
        writer.add(*scan::hexToBytes(std::string_view(d.toStdString())));
    return QByteArray::fromStdString(writer.bytes());
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file at a path given as the system's bytes (a name that is not UTF-8).
inline void writeNativeFile(const QByteArray& path, const QByteArray& bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
}

// A temporary folder that also goes when it holds names that are not UTF-8, which QTemporaryDir
// (removing by text names) leaves behind.
struct NativeTempDir : QTemporaryDir {
    ~NativeTempDir() {
        std::error_code error;
        std::filesystem::remove_all(QFile::encodeName(path()).toStdString(), error);
    }
};

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The backend's own function client, pointed at a test server.
struct FunctionsOver {
    explicit FunctionsOver(const QString& baseUrl, const QString& anonKey = QStringLiteral("test-key"))
        : http(QUrl(baseUrl), anonKey, QStringLiteral("test"))
        , functions(http) {}
    ScannerService::FunctionCaller caller() {
        return [this](QString name, QJsonObject body) { return functions.invoke(name, body); };
    }
    BackendHttp http;
    FunctionsClient functions;
};

inline const QString kEicar =
    QStringLiteral("275a021bbfb6489e54d471899f7db9d1663fc695ec2fe2a2c4538aabf651fd0f");
inline const QString kDevSample =
    QStringLiteral("a8b3c5b1a4f5c53b2deae774f3a2ed9c26bbcb000cdecab21793ab3dd5b77de5");
inline const QByteArray kEicarBytes =
    QByteArrayLiteral("X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*");
