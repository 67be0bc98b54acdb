/*
 * Sends method calls and event streams over one in-process Messenger and checks what comes out at
 * both ends. A call's arguments pass through the codec to the handler, and the handler's
 * MethodResult travels back to the coroutine waiting on invokeMethod. Some of this arrives over
 * the event loop, so the tests wait with await or the QTRY macros before they look. Codec and
 * framing functions are also called directly, among others for malformed input. Every test that
 * uses a channel makes its own Messenger, so no handler carries over from one test to the next.
 */
#include "platform/event_channel.h"
#include "platform/message_codec_exception.h"
#include "platform/method_channel.h"
#include "platform/missing_plugin_exception.h"
#include "platform/platform_exception.h"
#include "platform/standard_codec.h"

#include "support/wait_task.h"

#include <QCoroTask>
#include <QPoint>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace StandardCodec;

namespace {

// Blocks until the task ends. A failure has to come out of here as the exception the task threw,
// because the try blocks and QVERIFY_THROWS_EXCEPTION checks below catch it by type.
QVariant await(QCoro::Task<QVariant> task) {
    return test_support::waitTask(std::move(task));
}

// Mixes lists, maps, a null, bytes and a flag at several depths. The integer 1 is an int here and
// comes back as a qint64; the rows still match because QVariant compares numbers by value. The
// byte array needs its explicit length, since its first byte is NUL and would otherwise end it.
QVariantMap nestedMap() {
    return QVariantMap{{"name", "scan"},
                       {"list", QVariantList{1, "two", QVariantList{3.5, QVariant()}}},
                       {"inner", QVariantMap{{"bytes", QByteArray("\x00\xff", 2)}, {"flag", false}}}};
}

} // namespace

// Qt Test runs the private slots as separate tests. A slot whose name ends in _data supplies the
// rows for the slot with the same name without that ending, so the two must be renamed together.
class TestChannels : public QObject {
    Q_OBJECT

private slots:
    // The two columns differ where the codec has fewer types than QVariant: nullptr becomes an
    // invalid variant, an int becomes a qint64, a QStringList a QVariantList and a QVariantHash a
    // QVariantMap. The remaining top-level types come back as they went.
    void roundTripThroughChannel_data() {
        QTest::addColumn<QVariant>("sent");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("null") << QVariant() << QVariant();
        QTest::newRow("nullptr") << QVariant::fromValue(nullptr) << QVariant();
        QTest::newRow("true") << QVariant(true) << QVariant(true);
        QTest::newRow("false") << QVariant(false) << QVariant(false);
        QTest::newRow("int") << QVariant(-42) << QVariant(qint64(-42));
        QTest::newRow("int64 max") << QVariant(std::numeric_limits<qint64>::max())
                                   << QVariant(std::numeric_limits<qint64>::max());
        QTest::newRow("int64 min") << QVariant(std::numeric_limits<qint64>::min())
                                   << QVariant(std::numeric_limits<qint64>::min());
        QTest::newRow("double") << QVariant(0.1) << QVariant(0.1);
        // QVariant(2.0) equals QVariant(qint64(2)) under QCOMPARE, so a double written as an
        // integer would slip through the value checks. The typeId comparison at the end of the
        // test is what catches it.
        QTest::newRow("integral double stays double") << QVariant(2.0) << QVariant(2.0);
        QTest::newRow("string") << QVariant(QStringLiteral("Grüße — “quoted” …"))
                                << QVariant(QStringLiteral("Grüße — “quoted” …"));
        // An empty string has to stay a string and not turn into the invalid variant that stands
        // for null.
        QTest::newRow("empty string") << QVariant(QString("")) << QVariant(QString(""));
        QTest::newRow("bytes") << QVariant(QByteArray("\x00\x01\xfe", 3))
                               << QVariant(QByteArray("\x00\x01\xfe", 3));
        QTest::newRow("empty list") << QVariant(QVariantList{}) << QVariant(QVariantList{});
        QTest::newRow("string list") << QVariant(QStringList{"a", "b"}) << QVariant(QVariantList{"a", "b"});
        QTest::newRow("empty map") << QVariant(QVariantMap{}) << QVariant(QVariantMap{});
        QTest::newRow("hash") << QVariant(QVariantHash{{"k", 1}}) << QVariant(QVariantMap{{"k", qint64(1)}});
        QTest::newRow("nested") << QVariant(nestedMap()) << QVariant(nestedMap());
    }

