/*
 * Exposes one constant text to QML, readable without any change signal.
 */
#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>
class ProbeItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text CONSTANT)
public:
    QString text() const { return QStringLiteral("probe"); }
};
