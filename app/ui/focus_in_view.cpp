/*
 * Follows two signals in a chain: the flickable's window change tells follow() which window to
 * watch, and that window's focus change runs reveal(). reveal() maps the focused item into content
 * coordinates and lets offsetShowing() work out each axis. Old connections are cut before new ones
 * are made, so a former flickable or window no longer causes scrolling.
 */
#include "ui/focus_in_view.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>

QQuickItem* FocusInView::flickable() const {
    return m_flickable;
}

void FocusInView::setFlickable(QQuickItem* flickable) {
    if (m_flickable == flickable) return;
    disconnect(m_windowChange);
    m_flickable = flickable;
    if (m_flickable)
        m_windowChange = connect(m_flickable, &QQuickItem::windowChanged, this, &FocusInView::follow);
    // The flickable may already be in a window, for which no change signal will come.
    follow(m_flickable ? m_flickable->window() : nullptr);
    emit flickableChanged();
}

void FocusInView::setMargin(qreal margin) {
    if (qFuzzyCompare(m_margin, margin)) return;
    m_margin = margin;
    emit marginChanged();
}

void FocusInView::follow(QQuickWindow* window) {
    if (m_window == window) return;
    disconnect(m_focusChange);
    m_window = window;
    if (m_window)
        m_focusChange = connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &FocusInView::reveal);
}

qreal FocusInView::offsetShowing(qreal offset, qreal view, qreal origin, qreal content, qreal start,
                                 qreal end) {
    // Content shorter than the view gives origin, which keeps the clamp's upper bound from falling
    // below its lower one.
    const qreal last = std::max(origin, origin + content - view);
    // A view of 100 at offset 50 shows 50 to 150: a part from 140 to 180 needs 180 - 100 = 80, one
    // from 30 to 60 needs 30.
    qreal wanted = offset;
    // A part taller than the view shows its start.
    if (end - start > view || start < offset)
        wanted = start;
    else if (end > offset + view)
        wanted = end - view;
    return std::clamp(wanted, origin, last);
}

void FocusInView::reveal() {
    if (!m_flickable || !m_window || !m_flickable->isVisible()) return;
    QQuickItem* focused = m_window->activeFocusItem();
    auto* content = m_flickable->property("contentItem").value<QQuickItem*>();
    // Focus elsewhere in the window, or on the content item itself, must not scroll this view.
    if (!focused || !content || focused == content || !content->isAncestorOf(focused)) return;
    const QRectF area = focused->mapRectToItem(content, QRectF(0, 0, focused->width(), focused->height()))
                            .adjusted(-m_margin, -m_margin, m_margin, m_margin);
    const auto scroll = [&](const char* offsetName, qreal view, const char* originName, const char* sizeName,
                            qreal start, qreal end) {
        const qreal offset = m_flickable->property(offsetName).toReal();
        const qreal wanted = offsetShowing(offset, view, m_flickable->property(originName).toReal(),
                                           m_flickable->property(sizeName).toReal(), start, end);
        // One is added because qFuzzyCompare does not work against 0, a common offset.
        if (!qFuzzyCompare(offset + 1, wanted + 1)) m_flickable->setProperty(offsetName, wanted);
    };
    scroll("contentY", m_flickable->height(), "originY", "contentHeight", area.top(), area.bottom());
    scroll("contentX", m_flickable->width(), "originX", "contentWidth", area.left(), area.right());
}