    // What the handler receives and what the caller gets back both equal the expected value.
    void roundTripThroughChannel() {
        QFETCH(QVariant, sent);
        QFETCH(QVariant, expected);
        Messenger messenger;
        MethodChannel channel(QStringLiteral("test/echo"), &messenger);
        // Starts with a value no row expects. A default-constructed variant would match the "null"
        // row even if the handler had not run.
        QVariant received = QStringLiteral("untouched");
        // The handler captures locals by reference, which holds because await returns before they
        // go out of scope. A failed QCOMPARE inside it leaves just the lambda, not the test.
        channel.setMethodCallHandler([&](const MethodCall& call, MethodResult result) {
            QCOMPARE(call.method, QStringLiteral("echo"));
            received = call.arguments;
            result.success(call.arguments);
        });
        const QVariant answer = await(channel.invokeMethod(QStringLiteral("echo"), sent));
        QCOMPARE(received, expected);
        QCOMPARE(answer, expected);
        // Equality alone treats an int and a qint64 of the same value as the same, so the type
        // that reaches the caller is compared separately.
        QCOMPARE(answer.typeId(), expected.typeId());
    }

    // NaN is unequal to itself, so it can't be a row of the round trip table and is tested with
    // isnan.
    void nanSurvives() {
        const QVariant decoded = decodeValue(encodeValue(std::nan("")));
        QVERIFY(std::isnan(decoded.toDouble()));
    }

