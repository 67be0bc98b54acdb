// filter build … | filter query FILE HEX…: writes and reads "PLMB" malware filter files.
#include "cli_command.h"
#include "cli_text.h"
#include "platform/bounded_read.h"
#include "records/format_exception.h"
#include "scan/bloom.h"
#include "scan/data_files.h"
#include "scan/filter_writer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>
#include <istream>
#include <streambuf>
#include <system_error>
#include <unistd.h>

namespace {

// Far more than the digests of any real filter (a line is 65 bytes).
constexpr qint64 kInputLimit = 512 * 1024 * 1024;

// The lines read as a stream in place, not copied.
class ViewBuffer : public std::streambuf {
public:
    // The get area spans the caller's array directly, so the array must outlive this buffer and
    // must not be resized meanwhile. No refill is defined, so the stream ends after the last byte.
    explicit ViewBuffer(QByteArray& bytes) { setg(bytes.data(), bytes.data(), bytes.data() + bytes.size()); }
};

// Text that is not a whole number and values above max both end in usageError(), which throws, so
// the return is reached only with a valid value. With max 255, "255" passes and "256" is refused.
// The callers' limits all fit 32 bits, so the cast loses nothing.
quint32 number(cli::CliContext& ctx, const QString& flag, const QString& text, quint64 max) {
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    if (!ok || value > max) ctx.usageError(PelmoraCli::tr("%1 needs a number up to %2").arg(flag).arg(max));
    return quint32(value);
}

// Parses the options, reads all digests into memory, feeds them to the writer and only then
// touches the output file. Each stage reports its failure under its own code: "unreadable",
// "bad_digest" or "unwritable".
QJsonObject build(cli::CliContext& ctx, const QStringList& args) {
    scan::FilterShape shape;
    // "-" stands for standard input and applies when no file is named.
    QString input = QStringLiteral("-"), output;
    // Tracks that each option was given. For --built-at this is the only test, because 0 is an
    // accepted value there, while a zero hash or bit count is refused below.
    bool haveK = false, haveM = false, haveStamp = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == u"--hash-count" && hasValue) {
            // ++i steps over the value, so the loop does not read it again as an argument of its
            // own.
            shape.hashCount = number(ctx, arg, args[++i], 255);
            haveK = true;
        } else if (arg == u"--bits" && hasValue) {
            shape.bitCount = number(ctx, arg, args[++i], 0xFFFFFFFFu);
            haveM = true;
        } else if (arg == u"--built-at" && hasValue) {
            shape.builtAt = number(ctx, arg, args[++i], 0xFFFFFFFFu);
            haveStamp = true;
        } else if (arg == u"-o" && hasValue) {
            output = args[++i];
        } else {
            input = arg;
        }
    }
    if (!haveK || !haveM || !haveStamp || output.isEmpty() || shape.hashCount == 0 || shape.bitCount == 0)
        ctx.usageError(
            PelmoraCli::tr("filter build needs --hash-count K (1-255), --bits M (1 or more), --built-at N "
                           "and -o OUT"));
    const BoundedRead reader(kInputLimit);
    QByteArray lines;
    try {
        lines = input == u"-" ? reader.all(STDIN_FILENO) : reader.file(QFile::encodeName(input));
    } catch (const std::system_error& failure) {
        throw cli::CliFailure(QStringLiteral("unreadable"), std::nullopt,
                              "cannot read " + input + ": " + QString::fromUtf8(failure.code().message()));
    }
    scan::FilterWriter writer(shape);
    // The writer reads lines through view and in, so all three must stay alive until addLines()
    // returns.
    ViewBuffer view(lines);
    std::istream in(&view);
    try {
        writer.addLines(in);
    } catch (const std::runtime_error& failure) {
        throw cli::CliFailure(QStringLiteral("bad_digest"), std::nullopt, QString::fromUtf8(failure.what()));
    }
    const std::string bytes = writer.bytes();
    // Opening truncates the file, so it waits until every digest has been accepted: bad input
    // leaves an existing output as it was.
    QFile out(output);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        throw cli::CliFailure(QStringLiteral("unwritable"), std::nullopt, "cannot write " + output);
    ctx.say(PelmoraCli::tr("wrote %1: %2 digests, k = %3, m = %4")
                .arg(output)
                .arg(writer.members())
                .arg(shape.hashCount)
                .arg(shape.bitCount));
    // The bit count and build stamp can reach 4294967295, beyond a 32-bit int, hence qint64. The
    // hash count is at most 255 and fits an int.
    return {{"hashCount", int(shape.hashCount)},
            {"bitCount", qint64(shape.bitCount)},
            {"builtAt", qint64(shape.builtAt)},
            {"members", qint64(writer.members())}};
}

QJsonObject query(cli::CliContext& ctx, const QStringList& args) {
    if (args.size() < 2) ctx.usageError(PelmoraCli::tr("filter query takes a file and one or more digests"));
    QByteArray bytes;
    try {
        bytes = scan::readFilterFile(args.first());
    } catch (const std::runtime_error& failure) {
        throw cli::CliFailure(QStringLiteral("unreadable"), std::nullopt, QString::fromUtf8(failure.what()));
    }
    // Stands outside the try block, so an exception from parsing reaches the caller as it is, not
    // as "unreadable".
    const scan::Bloom bloom = scan::Bloom::parse(bytes);
    QJsonArray results;
    // One result per argument, in the order given, repeats included. As with any Bloom filter,
    // false means the digest is certainly absent, while true may be a false positive.
    for (const QString& hex : args.mid(1))
        results.append(QJsonObject{{"sha256", hex}, {"mightContain", bloom.mightContainHex(hex)}});
    const QJsonObject out{{"results", results}};
    if (!ctx.json()) // the answer is JSON in both modes
        QTextStream(stdout) << QJsonDocument(out).toJson(QJsonDocument::Compact) << Qt::endl;
    return out;
}

// value(0) gives an empty string when there are no arguments, so a bare "filter" falls through to
// the usage error. That call throws, so no co_return has to follow it.
QCoro::Task<QJsonObject> filter(cli::CliContext& ctx) {
    const QStringList& args = ctx.args();
    if (args.value(0) == u"build") co_return build(ctx, args.mid(1));
    if (args.value(0) == u"query") co_return query(ctx, args.mid(1));
    ctx.usageError(PelmoraCli::tr("filter build … or filter query …"));
}

} // namespace

PELMORA_CLI_COMMAND(
    "filter", "filter build --hash-count K --bits M --built-at N [FILE|-] -o OUT | filter query FILE HEX…",
    filter);
