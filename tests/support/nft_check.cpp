/*
 * Pipes the ruleset text to nft and returns its exit code with both output streams merged.
 */
#include "support/nft_check.h"

#include <QProcess>

NftCheck nftCheck(const QString& text) {
    QProcess nft;
    nft.setProcessChannelMode(QProcess::MergedChannels);
    nft.start(QStringLiteral("unshare"), {QStringLiteral("--net"), QStringLiteral("nft"),
                                          QStringLiteral("-c"), QStringLiteral("-f"), QStringLiteral("-")});
    nft.write(text.toUtf8());
    // End of input marks the ruleset as complete; nft would otherwise keep reading until the
    // timeout.
    nft.closeWriteChannel();
    if (!nft.waitForFinished(10000)) {
        nft.kill();
        return {-1, "nft did not finish"};
    }
    return {nft.exitStatus() == QProcess::NormalExit ? nft.exitCode() : -1, nft.readAll()};
}
