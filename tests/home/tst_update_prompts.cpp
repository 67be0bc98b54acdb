// The update banner's and gate's texts, and the download action they share.
#include "platform/url_opener.h"
#include "settings/update_prompts.h"

#include <QSignalSpy>
#include <QTest>

// Lets the optional serve as a QTest data column. The macro has to stand at global scope and ahead
// of the first addColumn that uses the type.
Q_DECLARE_METATYPE(std::optional<QString>)

class UpdatePromptsTest : public QObject {
    Q_OBJECT
private slots:
    void bannerText_data() {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("no name")
            << std::optional<QString>()
            << "A new version of Pelmora is available. Update for the latest fixes and protection.";
        QTest::newRow("2.1")
            << std::optional<QString>(QStringLiteral("2.1"))
            << "A new version of Pelmora is available (v2.1). Update for the latest fixes and protection.";
    }
    // Each row is checked twice, on the struct and on its QVariantMap form, so a missing name has
    // to survive the conversion and still give the text without a version.
    void bannerText() {
        QFETCH(std::optional<QString>, name);
        UpdateStatus status{
            UpdateKind::available, QStringLiteral("https://example.test/#download"), name, {}};
        QTEST(updateBannerText(status), "text");
        QTEST(UpdatePrompts::bannerText(status.toVariantMap()), "text");
    }

    // Notes made only of spaces count as no notes: the "blank" row expects the same fallback as
    // the "none" row.
    void gateBody_data() {
        const QString fallback = QStringLiteral("A newer version of Pelmora is needed to keep your "
                                                "connection secure. Download the update to continue.");
        QTest::addColumn<std::optional<QString>>("notes");
        QTest::addColumn<QString>("body");
        QTest::newRow("none") << std::optional<QString>() << fallback;
        QTest::newRow("blank") << std::optional<QString>(QStringLiteral("   ")) << fallback;
        QTest::newRow("notes") << std::optional<QString>(QStringLiteral("Fixes the tunnel."))
                               << "Fixes the tunnel.";
    }
    void gateBody() {
        QFETCH(std::optional<QString>, notes);
        UpdateStatus status{
            UpdateKind::mandatory, QStringLiteral("https://example.test/#download"), {}, notes};
        QTEST(updateGateBody(status), "body");
        QTEST(UpdatePrompts::gateBody(status.toVariantMap()), "body");
    }

    void openDownloadOpensOnlyWhatParses() {
        // Set before the first openDownload; the case judges by the opened signal alone.
        UrlOpener::instance().setLaunching(false);
        QSignalSpy opened(&UrlOpener::instance(), &UrlOpener::opened);
        // A space in the host makes the QUrl invalid, so no signal may follow.
        openDownload(QStringLiteral("http://exa mple.test/"));
        QCOMPARE(opened.count(), 0);
        openDownload(QStringLiteral("https://example.test/#download"));
        QCOMPARE(opened.count(), 1);
        // The URL has to arrive whole, with its #download fragment.
        QCOMPARE(opened.at(0).at(0).toUrl(), QUrl(QStringLiteral("https://example.test/#download")));
    }
};

QTEST_MAIN(UpdatePromptsTest)
#include "tst_update_prompts.moc"
