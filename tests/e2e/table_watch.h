#pragma once

#include <QProcess>
#include <QStringList>

// Follows every nftables transaction in this namespace (`nft monitor`) and notes each one after
// which the kill switch's table was missing: one transaction that replaces the table leaves no
// gap, a delete followed by a later add does.
class TableWatch {
public:
    // present: whether the table is there now. Throws std::runtime_error when the monitor does not
    // start listening.
    explicit TableWatch(bool present);
    ~TableWatch();

    // Transactions seen since the watch started listening.
    int transactions();
    // The "# new generation …" line of each transaction that left the table missing.
    QStringList gaps();

private:
    void read();

    QProcess m_monitor;
    QByteArray m_buffer;
    bool m_present;
    bool m_listening = false;
    bool m_probed = false;
    int m_transactions = 0;
    QStringList m_gaps;
};
