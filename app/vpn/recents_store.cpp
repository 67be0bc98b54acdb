#include "vpn/recents_store.h"

RecentsStore& RecentsStore::instance() {
    static RecentsStore* store = new RecentsStore();
    return *store;
}

RecentsStore::RecentsStore(PreferencesFile preferences, QObject* parent)
    : QObject(parent)
    , m_preferences(std::move(preferences)) {}

QCoro::Task<QStringList> RecentsStore::load() {
    if (!m_cache) {
        const auto settings = m_preferences.open();
        PreferencesFile::checkReadable(*settings);
        m_cache = settings->value(QLatin1String(recentsKey), QStringList{}).toStringList();
    }
    // The task moves what it returns, so it gets its own copy of the cache.
    QStringList codes = *m_cache;
    co_return codes;
}

QCoro::Task<QStringList> RecentsStore::push(QString code) {
    const auto settings = m_preferences.open();
    const QStringList stored = settings->value(QLatin1String(recentsKey), QStringList{}).toStringList();
    QStringList codes;
    if (m_cache) {
        codes = *m_cache;
    } else {
        PreferencesFile::checkReadable(*settings);
        codes = stored;
    }
    codes.removeOne(code);
    codes.prepend(code);
    if (codes.size() > maxEntries) codes.resize(maxEntries);
    // The cache is replaced before the write so an overlapping push starts from this list.
    m_cache = codes;
    emit recentsChanged(codes);
    // The same location again (the usual reconnect) leaves the file as it is: no write, no sync.
    if (codes == stored && settings->status() == QSettings::NoError) co_return codes;
    settings->setValue(QLatin1String(recentsKey), codes);
    PreferencesFile::commit(*settings);
    co_return codes;
}
