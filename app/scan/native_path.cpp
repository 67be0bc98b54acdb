/*
 * Turns raw path bytes into text for display, and resolves paths lexically without touching the
 * file system, save for asking the system for the working folder. displayPath relies on
 * sequenceLength to split valid UTF-8 from stray bytes; absolutePath leaves "." and ".." to
 * normalisedPath.
 */
#include "scan/native_path.h"

#include "scan/root_paths.h"

#include <cstdlib>
#include <unistd.h>

namespace scan {
namespace {

// Length of the valid UTF-8 sequence at p (1 … 4), or 0 when the bytes there are not one.
int sequenceLength(const unsigned char* p, qsizetype left) {
    // Reads p[0] before looking at left, so the caller must have at least one byte.
    const unsigned char c = p[0];
    if (c < 0x80) return 1;
    int length = 0;
    char32_t code = 0;
    if ((c & 0xE0) == 0xC0) {
        length = 2;
        code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        code = c & 0x07;
    } else {
        return 0;
    }
    if (left < length) return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        code = code << 6 | (p[i] & 0x3F);
    }
    // Smallest code point for each length, so overlong forms are refused: C0 AF decodes to 0x2F,
    // below 0x80. Surrogates and values past 0x10FFFF are refused too.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

} // namespace

QString displayPath(QByteArrayView bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype i = 0;
    while (i < bytes.size()) {
        qsizetype run = i; // a run of valid UTF-8 without a backslash is decoded in one go
        while (run < bytes.size() && p[run] != '\\') {
            const int length = sequenceLength(p + run, bytes.size() - run);
            if (length == 0) break;
            run += length;
        }
        if (run > i) {
            out += QString::fromUtf8(bytes.data() + i, run - i);
            i = run;
            continue;
        }
        // Reached with a backslash or an invalid byte, one per turn. The byte E9 between "a" and
        // "b" shows as a\xE9b, while a file really named a\xE9b shows as a\\xE9b.
        if (p[i] == '\\') {
            out += QStringLiteral("\\\\");
        } else {
            out += QStringLiteral("\\x");
            out += QChar(kHex[p[i] >> 4]);
            out += QChar(kHex[p[i] & 15]);
        }
        ++i;
    }
    return out;
}

QByteArrayView nativeBasename(QByteArrayView path) {
    const qsizetype slash = path.lastIndexOf('/');
    // The result is a view into path and must not outlive its bytes; "a/" gives an empty name.
    return slash < 0 ? path : path.sliced(slash + 1);
}

QByteArray workingFolder() {
    // With a null buffer getcwd allocates one, freed below. On failure it returns null, which
    // gives an empty QByteArray and is harmless to free.
    char* folder = ::getcwd(nullptr, 0);
    const QByteArray bytes(folder);
    std::free(folder);
    return bytes;
}

QByteArray absolutePath(const QByteArray& path, const QByteArray& folder) {
    const QByteArray joined = path.startsWith('/') ? path : folder + '/' + path;
    // A relative folder with too many ".." has no normalised form; the joined path is then kept as
    // it is.
    return normalisedPath(joined).value_or(joined);
}

} // namespace scan
