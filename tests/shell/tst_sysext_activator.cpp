/*
 * Drives SysExtActivator through its method channel and checks the answers its callers get.
 * ScriptedOs records each submitted request and keeps the delegate, which lets a test play the
 * system's reply at a moment it picks; the Linux cases use LinuxSysExtOs over small fake programs
 * instead. The invoke coroutine writes each outcome into a Call owned by the test, so that Call
 * must outlive the task. The rule under test is that one activation runs at a time: another is
 * refused as busy until the first finishes or fails.
 */
#include "platform/linux/linux_sysext_os.h"
#include "sysext_activator.h"

#include "platform/method_channel.h"
#include "platform/missing_plugin_exception.h"
#include "platform/platform_exception.h"

#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A system side that does nothing by itself: the test says what the system answers, and when.
class ScriptedOs : public SysExtOs {
public:
    // Returns without calling back, so the activation stays pending until the test uses the stored
    // delegate. Only the address is kept, and a later submission overwrites it.
    void submitActivationRequest(const QString& identifier, SysExtRequestDelegate& requestDelegate) override {
        submitted.append(identifier);
        delegate = &requestDelegate;
    }

    QStringList submitted;
    SysExtRequestDelegate* delegate = nullptr;
};

// One caller of "activate": its answer once it has one.
struct Call {
    // Set by invoke after the other fields, so once it is true they no longer change. It stays
    // false for as long as the channel has not answered.
    bool answered = false;
    QString value;
    QString errorCode;
    QString errorMessage;
    QVariant errorDetails;
};

// The channel by value: one test hands in a temporary, and the task outlives the statement.
QCoro::Task<> invoke(MethodChannel channel, QString method, Call& call) {
    try {
        // Suspends here until the channel answers. A refusal arrives as an exception and is turned
        // into fields below, so a test can inspect it after the event loop has run.
        const QVariant answer = co_await channel.invokeMethod(method);
        call.value = answer.toString();
    } catch (const PlatformException& failure) {
        call.errorCode = failure.code();
        call.errorMessage = failure.message().value_or(QString());
        call.errorDetails = failure.details();
    } catch (const MissingPluginException&) {
        // A label of this test for a method nobody handles; the table expects it as
        // "error:missing".
        call.errorCode = QStringLiteral("missing");
    }
    // Reached after a value and after either kind of caught exception, so waiting on this flag
    // also ends when the call fails.
    call.answered = true;
}

// Writes a shell script that does nothing but exit with the given code, and marks it executable
// for its owner so that it can be found and run as a program.
void makeExecutable(const QString& dir, const QString& name, int exitCode = 0) {
    QFile file(dir + QLatin1Char('/') + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("#!/bin/sh\nexit %1\n").arg(exitCode).toUtf8());
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

} // namespace

