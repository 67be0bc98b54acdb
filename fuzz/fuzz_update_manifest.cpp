// The update manifest over any bytes, for each OS member and a few app builds.
#include "platform/link_rule.h"
#include "settings/update_manifest.h"

#include <QUrl>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString fallback = QStringLiteral("https://pelmora.test/#download");
    for (const char* platform : {"linux", "macos"}) {
        for (const qint64 build : {qint64(0), qint64(11), qint64(1) << 52}) {
            const UpdateStatus status =
                readUpdateManifest(body, build, QString::fromLatin1(platform), fallback);
            // Whatever the manifest says, the link is a web link or the default one.
            if (status.url != fallback && !link_rule::isWebLink(QUrl(status.url.trimmed(), QUrl::StrictMode)))
                std::abort();
            if (status.kind == UpdateKind::none && status != UpdateStatus::noUpdate(fallback)) std::abort();
            (void)status.toVariantMap();
        }
    }
    return 0;
}
