#pragma once
// How a scan verdict looks on a result card: its colour and its icon.

#include "records/scan_verdict.h"

#include <QColor>
#include <QObject>
#include <QString>

struct VerdictStyle {
    QRgb color;
    QString glyph;
};

VerdictStyle verdictStyle(ScanVerdict verdict);

// The same for QML, by the verdict's code ("clean", "suspicious", "malicious", "unknown").
class VerdictLook : public QObject {
    Q_OBJECT
public:
    explicit VerdictLook(QObject* parent = nullptr)
        : QObject(parent) {}
    Q_INVOKABLE static QColor color(const QString& verdictCode);
    Q_INVOKABLE static QString glyph(const QString& verdictCode);
};
