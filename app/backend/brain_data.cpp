/*
 * Breach monitoring and the threat protection switch are served by two routes. The monitor calls
 * post a small JSON body to a server function and parse or check the reply, while the switch is
 * read and written directly in the table row whose id is the current user's. Reading the switch
 * falls back to enabled, but writing it needs a session.
 */
#include "backend/backend_client.h"
#include "backend/brain.h"

#include <openssl/evp.h>

using namespace Qt::StringLiterals;

namespace {
const QString unknownCode = u"unknown"_s;
const QString profilesTable = u"profiles"_s;
const QString threatColumn = u"threat_protection_enabled"_s;
} // namespace

QCoro::Task<DwmSummary> Brain::listBreaches() {
    const QJsonObject body{{u"ack"_s, false}};
    const FunctionResponse response = co_await invokeFunction(u"dwm-list"_s, body);
    co_return DwmSummary::fromJson(acceptObject(response, unknownCode));
}

QCoro::Task<> Brain::addBreachEmail(QString email) {
    const QJsonObject body{{u"kind"_s, u"email"_s}, {u"email"_s, email}};
    const FunctionResponse response = co_await invokeFunction(u"dwm-add-asset"_s, body);
    // No body is read on success, so a plain status check takes the place of acceptObject.
    if (response.status != 200) throw replyError(response, unknownCode);
}

std::pair<QString, QString> Brain::passwordDigestParts(const QString& password) {
    const QByteArray bytes = password.toUtf8();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest returns 1 on success and sets length to the bytes written, 20 for SHA-1.
    if (EVP_Digest(bytes.constData(), static_cast<size_t>(bytes.size()), digest, &length, EVP_sha1(),
                   nullptr) != 1)
        throw std::runtime_error("SHA-1 is not available");
    const QString hex = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest), static_cast<int>(length)).toHex().toUpper());
    // 20 bytes give 40 hex digits, split 5 and 35: "password" hashes to 5BAA61E4..., so the prefix
    // is "5BAA6" and the suffix starts with "1E4".
    return {hex.left(5), hex.mid(5)};
}

QCoro::Task<PasswordCheckResult> Brain::checkPassword(QString password) {
    const auto [prefix, suffix] = passwordDigestParts(password);
    const QJsonObject body{{u"prefix"_s, prefix}, {u"suffix"_s, suffix}};
    const FunctionResponse response = co_await invokeFunction(u"dwm-check-password"_s, body);
    co_return PasswordCheckResult::fromJson(acceptObject(response, unknownCode));
}

QCoro::Task<bool> Brain::getThreatProtectionEnabled() {
    const auto user = currentUser();
    // Without a user there is no row to ask for, so the default applies and no request is sent.
    if (!user) co_return true;
    const EqFilters own{{u"id"_s, user->id}};
    const std::optional<QJsonObject> row =
        co_await client().tables().selectMaybeSingle(profilesTable, threatColumn, own);
    if (!row) co_return true;
    const QJsonValue value = row->value(threatColumn);
    // Only an explicit JSON false turns the switch off; null, a missing column or another type
    // reads as enabled.
    co_return !(value.isBool() && !value.toBool());
}

QCoro::Task<> Brain::setThreatProtection(bool enabled) {
    const auto user = currentUser();
    if (!user) throw BrainException(401, u"no_session"_s);
    const QJsonObject values{{threatColumn, enabled}};
    const EqFilters own{{u"id"_s, user->id}};
    co_await client().tables().update(profilesTable, values, own);
}
