// pelmora-devserver: the local backend. Prints only where its dev-config.json is.
#include "dev_server.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        // The program name is dropped. Parsing stays inside the try so that a DevServerError
        // thrown there ends in a message and exit code 2.
        const devserver::DevServerConfig config =
            devserver::DevServerConfig::fromArguments(app.arguments().mid(1));
        if (config.help) {
            out << devserver::DevServerConfig::helpText();
            return 0;
        }
        devserver::DevServer server(config);
        server.start();
        // QHostAddress parses only literal addresses, so the name "localhost" needs its own test.
        // The warning goes to stderr, which leaves stdout to the path.
        if (!QHostAddress(config.host).isLoopback() && config.host != QLatin1String("localhost"))
            err << "pelmora-devserver: warning: listening on " << config.host
                << ", reachable from other machines over plain http" << Qt::endl;
        // Printed after start() has returned, and flushed by endl so that a waiting reader gets
        // it.
        out << server.devConfigPath() << Qt::endl;
        return app.exec();
    } catch (const devserver::DevServerError& failure) {
        err << "pelmora-devserver: " << failure.what() << Qt::endl;
        return 2;
    }
}
