#pragma once
// What the tour checks in every picture it takes: no text elided that may not be, and every text
// readable on what is drawn under it (WCAG AA).

#include <QColor>
#include <QImage>
#include <QList>
#include <QQuickWindow>
#include <QStringList>

namespace tour {

// One text whose contrast was measured in a picture.
struct Measurement {
    QString text;
    QString place; // the QML type it belongs to
    QColor drawn;  // its colour as drawn, opacity applied
    QColor background;
    double ratio = 0;
    double needed = 0;
};

struct Audit {
    QStringList faults; // one line per text at fault, naming the text and the fault
    QList<Measurement> measured;
};

Audit auditWindow(QQuickWindow* window, const QImage& image);

} // namespace tour
