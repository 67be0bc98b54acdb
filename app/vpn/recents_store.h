#pragma once
// The recently used VPN locations, most recent first, kept in the per-user preferences store.

#include "platform/preferences_file.h"

#include <QObject>
#include <QStringList>
#include <optional>
#include <qcorotask.h>

class RecentsStore : public QObject {
    Q_OBJECT

public:
    static constexpr auto recentsKey = "recent_country_codes";
    static constexpr qsizetype maxEntries = 5;

    // The process-wide store, created on first use and never destroyed.
    static RecentsStore& instance();

    // A store over the given preferences (tests use a file of their own).
    explicit RecentsStore(PreferencesFile preferences = {}, QObject* parent = nullptr);

    // The cached list; the stored list is read only on the first call of a store.
    QCoro::Task<QStringList> load();

    // Moves (or adds) the code to the front, keeps at most five, stores the list (unless the file
    // holds that list already) and returns it.
    // Overlapping calls apply in call order: each starts from the list the previous one cached.
    QCoro::Task<QStringList> push(QString code);

signals:
    void recentsChanged(const QStringList& codes);

private:
    PreferencesFile m_preferences;
    std::optional<QStringList> m_cache;
};
