#pragma once
// Pieces of RE2 patterns shared by the parsers of pasted text and downloaded manifests.
// RE2's own \s is ASCII only and its case folding admits non-ASCII letters (the Kelvin sign,
// the long s), so white space and letters are written out here.
#include <QString>
#include <QStringView>

namespace scan {

// White space as ECMAScript's \s: tab, line feed, vertical tab, form feed, carriage return,
// every space separator, the line and paragraph separators and the byte order mark.
inline constexpr const char* kWhiteSpaceClass =
    R"(\t\n\x{0B}\f\r \x{A0}\x{1680}\x{2000}-\x{200A}\x{2028}\x{2029}\x{202F}\x{205F}\x{3000}\x{FEFF})";

// Any character but a line terminator (ECMAScript's ".").
inline constexpr const char* kAnyButLineEnd = R"([^\n\r\x{2028}\x{2029}])";

// True for the characters that a text trim removes (Unicode White_Space and the byte order mark).
bool isTrimSpace(char16_t c);

// The text without leading and trailing white space as isTrimSpace defines it.
QString trimmed(QStringView text);

} // namespace scan
