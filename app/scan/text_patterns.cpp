/*
 * Strips white space from both ends of a text, testing one UTF-16 unit at a time.
 */
#include "scan/text_patterns.h"

namespace scan {

bool isTrimSpace(char16_t c) {
    if (c >= 0x09 && c <= 0x0D) return true;
    switch (c) {
    case 0x20:
    // Trimmed here, though kWhiteSpaceClass does not list it.
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

QString trimmed(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimSpace(text[begin].unicode()))
        ++begin;
    // For a text of nothing but white space, begin has reached end, so the result is empty.
    while (end > begin && isTrimSpace(text[end - 1].unicode()))
        --end;
    return text.mid(begin, end - begin).toString();
}

} // namespace scan
