/*
 * Gives scanResultCard one finished check at a time and compares the title, body and bullets of
 * the card it returns. card_data builds the rows, wrapping a link, file or message result, or an
 * exception, in a ScanOutcome; card then runs once per row with those values. The rows share no
 * state and need no window, server or scanner, so one can be run alone.
 */
#include "scan/scan_result_card.h"
#include "scan/threat_reasons.h"

#include <QtTest>

// A test data column holds its values by metatype, so ScanOutcome has to be declared before
// addColumn and QFETCH can use it. The macro belongs outside any namespace.
Q_DECLARE_METATYPE(ScanOutcome)

// The result card's words for each outcome, sentence by sentence, with and without the detail a
// lookup may add.
class ScanResultCardTest : public QObject {
    Q_OBJECT

private slots:
    void card_data() {
        QTest::addColumn<ScanOutcome>("outcome");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("bullets");
        const QString scamBody = QStringLiteral("Be careful — here's what stood out:");
        QTest::newRow("listed link with its category")
            << ScanOutcome(UrlScanResult{ScanVerdict::malicious, QStringLiteral("phishing"), {}})
            << "Dangerous link"
            << "This link is on a known threat list (phishing). Don't open it." << QStringList();
        QTest::newRow("listed link without a category")
            << ScanOutcome(UrlScanResult{ScanVerdict::malicious, std::nullopt, {}}) << "Dangerous link"
            << "This link is on a known threat list. Don't open it." << QStringList();
        // A detail is put in as it is, markers and all.
        QTest::newRow("category that looks like a placeholder")
            << ScanOutcome(UrlScanResult{ScanVerdict::malicious, QStringLiteral("%2 and %1"), {}})
            << "Dangerous link"
            << "This link is on a known threat list (%2 and %1). Don't open it." << QStringList();
        QTest::newRow("file with a signature")
            << ScanOutcome(FileScanResult{true, QStringLiteral("EICAR-Test-File"), {}, {}})
            << "Malware detected"
            << "This file matches known malware (EICAR-Test-File). Delete it." << QStringList();
        // The signature slot holds the general reason text here, so the expected body says "known
        // malware" twice, the second time in brackets.
        QTest::newRow("file whose lookup failed")
            << ScanOutcome(FileScanResult{true, ThreatReasons::knownMalware(), {}, {}}) << "Malware detected"
            << "This file matches known malware (Known malware). Delete it." << QStringList();
        QTest::newRow("file without a signature")
            << ScanOutcome(FileScanResult{true, std::nullopt, {}, {}}) << "Malware detected"
            << "This file matches known malware. Delete it." << QStringList();
        // The message's own reasons come first, then one bullet for the listed link, though that
        // link has no category.
        QTest::newRow("scam with a listed link")
            << ScanOutcome(ScamScanResult{ScanVerdict::malicious,
                                          {QStringLiteral("Contains a link")},
                                          {UrlScanResult{ScanVerdict::malicious, std::nullopt, {}}}})
            << "Looks like a scam" << scamBody
            << QStringList{QStringLiteral("Contains a link"),
                           QStringLiteral("A link in this message is on a known threat list")};
        QTest::newRow("suspicious message")
            << ScanOutcome(ScamScanResult{
                   ScanVerdict::suspicious, {QStringLiteral("Creates urgency or pressure to act fast")}, {}})
            << "Possibly a scam" << scamBody
            << QStringList{QStringLiteral("Creates urgency or pressure to act fast")};
        // An exception is an outcome too. Its own text, "down", must not reach the card.
        QTest::newRow("check failed")
            << ScanOutcome(ScannerException(QStringLiteral("down"))) << "Couldn't check"
            << "Please try again in a moment." << QStringList();
    }

    void card() {
        QFETCH(ScanOutcome, outcome);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(QStringList, bullets);
        const ScanResultCard card = scanResultCard(outcome);
        QCOMPARE(card.title, title);
        QCOMPARE(card.body, body);
        QCOMPARE(card.bullets, bullets);
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(ScanResultCardTest)
#include "tst_scan_result_card.moc"
