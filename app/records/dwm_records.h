#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The dark web monitor's records, parsed from the "dwm-list" and "dwm-check-password" answers.
// Each fromJson validates every key of its table and throws FormatException at the first failure.

struct DwmAsset {
    QString kind;
    QString value;
    QString status;

    static DwmAsset fromJson(const QJsonObject& object);
};

struct DwmHit {
    QString breachName;
    std::optional<QString> breachTitle;
    std::optional<QDateTime> breachDate;
    QStringList dataClasses;

    static DwmHit fromJson(const QJsonObject& object);
};

struct DwmSummary {
    bool enabled = false;
    int totalHits = 0;
    QList<DwmAsset> assets;
    QList<DwmHit> hits;

    static DwmSummary fromJson(const QJsonObject& object);
};

struct PasswordCheckResult {
    int count = 0;
    bool leaked = false;

    static PasswordCheckResult fromJson(const QJsonObject& object);
};
