/*
 * Offers four fixed strings to C++ and, as properties, to QML. They are CONSTANT, so bindings need
 * no change signals, and the private constructor leaves instance() as the way in.
 */
#pragma once

#include <QObject>
#include <QString>

// The version name and build number fixed at build time.
class PackageInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString appName READ appName CONSTANT)
    Q_PROPERTY(QString packageName READ packageName CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString buildNumber READ buildNumber CONSTANT)

public:
    static PackageInfo& instance();

    QString appName() const;
    QString packageName() const;
    QString version() const;
    QString buildNumber() const;

private:
    PackageInfo() = default;
};
