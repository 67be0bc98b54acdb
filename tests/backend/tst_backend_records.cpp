// Pure rules of the backend facade: the dark web records' validation, the e-mail test, the digest split.
#include "backend/brain.h"
#include "platform/app_settings.h"
#include "records/dwm_records.h"
#include "records/format_exception.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Qt Test calls each slot ending in _data first and then runs the slot of the same name once per
// row. Most of these tests only turn input into output. settingsPrecedence() is different: it
// changes environment variables and the shared AppSettings object and does not put them back, so
// it stands last.
class TestBackendRecords : public QObject {
    Q_OBJECT
private slots:
    void summary_data();
    void summary();
    void hitFields();
    void passwordResult_data();
    void passwordResult();
    void looksLikeEmail_data();
    void looksLikeEmail();
    void digestParts_data();
    void digestParts();
    void settingsPrecedence();
};

// Text that is not a valid JSON object comes back as an empty object, and a typing error in a row
// would then look like a record with no keys.
static QJsonObject object(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

// A row either has an empty failure text and four expected values, or a failure text and four
// fillers that are not read. To add a rule, add a row.
void TestBackendRecords::summary_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("failure"); // empty: parses
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("totalHits");
    QTest::addColumn<int>("assets");
    QTest::addColumn<int>("hits");

    // The smallest asset and hit that parse, holding just the required keys.
    const QByteArray asset = R"({"id":1,"kind":"email","value":"a@b.co"})";
    const QByteArray hit = R"({"id":2,"asset_id":1,"breach_name":"Ex"})";
    // Missing keys are no error: counts become 0 and lists become empty.
    QTest::newRow("only enabled") << QByteArray(R"({"enabled":true})") << "" << true << 0 << 0 << 0;
    // Only a JSON true switches this on. Text is read as off and, unlike text in a number field,
    // raises no failure.
    QTest::newRow("enabled as text is off")
        << QByteArray(R"({"enabled":"true"})") << "" << false << 0 << 0 << 0;
    QTest::newRow("total_hits 2.0") << QByteArray(R"({"total_hits":2.0})") << "" << false << 2 << 0 << 0;
    // The fraction is cut off, not rounded: 3.9 becomes 3.
    QTest::newRow("total_hits fraction dropped")
        << QByteArray(R"({"total_hits":3.9})") << "" << false << 3 << 0 << 0;
    // For these keys null means the same as a missing key.
    QTest::newRow("everything null")
        << QByteArray(R"({"enabled":null,"email_alerts_enabled":null,"last_scan_at":null,
        "overall_status":null,"total_hits":null,"unread_hits":null,"assets":null,"hits":null,"attribution":null})")
        << "" << false << 0 << 0 << 0;
    // Also shows that a time with six decimals and an offset parses, and that a number in
    // email_alerts_enabled is no failure.
    QTest::newRow("full")
        << QByteArray(
               R"({"enabled":true,"email_alerts_enabled":1,"last_scan_at":"2024-05-01T10:20:30.123456+00:00",
        "overall_status":"leaked","total_hits":1,"unread_hits":0,"assets":[)" +
               asset + R"(],"hits":[)" + hit + R"(],"attribution":"x"})")
        << "" << true << 1 << 1 << 1;
    QTest::newRow("malformed last_scan_at")
        << QByteArray(R"({"last_scan_at":"yesterday"})")
        << R"(DwmSummary: "last_scan_at" must be an ISO 8601 date-time or null)" << false << 0 << 0 << 0;
    // The form is right but the day does not exist, so the check must go beyond the pattern.
    QTest::newRow("impossible date") << QByteArray(R"({"last_scan_at":"2024-02-30T00:00:00Z"})")
                                     << R"(DwmSummary: "last_scan_at" must be an ISO 8601 date-time or null)"
                                     << false << 0 << 0 << 0;
    // ISO 8601 also allows dates and times without separators, so this form must be accepted.
    QTest::newRow("basic format last_scan_at")
        << QByteArray(R"({"last_scan_at":"20240101T100000Z"})") << "" << false << 0 << 0 << 0;
    // The same form inside an asset, with a fraction of a second and an offset of one and a half
    // hours; the asset count of 1 shows that it was kept.
    QTest::newRow("basic format with fraction and offset")
        << QByteArray(
               R"({"assets":[{"id":1,"kind":"email","value":"a","last_scanned_at":"20240101T100000.25+0130"}]})")
        << "" << false << 0 << 1 << 0;
    // The separators are optional, the ranges are not: hour 25 is refused.
    QTest::newRow("basic format impossible time")
        << QByteArray(R"({"last_scan_at":"20240101T250000Z"})")
        << R"(DwmSummary: "last_scan_at" must be an ISO 8601 date-time or null)" << false << 0 << 0 << 0;
    // The type is checked before the form, so a number gets the message about text and not the one
    // about date-times.
    QTest::newRow("last_scan_at number")
        << QByteArray(R"({"last_scan_at":5})") << R"(DwmSummary: "last_scan_at" must be a text or null)"
        << false << 0 << 0 << 0;
    QTest::newRow("overall_status number")
        << QByteArray(R"({"overall_status":1})") << R"(DwmSummary: "overall_status" must be a text or null)"
        << false << 0 << 0 << 0;
    // A number written as text is not converted.
    QTest::newRow("total_hits text") << QByteArray(R"({"total_hits":"2"})")
                                     << R"(DwmSummary: "total_hits" must be a number or null)" << false << 0
                                     << 0 << 0;
    QTest::newRow("unread_hits text")
        << QByteArray(R"({"unread_hits":"2"})") << R"(DwmSummary: "unread_hits" must be a number or null)"
        << false << 0 << 0 << 0;
    QTest::newRow("assets object") << QByteArray(R"({"assets":{}})")
                                   << R"(DwmSummary: "assets" must be an array or null)" << false << 0 << 0
                                   << 0;
    // The array itself is fine here; its elements are checked one by one and have a message of
    // their own.
    QTest::newRow("asset not an object")
        << QByteArray(R"({"assets":[1]})") << R"(DwmSummary: "assets" must hold only objects)" << false << 0
        << 0 << 0;
    QTest::newRow("attribution bool")
        << QByteArray(R"({"attribution":true})") << R"(DwmSummary: "attribution" must be a text or null)"
        << false << 0 << 0 << 0;
    // Both keys are wrong and only one is reported. QJsonObject sorts its keys, which would put
    // attribution first, so the winner comes from the order in which the parser reads the fields.
    QTest::newRow("first failing key wins")
        << QByteArray(R"({"last_scan_at":"x","attribution":1})")
        << R"(DwmSummary: "last_scan_at" must be an ISO 8601 date-time or null)" << false << 0 << 0 << 0;
    // Required fields take no null, which is why this message lacks "or null". A fault inside a
    // list names the inner record, DwmAsset, and makes the whole summary fail.
    QTest::newRow("asset id null") << QByteArray(R"({"assets":[{"id":null,"kind":"email","value":"a"}]})")
                                   << R"(DwmAsset: "id" must be a number)" << false << 0 << 0 << 0;
    // A missing required key gives the same message as one of the wrong type.
    QTest::newRow("asset kind missing") << QByteArray(R"({"assets":[{"id":1,"value":"a"}]})")
                                        << R"(DwmAsset: "kind" must be a text)" << false << 0 << 0 << 0;
    QTest::newRow("asset label number")
        << QByteArray(R"({"assets":[{"id":1,"kind":"email","value":"a","label":2}]})")
        << R"(DwmAsset: "label" must be a text or null)" << false << 0 << 0 << 0;
    // Month 13 does not exist.
    QTest::newRow("asset last_scanned_at malformed")
        << QByteArray(R"({"assets":[{"id":1,"kind":"email","value":"a","last_scanned_at":"2024-13-01"}]})")
        << R"(DwmAsset: "last_scanned_at" must be an ISO 8601 date-time or null)" << false << 0 << 0 << 0;
    QTest::newRow("asset status number")
        << QByteArray(R"({"assets":[{"id":1,"kind":"email","value":"a","status":3}]})")
        << R"(DwmAsset: "status" must be a text or null)" << false << 0 << 0 << 0;
    QTest::newRow("hit without breach_name")
        << QByteArray(R"({"hits":[{"id":1,"asset_id":1}]})") << R"(DwmHit: "breach_name" must be a text)"
        << false << 0 << 0 << 0;
    // The id that ties a hit to its asset must be a number; the text "1" is not accepted for 1.
    QTest::newRow("hit asset_id text")
        << QByteArray(R"({"hits":[{"id":1,"asset_id":"1","breach_name":"x"}]})")
        << R"(DwmHit: "asset_id" must be a number)" << false << 0 << 0 << 0;
    QTest::newRow("hit title number")
        << QByteArray(R"({"hits":[{"id":1,"asset_id":1,"breach_name":"x","breach_title":1}]})")
        << R"(DwmHit: "breach_title" must be a text or null)" << false << 0 << 0 << 0;
    QTest::newRow("hit pwn_count text")
        << QByteArray(R"({"hits":[{"id":1,"asset_id":1,"breach_name":"x","pwn_count":"9"}]})")
        << R"(DwmHit: "pwn_count" must be a number or null)" << false << 0 << 0 << 0;
    QTest::newRow("hit description number")
        << QByteArray(R"({"hits":[{"id":1,"asset_id":1,"breach_name":"x","description":9}]})")
        << R"(DwmHit: "description" must be a text or null)" << false << 0 << 0 << 0;
    QTest::newRow("hit seen_by_user_at malformed")
        << QByteArray(R"({"hits":[{"id":1,"asset_id":1,"breach_name":"x","seen_by_user_at":"soon"}]})")
        << R"(DwmHit: "seen_by_user_at" must be an ISO 8601 date-time or null)" << false << 0 << 0 << 0;
    QTest::newRow("hit data_classes text")
        << QByteArray(R"({"hits":[{"id":1,"asset_id":1,"breach_name":"x","data_classes":"a"}]})")
        << R"(DwmHit: "data_classes" must be an array or null)" << false << 0 << 0 << 0;
    // breach_date is the lenient one: text that is not a date does not reject the hit, while the
    // other malformed times in this table do. Text in is_sensitive is tolerated as well.
    QTest::newRow("hit malformed breach_date kept")
        << QByteArray(
               R"({"hits":[{"id":1,"asset_id":1,"breach_name":"x","breach_date":"long ago","is_sensitive":"yes"}]})")
        << "" << false << 0 << 0 << 1;
}

