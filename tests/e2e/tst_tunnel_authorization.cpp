// Who may change the tunnel: the real service on a private system bus with a stand-in polkit
// authority that answers as polkit would for an active local session (allowed, no prompt) or for
// a caller without one (refused). Callers are busctl run as root and as a second uid (setpriv);
// the authority must be asked the right action for the calling bus name, and the service must do
// what it answers: connect, or refuse with the text the app and the CLI show. Reading the firewall
// asks nobody: the second uid gets the pelmora tables and nothing else, within the reply's limit.
#include "e2e_network.h"
#include "service_process.h"
#include "support/private_system_bus.h"
#include "tunnel_bus.h"
#include "tunnel_paths.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Serves as user and group id alike in busctl().
constexpr uint otherUid = 65534;

// org.freedesktop.PolicyKit1.Authority's CheckAuthorization, answered from a table by the
// calling uid, every question noted.
class StandInAuthority : public QDBusVirtualObject {
public:
    // What the service asked about one caller. The uid is not part of the request: handleMessage()
    // looks it up on the bus from the name.
    struct Question {
        QString subjectKind;
        QString subjectName;
        uint subjectUid = 0;
        QString action;
        uint flags = 0;
    };

    explicit StandInAuthority(QDBusConnection bus)
        : m_bus(std::move(bus)) {}

    // The mutex covers answers and questions together, so the test may set and read them whichever
    // thread the connection delivers its messages on.
    void answer(uint uid, bool allowed) {
        const QMutexLocker lock(&m_mutex);
        m_answers.insert(uid, allowed);
    }
    // Hands out a copy taken under the lock, which stays as it is when further questions come in.
    QList<Question> questions() {
        const QMutexLocker lock(&m_mutex);
        return m_questions;
    }
    // Forgets the questions but keeps the answers, so it can be called after answer().
    void clear() {
        const QMutexLocker lock(&m_mutex);
        m_questions.clear();
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // Returning false tells QtDBus that the message was not handled. The five arguments are
        // the subject, the action, its details, the flags and a cancellation id; the first, second
        // and fourth are read below.
        if (message.member() != QLatin1String("CheckAuthorization") || message.arguments().size() != 5)
            return false;
        Question question;
        // The subject is a structure of a kind and a map. QDBusArgument is read in wire order, so
        // the kind has to come out before the details, between beginStructure() and
        // endStructure().
        const QDBusArgument subject = message.arguments().at(0).value<QDBusArgument>();
        QVariantMap details;
        subject.beginStructure();
        subject >> question.subjectKind >> details;
        subject.endStructure();
        question.subjectName = details.value(QStringLiteral("name")).toString();
        // The uid comes from the bus, which knows who owns a connection, so it does not depend on
        // anything the service says about its caller.
        question.subjectUid = m_bus.interface()->serviceUid(question.subjectName).value();
        question.action = message.arguments().at(1).toString();
        question.flags = message.arguments().at(3).toUInt();
        bool allowed = false;
        {
            // The lock is held for the two containers alone; the bus lookup above and the reply
            // below run without it.
            const QMutexLocker lock(&m_mutex);
            m_questions << question;
            // A uid without an entry is refused, so a case has to allow a caller explicitly.
            allowed = m_answers.value(question.subjectUid, false);
        }
        // The reply's structure: authorized, challenge, details. With the challenge false, a
        // refusal is final and does not say that a password would help.
        QDBusArgument result;
        result.beginStructure();
        result << allowed << false << QMap<QString, QString>();
        result.endStructure();
        // The reply is sent by hand, and returning true then keeps QtDBus from answering the call
        // a second time.
        connection.send(message.createReply(QVariant::fromValue(result)));
        return true;
    }

private:
    QDBusConnection m_bus;
    QMutex m_mutex;
    QHash<uint, bool> m_answers;
    QList<Question> m_questions;
};

} // namespace

// One service and one authority last for the whole run, unlike a service per row. The cases
// therefore depend on cleanup() to bring the tunnel and the kill switch back to their starting
// state.
class TunnelAuthorizationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void serviceDoesWhatTheAuthorityAnswers_data();
    void serviceDoesWhatTheAuthorityAnswers();
    void anyoneReadsThePelmoraTables();
    void cleanup();

