/*
 * The session bytes are kept in one of three places behind the same load, save and remove calls:
 * memory, the OS credential store or a file. The keychain store runs each operation as an
 * asynchronous job and hands over to a memory store when the credential store fails it. Once
 * m_fallback is set it stays set, and later calls go there first. Storage failures are logged or
 * read as no session, not thrown.
 */
#include "backend/session_store.h"

#include "platform/log.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;

QCoro::Task<std::optional<QByteArray>> MemorySessionStore::load() {
    // A copy: co_return of a member lvalue moves it out on this QCoro version.
    std::optional<QByteArray> data = m_data;
    co_return data;
}

QCoro::Task<> MemorySessionStore::save(QByteArray data) {
    m_data = std::move(data);
    co_return;
}

QCoro::Task<> MemorySessionStore::remove() {
    m_data.reset();
    co_return;
}

KeychainSessionStore::KeychainSessionStore(QString service, QString key)
    : m_service(std::move(service))
    , m_key(std::move(key)) {}

QString KeychainSessionStore::kind() const {
    // The answer can change from "keychain" to "memory" during a run, after a failed load or save.
    return m_fallback ? u"memory"_s : u"keychain"_s;
}

// Waits for a keychain job; an unreachable store switches this store to memory for the run.
template <typename Job> static QCoro::Task<QKeychain::Error> runJob(Job* job) {
    // The job must outlive its finished signal, since its error and data are read afterwards.
    job->setAutoDelete(false);
    // Keeps QtKeychain from falling back to plain-text settings when no secure backend exists.
    job->setInsecureFallback(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    const QKeychain::Error error = job->error();
    // Deletion waits for the event loop, so load can still read binaryData() right after this
    // returns; it must do so before suspending again.
    job->deleteLater();
    co_return error;
}

static bool storeUnreachable(QKeychain::Error error) {
    // EntryNotFound is left out: it is the normal answer before the first save and must not move
    // the store to memory.
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
           error == QKeychain::OtherError || error == QKeychain::AccessDenied ||
           error == QKeychain::AccessDeniedByUser;
}

QCoro::Task<std::optional<QByteArray>> KeychainSessionStore::load() {
    if (m_fallback) co_return co_await m_fallback->load();
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(m_key);
    const QKeychain::Error error = co_await runJob(job);
    if (error == QKeychain::NoError) co_return job->binaryData();
    if (storeUnreachable(error)) {
        qCWarning(lcBackend) << "credential store unreachable; the session is kept in memory for this run";
        m_fallback = std::make_unique<MemorySessionStore>();
    }
    co_return std::nullopt;
}

QCoro::Task<> KeychainSessionStore::save(QByteArray data) {
    if (m_fallback) co_return co_await m_fallback->save(std::move(data));
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(m_key);
    job->setBinaryData(data);
    const QKeychain::Error error = co_await runJob(job);
    // Stricter than load: any error switches to memory, since the new session would otherwise be
    // lost.
    if (error != QKeychain::NoError) {
        qCWarning(lcBackend) << "credential store refused the session; it is kept in memory for this run";
        m_fallback = std::make_unique<MemorySessionStore>();
        // data is still intact here because the job was given a copy.
        co_await m_fallback->save(std::move(data));
    }
}

QCoro::Task<> KeychainSessionStore::remove() {
    if (m_fallback) co_return co_await m_fallback->remove();
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(m_key);
    const QKeychain::Error error = co_await runJob(job);
    // An entry that is already gone counts as removed.
    if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
        qCWarning(lcBackend) << "credential store could not remove the session";
}

FileSessionStore::FileSessionStore(QString path)
    : m_path(std::move(path)) {
    qCWarning(lcBackend).noquote() << "session store: file" << m_path << "(PELMORA_SESSION_STORE=file)";
}

QCoro::Task<std::optional<QByteArray>> FileSessionStore::load() {
    QFile file(m_path);
    // A file that is missing or cannot be opened means no session; an empty file gives an empty
    // array instead.
    if (!file.open(QIODevice::ReadOnly)) co_return std::nullopt;
    co_return file.readAll();
}

QCoro::Task<> FileSessionStore::save(QByteArray data) {
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Applied at each save, so a folder that already existed is narrowed to the owner too.
    QFile::setPermissions(QFileInfo(m_path).absolutePath(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcBackend) << "cannot write the session file";
        co_return;
    }
    // Set before the data is written, so the bytes never sit in a file with wider permissions.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(data);
    // QSaveFile writes to a temporary file and replaces the target only here; a failed write also
    // makes commit fail and leaves the earlier session in place.
    if (!file.commit()) qCWarning(lcBackend) << "cannot write the session file";
    co_return;
}

QCoro::Task<> FileSessionStore::remove() {
    QFile::remove(m_path);
    co_return;
}
