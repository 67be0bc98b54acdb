#pragma once

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <optional>

// The deep-link source: the link the application was launched with, and the links that arrive
// later (a second launch hands its link to the running instance).
class DeepLinks : public QObject {
    Q_OBJECT

public:
    static DeepLinks& instance();

    // The first command-line argument that reads as an absolute link ("dovuvevude://scan"),
    // never a file path or an option.
    static std::optional<QUrl> linkFromArguments(const QStringList& arguments);

    void setInitialLink(const std::optional<QUrl>& link) { m_initial = link; }
    std::optional<QUrl> initialLink() const { return m_initial; }
    QCoro::Task<std::optional<QUrl>> getInitialLink() const;

    // A later link; announced as linkReceived.
    void deliver(const QUrl& link);

signals:
    void linkReceived(const QUrl& link);

private:
    DeepLinks() = default;

    std::optional<QUrl> m_initial;
};
