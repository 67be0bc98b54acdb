// The --root path mapper: whatever a launch item or a bundle names, the mapped path stays below
// the root and holds no "." or ".." segment; the display form of any bytes is valid text.
#include "scan/native_path.h"
#include "scan/root_paths.h"

#include <QList>

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

bool clean(const QByteArray& path) {
    for (const QByteArray& segment : path.split('/')) {
        if (segment == "." || segment == "..") return false;
    }
    return !path.contains("//");
}

bool below(const QByteArray& path, QByteArrayView root) {
    return path == root || (path.startsWith(root) && path.at(root.size()) == '/');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArrayView root("/mnt/root");
    if (const auto mapped = scan::mapUnderRoot(root, input)) require(below(*mapped, root) && clean(*mapped));
    const QByteArray bundleRelative = "/mnt/root/Applications/A.app/Contents/MacOS/" + input.toByteArray();
    if (const auto kept = scan::keepUnderRoot(root, bundleRelative)) require(below(*kept, root) && clean(*kept));
    if (const auto normal = scan::normalisedPath(input)) require(clean(*normal) || *normal == "/");
    const QString shown = scan::displayPath(input);
    require(QString::fromUtf8(shown.toUtf8()) == shown);
    return 0;
}
