#pragma once
// What the field-lab benchmarks share: the lab built around the program, rounds alternating
// between pelmora-tunneld and a bare wg-quick, and their medians.
#include "e2e_network.h"
#include "field_lab.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace labbench {

inline double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Bench is made from (const E2eNetwork&, FieldLab&, const QTemporaryDir&); its throughService()
// and bare() each measure one round in milliseconds. Usage: PROGRAM [ROUNDS], 10 by default.
template <typename Bench> int run(int argc, char** argv, const char* program) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10;
    if (rounds <= 0) {
        std::fprintf(stderr, "usage: %s [ROUNDS]\n", program);
        return 2;
    }
    if (!E2eNetwork::insideClientNamespace()) {
        if (QString reason = E2eNetwork::unavailableReason();
            !reason.isEmpty() || !(reason = FieldLab::unavailableReason()).isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", program, qPrintable(reason));
            return 1;
        }
        const int result = E2eNetwork::runInClientNamespace(app.arguments().mid(1), 1200000);
        FieldLab::removeNamespaces(QString::number(QCoreApplication::applicationPid() % 100000));
        return result;
    }
    try {
        const E2eNetwork net = E2eNetwork::fromEnvironment();
        FieldLab lab(net);
        QTemporaryDir dir;
        Bench bench(net, lab, dir);
        QList<double> service;
        QList<double> bare;
        for (int round = 0; round < rounds; ++round) {
            service << bench.throughService();
            bare << bench.bare();
            std::printf("round %d: service %.0f ms, bare wg-quick %.0f ms\n", round + 1, service.last(),
                        bare.last());
            std::fflush(stdout);
        }
        std::printf("median over %d rounds: pelmora-tunneld %.0f ms, bare wg-quick %.0f ms\n", rounds,
                    median(service), median(bare));
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", program, failure.what());
        return 1;
    }
}

} // namespace labbench
