/*
 * Builds the nftables table and the policy rule for excluded traffic as text and argument lists,
 * and reads rule listings back; it runs no command itself. The mark joins the two halves: the
 * table from text() sets it and the rule from ruleArguments() routes by it. preferenceAhead() and
 * preferencesOfRule() share the parser listed(), so both agree on which rules are this one's own.
 */
#include "split_tunnel_rules.h"

#include "tunnel_paths.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

// A cgroup path as nft may name it: plain folder names, no way up, no quotes.
bool validGroupPath(const QString& path) {
    // No quote gets through, which matters because text() puts the path between quotes. A leading
    // slash and an empty part, as in "a//b", fail too.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_.@:-]+(/[A-Za-z0-9_.@:-]+)*$"));
    if (!allowed.match(path).hasMatch()) return false;
    // The pattern allows dots, so "." and ".." need a check of their own; a name such as
    // "app.slice" passes.
    for (const QString& part : path.split(QLatin1Char('/')))
        if (part == QLatin1String(".") || part == QLatin1String("..")) return false;
    return true;
}

struct ListedRule {
    int preference = -1;
    bool ours = false;
};

// A line "32765: from all fwmark 0x706c6d lookup main" gives preference 32765, marked as ours.
// Lines without a number before the first colon are skipped.
QList<ListedRule> listed(const QByteArray& ruleList) {
    QList<ListedRule> rules;
    const QString markWord = QStringLiteral("fwmark ") + SplitTunnelRules::markText();
    for (const QByteArray& line : ruleList.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        bool ok = false;
        const int preference = line.left(colon).trimmed().toInt(&ok);
        if (!ok) continue;
        const QString rest = QString::fromUtf8(line.mid(colon + 1));
        rules.append({preference, rest.contains(markWord) && rest.contains(QStringLiteral("lookup main"))});
    }
    return rules;
}

} // namespace

QString SplitTunnelRules::markText() {
    return QStringLiteral("0x%1").arg(mark, 0, 16);
}

QString SplitTunnelRules::tableName() {
    return QStringLiteral("%1 %2").arg(QLatin1String(family), QLatin1String(table));
}

QString SplitTunnelRules::deleteText() {
    return QStringLiteral("delete table %1\n").arg(tableName());
}

QString SplitTunnelRules::text() const {
    if (!validGroupPath(groupPath))
        throw std::invalid_argument("the excluded group's path is not one nft may name");
    if (level < 1) throw std::invalid_argument("the excluded group needs its depth");
    if (!TunnelPaths::isValidInterfaceName(interfaceName))
        throw std::invalid_argument("the excluded group's table needs a valid interface name");
    const QString m = markText();
    // The first line creates the table if there is none, because deleting a missing one would fail
    // the whole transaction. Each arg() fills the lowest places left: %1 the table, %2 the level,
    // then %3 to %5 in one call.
    return QStringLiteral("table %1\ndelete table %1\ntable %1 {\n"
                          "    chain output {\n"
                          "        type route hook output priority mangle; policy accept;\n"
                          "        socket cgroupv2 level %2 \"%3\" ct mark set %4\n"
                          "        ct mark %4 meta mark set %4\n"
                          "    }\n"
                          "    chain prerouting {\n"
                          "        type filter hook prerouting priority mangle; policy accept;\n"
                          "        ct mark %4 meta mark set %4\n"
                          "    }\n"
                          "    chain postrouting {\n"
                          "        type nat hook postrouting priority srcnat; policy accept;\n"
                          "        ct mark %4 oifname != \"%5\" masquerade\n"
                          "    }\n"
                          "}\n")
        .arg(tableName())
        .arg(level)
        .arg(groupPath, m, interfaceName);
}

// Adding and deleting name the same mark and table, so a delete matches what an add with the same
// family and preference made.
QStringList SplitTunnelRules::ruleArguments(bool v6, bool add, int preference) {
    return {v6 ? QStringLiteral("-6") : QStringLiteral("-4"),
            QStringLiteral("rule"),
            add ? QStringLiteral("add") : QStringLiteral("delete"),
            QStringLiteral("preference"),
            QString::number(preference),
            QStringLiteral("fwmark"),
            markText(),
            QStringLiteral("lookup"),
            QStringLiteral("main")};
}

// Starts from 32766, the usual preference of the main table's rule. Other rules at 32764 and 32765
// give 32763. Leaving out our own rule keeps the answer the same when it is already installed, and
// the result does not go below 1.
int SplitTunnelRules::preferenceAhead(const QByteArray& ruleList) {
    int lowest = 32766;
    for (const ListedRule& rule : listed(ruleList))
        if (!rule.ours && rule.preference > 0 && rule.preference < lowest) lowest = rule.preference;
    return qMax(1, lowest - 1);
}

// A rule listed more than once is returned once for each listing, so a caller can delete every
// copy.
QList<int> SplitTunnelRules::preferencesOfRule(const QByteArray& ruleList) {
    QList<int> found;
    for (const ListedRule& rule : listed(ruleList))
        if (rule.ours) found.append(rule.preference);
    return found;
}