private:
    // busctl calling the service as uid; answers its exit code and its error output, and its
    // output in JSON when asked.
    int busctl(uint uid, const QStringList& call, QByteArray* errors, QByteArray* output = nullptr);

    QTemporaryDir m_dir;
    E2eNetwork m_net;
    QString m_interface;
    QString m_config;
    // QDBusConnection has no default constructor, so the member needs some name until
    // initTestCase() assigns the real connection.
    QDBusConnection m_authorityBus{QString()};
    std::unique_ptr<StandInAuthority> m_authority;
    // Declared last and so destroyed first, while the authority and its connection still exist.
    std::unique_ptr<ServiceProcess> m_service;
};

void TunnelAuthorizationTest::initTestCase() {
    if (const QString reason = E2eNetwork::unavailableReason(); !reason.isEmpty()) QSKIP(qPrintable(reason));
    if (!E2eNetwork::insideClientNamespace()) QSKIP("run through its own main, which builds the network");
    for (const char* tool : {"busctl", "setpriv"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    m_net = E2eNetwork::fromEnvironment();
    m_interface = QStringLiteral("pela") + m_net.clientNs.section('-', -1);
    // A configuration for a client of the exit peer; the "Start" rows pass it on as wgQuickConfig.
    m_config = m_net.addClient();
    // The second uid reaches the test's folder (the service's runtime folder stays root's).
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner | QFileDevice::ExeOther);
    m_authorityBus = PrivateSystemBus::shared().connect(QStringLiteral("stand-in-authority"));
    m_authority = std::make_unique<StandInAuthority>(m_authorityBus);
    // The object is registered before the name is claimed, and both before the service starts, so
    // whoever finds the name on the bus also finds the object behind it.
    QVERIFY(m_authorityBus.registerVirtualObject(QStringLiteral("/org/freedesktop/PolicyKit1/Authority"),
                                                 m_authority.get()));
    QVERIFY2(m_authorityBus.registerService(QStringLiteral("org.freedesktop.PolicyKit1")),
             qPrintable(m_authorityBus.lastError().message()));
    m_service = std::make_unique<ServiceProcess>(m_dir.filePath("run"), m_interface, QStringList());
    QVERIFY2(m_service->reported(QStringLiteral("disconnected"), 5000), qPrintable(m_service->log()));
}

// Builds one command line for both callers. On a timeout it answers -1 and leaves both outputs as
// they were, which is why the refused rows check the error text besides the exit code.
int TunnelAuthorizationTest::busctl(uint uid, const QStringList& call, QByteArray* errors,
                                    QByteArray* output) {
    QStringList command;
    // Root calls busctl directly. For the other uid setpriv switches user and group first, and
    // --clear-groups drops root's supplementary groups, which would otherwise stay with the
    // process.
    if (uid != 0)
        command << QStringLiteral("setpriv") << QStringLiteral("--reuid=%1").arg(uid)
                << QStringLiteral("--regid=%1").arg(uid) << QStringLiteral("--clear-groups");
    command << QStringLiteral("busctl") << QStringLiteral("--address=") + PrivateSystemBus::shared().address()
            << QStringLiteral("--json=short") << QStringLiteral("call")
            << QString::fromLatin1(TunnelBus::serviceName) << QString::fromLatin1(TunnelBus::objectPath)
            << QString::fromLatin1(TunnelBus::interfaceName) << call;
    QProcess process;
    // takeFirst() removes the program from the list, and the second argument is a reference to
    // that same list, so it holds just the arguments: "setpriv" is started with "--reuid=65534"
    // and what follows.
    process.start(command.takeFirst(), command);
    // Keeps the event loop running, because the authority that the service has to ask lives in
    // this process.
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 60000)) {
        process.kill();
        process.waitForFinished(5000);
        return -1;
    }
    *errors = process.readAllStandardError();
    if (output) *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void TunnelAuthorizationTest::serviceDoesWhatTheAuthorityAnswers_data() {
    QTest::addColumn<uint>("uid");
    QTest::addColumn<bool>("activeSession");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("action");
    const QString control = QString::fromLatin1(TunnelBus::controlAction);
    const QString killSwitch = QString::fromLatin1(TunnelBus::killSwitchAction);
    // Two uids, two answers and two methods make eight rows. Root is among them with a refusal
    // too: its uid must not spare it the question.
    for (const uint uid : {0u, otherUid})
        for (const bool active : {true, false}) {
            const QByteArray who = uid == 0 ? "root" : "second uid";
            const QByteArray session = active ? ", active session" : ", no active session";
            QTest::newRow(who + session + ", connect") << uid << active << "Start" << control;
            QTest::newRow(who + session + ", kill switch") << uid << active << "Initialize" << killSwitch;
        }
}

