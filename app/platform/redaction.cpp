/*
 * Blanks out secrets in a text, in two passes: first the exact values given to remember(), then
 * whatever fits one of the fixed patterns. Both functions share one process-wide list behind a
 * mutex. scrub() copies that list under the lock and works on the copy, so a long text does not
 * hold up threads that call remember().
 */
#include "platform/redaction.h"

#include "platform/log.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace Redaction {

namespace {

// Once the list is full the oldest entry makes room: the 257th distinct secret pushes out the
// first.
constexpr qsizetype keptSecrets = 256;
constexpr qsizetype shortestSecret = 4;

struct Secrets {
    QMutex mutex;
    QStringList values;
};

Secrets& secrets() {
    static Secrets* const one = new Secrets;
    return *one;
}

// A JSON web token (header.payload.signature, the header always starting "eyJ"), a bearer
// credential, a WireGuard private or preshared key line, an e-mail address.
const QList<QRegularExpression>& patterns() {
    static const QList<QRegularExpression> list{
        QRegularExpression(QStringLiteral(R"(eyJ[A-Za-z0-9_-]*\.[A-Za-z0-9_-]+(?:\.[A-Za-z0-9_-]*)?)")),
        QRegularExpression(QStringLiteral(R"((?<=Bearer )[A-Za-z0-9._~+/=-]+)"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral(R"((?<=PrivateKey)(\s*=\s*)\S+|(?<=PresharedKey)(\s*=\s*)\S+)"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral(R"([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,})")),
    };
    return list;
}

} // namespace

void remember(const QString& secret) {
    if (secret.size() < shortestSecret) return;
    Secrets& s = secrets();
    QMutexLocker lock(&s.mutex);
    // A repeat keeps its old place, so an entry's age counts from when it was first remembered.
    if (s.values.contains(secret)) return;
    s.values.append(secret);
    if (s.values.size() > keptSecrets) s.values.removeFirst();
}

QString scrub(QString text) {
    QStringList known;
    {
        Secrets& s = secrets();
        QMutexLocker lock(&s.mutex);
        known = s.values;
    }
    // The longest first: a secret that holds another is replaced whole.
    std::sort(known.begin(), known.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& secret : std::as_const(known))
        text.replace(secret, redacted());
    for (const QRegularExpression& pattern : patterns()) {
        QString out;
        qsizetype last = 0;
        for (auto it = pattern.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            // A key line keeps its "= ", the key goes.
            const qsizetype kept = match.capturedLength(1) + match.capturedLength(2);
            // At most one of the two groups takes part in a match, and a group that is unset or
            // not in the pattern has length 0. For "PrivateKey = abc" the match starts after
            // "PrivateKey" and kept is 3, so " = " stays and "abc" is replaced.
            out += QStringView(text).mid(last, match.capturedStart() - last + kept);
            out += redacted();
            last = match.capturedEnd();
        }
        out += QStringView(text).mid(last);
        text = out;
    }
    return text;
}

} // namespace Redaction
