/*
 * Turns the typed calls and answers into maps and back. Each decode() gets its map from mapOf()
 * and reads the keys through field(), which checks presence and type and throws a
 * TunnelProtocolError that names the call. Decoders of arguments fall back to defaults for missing
 * keys; decoders of answers insist on the keys that their encode() writes unconditionally.
 */
#include "platform/tunnel_protocol.h"

#include "platform/tunnel_coverage.h"

namespace TunnelProtocol {
namespace {

QVariantMap mapOf(const char* call, const QVariant& value) {
    // An absent argument map is an empty one; anything else must be a map.
    if (!value.isValid() || value.isNull()) return {};
    // The type must match exactly, so a QVariantHash is refused as well.
    if (value.metaType().id() != QMetaType::QVariantMap)
        throw TunnelProtocolError(
            call, QStringLiteral("not a map but %1").arg(QString::fromLatin1(value.typeName())));
    return value.toMap();
}

bool isNumber(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// A field's value, its type checked; an absent field is the type's empty value unless required.
QVariant field(const char* call, const QVariantMap& map, const char* key, QMetaType::Type type,
               bool required = false) {
    const QString name = QString::fromLatin1(key);
    const auto found = map.constFind(name);
    if (found == map.constEnd()) {
        if (required) throw TunnelProtocolError(call, QStringLiteral("\"%1\" is missing").arg(name));
        // The invalid QVariant converts to false or an empty string, and isValid() lets a caller
        // tell an absent field from a false one.
        return {};
    }
    // Asking for LongLong accepts the types isNumber() lists, and the caller converts. Other types
    // must match exactly: a 1 where a bool belongs is refused.
    const bool fits = type == QMetaType::LongLong ? isNumber(*found) : found->metaType().id() == type;
    // The message names the key and the type found but not the value, so a configuration text does
    // not end up in it.
    if (!fits)
        throw TunnelProtocolError(
            call, QStringLiteral("\"%1\" is %2").arg(name, QString::fromLatin1(found->typeName())));
    return *found;
}

// The flags lie flat among the map's other keys, and "killSwitch" holds flags.enabled.
void insertFlags(QVariantMap& map, const KillSwitchFlags& flags) {
    map.insert(QStringLiteral("killSwitch"), flags.enabled);
    map.insert(QStringLiteral("tunnelWanted"), flags.tunnelWanted);
    map.insert(QStringLiteral("allowLocalNetworks"), flags.allowLocalNetworks);
    map.insert(QStringLiteral("persistent"), flags.persistent);
}

bool requiredBool(const char* call, const QVariantMap& map, const char* key) {
    return field(call, map, key, QMetaType::Bool, true).toBool();
}

} // namespace

TunnelProtocolError::TunnelProtocolError(const char* call, const QString& what)
    : std::runtime_error(QStringLiteral("The tunnel's %1 message is malformed: %2")
                             .arg(QString::fromLatin1(call), what)
                             .toStdString()) {}

QVariantMap InitializeArguments::encode() const {
    QVariantMap map{{QStringLiteral("localizedDescription"), localizedDescription},
                    {QStringLiteral("win32ServiceName"), win32ServiceName}};
    // Without flags none of their four keys is written, which decode() reads as no flags rather
    // than as a switch turned off.
    if (killSwitch) insertFlags(map, *killSwitch);
    return map;
}

InitializeArguments InitializeArguments::decode(const QVariant& value) {
    const char* call = Method::initialize;
    const QVariantMap map = mapOf(call, value);
    InitializeArguments arguments;
    arguments.localizedDescription = field(call, map, "localizedDescription", QMetaType::QString).toString();
    arguments.win32ServiceName = field(call, map, "win32ServiceName", QMetaType::QString).toString();
    // This key alone decides whether there are flags; without it the other three are not looked
    // at. A map with just killSwitch true gives enabled true, tunnelWanted false,
    // allowLocalNetworks true and persistent false.
    if (const QVariant enabled = field(call, map, "killSwitch", QMetaType::Bool); enabled.isValid()) {
        // Kept as a QVariant because absence means true here, while toBool() on an absent field
        // would give false.
        const QVariant local = field(call, map, "allowLocalNetworks", QMetaType::Bool);
        arguments.killSwitch =
            KillSwitchFlags{enabled.toBool(), field(call, map, "tunnelWanted", QMetaType::Bool).toBool(),
                            local.isValid() ? local.toBool() : true,
                            field(call, map, "persistent", QMetaType::Bool).toBool()};
    }
    return arguments;
}

QVariantMap StartArguments::encode() const {
    QVariantMap map{{QStringLiteral("serverAddress"), serverAddress},
                    {QStringLiteral("wgQuickConfig"), wgQuickConfig},
                    {QStringLiteral("providerBundleIdentifier"), providerBundleIdentifier}};
    // An empty location is left out, and decode() turns the missing key back into an empty string.
    if (!location.isEmpty()) map.insert(QStringLiteral("location"), location);
    return map;
}

StartArguments StartArguments::decode(const QVariant& value) {
    const QVariantMap map = mapOf(Method::start, value);
    // The values go by position and must follow the member order of StartArguments. All four are
    // strings, so a swapped pair would still compile.
    return {field(Method::start, map, "serverAddress", QMetaType::QString).toString(),
            field(Method::start, map, "wgQuickConfig", QMetaType::QString).toString(),
            field(Method::start, map, "providerBundleIdentifier", QMetaType::QString).toString(),
            field(Method::start, map, "location", QMetaType::QString).toString()};
}

QVariantMap StopArguments::encode() const {
    QVariantMap map;
    // A plain stop is an empty map, since an absent key decodes to false.
    if (switching) map.insert(QStringLiteral("switching"), true);
    return map;
}

StopArguments StopArguments::decode(const QVariant& value) {
    return {field(Method::stop, mapOf(Method::stop, value), "switching", QMetaType::Bool).toBool()};
}

QVariantMap InitializeAnswer::encode() const {
    QVariantMap map{{QStringLiteral("killSwitchActive"), killSwitchActive}};
    // Left out when unset, so the reader can tell an unknown coverage from a false one.
    if (fullTunnel) map.insert(QStringLiteral("fullTunnel"), *fullTunnel);
    return map;
}

InitializeAnswer InitializeAnswer::decode(const QVariant& value) {
    const QVariantMap map = mapOf(Method::initialize, value);
    InitializeAnswer answer;
    // Required, so an empty answer is an error and does not pass for an inactive kill switch.
    answer.killSwitchActive = requiredBool(Method::initialize, map, "killSwitchActive");
    if (const QVariant full = field(Method::initialize, map, "fullTunnel", QMetaType::Bool); full.isValid())
        answer.fullTunnel = full.toBool();
    return answer;
}

// Empty and zero fields are written too, because decode() refuses a map that lacks any of these
// keys. A key made required there has to be written here as well.
QVariantMap TunnelState::encode() const {
    QVariantMap map{{QStringLiteral("stage"), stage},
                    {QStringLiteral("location"), location},
                    {QStringLiteral("endpoint"), endpoint},
                    {QString::fromLatin1(TunnelCoverage::key), coverage},
                    {QStringLiteral("killSwitchActive"), killSwitchActive},
                    {QStringLiteral("stageSince"), stageSince},
                    {QStringLiteral("connectedAt"), connectedAt}};
    insertFlags(map, killSwitch);
    return map;
}

TunnelState TunnelState::decode(const QVariant& value) {
    const char* call = Method::state;
    const QVariantMap map = mapOf(call, value);
    const auto text = [&](const char* key) {
        return field(call, map, key, QMetaType::QString, true).toString();
    };
    const auto number = [&](const char* key) {
        return field(call, map, key, QMetaType::LongLong, true).toLongLong();
    };
    TunnelState state;
    state.stage = text("stage");
    state.location = text("location");
    state.connectedAt = number("connectedAt");
    state.killSwitchActive = requiredBool(call, map, "killSwitchActive");
    state.endpoint = text("endpoint");
    state.coverage = text(TunnelCoverage::key);
    state.stageSince = number("stageSince");
    // By position again: enabled, tunnelWanted, allowLocalNetworks, persistent. Here a missing
    // allowLocalNetworks throws instead of counting as true.
    state.killSwitch = {requiredBool(call, map, "killSwitch"), requiredBool(call, map, "tunnelWanted"),
                        requiredBool(call, map, "allowLocalNetworks"), requiredBool(call, map, "persistent")};
    return state;
}

} // namespace TunnelProtocol
