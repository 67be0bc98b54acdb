// The tunnel protocol's structs: each survives its encoding, and a map that does not fit is refused
// with a text that names the call and the field. (tests/wireguard/tst_tunnel_bus carries them
// across the bus.)
#include "platform/tunnel_protocol.h"

#include <QTest>

#include <functional>
#include <map>

using namespace Qt::StringLiterals;
using namespace TunnelProtocol;

namespace {

template <typename T> void roundTrips(const T& value) {
    QCOMPARE(T::decode(value.encode()), value);
}

QString refusal(const std::function<void()>& decode) {
    try {
        decode();
    } catch (const TunnelProtocolError& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

TunnelState connectedState() {
    return {u"connected"_s,         u"NL"_s,   1'700'000'000'123, true,
            u"203.0.113.5:51820"_s, u"full"_s, 1'700'000'000'000, KillSwitchFlags{true, true, false, true}};
}

} // namespace

class TunnelProtocolTest : public QObject {
    Q_OBJECT
private slots:
    void structsRoundTrip();
    void absentArgumentsAreEmpty();
    void malformedMapsAreRefused_data();
    void malformedMapsAreRefused();
};

void TunnelProtocolTest::structsRoundTrip() {
    roundTrips(StartArguments{u"203.0.113.5:51820"_s, u"[Interface]\n"_s, u"com.example.tunnel"_s, u"DE"_s});
    roundTrips(StartArguments{u"203.0.113.5:51820"_s, u"[Interface]\n"_s, u"com.example.tunnel"_s, {}});
    roundTrips(InitializeArguments{KillSwitchFlags{true, true, false, true}, u"tunnel"_s, u"tunnel"_s});
    roundTrips(InitializeArguments{KillSwitchFlags{}, u"tunnel"_s, {}});
    roundTrips(InitializeArguments{std::nullopt, u"tunnel"_s, u"tunnel"_s});
    roundTrips(StopArguments{true});
    roundTrips(StopArguments{false});
    roundTrips(InitializeAnswer{true, std::nullopt});
    roundTrips(InitializeAnswer{false, true});
    roundTrips(InitializeAnswer{true, false});
    roundTrips(connectedState());
    TunnelState idle;
    idle.stage = u"disconnected"_s;
    roundTrips(idle);
}

// A call without arguments (a plain "stop") and fields the sender leaves out.
void TunnelProtocolTest::absentArgumentsAreEmpty() {
    QCOMPARE(StopArguments::decode(QVariant()), StopArguments{false});
    QCOMPARE(InitializeAnswer::decode(QVariantMap{{u"killSwitchActive"_s, false}}), InitializeAnswer{});
    // Without the setting the service leaves its table alone; a switch without the local
    // networks' word lets them through.
    QCOMPARE(InitializeArguments::decode(QVariantMap{{u"win32ServiceName"_s, u"tunnel"_s}}).killSwitch,
             std::nullopt);
    QCOMPARE(InitializeArguments::decode(QVariantMap{{u"killSwitch"_s, true}}).killSwitch,
             (KillSwitchFlags{true, false, true, false}));
    // Keys a later service adds are no fault.
    QVariantMap later = connectedState().encode();
    later.insert(u"resolvers"_s, QStringList{u"10.64.0.1"_s});
    QCOMPARE(TunnelState::decode(later), connectedState());
}

void TunnelProtocolTest::malformedMapsAreRefused_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    const QVariantMap fine = connectedState().encode();
    const auto with = [&](const QString& key, const QVariant& value) {
        QVariantMap map = fine;
        map.insert(key, value);
        return QVariant(map);
    };
    const auto without = [&](const QString& key) {
        QVariantMap map = fine;
        map.remove(key);
        return QVariant(map);
    };
    QTest::newRow("state a list") << u"state"_s << QVariant(QVariantList{u"connected"_s})
                                  << u"The tunnel's state message is malformed: not a map but QVariantList"_s;
    QTest::newRow("state a text") << u"state"_s << QVariant(u"connected"_s)
                                  << u"The tunnel's state message is malformed: not a map but QString"_s;
    QTest::newRow("state without stage")
        << u"state"_s << QVariant(QVariantMap{{u"location"_s, u"NL"_s}})
        << u"The tunnel's state message is malformed: \"stage\" is missing"_s;
    QTest::newRow("stage a number") << u"state"_s << with(u"stage"_s, 3)
                                    << u"The tunnel's state message is malformed: \"stage\" is int"_s;
    // What the service always sends is never made up when it is not there.
    for (const QString& key : fine.keys()) {
        if (key == u"stage") continue;
        QTest::addRow("state without %s", qPrintable(key))
            << u"state"_s << without(key)
            << u"The tunnel's state message is malformed: \"%1\" is missing"_s.arg(key);
    }
    QTest::newRow("connectedAt a text")
        << u"state"_s << with(u"connectedAt"_s, u"soon"_s)
        << u"The tunnel's state message is malformed: \"connectedAt\" is QString"_s;
    QTest::newRow("killSwitchActive a text")
        << u"state"_s << with(u"killSwitchActive"_s, u"yes"_s)
        << u"The tunnel's state message is malformed: \"killSwitchActive\" is QString"_s;
    QTest::newRow("location a list")
        << u"state"_s << with(u"location"_s, QVariantList())
        << u"The tunnel's state message is malformed: \"location\" is QVariantList"_s;
    QTest::newRow("initialize a bool")
        << u"initialize"_s << QVariant(true)
        << u"The tunnel's initialize message is malformed: not a map but bool"_s;
    QTest::newRow("initialize answer without killSwitchActive")
        << u"initialize"_s << QVariant(QVariantMap{{u"fullTunnel"_s, true}})
        << u"The tunnel's initialize message is malformed: \"killSwitchActive\" is missing"_s;
    QTest::newRow("fullTunnel a number")
        << u"initialize"_s << QVariant(QVariantMap{{u"killSwitchActive"_s, true}, {u"fullTunnel"_s, 1}})
        << u"The tunnel's initialize message is malformed: \"fullTunnel\" is int"_s;
    QTest::newRow("killSwitch a text")
        << u"initialize arguments"_s << QVariant(QVariantMap{{u"killSwitch"_s, u"on"_s}})
        << u"The tunnel's initialize message is malformed: \"killSwitch\" is QString"_s;
    QTest::newRow("persistent a number")
        << u"initialize arguments"_s << QVariant(QVariantMap{{u"killSwitch"_s, true}, {u"persistent"_s, 1}})
        << u"The tunnel's initialize message is malformed: \"persistent\" is int"_s;
    QTest::newRow("start a list") << u"start"_s << QVariant(QVariantList())
                                  << u"The tunnel's start message is malformed: not a map but QVariantList"_s;
    QTest::newRow("wgQuickConfig bytes")
        << u"start"_s << QVariant(QVariantMap{{u"wgQuickConfig"_s, QByteArray("x")}})
        << u"The tunnel's start message is malformed: \"wgQuickConfig\" is QByteArray"_s;
    QTest::newRow("switching a text")
        << u"stop"_s << QVariant(QVariantMap{{u"switching"_s, u"true"_s}})
        << u"The tunnel's stop message is malformed: \"switching\" is QString"_s;
}

void TunnelProtocolTest::malformedMapsAreRefused() {
    QFETCH(QString, call);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    const std::map<QString, std::function<void()>> decoders{
        {u"state"_s, [&] { TunnelState::decode(value); }},
        {u"initialize"_s, [&] { InitializeAnswer::decode(value); }},
        {u"initialize arguments"_s, [&] { InitializeArguments::decode(value); }},
        {u"start"_s, [&] { StartArguments::decode(value); }},
        {u"stop"_s, [&] { StopArguments::decode(value); }}};
    QCOMPARE(refusal(decoders.at(call)), text);
}

QTEST_GUILESS_MAIN(TunnelProtocolTest)
#include "tst_tunnel_protocol.moc"