class TestSysExtActivator : public QObject {
    Q_OBJECT

private slots:
    // Steps: "a" activate, "s" status, "x" an unknown method, "F" finish, "R" finish needing a
    // reboot, "E" fail, "A" needs approval, "w" let the event loop run. The expected answers
    // are per call, in call order ("-" for still unanswered).
    void stateMachine_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("submissions");
        QTest::newRow("finish") << "awF" << QStringList{"active"} << 1;
        QTest::newRow("reboot") << "awR" << QStringList{"reboot_required"} << 1;
        QTest::newRow("failure") << "awE" << QStringList{"error:sysext_failed"} << 1;
        // Both calls are made before the system replies. The second is refused at once, the first
        // gets the later finish, and only one request reaches the system.
        QTest::newRow("two quick activates") << "aawF" << QStringList{"active", "error:sysext_busy"} << 1;
        QTest::newRow("needs approval stays pending")
            << "awAwa" << QStringList{"-", "error:sysext_busy"} << 1;
        QTest::newRow("approved later") << "awAwF" << QStringList{"active"} << 1;
        QTest::newRow("status while pending") << "awsw" << QStringList{"-", "unknown"} << 1;
        QTest::newRow("status when idle") << "s" << QStringList{"unknown"} << 0;
        QTest::newRow("unknown method") << "x" << QStringList{"error:missing"} << 0;
        // The second activate is submitted because the finish made the activator idle again.
        // Nothing replies to it, so it ends as "-" with two submissions in total.
        QTest::newRow("idle again after an answer") << "awFwa" << QStringList{"active", "-"} << 2;
        QTest::newRow("idle again after a failure")
            << "awEwawF" << QStringList{"error:sysext_failed", "active"} << 2;
        // The finish arrives before any request exists and must be ignored. The activate after it
        // has to stay pending rather than pick up that old reply.
        QTest::newRow("callback while idle") << "Fwa" << QStringList{"-"} << 1;
    }

    void stateMachine() {
        QFETCH(QString, steps);
        QFETCH(QStringList, answers);
        QFETCH(int, submissions);
        // A list keeps its elements in place as it grows. Each running invoke holds a reference to
        // its Call, which a growing vector would leave dangling.
        std::list<Call> calls;
        std::list<QCoro::Task<>> tasks;
        auto os = std::make_unique<ScriptedOs>();
        // Taken before ownership moves into the activator. It stays usable until activator.reset()
        // below and must not be touched after that.
        ScriptedOs& system = *os;
        // Held by pointer so that the test can destroy it while the calls and tasks are still
        // alive.
        auto activator = std::make_unique<SysExtActivator>(std::move(os));
        Messenger messenger;
        registerSysExtChannel(messenger, *activator);
        const MethodChannel channel(QString::fromLatin1(SysExtActivator::channelName), &messenger);
        // Before the first submission there is no stored delegate, so a callback goes straight to
        // the activator. That is how the "callback while idle" row reaches it.
        auto delegate = [&]() -> SysExtRequestDelegate& {
            return system.delegate ? *system.delegate : *activator;
        };
        for (const QChar step : steps) {
            switch (step.toLatin1()) {
            case 'a':
                tasks.push_back(invoke(channel, QStringLiteral("activate"), calls.emplace_back()));
                break;
            case 's':
                tasks.push_back(invoke(channel, QStringLiteral("status"), calls.emplace_back()));
                break;
            case 'x':
                tasks.push_back(invoke(channel, QStringLiteral("deactivate"), calls.emplace_back()));
                break;
            case 'F':
                delegate().requestDidFinish(false);
                break;
            case 'R':
                delegate().requestDidFinish(true);
                break;
            case 'E':
                delegate().requestDidFail(QStringLiteral("The user denied the extension."), 8);
                break;
            case 'A':
                delegate().requestNeedsUserApproval();
                break;
            case 'w':
                QTest::qWait(10);
                break;
            }
        }
        // Lets the last step take effect, so a row does not need to end in "w".
        QTest::qWait(10);

        // Has to come before the loop, which moves through calls and answers together and would
        // run past the end of calls if there were fewer of them.
        QCOMPARE(qsizetype(calls.size()), answers.size());
        auto call = calls.begin();
        for (const QString& expected : answers) {
            if (expected == QLatin1String("-"))
                QVERIFY(!call->answered);
            else if (expected.startsWith(QLatin1String("error:")))
                QCOMPARE(call->errorCode, expected.mid(6));
            else
                QCOMPARE(call->value, expected);
            ++call;
        }
        // Shows that refused activates and status calls never got as far as the system, which the
        // answers alone would not tell.
        QCOMPARE(system.submitted.size(), submissions);
        for (const QString& identifier : system.submitted)
            QCOMPARE(identifier, QStringLiteral("com.brantlow.dovuvevude.tunnel"));
        // A call still pending is answered when the activator goes; let that reach its caller.
        activator.reset();
        QTest::qWait(1);
    }

    void errorAnswersCarryTheSystemsText() {
        auto os = std::make_unique<ScriptedOs>();
        ScriptedOs& system = *os;
        SysExtActivator activator(std::move(os));
        Messenger messenger;
        registerSysExtChannel(messenger, activator);
        const MethodChannel channel(QString::fromLatin1(SysExtActivator::channelName), &messenger);
        Call first, second;
        auto a = invoke(channel, QStringLiteral("activate"), first);
        auto b = invoke(channel, QStringLiteral("activate"), second);
        // The later call is answered first: it is refused while the earlier one still waits for
        // the system.
        QTRY_VERIFY(second.answered);
        QCOMPARE(second.errorMessage, QStringLiteral("activation already in progress"));
        QCOMPARE(second.errorDetails, QVariant());
        system.delegate->requestDidFail(QStringLiteral("The user denied the extension."), 8);
        QTRY_VERIFY(first.answered);
        QCOMPARE(first.errorMessage, QStringLiteral("The user denied the extension."));
        // The numeric code 8 given to requestDidFail reaches the caller as the text "8", not as a
        // number.
        QCOMPARE(first.errorDetails, QVariant(QStringLiteral("8")));
        QCOMPARE(activator.actionForReplacingExtension("1.0", "1.1"),
                 SysExtRequestDelegate::ReplacementAction::Replace);
    }

    // The Linux side, over real program files in a private search path.
    void linuxSide_data() {
        QTest::addColumn<QStringList>("programs"); // name, name=exitcode, or helper=missing
        QTest::addColumn<bool>("moduleLoaded");
        QTest::addColumn<QString>("answer");
        QTest::newRow("userspace") << QStringList{"wireguard-go", "wg-quick"} << false << "active";
        QTest::newRow("kernel module loaded") << QStringList{"wg-quick"} << true << "active";
        // The number is the exit code of the fake modprobe. With 0 the module counts as available;
        // with 1, in the next row, no implementation is left.
        QTest::newRow("kernel module on disk") << QStringList{"modprobe=0", "wg-quick"} << false << "active";
        QTest::newRow("no implementation")
            << QStringList{"modprobe=1", "wg-quick"} << false << "error:WireGuard is not available";
        QTest::newRow("no wg-quick") << QStringList{"wireguard-go"} << false << "error:The WireGuard tools";
        // The service asks polkit itself: nothing here needs pkexec or rights of its own.
        QTest::newRow("without pkexec") << QStringList{"wireguard-go", "wg-quick"} << false << "active";
        QTest::newRow("service not there") << QStringList{"wireguard-go", "wg-quick", "helper=missing"}
                                           << false << "error:The tunnel cannot be set up: helper missing.";
    }

    void linuxSide() {
        QFETCH(QStringList, programs);
        QFETCH(bool, moduleLoaded);
        QFETCH(QString, answer);
        QTemporaryDir bin, modules;
        // Only the temporary folders are searched, so tools installed on the test machine do not
        // change the result. The last member starts empty and is filled by the "helper=missing"
        // entry.
        WireGuardEnvironment environment{{bin.path()}, modules.path(), {}};
        for (const QString& program : programs) {
            if (program == QLatin1String("helper=missing")) {
                environment.helperProblem = [] {
                    return std::optional<QString>(QStringLiteral("helper missing"));
                };
                continue;
            }
            // "modprobe=1" gives the name "modprobe" and exit code 1. "wg-quick" has no second
            // part, so the default "0" applies.
            const QStringList parts = program.split(QLatin1Char('='));
            makeExecutable(bin.path(), parts.at(0), parts.value(1, QStringLiteral("0")).toInt());
        }
        // A folder named wireguard under the modules path is what marks the kernel module as
        // loaded.
        if (moduleLoaded) QVERIFY(QDir(modules.path()).mkdir(QStringLiteral("wireguard")));

        SysExtActivator activator(std::make_unique<LinuxSysExtOs>(environment));
        Messenger messenger;
        registerSysExtChannel(messenger, activator);
        Call call;
        auto task = invoke(MethodChannel(QString::fromLatin1(SysExtActivator::channelName), &messenger),
                           QStringLiteral("activate"), call);
        QTRY_VERIFY(call.answered);
        if (answer.startsWith(QLatin1String("error:"))) {
            QCOMPARE(call.errorCode, QStringLiteral("sysext_failed"));
            // The table gives only the start of the message, so the wording after it can change
            // without breaking the row.
            QVERIFY2(call.errorMessage.startsWith(answer.mid(6)), qPrintable(call.errorMessage));
            bool decimal = false;
            // The details must be decimal text for a number above zero. toInt runs before && reads
            // the flag, so the flag is already set by then.
            QVERIFY(call.errorDetails.toString().toInt(&decimal) > 0 && decimal);
        } else {
            QCOMPARE(call.value, answer);
        }
        // Success and failure must both leave the activator idle, ready for another activate.
        QVERIFY(!activator.isActivating());
    }
};

std::unique_ptr<QObject> makeSysExtActivatorTest() {
    return std::make_unique<TestSysExtActivator>();
}

#include "tst_sysext_activator.moc"
