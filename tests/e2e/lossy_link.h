#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A link that loses and delays frames, for kernels without netem: a tap device in each of two
// namespaces, each tap on a vde_switch run in its namespace, and a wirefilter between the two
// switches. Both directions lose and wait alike. The processes end and their sockets' folder goes
// with the link; what a crashed run left, removeLeftovers finds by the run's tag.
class LossyLink {
public:
    struct Shape {
        double lossPercent = 0;
        int delayMs = 0;
        // The delay varies evenly by this much either way.
        int jitterMs = 0;
    };

    // The taps exist (down, without addresses) once this returns; throws std::runtime_error with
    // what failed.
    LossyLink(const QString& tag, const QString& namespaceA, const QString& tapA, const QString& namespaceB,
              const QString& tapB, Shape shape);
    ~LossyLink();
    LossyLink(const LossyLink&) = delete;
    LossyLink& operator=(const LossyLink&) = delete;

    // Why no such link can be made here (vde_switch or wirefilter missing), or empty.
    static QString unavailableReason();
    // The sockets' folders a run with this tag left behind.
    static void removeLeftovers(const QString& tag);

private:
    QProcess* launch(const QString& ns, const QStringList& command);
    void tearDown();

    QTemporaryDir m_sockets;
    QList<QProcess*> m_processes;
};