// One body serves both kinds of row. Parsing either returns and the values are compared, or it
// throws and the text is compared.
void TestBackendRecords::summary() {
    QFETCH(QByteArray, json);
    QFETCH(QString, failure);
    try {
        const DwmSummary summary = DwmSummary::fromJson(object(json));
        // Reached only when parsing succeeded, so a row that expects a failure stops here.
        QVERIFY2(failure.isEmpty(), "expected a FormatException");
        QFETCH(bool, enabled);
        QFETCH(int, totalHits);
        QFETCH(int, assets);
        QFETCH(int, hits);
        QCOMPARE(summary.enabled, enabled);
        QCOMPARE(summary.totalHits, totalHits);
        QCOMPARE(summary.assets.size(), assets);
        QCOMPARE(summary.hits.size(), hits);
    } catch (const FormatException& error) {
        // If a row that should parse throws, failure is empty and this comparison reports the
        // parser's message. message() is the bare text, while what() puts the type name in front.
        QCOMPARE(error.message(), failure);
        QCOMPARE(QString::fromUtf8(error.what()), u"FormatException: "_s + failure);
    }
}

// Looks at the contents of the parsed lists, where summary() only counts them.
void TestBackendRecords::hitFields() {
    const DwmSummary summary =
        DwmSummary::fromJson(object(R"({"assets":[{"id":1,"kind":"email","value":"a@b.co"},
        {"id":2,"kind":"phone","value":"1","status":"leaked"}],
        "hits":[{"id":1,"asset_id":1,"breach_name":"Zeta","breach_title":"Zeta Corp","breach_date":"2019-03-04",
                 "data_classes":["Emails","Passwords"]},{"id":2,"asset_id":1,"breach_name":"Alpha","breach_date":"bad"}]})"));
    // The first asset has no status, and "unknown" takes its place.
    QCOMPARE(summary.assets[0].status, u"unknown"_s);
    QCOMPARE(summary.assets[1].kind, u"phone"_s);
    QCOMPARE(summary.assets[1].status, u"leaked"_s);
    // The server's order is kept.
    QCOMPARE(summary.hits[0].breachName, u"Zeta"_s);
    QCOMPARE(summary.hits[0].breachTitle, std::optional<QString>(u"Zeta Corp"_s));
    // Checked before the value is used below, so a missing date ends the test instead of reading
    // an empty optional.
    QVERIFY(summary.hits[0].breachDate.has_value());
    QCOMPARE(summary.hits[0].breachDate->date(), QDate(2019, 3, 4));
    QCOMPARE(summary.hits[0].dataClasses, QStringList({u"Emails"_s, u"Passwords"_s}));
    QCOMPARE(summary.hits[1].breachName, u"Alpha"_s);
    // The text "bad" becomes an empty date while the hit itself stays in the list. A missing title
    // is empty too, not replaced by the name.
    QVERIFY(!summary.hits[1].breachDate.has_value());
    QVERIFY(!summary.hits[1].breachTitle.has_value());
}