void TunnelAuthorizationTest::serviceDoesWhatTheAuthorityAnswers() {
    QFETCH(uint, uid);
    QFETCH(bool, activeSession);
    QFETCH(QString, method);
    QFETCH(QString, action);
    // The other caller gets the opposite answer: the service must ask about this one.
    m_authority->answer(uid, activeSession);
    m_authority->answer(uid == 0 ? otherUid : 0, !activeSession);
    // cleanup() makes calls of its own after each case, and the questions from those must not be
    // counted in this one.
    m_authority->clear();
    // The opposite of the current setting, so that an allowed call shows as a change and a refused
    // one as none. With the switch off, enable is true; a refusal must then leave it at !enable,
    // which is false.
    const bool enable = !m_service->state().value(QStringLiteral("killSwitch")).toBool();
    // busctl takes the signature, the number of map entries, then key, type and value for each.
    // The "3" and "2" have to follow when an entry is added or removed.
    const QStringList call =
        method == QLatin1String("Start")
            ? QStringList{method,          "a{sv}", "3",      "serverAddress", "s", m_net.exitEndpoint,
                          "wgQuickConfig", "s",     m_config, "location",      "s", "DE"}
            : QStringList{method,         "a{sv}", "2",    "killSwitch", "b", enable ? "true" : "false",
                          "tunnelWanted", "b",     "false"};
    QByteArray errors;
    const int exitCode = busctl(uid, call, &errors);

    const QList<StandInAuthority::Question> questions = m_authority->questions();
    // None would mean the service acted without asking; two would mean it asked twice for a single
    // call.
    QVERIFY2(questions.size() == 1, errors.constData());
    QCOMPARE(questions.first().subjectKind, QStringLiteral("system-bus-name"));
    // A leading colon marks a unique name, which the bus assigns to a connection. The caller
    // cannot pick it, unlike a well-known name.
    QVERIFY(questions.first().subjectName.startsWith(QLatin1Char(':')));
    // Together with the opposite answer set for the other uid, this shows that the question was
    // about the caller and not about the service itself.
    QCOMPARE(questions.first().subjectUid, uid);
    QCOMPARE(questions.first().action, action);
    // Asked with interaction allowed: polkit prompts only where its rules want a password.
    QCOMPARE(questions.first().flags, 1u);
    // A refusal has to reach the caller as text and leave no trace: same stage, no interface, kill
    // switch as before.
    if (!activeSession) {
        QVERIFY(exitCode != 0);
        QVERIFY2(errors.contains(TunnelBus::notAllowedText), errors.constData());
        QCOMPARE(m_service->stageAnswer(), QStringLiteral("disconnected"));
        QVERIFY(!TunnelPaths::interfacePresent(m_interface));
        QCOMPARE(m_service->state().value(QStringLiteral("killSwitch")).toBool(), !enable);
        return;
    }
    QVERIFY2(exitCode == 0, errors.constData());
    if (method == QLatin1String("Start")) {
        // The call's success alone does not prove a tunnel, so the stage is awaited separately,
        // for up to 20 seconds.
        QVERIFY2(m_service->reaches(QStringLiteral("connected"), 20000), qPrintable(m_service->log()));
        QVERIFY(TunnelPaths::interfacePresent(m_interface));
    } else {
        QCOMPARE(m_service->state().value(QStringLiteral("killSwitch")).toBool(), enable);
    }
}

