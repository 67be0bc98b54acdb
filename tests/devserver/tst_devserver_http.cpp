// The devserver's HTTP layer, gateway, public objects, configuration and data folder.
#include "http_probe.h"
#include "support/devserver_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

using devserver::DevServerConfig;

// One server and one probe, made before the first test and dropped after the last, serve every
// test here, so files and sign-in attempts left by one test are still there for the next. Tests
// that need exact bytes on the wire go through rawExchange or a plain socket, and those about keys
// or headers use a QNetworkAccessManager of their own. Qt Test runs a method once per row of the
// data method that bears its name plus _data. The configFlags and helpListsEveryFlag tests call
// DevServerConfig directly and send nothing.
class TestDevServerHttp : public QObject {
    Q_OBJECT

private slots:
    // The fixture has to come first, because the probe is built from its base URL and key.
    void initTestCase() {
        m_fixture = std::make_unique<DevServerFixture>(DevServerFixture::Options{{}, 3600, 60, false});
        m_probe = std::make_unique<HttpProbe>(m_fixture->baseUrl(), m_fixture->anonKey());
    }
    // Dropped in reverse order, so the probe never outlives the server it talks to.
    void cleanupTestCase() {
        m_probe.reset();
        m_fixture.reset();
    }

    // Each row pairs the bytes to send with the start of the status line expected back. Reason
    // phrases are left out, so their wording may change without breaking a row.
    void malformedRequests_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("statusLine");
        QTest::newRow("garbage") << QByteArray("GARBAGE\r\n\r\n") << QByteArray("HTTP/1.1 400");
        // The length is given by hand because the data starts with a zero byte: read as a C string
        // it would be empty. Four odd bytes and two line ends make 8.
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff\r\n\r\n", 8) << QByteArray("HTTP/1.1 400");
        QTest::newRow("header without colon")
            << QByteArray("GET / HTTP/1.1\r\nHost x\r\n\r\n") << QByteArray("HTTP/1.1 400");
        QTest::newRow("relative target")
            << QByteArray("GET auth HTTP/1.1\r\n\r\n") << QByteArray("HTTP/1.1 400");
        QTest::newRow("unknown version")
            << QByteArray("GET / HTTP/2.0\r\n\r\n") << QByteArray("HTTP/1.1 505");
        QTest::newRow("bad length") << QByteArray("POST /auth/v1/otp HTTP/1.1\r\nContent-Length: ten\r\n\r\n")
                                    << QByteArray("HTTP/1.1 400");
        QTest::newRow("negative length")
            << QByteArray("POST /auth/v1/otp HTTP/1.1\r\nContent-Length: -5\r\n\r\n")
            << QByteArray("HTTP/1.1 400");
        // No body follows the head, so the 413 has to be decided from the announced length alone,
        // without waiting for data.
        QTest::newRow("huge body announced")
            << QByteArray("POST /auth/v1/otp HTTP/1.1\r\nContent-Length: 900000000\r\n\r\n")
            << QByteArray("HTTP/1.1 413");
        QTest::newRow("chunked")
            << QByteArray(
                   "POST /auth/v1/otp HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n")
            << QByteArray("HTTP/1.1 501");
        // Framing a proxy in front could read differently: refused, and the rest never served.
        const QByteArray health = "GET /auth/v1/health HTTP/1.1\r\nHost: x\r\n\r\n";
        // health is 41 bytes long, so the lengths are 2 and 43. By the first, the body is {} and a
        // second request follows; by the second, that request is part of the body. The server must
        // not pick either reading.
        QTest::newRow("two different lengths")
            << "POST /auth/v1/otp HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: " +
                   QByteArray::number(2 + health.size()) + "\r\n\r\n{}" + health
            << QByteArray("HTTP/1.1 400");
        // Repeating the header is refused even when the values agree. The second name is in lower
        // case, so the names have to be matched without regard to case for the repeat to be seen.
        QTest::newRow("same length twice")
            << "POST /auth/v1/otp HTTP/1.1\r\nContent-Length: 2\r\ncontent-length: 2\r\n\r\n{}" + health
            << QByteArray("HTTP/1.1 400");
        // The chunked body "0\r\n\r\n" is exactly 5 bytes, so both framings end at the same place
        // and the request is still refused. The answer is 400, not the 501 that chunked gets on
        // its own.
        QTest::newRow("length with chunked") << "POST /auth/v1/otp HTTP/1.1\r\nContent-Length: "
                                                "5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" +
                                                    health
                                             << QByteArray("HTTP/1.1 400");
        // Neither this row nor the next contains CRLF CRLF, so a server that only looked for that
        // sequence would go on waiting for the end of the head instead of answering 400.
        QTest::newRow("bare LF head")
            << QByteArray("GET /auth/v1/health HTTP/1.1\nHost: x\n\n") << QByteArray("HTTP/1.1 400");
        QTest::newRow("one bare LF") << QByteArray("GET /auth/v1/health HTTP/1.1\r\nHost: x\n\r\n")
                                     << QByteArray("HTTP/1.1 400");
        // The head is never finished: 81920 filler bytes arrive with no line end after them. The
        // 431 therefore has to come from a limit on the head's size while it is still being read.
        QTest::newRow("header flood") << QByteArray("GET / HTTP/1.1\r\nX-Fill: ") + QByteArray(80 * 1024, 'a')
                                      << QByteArray("HTTP/1.1 431");
    }

    // Checks what all the bad requests have in common: one error reply, a closed connection and a
    // server that still works.
    void malformedRequests() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, statusLine);
        const RawReply reply = rawExchange(m_fixture->server().port(), bytes);
        QVERIFY2(reply.bytes.startsWith(statusLine), reply.bytes.left(80).constData());
        QVERIFY(reply.bytes.contains("Connection: close"));
        // Several rows carry a complete health request behind the bad one. A second status line
        // would mean that those left-over bytes had been served as a request.
        QCOMPARE(reply.bytes.count("HTTP/1.1 "), 1);
        QVERIFY2(reply.closedByServer, "the connection was left open");
        // The server lives on and answers the next client.
        QCOMPARE(m_probe->send("GET", QStringLiteral("/auth/v1/health")).status, 200);
    }

    // All three requests are written in one go on one connection, so the server has to keep the
    // bytes it has read beyond the first request and answer them in turn.
    void keepAliveServesRequestsInOrder() {
        const QByteArray one =
            "GET /auth/v1/health HTTP/1.1\r\nHost: x\r\napikey: " + m_fixture->anonKey().toLatin1() +
            "\r\n\r\n";
        // Connection: close on the last request asks the server to end the connection once it has
        // answered. The unknown path gives a 404, which is easy to tell from the two 200 replies
        // before it.
        const QByteArray last = "GET /nowhere HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
        const QByteArray reply = rawExchange(m_fixture->server().port(), one + one + last).bytes;
        QCOMPARE(reply.count("HTTP/1.1 200 OK"), 2);
        QVERIFY(reply.contains("HTTP/1.1 404"));
        // The 404 has to start after the last 200, which proves that the replies came in the order
        // of the requests.
        QVERIFY(reply.indexOf("HTTP/1.1 404") > reply.lastIndexOf("HTTP/1.1 200"));
    }

    // Uses a socket directly because the body may only be sent after the interim reply has been
    // seen. The waitFor calls block without running this thread's event loop, so the server has to
    // be answering from another thread.
    void expectContinue() {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), m_fixture->server().port());
        QVERIFY(socket.waitForConnected(3000));
        const QByteArray body = R"({"email":"demo@pelmora.test","password":"wrong"})";
        // Only the head goes out here. Content-Length already promises the body, so the server
        // cannot give its final answer yet.
        socket.write(
            "POST /auth/v1/token?grant_type=password HTTP/1.1\r\napikey: " + m_fixture->anonKey().toLatin1() +
            "\r\nExpect: 100-continue\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n");
        QVERIFY(socket.waitForReadyRead(3000));
        QVERIFY(socket.readAll().startsWith("HTTP/1.1 100 Continue"));
        socket.write(body);
        QVERIFY(socket.waitForReadyRead(3000));
        // The final 400 is for the wrong password: the body was taken in after the interim reply
        // and reached the sign-in code.
        QVERIFY(socket.readAll().startsWith("HTTP/1.1 400"));
    }

    // JSON allows blanks between the braces, so the body is a valid empty object of 4194306 bytes.
    // A 400 with validation_failed shows that it was read and judged by its content; a refusal for
    // size would be a 413.
    void bodyAtTheCapIsRead() {
        // Just over the cap is refused; a large but allowed body reaches the service.
        const QByteArray big(4 * 1024 * 1024, ' ');
        const ProbeReply reply = m_probe->send("POST", QStringLiteral("/auth/v1/otp"), "{" + big + "}");
        QCOMPARE(reply.status, 400);
        QCOMPARE(reply.object().value(QStringLiteral("error_code")).toString(),
                 QStringLiteral("validation_failed"));
    }

    // Three services are each tried without a key and with a wrong one, which makes six rows, and
    // a path that belongs to no service makes the seventh.
    void gateway_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("apikey"); // null: header left out
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        for (const char* path : {"/auth/v1/user", "/rest/v1/profiles", "/functions/v1/dwm-list"}) {
            QTest::addRow("%s without key", path) << QString::fromLatin1(path) << QByteArray() << 401
                                                  << QStringLiteral("No API key found in request");
            QTest::addRow("%s wrong key", path) << QString::fromLatin1(path) << QByteArray("not-the-key")
                                                << 401 << QStringLiteral("Invalid API key");
        }
        // The key is wrong here too, yet the answer is 404 and not 401: the route is looked up
        // before the key is checked.
        QTest::newRow("unknown path") << QStringLiteral("/nothing/here") << QByteArray("x") << 404
                                      << QStringLiteral("no Route matched with those values");
    }

    // Sends its own request so that the key can be wrong or missing.
    void gateway() {
        QFETCH(QString, path);
        QFETCH(QByteArray, apikey);
        QFETCH(int, status);
        QFETCH(QString, message);
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(m_fixture->baseUrl() + path));
        // A null array leaves the header out altogether, which is not the same as sending it
        // empty. The rows without a key depend on this difference.
        if (!apikey.isNull()) request.setRawHeader("apikey", apikey);
        QNetworkReply* reply = network.get(request);
        QEventLoop loop;
        // Connected before the loop starts. The reply's signals are delivered by that loop, so
        // finished cannot be missed.
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
        QCOMPARE(
            QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("message")).toString(),
            message);
        // The manager is the reply's parent, so when a check above fails and returns early, the
        // reply is still freed along with it.
        delete reply;
    }

    // The paths are relative to the public object route: the first part names the bucket, the rest
    // the object. Every refusal uses HTTP status 400, a missing object included.
    void publicObjects_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("present") << QStringLiteral("malware-db/test-object.json") << 200;
        QTest::newRow("missing") << QStringLiteral("malware-db/absent.json") << 400;
        QTest::newRow("bucket only") << QStringLiteral("malware-db") << 400;
        QTest::newRow("hidden") << QStringLiteral("malware-db/.hidden") << 400;
    }

    // Puts the files straight into the data folder and fetches them over HTTP, so it also pins
    // where a bucket lives on disk: storage/ followed by the bucket name.
    void publicObjects() {
        QFETCH(QString, path);
        QFETCH(int, status);
        const QString folder = m_fixture->dataDir() + QStringLiteral("/storage/malware-db");
        QDir().mkpath(folder);
        // The .hidden file really is written, so its row shows a refusal because of the name and
        // not because the file is absent. Each QFile closes at the end of its turn, which flushes
        // the content before the request is made.
        for (const char* name : {"test-object.json", ".hidden"}) {
            QFile file(folder + u'/' + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(R"({"version": 3})");
        }
        QNetworkAccessManager network; // no key, no token: public
        QNetworkReply* reply = network.get(QNetworkRequest(
            QUrl(m_fixture->baseUrl() + QStringLiteral("/storage/v1/object/public/") + path)));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
        const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
        if (status == 200) {
            QCOMPARE(body.value(QStringLiteral("version")).toInt(), 3);
            QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(),
                     QStringLiteral("application/json"));
            // The text {"version": 3} is 14 bytes long, blank included. Changing the content
            // written above means changing this number.
            QCOMPARE(reply->header(QNetworkRequest::ContentLengthHeader).toInt(), 14);
            QVERIFY(!reply->rawHeader("ETag").isEmpty());
            QVERIFY(reply->header(QNetworkRequest::LastModifiedHeader).toDateTime().isValid());
        } else {
            // The whole object is compared, so an extra field would fail as well. The body says
            // "404", as a string, while the HTTP status is 400. A hidden file gets the same answer
            // as a missing one, so the reply does not reveal that it exists.
            QCOMPARE(body, (QJsonObject{{QStringLiteral("statusCode"), QStringLiteral("404")},
                                        {QStringLiteral("code"), QStringLiteral("NoSuchKey")},
                                        {QStringLiteral("error"), QStringLiteral("not_found")},
                                        {QStringLiteral("message"), QStringLiteral("Object not found")}}));
        }
        delete reply;
    }

    // The bucket folder is two levels below the data folder, so two steps up from it lead to
    // secrets.json. The rows spell those steps in different ways: plain, with %2E for the dots,
    // with %2F for the slashes, and with backslashes.
    void publicObjectsStayInTheirFolder_data() {
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("climbs out") << QByteArray("/storage/v1/object/public/malware-db/../../secrets.json");
        QTest::newRow("encoded climb")
            << QByteArray("/storage/v1/object/public/malware-db/%2E%2E/%2E%2E/secrets.json");
        // Before decoding, malware-db and all that follows is a single path segment; the slashes
        // only show up once %2F is decoded. A check made on the undecoded path would not see the
        // climb.
        QTest::newRow("encoded slash")
            << QByteArray("/storage/v1/object/public/malware-db%2F..%2F..%2Fsecrets.json");
        // The doubled backslashes are C++ escapes, so one of each pair is sent. Windows takes a
        // backslash as a path separator.
        QTest::newRow("backslash") << QByteArray("/storage/v1/object/public/malware-db/..\\..\\secrets.json");
    }

    // The target is sent as raw bytes, because a URL class or HTTP client may resolve the dot
    // segments before sending, and the server would never see them.
    void publicObjectsStayInTheirFolder() {
        QFETCH(QByteArray, target);
        const QByteArray reply = rawExchange(m_fixture->server().port(),
                                             "GET " + target + " HTTP/1.1\r\nConnection: close\r\n\r\n")
                                     .bytes;
        QVERIFY2(reply.startsWith("HTTP/1.1 400"), reply.left(60).constData());
        // Looks at the content as well as the status, so an error reply that quoted the file would
        // also fail.
        QVERIFY(!reply.contains("jwt_secret"));
    }

    // Covers what a start leaves in the data folder: the access rights, the content of the config
    // file, and which values survive into another start.
    void dataFolderIsPrivateAndKept() {
        const QString dir = m_fixture->dataDir();
        constexpr auto groupOrOther = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        // The "." entry stands for the folder itself. Any single bit for group or others is enough
        // to fail, and the entry's name is printed as the message.
        for (const char* name : {".", "dev-config.json", "secrets.json", "devserver.sqlite3"})
            QVERIFY2(!(QFile::permissions(dir + u'/' + QLatin1String(name)) & groupOrOther), name);
        QFile config(m_fixture->devConfigPath());
        QVERIFY(config.open(QIODevice::ReadOnly));
        const QJsonObject written = QJsonDocument::fromJson(config.readAll()).object();
        // QJsonObject returns its keys sorted, so the expected list has to be in alphabetical
        // order. The comparison is exact: a new field in the file needs an entry here.
        QCOMPARE(written.keys(), (QStringList{"anonKey", "baseUrl", "demoEmail", "demoPassword"}));
        QCOMPARE(written.value(QStringLiteral("baseUrl")).toString(), m_fixture->baseUrl());
        // Two dots mean that the key has three parts. Its total length is pinned on the next line,
        // so a change to what the key contains is likely to show up there.
        QCOMPARE(m_fixture->anonKey().count(u'.'), 2);
        QCOMPARE(m_fixture->anonKey().size(), 208);
        QVERIFY(m_fixture->demoPassword().size() >= 12);

        // A second start on the same folder keeps key, demo password and accounts.
        DevServerConfig again;
        // Replaces the default port 54321, so the second server does not claim a fixed port while
        // the fixture's server is still running.
        again.port = 0;
        again.dataDir = dir + QStringLiteral("-copy");
        QVERIFY(QDir().mkpath(again.dataDir));
        // Only secrets.json is copied and the database stays behind. An equal key and password
        // must therefore come from that file, and the demo account has to be created again by the
        // new server. QFile::copy does not overwrite, so the target folder must not hold a
        // secrets.json yet.
        for (const char* name : {"secrets.json"})
            QVERIFY(
                QFile::copy(dir + u'/' + QLatin1String(name), again.dataDir + u'/' + QLatin1String(name)));
        devserver::DevServer second(again);
        second.start();
        QCOMPARE(second.anonKey(), m_fixture->anonKey());
        QCOMPARE(second.demoPassword(), m_fixture->demoPassword());
        QVERIFY(second.userIdFor(second.demoEmail()).has_value());
    }

    // For a refused command line, the error column holds a fragment that the message must contain,
    // such as the flag's name or the expected form.
    void configFlags_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error"); // empty: accepted
        QTest::newRow("defaults") << QStringList{} << QString();
        QTest::newRow("all flags") << QStringList{"--host",
                                                  "127.0.0.1",
                                                  "--port=0",
                                                  "--data",
                                                  "/tmp/x",
                                                  "--user",
                                                  "a@b.c:pw123456",
                                                  "--user",
                                                  "d@e.f:pw654321",
                                                  "--monitor-off",
                                                  " D@E.f",
                                                  "--token-lifetime",
                                                  "5",
                                                  "--otp-window",
                                                  "0",
                                                  "--refuse-codes",
                                                  "sg,ru",
                                                  "--exit-interface",
                                                  "wg0",
                                                  "--exit-netns",
                                                  "ns",
                                                  "--exit-endpoint",
                                                  "10.0.0.1:51820",
                                                  "--exit-public-key",
                                                  "xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=",
                                                  "--address-pool",
                                                  "10.9.0.0/24",
                                                  "--allowed-ips",
                                                  "10.9.0.0/24,10.8.0.0/16",
                                                  "--dns",
                                                  "10.9.0.1",
                                                  "--head-deadline",
                                                  "2",
                                                  "--max-connections",
                                                  "40",
                                                  "--max-client-connections",
                                                  "20",
                                                  "--signin-limit",
                                                  "3",
                                                  "--signin-client-limit",
                                                  "9",
                                                  "--signin-window",
                                                  "7"}
                                   << QString();
        QTest::newRow("unknown") << QStringList{"--frobnicate"} << QStringLiteral("unknown option");
        QTest::newRow("missing value") << QStringList{"--port"} << QStringLiteral("needs a value");
        // Port numbers end at 65535.
        QTest::newRow("port range") << QStringList{"--port", "70000"} << QStringLiteral("--port");
        QTest::newRow("user form") << QStringList{"--user", "nobody"} << QStringLiteral("EMAIL:PASSWORD");
        QTest::newRow("monitor-off form")
            << QStringList{"--monitor-off", "nobody"} << QStringLiteral("e-mail address");
        // Zero is refused for the token lifetime, while the row with all flags shows that
        // --otp-window accepts it.
        QTest::newRow("lifetime zero")
            << QStringList{"--token-lifetime", "0"} << QStringLiteral("--token-lifetime");
        QTest::newRow("bad code") << QStringList{"--refuse-codes", "SGP"} << QStringLiteral("country code");
        QTest::newRow("bad endpoint")
            << QStringList{"--exit-endpoint", "host"} << QStringLiteral("HOST:PORT");
        // A WireGuard key is 32 bytes, which is 44 characters in base64, so three characters
        // cannot be one.
        QTest::newRow("bad key") << QStringList{"--exit-public-key", "abc"}
                                 << QStringLiteral("WireGuard key");
        // An address without a prefix length such as /24 is not a range.
        QTest::newRow("bad pool") << QStringList{"--address-pool", "10.0.0.0"}
                                  << QStringLiteral("address range");
        QTest::newRow("bad dns") << QStringList{"--dns", "resolver"} << QStringLiteral("IP address");
        // The host must be a literal IP address; a name is refused, not looked up.
        QTest::newRow("host name") << QStringList{"--host", "example.com"} << QStringLiteral("IP address");
        QTest::newRow("head deadline zero")
            << QStringList{"--head-deadline", "0"} << QStringLiteral("--head-deadline");
        QTest::newRow("no connections")
            << QStringList{"--max-connections", "0"} << QStringLiteral("--max-connections");
        QTest::newRow("flag value on switch")
            << QStringList{"--help=yes"} << QStringLiteral("takes no value");
    }

    // fromArguments either returns a configuration or throws DevServerError, so each row must end
    // in the branch that its error column calls for.
    void configFlags() {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        try {
            const DevServerConfig config = DevServerConfig::fromArguments(args);
            QVERIFY2(error.isEmpty(), "accepted a bad command line");
            // The number of arguments tells the two accepted rows apart: none for the defaults,
            // many for all flags. A new accepted row would be held to one of these two sets of
            // values, so it needs a branch of its own.
            if (args.size() > 2) {
                QCOMPARE(config.users.size(), size_t(2));
                QCOMPARE(config.users[1].second, QStringLiteral("pw654321"));
                QCOMPARE(config.monitorOff, QStringList{"d@e.f"});
                QCOMPARE(config.tokenLifetime, 5);
                QCOMPARE(config.otpWindow, 0);
                // Country codes are put in upper case and keep the order given: "sg,ru" becomes
                // SG, RU.
                QCOMPARE(config.refuseCodes, (QStringList{"SG", "RU"}));
                QCOMPARE(config.effectiveAllowedIps(), QStringLiteral("10.9.0.0/24,10.8.0.0/16"));
                QCOMPARE(config.dns, QStringLiteral("10.9.0.1"));
                QCOMPARE(config.headDeadline, 2);
                QCOMPARE(config.maxConnections, 40);
                QCOMPARE(config.maxClientConnections, 20);
                QCOMPARE(config.signInLimit, 3);
                QCOMPARE(config.signInClientLimit, 9);
                QCOMPARE(config.signInWindow, 7);
            } else {
                QCOMPARE(config.port, quint16(54321));
                QCOMPARE(config.refuseCodes, QStringList{"SG"});
                // With no --allowed-ips given, the address pool takes its place.
                QCOMPARE(config.effectiveAllowedIps(), config.addressPool);
                QVERIFY(config.dns.isEmpty());
            }
        } catch (const devserver::DevServerError& failure) {
            // An accepted row must not throw. If it does, the parser's own message is printed as
            // the reason.
            QVERIFY2(!error.isEmpty(), failure.what());
            QVERIFY2(QString::fromUtf8(failure.what()).contains(error), failure.what());
        }
    }

    // The list is kept by hand, so a new flag has to be added here as well as to the help text. On
    // failure the name of the absent flag is printed.
    void helpListsEveryFlag() {
        const QString help = DevServerConfig::helpText();
        for (const char* flag : {"--host",
                                 "--port",
                                 "--data",
                                 "--user",
                                 "--monitor-off",
                                 "--token-lifetime",
                                 "--otp-window",
                                 "--refuse-codes",
                                 "--exit-interface",
                                 "--exit-netns",
                                 "--exit-endpoint",
                                 "--exit-public-key",
                                 "--address-pool",
                                 "--allowed-ips",
                                 "--dns",
                                 "--head-deadline",
                                 "--max-connections",
                                 "--max-client-connections",
                                 "--signin-limit",
                                 "--signin-client-limit",
                                 "--signin-window",
                                 "--help"})
            QVERIFY2(help.contains(QLatin1String(flag)), flag);
    }

private:
    // Declared before the probe, so it is destroyed after it even if cleanupTestCase has not run.
    std::unique_ptr<DevServerFixture> m_fixture;
    std::unique_ptr<HttpProbe> m_probe;
};

// The guiless main creates a QCoreApplication, which the event loops and network classes above
// need, without asking for a display. The .moc include after it is required because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestDevServerHttp)
#include "tst_devserver_http.moc"