void TestBackendRecords::passwordResult_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("leaked");
    QTest::newRow("empty") << QByteArray("{}") << 0 << false;
    // The count loses its fraction as in the summary, so 3.7 becomes 3.
    QTest::newRow("leaked") << QByteArray(R"({"count":3.7,"leaked":true})") << 3 << true;
    // Null counts as 0, and the text "true" is not taken for a leak.
    QTest::newRow("leaked as text") << QByteArray(R"({"count":null,"leaked":"true"})") << 0 << false;
}

void TestBackendRecords::passwordResult() {
    QFETCH(QByteArray, json);
    const PasswordCheckResult result = PasswordCheckResult::fromJson(object(json));
    QTEST(result.count, "count");
    QTEST(result.leaked, "leaked");
}

// Together the rows describe a loose test: after trimming, there must be something before the at
// sign, and after it a dot that is neither the first nor the last character. It is a plausibility
// check, not a full address parser.
void TestBackendRecords::looksLikeEmail_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("plausible");
    QTest::newRow("plain") << u"ann@example.com"_s << true;
    QTest::newRow("surrounding spaces") << u"  ann@example.com \t"_s << true;
    QTest::newRow("at first") << u"@example.com"_s << false;
    QTest::newRow("no at") << u"ann.example.com"_s << false;
    QTest::newRow("dot right after at") << u"ann@.com"_s << false;
    // The dot in front of the at sign does not count.
    QTest::newRow("dot only before at") << u"a.nn@example"_s << false;
    QTest::newRow("trailing dot") << u"ann@example.com."_s << false;
    // Accepted although it is no ordinary address; this row and the next keep the test from
    // becoming stricter unnoticed.
    QTest::newRow("two at signs") << u"a@b@c.d"_s << true;
    QTest::newRow("inner space") << u"an n@exa mple.com"_s << true;
    QTest::newRow("empty") << QString() << false;
}