    // The last column is the full text of what(). A missing message and missing details both print
    // as null, text details print without quotes, and a map prints in JSON style, as in {"n": 1}.
    void errorAnswers_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QVariant>("message");
        QTest::addColumn<QVariant>("details");
        QTest::addColumn<QString>("text");
        QTest::newRow("no details") << "sysext_busy" << QVariant("activation already in progress")
                                    << QVariant()
                                    << "PlatformException(sysext_busy, activation already in progress, null)";
        QTest::newRow("text details") << "sysext_failed" << QVariant("Denied") << QVariant("8")
                                      << "PlatformException(sysext_failed, Denied, 8)";
        QTest::newRow("no message") << "x" << QVariant() << QVariant() << "PlatformException(x, null, null)";
        QTest::newRow("map details") << "bad" << QVariant("m") << QVariant(QVariantMap{{"n", 1}})
                                     << "PlatformException(bad, m, {\"n\": 1})";
    }

    void errorAnswers() {
        QFETCH(QString, code);
        QFETCH(QVariant, message);
        QFETCH(QVariant, details);
        QFETCH(QString, text);
        Messenger messenger;
        MethodChannel channel(QStringLiteral("test/error"), &messenger);
        channel.setMethodCallHandler([&](const MethodCall&, MethodResult result) {
            // An invalid variant in the message column stands for "no message" and must become
            // nullopt. Calling toString on it would send an empty text instead, and has_value
            // would then be true at the other end.
            result.error(code, message.isValid() ? std::optional(message.toString()) : std::nullopt, details);
        });
        try {
            await(channel.invokeMethod(QStringLiteral("any")));
            // QFAIL returns from the test function and throws nothing here, so the catch below
            // does not swallow it.
            QFAIL("no exception");
        } catch (const PlatformException& failure) {
            QCOMPARE(failure.code(), code);
            QCOMPARE(failure.message().has_value(), message.isValid());
            // Details have crossed the codec once, so the expected value is sent through it too:
            // the map {"n": 1} goes in holding an int and is expected back holding a qint64.
            QCOMPARE(failure.details(), isNull(details) ? QVariant() : decodeValue(encodeValue(details)));
            QCOMPARE(QString::fromUtf8(failure.what()), text);
        }
    }

    void notImplemented_data() {
        QTest::addColumn<int>("handler"); // 0 none, 1 declines, 2 other channel only
        QTest::newRow("no handler") << 0;
        QTest::newRow("handler declines") << 1;
        QTest::newRow("handler on another channel") << 2;
    }

    // The three cases must look alike to the caller: no handler, a handler that declines, and a
    // handler registered under another name all end in the same exception text.
    void notImplemented() {
        QFETCH(int, handler);
        Messenger messenger;
        const MethodChannel channel(QStringLiteral("test/missing"), &messenger);
        if (handler == 1)
            channel.setMethodCallHandler(
                [](const MethodCall&, MethodResult result) { result.notImplemented(); });
        // This handler sits on the same messenger but under test/other. If the lookup ignored the
        // channel name, its success(1) would answer the call and the test would reach QFAIL.
        if (handler == 2)
            MethodChannel(QStringLiteral("test/other"), &messenger)
                .setMethodCallHandler([](const MethodCall&, MethodResult result) { result.success(1); });
        try {
            await(channel.invokeMethod(QStringLiteral("frob")));
            QFAIL("no exception");
        } catch (const MissingPluginException& failure) {
            QCOMPARE(
                QString::fromUtf8(failure.what()),
                QStringLiteral("MissingPluginException(No implementation found for method frob on channel "
                               "test/missing)"));
        }
    }

    // A handler may keep the result and answer later; only the first answer counts, the caller
    // resumes only after the handler's own code has run, and a dropped call is not left hanging.
    void pendingAndOneShotAnswers() {
        Messenger messenger;
        const MethodChannel channel(QStringLiteral("test/later"), &messenger);
        std::optional<MethodResult> kept;
        channel.setMethodCallHandler([&](const MethodCall& call, MethodResult result) {
            // Returning without storing the result lets its last copy go unanswered. That is what
            // turns into the no_answer error checked at the end.
            if (call.method == QLatin1String("drop")) return;
            kept = result;
        });
        bool finished = false;
        QVariant value;
        QString order;
        // The coroutine reads its captures through the lambda object, so the lambda needs a name
        // and has to live until the coroutine has finished. Calling a temporary lambda here would
        // leave the references dangling after the first suspension.
        const auto caller = [&]() -> QCoro::Task<> {
            value = co_await channel.invokeMethod(QStringLiteral("wait"));
            order += QLatin1Char('c');
            finished = true;
        };
        auto task = caller();
        // Gives a queued delivery the chance to reach the handler. Afterwards the handler holds
        // the result, yet the caller must still be suspended.
        QCoreApplication::processEvents();
        QVERIFY(!finished);
        QVERIFY(kept.has_value());
        kept->success(QStringLiteral("first"));
        // Appended right after success() returns. If success() resumed the caller directly, 'c'
        // would be added first and the order would read "ch" instead of "hc".
        order += QLatin1Char('h');
        // The second success and the late error find the call already answered and are ignored, so
        // value stays "first".
        kept->success(QStringLiteral("second"));
        kept->error(QStringLiteral("late"));
        QTRY_VERIFY(finished);
        QCOMPARE(value, QVariant(QStringLiteral("first")));
        QCOMPARE(order, QStringLiteral("hc"));
        try {
            await(channel.invokeMethod(QStringLiteral("drop")));
            QFAIL("no exception");
        } catch (const PlatformException& failure) {
            QCOMPARE(failure.code(), QStringLiteral("no_answer"));
        }
    }

    void throwingHandlerAnswersWithError() {
        Messenger messenger;
        const MethodChannel channel(QStringLiteral("test/throws"), &messenger);
        // A PlatformException thrown by a handler reaches the caller with its own code and
        // details, while any other std::exception gets the code "error" and its what() text as the
        // message.
        channel.setMethodCallHandler([](const MethodCall& call, MethodResult) {
            if (call.method == QLatin1String("platform"))
                throw PlatformException("own_code", QString("own"), 7);
            throw std::runtime_error("boom");
        });
        try {
            await(channel.invokeMethod(QStringLiteral("platform")));
            QFAIL("no exception");
        } catch (const PlatformException& failure) {
            QCOMPARE(failure.code(), QStringLiteral("own_code"));
            QCOMPARE(failure.details(), QVariant(qint64(7)));
        }
        try {
            await(channel.invokeMethod(QStringLiteral("other")));
            QFAIL("no exception");
        } catch (const PlatformException& failure) {
            QCOMPARE(failure.code(), QStringLiteral("error"));
            QCOMPARE(failure.message(), std::optional<QString>(QStringLiteral("boom")));
        }
    }

    void unsupportedArgumentFailsTheCall() {
        Messenger messenger;
        const MethodChannel channel(QStringLiteral("test/echo"), &messenger);
        bool called = false;
        channel.setMethodCallHandler([&](const MethodCall&, MethodResult result) {
            called = true;
            result.success();
        });
        // QPoint has no form in the codec, even inside a list. Encoding fails before anything is
        // sent, which is why the handler must not have been called.
        QVERIFY_THROWS_EXCEPTION(
            MessageCodecException,
            await(channel.invokeMethod(QStringLiteral("m"), QVariantList{QPoint(1, 2)})));
        QVERIFY(!called);
    }

    // Both decoders must refuse every row. Some rows are not readable at all; others are
    // well-formed values of the wrong shape, such as a bare integer, a map holding both "ok" and
    // "error", or an error list whose code is a number.
    void malformedInputIsRejected_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("garbage") << QByteArray("\xff\xff\x00garbage", 10);
        QTest::newRow("truncated map") << QByteArray::fromHex("a2626f6b");
        QTest::newRow("plain integer") << encodeValue(5);
        QTest::newRow("map with two keys") << encodeValue(QVariantMap{{"ok", 1}, {"error", 2}});
        QTest::newRow("short error list") << encodeValue(QVariantMap{{"error", QVariantList{"c"}}});
        QTest::newRow("error code not text") << encodeValue(QVariantMap{{"error", QVariantList{1, "m", {}}}});
        QTest::newRow("integer key") << QByteArray::fromHex("a1016161");
        QTest::newRow("tagged value") << QByteArray::fromHex("c11a514b67b0");
    }

    void malformedInputIsRejected() {
        QFETCH(QByteArray, bytes);
        QVERIFY_THROWS_EXCEPTION(MessageCodecException, decodeEnvelope(bytes));
        QVERIFY_THROWS_EXCEPTION(MessageCodecException, decodeMethodCall(bytes));
    }

    void framesSurviveAnySplit_data() {
        QTest::addColumn<int>("chunk");
        QTest::newRow("byte by byte") << 1;
        QTest::newRow("odd chunks") << 7;
        QTest::newRow("all at once") << 1000000;
    }

    // Joins four framed messages and feeds them to the reader in pieces of 1, 7 or 1000000 bytes;
    // the last is longer than the whole stream. The empty message must come out as a message of
    // its own, and 70000 bytes is more than a 16-bit length could express.
    void framesSurviveAnySplit() {
        QFETCH(int, chunk);
        const QList<QByteArray> messages{encodeMethodCall({"start", nestedMap()}), QByteArray(),
                                         encodeSuccessEnvelope("connected"), QByteArray(70000, 'x')};
        QByteArray stream;
        for (const QByteArray& message : messages)
            stream += frame(message);
        FrameReader reader;
        QList<QByteArray> received;
        for (qsizetype at = 0; at < stream.size(); at += chunk) {
            reader.append(stream.mid(at, chunk));
            // One append can complete several frames, so the reader is drained before the next
            // piece goes in. With the largest chunk all four messages come out of this loop in a
            // single pass. An empty message is still a filled optional and does not stop it.
            while (auto message = reader.next())
                received.append(*message);
        }
        QCOMPARE(received, messages);
        QCOMPARE(reader.buffered(), 0);
    }

    void oversizedFrameFailsTheReader() {
        FrameReader reader;
        // Only ten bytes follow the announced length, so the exception has to come from the length
        // itself and not from waiting for the rest.
        reader.append(QByteArray::fromHex("7fffffff") + QByteArray(10, 'a'));
        QVERIFY_THROWS_EXCEPTION(MessageCodecException, reader.next());
        QVERIFY(reader.failed());
        // The failure is permanent: a valid frame added afterwards yields nothing, and next()
        // returns nullopt where it threw before.
        reader.append(frame("ok"));
        QVERIFY(!reader.next().has_value());
    }

    // Listen with arguments, events in order, an error event, end of stream, and cancel when
    // the app side lets go; nothing reaches the app after that.
    void eventStreamLifecycle() {
        Messenger messenger;
        const EventChannel channel(QStringLiteral("test/stages"), &messenger);
        std::optional<EventSink> sink;
        QVariant listenArguments;
        int cancels = 0;
        channel.setStreamHandler({[&](const QVariant& arguments, EventSink events) {
                                      listenArguments = arguments;
                                      // Sent from inside the listen callback, before the sink has
                                      // been stored. It must still arrive as the first event.
                                      events.success(QStringLiteral("prepare"));
                                      sink = events;
                                  },
                                  [&](const QVariant&) { ++cancels; }});
        auto* stream = channel.receiveBroadcastStream(QVariantMap{{"who", "test"}});
        // The spies are attached after the stream is created and still see "prepare", so listening
        // must start later, from the event loop. If receiveBroadcastStream listened directly, that
        // first event would be missed and the count of 3 below would fail.
        QSignalSpy events(stream, &EventStream::event);
        QSignalSpy errors(stream, &EventStream::error);
        QSignalSpy done(stream, &EventStream::done);
        QTRY_VERIFY(sink.has_value());
        QCOMPARE(listenArguments, QVariant(QVariantMap{{"who", "test"}}));
        sink->success(QStringLiteral("connecting"));
        sink->error(QStringLiteral("stage_error"), QStringLiteral("bad"), 3);
        sink->success(QStringLiteral("connected"));
        // The three events are prepare, connecting and connected; the error goes to its own signal
        // and is not counted here.
        QCOMPARE(events.size(), 3);
        QCOMPARE(events.at(0).at(0), QVariant("prepare"));
        QCOMPARE(events.at(2).at(0), QVariant("connected"));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).at(0), QVariant("stage_error"));
        QCOMPARE(errors.at(0).at(2), QVariant(qint64(3)));
        // Deleting the stream is how the app side cancels. The cancel callback, the inactive sink
        // and the removed app handler are checked straight after, with no event loop in between.
        delete stream;
        QCOMPARE(cancels, 1);
        QVERIFY(!sink->isActive());
        QVERIFY(!messenger.hasAppMessageHandler(channel.name()));

        auto* second = channel.receiveBroadcastStream();
        QSignalSpy secondDone(second, &EventStream::done);
        // The stored sink belongs to the deleted stream and stays inactive until the listen
        // callback replaces it, so turning active shows that the second listen has run.
        QTRY_VERIFY(sink->isActive());
        sink->endOfStream();
        QCOMPARE(secondDone.size(), 1);
        // The first stream was cancelled, not ended, so its done signal must not have fired.
        QCOMPARE(done.size(), 0);
        delete second;
    }

    void streamWithoutHandlerReportsIt() {
        Messenger messenger;
        // The temporary EventChannel is gone after this statement, so the stream has to work
        // without it. The error also has to arrive late enough for the spy attached next.
        std::unique_ptr<EventStream> stream(
            EventChannel(QStringLiteral("test/none"), &messenger).receiveBroadcastStream());
        QSignalSpy errors(stream.get(), &EventStream::error);
        QTRY_COMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).at(0), QVariant("no_handler"));
    }
};

// The tests need an event loop but no window, so a QCoreApplication is enough. The moc include
// after it is required because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestChannels)
#include "tst_channels.moc"
