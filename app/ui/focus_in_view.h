#pragma once
// Scrolls a Flickable (or a ScrollView's) so that the item the keyboard moves to inside it is
// shown whole: Tab never lands on a control below the fold (registered in ui_qml.h).

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>

class QQuickWindow;

class FocusInView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQuickItem* flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)
    // Room kept between the focused item and the view's edge.
    Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY marginChanged)

public:
    using QObject::QObject;

    QQuickItem* flickable() const;
    void setFlickable(QQuickItem* flickable);
    qreal margin() const { return m_margin; }
    void setMargin(qreal margin);

    // The content offset (contentY or contentX) that shows [start, end) of the content in a view
    // of this size: unchanged when it is already shown, else the nearest, kept within the content.
    static qreal offsetShowing(qreal offset, qreal view, qreal origin, qreal content, qreal start, qreal end);

signals:
    void flickableChanged();
    void marginChanged();

private:
    void follow(QQuickWindow* window);
    void reveal();

    QPointer<QQuickItem> m_flickable;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowChange;
    QMetaObject::Connection m_focusChange;
    qreal m_margin = 16;
};
