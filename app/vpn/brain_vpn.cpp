#include "vpn/brain_vpn.h"

#include "backend/brain.h"
#include "records/format_exception.h"

#include <QJsonObject>

namespace {

constexpr auto functionName = "get-vpn-config";

} // namespace

QCoro::Task<VpnConfig> getVpnConfig(Brain& brain, QString countryCode) {
    QJsonObject body;
    body.insert(QStringLiteral("country_code"), countryCode);
    std::optional<FunctionResponse> response;
    try {
        const QString name = QString::fromLatin1(functionName);
        response = co_await brain.invokeFunction(name, body);
    } catch (const FunctionException& failure) {
        // Only a refusal by the function becomes a BrainException; a transport failure (status 0)
        // is not the backend's answer and passes on as it is.
        if (failure.status() == 0) throw;
        throw Brain::convertFunctionError(failure);
    }
    const QJsonObject answer = Brain::acceptObject(*response);
    for (const char* field : {"country_code", "endpoint", "wg_quick_config", "clientid"})
        if (!answer.value(QLatin1String(field)).isString())
            throw FormatException(QStringLiteral("%1: \"%2\" is missing or not a text")
                                      .arg(QLatin1String(functionName), QLatin1String(field)));
    co_return VpnConfig{answer.value(QLatin1String("endpoint")).toString(),
                        answer.value(QLatin1String("wg_quick_config")).toString()};
}
