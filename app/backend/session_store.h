#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

// Where the backend session is kept between runs. Implementations never log what they store.
class SessionStore {
public:
    virtual ~SessionStore() = default;
    virtual QCoro::Task<std::optional<QByteArray>> load() = 0;
    virtual QCoro::Task<> save(QByteArray data) = 0;
    virtual QCoro::Task<> remove() = 0;
    virtual QString kind() const = 0;
};

// For the run only.
class MemorySessionStore : public SessionStore {
public:
    QCoro::Task<std::optional<QByteArray>> load() override;
    QCoro::Task<> save(QByteArray data) override;
    QCoro::Task<> remove() override;
    QString kind() const override { return QStringLiteral("memory"); }

private:
    std::optional<QByteArray> m_data;
};

// The OS credential store; when it cannot be reached the session falls back to memory for the run.
class KeychainSessionStore : public SessionStore {
public:
    KeychainSessionStore(QString service, QString key);
    QCoro::Task<std::optional<QByteArray>> load() override;
    QCoro::Task<> save(QByteArray data) override;
    QCoro::Task<> remove() override;
    QString kind() const override;

private:
    QString m_service;
    QString m_key;
    std::unique_ptr<MemorySessionStore> m_fallback;
};

// Opt-in for headless machines: a 0600 file in the user's private config folder.
class FileSessionStore : public SessionStore {
public:
    explicit FileSessionStore(QString path);
    QCoro::Task<std::optional<QByteArray>> load() override;
    QCoro::Task<> save(QByteArray data) override;
    QCoro::Task<> remove() override;
    QString kind() const override { return QStringLiteral("file"); }
    QString path() const { return m_path; }

private:
    QString m_path;
};
