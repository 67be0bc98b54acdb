#pragma once
// What the tour checks in every picture it takes: no text elided that may not be, and every text
// readable on what is drawn under it (WCAG AA).

#include <QImage>
#include <QQuickWindow>
#include <QStringList>

namespace tour {

// One line per text at fault, naming the text and the measured fault; adds the number of texts
// whose contrast was measured to `measured`.
QStringList auditWindow(QQuickWindow* window, const QImage& image, int& measured);

} // namespace tour
