// The baseline of the command-line benchmark: a bare Qt Core program with the CLI's shape. It
// parses the same global options, then prints one JSON object: for --help the command list, for
// "scan-folder DIR" the number of files it finds under DIR.
#include <QCoreApplication>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    bool help = false;
    QString command;
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == QLatin1String("--help")) {
            help = true;
        } else if (!arg.startsWith(QLatin1String("--"))) {
            command = arg;
            rest = arguments.mid(i + 1);
            break;
        }
    }
    QJsonObject result;
    if (help || command.isEmpty()) {
        result.insert(QStringLiteral("commands"), QJsonArray{QStringLiteral("scan-folder DIR")});
    } else if (command == QLatin1String("scan-folder") && rest.size() == 1) {
        qint64 files = 0;
        for (QDirIterator it(rest.first(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
             it.hasNext(); it.next())
            ++files;
        result.insert(QStringLiteral("files"), files);
    } else {
        result.insert(QStringLiteral("error"), QStringLiteral("usage"));
    }
    QTextStream(stdout) << QJsonDocument(result).toJson(QJsonDocument::Compact) << Qt::endl;
    return result.contains(QStringLiteral("error")) ? 1 : 0;
}
