/*
 * Checks the translation catalogues against the source tree and against each other. A fresh
 * lupdate run and the checked-in English catalogue are parsed once into hashes keyed by context
 * and source, and the cases compare those hashes in both directions. Texts picked at run time are
 * checked by installing a translator that records what is asked for and looking each request up in
 * the English catalogue. The German catalogue is then held against the English one for
 * completeness, placeholders and fixed terms. Faults are mostly gathered into sorted lists, so one
 * run reports them together.
 */
#include "desktop/desktop_texts.h"
#include "home/home_look.h"
#include "home/home_navigation.h"
#include "scan/device_scan_wording.h"
#include "scan/scam_rules.h"
#include "scan/threat_reasons.h"
#include "vpn/locations_screen_state.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// One catalogue entry. The files are relative to the app's source directory, and finished stays
// true unless the translation is marked unfinished.
struct Message {
    QString context;
    QString source;
    QStringList files;
    QString translation;
    bool finished = true;
};

// The control character between the parts keeps pairs apart that would join to the same string:
// "Ab" with "c" and "A" with "bc" get different keys.
QString key(const QString& context, const QString& source) {
    return context + QLatin1Char('\x04') + source;
}

// The live messages of a .ts file by context and source; obsolete and vanished ones are gone.
QHash<QString, Message> readCatalogue(const QString& path) {
    QFile file(path);
    // Nothing can be compared without the catalogue, so an unreadable file ends the whole run
    // rather than one case.
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
    // Relative locations in a .ts file are relative to that file. Resolving them here and then
    // against the app's directory gives comparable names for the scratch file and the checked-in
    // one.
    const QDir base = QFileInfo(path).absoluteDir();
    QHash<QString, Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    bool live = true;
    // A context's name comes before its messages, so the last name read belongs to each message
    // that follows. A message is filled from its child elements and stored at its end tag, once it
    // is known to be live.
    while (!xml.atEnd()) {
        xml.readNext();
        // A view into the reader, which goes stale when readElementText moves on. Each branch
        // compares it first and does not use it again after reading.
        const QStringView name = xml.name();
        if (xml.isStartElement()) {
            if (name == u"name")
                context = xml.readElementText();
            else if (name == u"message")
                message = {context, {}, {}, {}, true}, live = true;
            else if (name == u"location")
                message.files << QDir(QStringLiteral(PELMORA_APP_SOURCE_DIR))
                                     .relativeFilePath(base.absoluteFilePath(
                                         xml.attributes().value(QLatin1String("filename")).toString()));
            else if (name == u"source")
                message.source = xml.readElementText();
            else if (name == u"translation") {
                // A finished translation has no type attribute, so the empty string means live and
                // finished. An unfinished one is still live and is kept with finished set to
                // false.
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                live = type != u"obsolete" && type != u"vanished";
                message.finished = type != u"unfinished";
                // A plural translation holds its forms in child elements, which the default mode
                // would treat as an error. Here their texts are joined into one string.
                message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (xml.isEndElement() && name == u"message" && live) {
            // The key leaves out a message's disambiguation, so entries that differ only in that
            // fall together: their files add up, and the last translation and finished flag stand.
            Message& known = messages[key(message.context, message.source)];
            known.context = message.context;
            known.source = message.source;
            known.files += message.files;
            known.translation = message.translation;
            known.finished = message.finished;
        }
    }
    // atEnd() is also true after a parse error, so without this check a damaged file would pass
    // for a shorter catalogue.
    if (xml.hasError()) qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return messages;
}

// Takes %1 and %L1 style markers, not %n. The list is sorted because a translation may reorder
// them: "%1 of %2" and "%2 von %1" both give %1, %2. Repeats are kept, so a marker used twice must
// appear twice, and %L2 does not match %2.
QStringList placeholders(const QString& text) {
    static const QRegularExpression marker(QStringLiteral("%L?\\d+"));
    QStringList found;
    for (const QRegularExpressionMatch& match : marker.globalMatch(text))
        found << match.captured();
    found.sort();
    return found;
}

QString describe(const Message& message) {
    return message.context + QStringLiteral(": \"") + message.source + QStringLiteral("\" (") +
           message.files.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Answers nothing, so the texts stay English, and keeps every context and source asked for.
class RecordingTranslator : public QTranslator {
public:
    // The null string tells Qt that this translator has no answer, so the caller gets the source
    // text. The function is const in the base class, which is why the set it fills is mutable.
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        asked.insert(key(QString::fromUtf8(context), QString::fromUtf8(sourceText)));
        return {};
    }
    // A QTranslator with no file loaded counts as empty; this one has no file but must still be
    // treated as having something to say.
    bool isEmpty() const override { return false; }

    mutable QSet<QString> asked;
};

} // namespace

// The English catalogue against the tree (the app and the command line): lupdate reads every marked text
// without a warning, each file marks its texts under one context, the catalogue holds exactly what lupdate
// finds, and the texts whose source is chosen at run time are looked up under a context and text it holds.
class CatalogueTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_scratch.isValid());
        // lupdate writes to a scratch file, so the checked-in catalogue is read but not changed by
        // the test.
        const QString found = m_scratch.filePath(QStringLiteral("found.ts"));
        QProcess lupdate;
        lupdate.start(QStringLiteral(PELMORA_LUPDATE),
                      {QStringLiteral("-silent"), QStringLiteral("-recursive"),
                       QStringLiteral(PELMORA_APP_SOURCE_DIR), QStringLiteral(PELMORA_CLI_SOURCE_DIR),
                       QStringLiteral("-ts"), found});
        // Also false when the program cannot be started, so a missing lupdate fails here before
        // its output is parsed.
        QVERIFY(lupdate.waitForFinished(90000));
        QCOMPARE(lupdate.exitStatus(), QProcess::NormalExit);
        QCOMPARE(lupdate.exitCode(), 0);
        // Both streams are kept. With -silent there is no progress output, so whatever is left is
        // treated as a warning by lupdateWarnsOfNothing.
        m_lupdateSaid = QString::fromUtf8(lupdate.readAllStandardOutput() + lupdate.readAllStandardError());
        m_found = readCatalogue(found);
        m_catalogue = readCatalogue(QStringLiteral(PELMORA_CATALOGUE));
        // An almost empty result would let the checks that loop over m_found pass with nothing
        // compared.
        QVERIFY2(m_found.size() > 300, "lupdate found almost none of the marked texts");
    }

    void lupdateWarnsOfNothing() { QVERIFY2(m_lupdateSaid.trimmed().isEmpty(), qPrintable(m_lupdateSaid)); }

    void eachFileMarksUnderOneContext() {
        // A text marked in several files counts for each of them. A file is at fault when its set
        // holds two or more contexts, and the report names them.
        QHash<QString, QSet<QString>> contexts;
        for (const Message& message : std::as_const(m_found))
            for (const QString& file : message.files)
                contexts[file].insert(message.context);
        QStringList mixed;
        for (auto it = contexts.cbegin(); it != contexts.cend(); ++it)
            if (it->size() > 1)
                mixed << it.key() + QStringLiteral(": ") + QStringList(it->cbegin(), it->cend()).join(u' ');
        QVERIFY2(mixed.isEmpty(), qPrintable(mixed.join(u'\n')));
    }

    // Fails until update_translations has been run after a text was added or changed.
    void catalogueHoldsEveryMarkedText() {
        QStringList missing;
        for (const Message& message : std::as_const(m_found))
            if (!m_catalogue.contains(key(message.context, message.source))) missing << describe(message);
        // A QHash has no stable order, so the lists are sorted to make the report the same from
        // run to run.
        missing.sort();
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("not in the catalogue:\n") + missing.join(u'\n')));
    }

    // The reverse direction. Entries marked obsolete or vanished were dropped on reading, so they
    // are not reported here.
    void catalogueHoldsNoTextThatIsGone() {
        QStringList gone;
        for (const Message& message : std::as_const(m_catalogue))
            if (!m_found.contains(key(message.context, message.source))) gone << describe(message);
        gone.sort();
        QVERIFY2(gone.isEmpty(), qPrintable(QStringLiteral("marked nowhere any more:\n") + gone.join(u'\n')));
    }

    // Texts from tables and data: lupdate sees them marked, but only a look-up shows the context
    // they are asked under.
    void textsChosenAtRunTimeAreAskedAsMarked() {
        RecordingTranslator recorder;
        // From here to removeTranslator the look-ups pass through the recorder. The calls below
        // are made for that effect, and what they return is not used.
        QCoreApplication::installTranslator(&recorder);
        for (NoticeKind kind : {NoticeKind::connected, NoticeKind::dropped, NoticeKind::back}) {
            DesktopTexts::noticeSummary(kind);
            DesktopTexts::noticeBody(kind, QStringLiteral("Germany"));
            DesktopTexts::noticeBody(kind, QStringLiteral("Germany"), true);
        }
        for (DeviceScanPlatform platform : {DeviceScanPlatform::Mac, DeviceScanPlatform::Linux})
            deviceScanWording(platform);
        // Every rule fires on one of the two, the lookalike host on the first and the raw address on
        // the second.
        QSet<QString> reasons;
        for (const QString& message :
             {QStringLiteral(
                  "URGENT final notice: your parcel is held at customs. Verify your account and pay "
                  "with a gift card at https://bit.ly/x or http://xn--pple-43d.com/"),
              QStringLiteral("See http://10.1.2.3/")}) {
            const ScamRules rules = ScamRules::analyse(message);
            for (const QString& reason : rules.reasons())
                reasons.insert(reason), ScamRules::shownReason(reason);
        }
        // A set, so a reason found in both messages counts once. If a rule stopped firing, its
        // text would no longer be looked up, and this count reveals that.
        QCOMPARE(reasons.size(), 8);
        for (const QString& reason :
             {ThreatReasons::knownMalware(), ThreatReasons::knownBadLocation(), ThreatReasons::knownBadApp()})
            ThreatReasons::shown(reason);
        LocationsScreenState::availableTitle();
        LocationsScreenState::comingSoonTitle();
        HomeNavigation::destinations();
        HomeLook::pillText({false, true, {}, {}});
        QCoreApplication::removeTranslator(&recorder);

        QStringList unknown;
        for (const QString& asked : std::as_const(recorder.asked))
            if (!m_catalogue.contains(asked))
                unknown << QString(asked).replace(u'\x04', QStringLiteral(": "));
        unknown.sort();
        QVERIFY2(unknown.isEmpty(),
                 qPrintable(QStringLiteral("asked but not in the catalogue:\n") + unknown.join(u'\n')));
        // Guards against a pass in which few or no look-ups reached the recorder.
        QVERIFY(recorder.asked.size() >= 30);
    }

    // Each further language answers every English text, finished, with the same placeholders.
    void otherLanguagesAreComplete_data() {
        QTest::addColumn<QString>("path");
        // A further language is one more row here.
        QTest::newRow("German") << QStringLiteral(PELMORA_CATALOGUE_DIR "/pelmora_de.ts");
    }

    void otherLanguagesAreComplete() {
        QFETCH(QString, path);
        const QHash<QString, Message> translated = readCatalogue(path);
        QStringList faults;
        for (const Message& english : std::as_const(m_catalogue)) {
            // One fault is reported per text, the first that applies: missing, then unfinished or
            // blank, then differing placeholders. An unfinished text's placeholders are therefore
            // not looked at until it is finished.
            const auto it = translated.constFind(key(english.context, english.source));
            if (it == translated.cend())
                faults << QStringLiteral("missing: ") + describe(english);
            else if (!it->finished || it->translation.trimmed().isEmpty())
                faults << QStringLiteral("untranslated: ") + describe(english);
            else if (placeholders(it->translation) != placeholders(english.source))
                faults << QStringLiteral("placeholders differ: ") + describe(english) +
                              QStringLiteral(" -> ") + it->translation;
        }
        // The other way round: a translation whose English text has gone or changed is a fault
        // too.
        for (const Message& message : translated)
            if (!m_catalogue.contains(key(message.context, message.source)))
                faults << QStringLiteral("not in English: ") + describe(message);
        faults.sort();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // One German word for each of the product's terms, wherever the English uses it.
    void germanKeepsItsTerms_data() {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::newRow("kill switch") << QStringLiteral("kill switch") << QStringLiteral("Kill Switch");
        QTest::newRow("tunnel") << QStringLiteral("tunnel") << QStringLiteral("Tunnel");
        QTest::newRow("scan") << QStringLiteral("scan") << QStringLiteral("scan");
        QTest::newRow("breach") << QStringLiteral("breach") << QStringLiteral("Datenleck");
        QTest::newRow("malware") << QStringLiteral("malware") << QStringLiteral("Malware");
    }

    void germanKeepsItsTerms() {
        QFETCH(QString, english);
        QFETCH(QString, german);
        const QHash<QString, Message> translated =
            readCatalogue(QStringLiteral(PELMORA_CATALOGUE_DIR "/pelmora_de.ts"));
        // "scam" is not a scan; "scan" as a word or the start of one.
        const QRegularExpression term(QStringLiteral("\\b") + english,
                                      QRegularExpression::CaseInsensitiveOption);
        QStringList faults;
        int uses = 0;
        for (const Message& message : translated) {
            if (!term.match(message.source).hasMatch()) continue;
            ++uses;
            // The German word may stand anywhere and in either case, so compounds and inflected
            // forms count: "gescannt" satisfies "scan" and "Datenlecks" satisfies "Datenleck".
            if (!message.translation.contains(german, Qt::CaseInsensitive))
                faults << describe(message) + QStringLiteral(" -> ") + message.translation;
        }
        // A term that no English text uses any more would otherwise pass without a single
        // comparison.
        QVERIFY2(uses > 0, "the term is used nowhere");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

private:
    QTemporaryDir m_scratch;
    QString m_lupdateSaid;
    // This and m_catalogue are filled once in initTestCase and only read by the cases.
    QHash<QString, Message> m_found;
    QHash<QString, Message> m_catalogue;
};

QTEST_GUILESS_MAIN(CatalogueTest)
#include "tst_catalogue.moc"
