#pragma once
// The locations page: the query and the two lists of the catalogue it matches. Picking an
// available location closes the page with its code; coming-soon locations cannot be picked.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class LocationsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table.")
    Q_PROPERTY(QString currentCode READ currentCode CONSTANT)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QVariantList available READ available NOTIFY queryChanged)
    Q_PROPERTY(QVariantList comingSoon READ comingSoon NOTIFY queryChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY queryChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY queryChanged)
    Q_PROPERTY(QString availableTitle READ availableTitle CONSTANT)
    Q_PROPERTY(QString comingSoonTitle READ comingSoonTitle CONSTANT)

public:
    explicit LocationsScreenState(QString currentCode, QObject* parent = nullptr);
    // From the page's arguments: {"currentCode": code}.
    static QObject* fromArgs(const QVariantMap& args);

    QString currentCode() const { return m_currentCode; }
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    QVariantList available() const;
    QVariantList comingSoon() const;
    bool isEmpty() const;
    QString emptyText() const;
    static QString availableTitle();
    static QString comingSoonTitle();

    // Closes the page answering the code of an available location; any other code does nothing.
    Q_INVOKABLE void pick(const QString& code);
    // Closes the page answering nothing.
    Q_INVOKABLE void back();

signals:
    void queryChanged();
    // The page closes with this answer (a code, or nothing).
    void answered(const QVariant& result);

private:
    QString m_currentCode;
    QString m_query;
};
