#pragma once
// State of the quarantine screen: the files the quarantine holds, each with "Restore" (back to
// where it was found, or under a free name beside it when that place is taken) and "Delete for
// ever", both asked first.
#include "scan/quarantine_manifest.h"
#include "ui/dialogs.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class QuarantineScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table.")
    // [{id, title (the file's name), reason, path, date}]
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY entriesChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY entriesChanged)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(QString intro READ intro CONSTANT)
    // Why the quarantine cannot be used (an unsafe folder, an unreadable list); empty when it can.
    Q_PROPERTY(QString problem READ problem NOTIFY entriesChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    using Ask = std::function<QCoro::Task<std::optional<bool>>(const Dialogs::Question&)>;

    explicit QuarantineScreenState(QObject* parent = nullptr);
    // folder: the store's folder, empty for the app's own.
    QuarantineScreenState(QString folder, Ask ask, QObject* parent = nullptr);

    Q_INVOKABLE void reload();
    Q_INVOKABLE void restore(const QString& id);
    Q_INVOKABLE void deleteForever(const QString& id);

    QVariantList entries() const;
    bool loaded() const { return m_loaded; }
    bool empty() const { return m_loaded && m_problem.isEmpty() && m_entries.isEmpty(); }
    QString emptyText() const;
    QString intro() const;
    QString problem() const { return m_problem; }
    bool busy() const { return m_busy; }

signals:
    void entriesChanged();
    void busyChanged();

private:
    QCoro::Task<> load();
    // A copy of the entry, for the coroutine to keep.
    QCoro::Task<> restoreEntry(const QuarantineEntry entry);
    QCoro::Task<> deleteEntry(const QuarantineEntry entry);
    const QuarantineEntry* find(const QString& id) const;
    void setBusy(bool busy);

    QString m_folder;
    Ask m_ask;
    QList<QuarantineEntry> m_entries;
    QString m_problem;
    bool m_loaded = false;
    bool m_busy = false;
};
