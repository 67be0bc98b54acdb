#pragma once
// One page the navigator asks its stack to show: the stack's host pushes `source` with
// `properties` and answers with the page it made (none when it could not make one).

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class PageRequest : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The navigator makes the requests.")
    Q_PROPERTY(QUrl source READ source CONSTANT)
    Q_PROPERTY(QVariantMap properties READ properties CONSTANT)
    Q_PROPERTY(QQuickItem* page READ page WRITE setPage)

public:
    PageRequest(QUrl source, QVariantMap properties)
        : m_source(std::move(source))
        , m_properties(std::move(properties)) {}

    QUrl source() const { return m_source; }
    QVariantMap properties() const { return m_properties; }
    QQuickItem* page() const { return m_page; }
    void setPage(QQuickItem* page) { m_page = page; }

private:
    QUrl m_source;
    QVariantMap m_properties;
    QPointer<QQuickItem> m_page;
};
