#pragma once
// nft's own verdict on a ruleset text (`nft -c`), asked in a network namespace of its own so the
// machine's tables are never read or touched.
#include <QByteArray>
#include <QString>

struct NftCheck {
    int exitCode = -1; // -1 when nft could not be asked
    QByteArray output;
};

NftCheck nftCheck(const QString& text);