// Tables of the test's own in its namespace: the two the service reads, a stranger's it must not.
void TunnelAuthorizationTest::anyoneReadsThePelmoraTables() {
    QProcess nft;
    // Feeds the text to nft on standard input. nft applies one input as a single transaction, so a
    // failed load leaves none of its tables behind.
    const auto load = [&nft](const QByteArray& text) {
        nft.start(QStringLiteral("nft"), {QStringLiteral("-f"), QStringLiteral("-")});
        nft.write(text);
        nft.closeWriteChannel();
        return nft.waitForFinished(10000) && nft.exitCode() == 0;
    };
    QVERIFY(load(
        "table inet pelmora {\n chain output {\n type filter hook output priority filter; policy accept;\n"
        " }\n}\ntable inet pelmora_guard {\n}\ntable inet stranger {\n chain secret_chain {\n }\n}\n"));
    // Needed for the emptiness check below, which would otherwise see questions from earlier
    // calls.
    m_authority->clear();
    QByteArray errors;
    QByteArray output;
    QCOMPARE(busctl(otherUid, {QLatin1String(TunnelBus::Method::firewall)}, &errors, &output), 0);
    QVERIFY(m_authority->questions().isEmpty());
    const QJsonObject reply = QJsonDocument::fromJson(output).object();
    QCOMPARE(reply[QLatin1String("type")].toString(), QStringLiteral("a{sv}"));
    // busctl wraps a reply as a type and an array of its values; the map is the single value, at
    // index 0.
    const QJsonObject tables = reply[QLatin1String("data")].toArray().at(0).toObject();
    // QJsonObject returns its keys sorted, so the comparison does not depend on the reply's order,
    // and a third table would make it fail.
    QCOMPARE(tables.keys(), (QStringList{"killSwitch", "leakGuard"}));
    for (const auto& [key, name] :
         {std::pair{"killSwitch", "pelmora"}, std::pair{"leakGuard", "pelmora_guard"}}) {
        // Each map value is a variant holding a string, and that string is JSON text from nft, so
        // it is parsed a second time.
        const QJsonObject table =
            QJsonDocument::fromJson(
                tables[QLatin1String(key)].toObject()[QLatin1String("data")].toString().toUtf8())
                .object();
        // nft puts its metainfo object first and the table second, hence index 1. Even the empty
        // pelmora_guard has these two.
        const QJsonArray items = table[QLatin1String("nftables")].toArray();
        QVERIFY(items.size() >= 2);
        QCOMPARE(items.at(1).toObject()[QLatin1String("table")].toObject()[QLatin1String("name")].toString(),
                 QLatin1String(name));
    }
    // Searches the raw output, so the foreign names would be found wherever they stood, including
    // inside the nested texts.
    QVERIFY(!output.contains("stranger") && !output.contains("secret_chain"));

    // Past its limit the reading is refused, not cut.
    QByteArray elements;
    for (int i = 0; i < 8000; ++i)
        elements += QByteArray::number(i / 250) + '.' + QByteArray::number(i % 250) + ".0.1,";
    // chopped(1) takes off the comma after the last address.
    QVERIFY(load("add set inet pelmora_guard wide { type ipv4_addr; elements = { " + elements.chopped(1) +
                 " }; }\n"));
    QVERIFY(busctl(otherUid, {QLatin1String(TunnelBus::Method::firewall)}, &errors, &output) != 0);
    QVERIFY2(errors.contains("too large"), errors.constData());
    QVERIFY(load("delete table inet pelmora\ndelete table inet pelmora_guard\ndelete table inet stranger\n"));
    // With no tables left, the reading still succeeds and gives an empty map; absence is not an
    // error.
    QCOMPARE(busctl(otherUid, {QLatin1String(TunnelBus::Method::firewall)}, &errors, &output), 0);
    QCOMPARE(QJsonDocument::fromJson(output).object()[QLatin1String("data")].toArray().at(0).toObject(),
             QJsonObject());
}

void TunnelAuthorizationTest::cleanup() {
    // Root, allowed, takes down whatever the case left.
    if (!m_service) return;
    // The last row may have left root refused, and then the two calls below would be refused as
    // well.
    m_authority->answer(0, true);
    m_service->call(QStringLiteral("stop"), {});
    m_service->call(QStringLiteral("initialize"),
                    {{QStringLiteral("killSwitch"), false}, {QStringLiteral("tunnelWanted"), false}});
    // Comes after the two calls, so that the stages they cause are dropped along with those of the
    // case.
    m_service->clearStages();
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Arguments such as a test's name are handed on to the run inside the namespace; mid(1) leaves
    // out the program's own.
    if (!E2eNetwork::insideClientNamespace() && E2eNetwork::unavailableReason().isEmpty())
        return E2eNetwork::runInClientNamespace(app.arguments().mid(1), 110000);
    TunnelAuthorizationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tunnel_authorization.moc"
