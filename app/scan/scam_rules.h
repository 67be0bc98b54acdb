#pragma once
// Offline scam signals of a pasted message: weighted keyword rules, the links it contains and
// the rules on those links. The keyword patterns run on RE2 and the links are found in one
// forward pass, so any text is rated in linear time.
#include "scan/scan_types.h"

#include <QList>
#include <QString>
#include <QStringList>

class ScamRules {
public:
    // Rates a message; never fails, whatever the text.
    static ScamRules analyse(const QString& text);

    // The message's final verdict once some of its links have been looked up.
    ScanVerdict escalateWith(const QList<UrlScanResult>& urlResults) const;

    qint64 score() const { return m_score; }
    // The reasons stay in English; shownReason gives one in the language the app shows.
    const QStringList& reasons() const { return m_reasons; }
    static QString shownReason(const QString& reason);
    const QStringList& urls() const { return m_urls; }

    // The link-shortener hosts, in the order they are tested.
    static const QStringList& shorteners();

    // The host of one extracted link in lower case (ACE form kept), or the empty text.
    static QString hostOf(const QString& link);
    // hostOf as a view into the link, in its own case; empty when it does not parse.
    static QStringView hostViewOf(const QString& link);

private:
    ScamRules() = default;
    void addRule(qint64 weight, const QString& reason);

    qint64 m_score = 0;
    QStringList m_reasons;
    QStringList m_urls;
};