void TestBackendRecords::looksLikeEmail() {
    QFETCH(QString, text);
    // The leading colons are needed: inside the class the plain name means this test slot, which
    // hides the function being tested.
    QTEST(::looksLikeEmail(text), "plausible");
}

void TestBackendRecords::digestParts_data() {
    QTest::addColumn<QString>("password");
    QTest::newRow("ascii") << u"password"_s;
    // Characters outside ASCII take several bytes in UTF-8, so this row fails if another encoding
    // is hashed.
    QTest::newRow("non-ascii") << u"pässwörd€ 🔑"_s;
    // Spaces belong to a password; trimming them would give the digest of a different one.
    QTest::newRow("untrimmed") << u" secret "_s;
}

// A SHA-1 digest has 20 bytes, so 40 hex digits, split here into 5 and 35. Joined again they must
// equal the upper-case digest of the UTF-8 bytes.
void TestBackendRecords::digestParts() {
    QFETCH(QString, password);
    const auto [prefix, suffix] = Brain::passwordDigestParts(password);
    const QString expected = QString::fromLatin1(
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper());
    QCOMPARE(prefix.size(), 5);
    QCOMPARE(suffix.size(), 35);
    QCOMPARE(prefix + suffix, expected);
    // A digest written out in full, so this row does not depend on the hash call above.
    if (password == u"password"_s) QCOMPARE(prefix + suffix, u"5B471832015FA1C0345C6DCA049587F81D97175B"_s);
}

// Adds one source after another and leaves the earlier ones in place, so each step shows which
// wins: the environment over the file, and an override over both. The same object is asked each
// time, so it must notice changes made after an earlier call.
void TestBackendRecords::settingsPrecedence() {
    QTemporaryDir folder;
    QFile config(folder.filePath(u"dev-config.json"_s));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(R"({"baseUrl":"http://127.0.0.1:7000/","anonKey":"from-file"})");
    // Closing writes out the buffered text, which must be on disk before the settings read it.
    config.close();
    AppSettings& settings = AppSettings::instance();
    qputenv("PELMORA_DEV_CONFIG", config.fileName().toUtf8());
    // The slash at the end of the address in the file is dropped.
    QCOMPARE(settings.backendUrl(), u"http://127.0.0.1:7000"_s);
    QCOMPARE(settings.anonKey(), u"from-file"_s);
    qputenv("PELMORA_BACKEND_URL", "https://env.example");
    qputenv("PELMORA_ANON_KEY", "from-env");
    QCOMPARE(settings.backendUrl(), u"https://env.example"_s);
    QCOMPARE(settings.anonKey(), u"from-env"_s);
    settings.setBackendOverride(u"http://backend.example"_s);
    QVERIFY_THROWS_EXCEPTION(SettingsException, settings.backendUrl());
    settings.setBackendOverride(u"http://localhost:9/"_s);
    settings.setAnonKeyOverride(u"from-flag"_s);
    QCOMPARE(settings.backendUrl(), u"http://localhost:9"_s);
    QCOMPARE(settings.anonKey(), u"from-flag"_s);
    // Cleared first, because the environment of the test run may already set it and the default
    // could not be seen.
    qunsetenv("PELMORA_SESSION_STORE");
    QCOMPARE(settings.sessionStore(), AppSettings::SessionStore::Keychain);
    qputenv("PELMORA_SESSION_STORE", "file");
    QCOMPARE(settings.sessionStore(), AppSettings::SessionStore::File);
}

QTEST_GUILESS_MAIN(TestBackendRecords)
#include "tst_backend_records.moc"
