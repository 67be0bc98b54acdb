// libFuzzer: arbitrary bytes through the request parser and, for every request it accepts, the
// whole router (gateway, auth, tables, functions, storage) against a scratch data folder.
#include "database.h"
#include "dev_server.h"
#include "function_registry.h"
#include "http_message.h"
#include "router.h"
#include "server_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

struct Backend {
    QTemporaryDir dir;
    devserver::DevServerConfig config;
    std::unique_ptr<devserver::Database> db;
    std::unique_ptr<devserver::ServerState> state;
    std::unique_ptr<devserver::Router> router;

    Backend() {
        config.dataDir = dir.path();
        QDir().mkpath(dir.path() + QStringLiteral("/storage/malware-db"));
        db = std::make_unique<devserver::Database>(dir.path() + QStringLiteral("/fuzz.sqlite3"));
        state = std::make_unique<devserver::ServerState>(config, *db);
        state->open();
        for (const auto& seed : devserver::FunctionRegistry::instance().seeds())
            seed({config, config.dataDir, dir.path() + QStringLiteral("/storage"), *db,
                  QStringLiteral("http://127.0.0.1:54321")});
        router = std::make_unique<devserver::Router>(config, *db, *state);
    }
};

Backend& backend() {
    static int argc = 1;
    static char name[] = "fuzz_http_request";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Backend instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Backend& b = backend();
    // The first byte picks how the input is cut into reads, as a socket would deliver it.
    const size_t chunk = size ? size_t(data[0] % 64) + 1 : 1;
    QByteArray buffer;
    devserver::HttpRequestParser parser;
    for (size_t offset = size ? 1 : 0; offset < size; offset += chunk) {
        buffer.append(reinterpret_cast<const char*>(data + offset),
                      qsizetype(std::min(chunk, size - offset)));
        for (bool more = true; more;) {
            switch (parser.feed(buffer)) {
            case devserver::HttpRequestParser::Outcome::Request: {
                const devserver::HttpRequest request = parser.take();
                // Requests pass the gateway so that the services behind it are reached too.
                devserver::HttpRequest keyed = request;
                keyed.headers.emplace_back("apikey", b.state->anonKey().toLatin1());
                QFuture<devserver::HttpResponse> reply = b.router->handle(keyed);
                while (!reply.isFinished())
                    QCoreApplication::processEvents();
                reply.result().serialize(keyed.keepAlive(), false);
                break;
            }
            case devserver::HttpRequestParser::Outcome::Failed:
                parser.failure().serialize(false, false);
                return 0;
            case devserver::HttpRequestParser::Outcome::Continue:
            case devserver::HttpRequestParser::Outcome::NeedMore:
                more = false;
                break;
            }
        }
    }
    return 0;
}
