// A server function's reply: the body decoded under each kind of media type, then read as the
// facade reads it (a 2xx answer's object, an error's text form).
#include "backend/function_exception.h"
#include "backend/function_reply.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const char* type :
         {"application/json", "application/problem+json", "application/octet-stream", "text/html"}) {
        const QVariant decoded = decodeFunctionBody(type, body);
        const FunctionResponse response{200, decoded};
        (void)response.object().value(QStringLiteral("error"));
        const FunctionException failure(size % 2 ? 500 : 404, decoded, QStringLiteral("Reason"));
        (void)failure.toString();
        (void)failure.error();
    }
    return 0;
}
