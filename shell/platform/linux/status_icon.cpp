/*
 * Keeps a tray icon, its tooltip and its menu in step with the connection shown in the window. The
 * constructor builds the whole menu once; follow() then attaches to the current VpnConnection, and
 * refresh() rewrites texts, colours and visibility from it whenever one of its signals fires. Menu
 * clicks go back to that connection through toggle() and goTo(), while showing the window and
 * quitting are passed on as signals. With no connection the menu stays, with its connection
 * actions disabled.
 */
#include "platform/linux/status_icon.h"

#include "app_icon.h"
#include "desktop/desktop_texts.h"
#include "home/home_look.h"
#include "ui/theme.h"
#include "vpn/shown_connection.h"
#include "vpn/vpn_connection.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {

QPixmap drawIcon(const QColor& tone, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer badge{QString::fromLatin1(AppIcon::badgeResource)};
    badge.render(&painter, QRectF(0, 0, size, size));
    // The state dot sits on the badge's lower right corner with a dark ring to stand out.
    const QRectF dot(size * 0.52, size * 0.52, size * 0.46, size * 0.46);
    // Sizes are fractions of the icon: at 64 pixels the dot runs from 33.28 to 62.72 with a ring
    // 3.84 wide.
    painter.setPen(QPen(QColor::fromRgba(Palette::pageBackground), size * 0.06));
    painter.setBrush(tone);
    painter.drawEllipse(dot);
    return pixmap;
}

} // namespace

StatusIcon::StatusIcon(QObject* parent)
    : QObject(parent) {
    m_state = m_menu.addAction(QString());
    // This entry only displays the state, so it cannot be clicked.
    m_state->setEnabled(false);
    m_toggle = m_menu.addAction(QString(), this, &StatusIcon::toggle);
    m_recentsTop = m_menu.addSeparator();
    // A fixed set of entries is made once and reused; refresh() fills the ones needed and hides
    // the rest.
    for (int i = 0; i < maxRecents; ++i) {
        QAction* recent = m_menu.addAction(QString());
        // The code is read at the click, so the entry follows whatever location refresh() last
        // stored in it.
        connect(recent, &QAction::triggered, this, [this, recent] { goTo(recent->data().toString()); });
        m_recents.append(recent);
    }
    m_menu.addSeparator();
    m_menu.addAction(DesktopTexts::showWindow(), this, &StatusIcon::showWindowRequested);
    m_menu.addAction(DesktopTexts::quit(), this, &StatusIcon::quitRequested);
    m_tray.setContextMenu(&m_menu);
    connect(&m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Other reasons are left alone, among them Context, which belongs to the menu.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            emit showWindowRequested();
    });
    connect(&ShownConnection::instance(), &ShownConnection::changed, this, &StatusIcon::follow);
    // The signal reports later changes only, so the connection already there is picked up here.
    follow();
}

QIcon StatusIcon::iconFor(const QColor& tone) {
    QIcon icon;
    for (const int size : {16, 22, 32, 48, 64})
        icon.addPixmap(drawIcon(tone, size));
    return icon;
}

void StatusIcon::follow() {
    // Without this the previous connection, if still alive, would go on triggering refresh().
    for (const auto& connection : std::as_const(m_followed))
        disconnect(connection);
    m_followed.clear();
    m_connection = ShownConnection::instance().connection();
    if (m_connection)
        for (const auto signal :
             {&VpnConnection::stageChanged, &VpnConnection::startingChanged, &VpnConnection::selectedChanged,
              &VpnConnection::recentsChanged, &VpnConnection::blockedTextChanged})
            m_followed.append(connect(m_connection, signal, this, &StatusIcon::refresh));
    refresh();
}

void StatusIcon::refresh() {
    // The pill's own rules, so the icon and the window never disagree.
    const ConnectionView view = m_connection
                                    ? ConnectionView{m_connection->isConnected(), m_connection->isBusy(),
                                                     m_connection->selected().name, QString()}
                                    : ConnectionView{false, false, QString(), QString()};
    const QString blocked = m_connection ? m_connection->blockedText() : QString();
    const QString line = HomeLook::pillText(view, blocked);
    const QColor tone = HomeLook::statusTone(view, blocked);
    // Drawing five pixmaps is skipped while the colour stays the same; the null test makes sure
    // the first call sets an icon.
    if (tone != m_tone || m_tray.icon().isNull()) m_tray.setIcon(iconFor(tone));
    m_tone = tone;
    m_tray.setToolTip(line);
    m_state->setText(line);
    // No connection counts as busy, which disables the toggle.
    const bool busy = !m_connection || m_connection->isBusy();
    m_toggle->setText(m_connection && m_connection->isConnected() ? DesktopTexts::disconnect()
                                                                  : DesktopTexts::connect());
    m_toggle->setEnabled(!busy);
    const QList<Country> recents = m_connection ? m_connection->recents() : QList<Country>();
    m_recentsTop->setVisible(!recents.isEmpty());
    for (int i = 0; i < maxRecents; ++i) {
        QAction* action = m_recents.at(i);
        // With two recents, entries 0 and 1 show and 2 to 4 are hidden; recents past the fifth are
        // not listed.
        action->setVisible(i < recents.size());
        if (i >= recents.size()) continue;
        action->setText(DesktopTexts::recentLocation(recents.at(i).flag, recents.at(i).name));
        action->setData(recents.at(i).code);
        action->setEnabled(!busy);
    }
}

void StatusIcon::toggle() {
    if (m_connection) m_connection->toggle();
}

// Connected: switch (the connection reconnects there). Otherwise select it and connect.
void StatusIcon::goTo(const QString& code) {
    // Tested again at the click, as the connection may have gone or become busy since the menu was
    // drawn.
    if (!m_connection || m_connection->isBusy()) return;
    // Read before the switch, which may change the state; toggling a live connection would end it
    // instead of moving it.
    const bool connected = m_connection->isConnected();
    m_connection->switchLocation(code);
    if (!connected) m_connection->toggle();
}
