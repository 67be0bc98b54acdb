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
    // "1.0.0 (1)": the version name and, in brackets, the build number.
    QString versionText() const;
    // The program's answer to --version: the app's name and the version text.
    QString versionLine() const;

private:
    PackageInfo() = default;
};
