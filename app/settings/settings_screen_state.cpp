/*
 * Backs the settings page: it holds the switch value, the busy flag and the version text, and
 * builds the texts and links the rows use. Changes go through setters that signal only on a real
 * difference. Two pieces of work outlive the call that starts them: storing auto-connect, which
 * never touches the page again, and the update check, which has to make sure the page still exists
 * when its answer comes.
 */
#include "settings/settings_screen_state.h"

#include "platform/app_settings.h"
#include "platform/feedback.h"
#include "platform/log.h"
#include "platform/notices.h"
#include "platform/package_info.h"
#include "platform/settings_store.h"
#include "platform/share.h"
#include "platform/url_opener.h"
#include "settings/update_prompts.h"

#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

namespace {

// Stored in the background: nothing waits for it and a failure has no message of its own.
QCoro::Task<> storeAutoConnect(SettingsStore* store, bool value) {
    // No caller awaits this task, so an exception has to be caught here to be noticed at all. Only
    // the store is used, not the page, so the page may close while the write is under way.
    try {
        co_await store->setAutoConnect(value);
    } catch (const std::exception& failure) {
        qCWarning(lcSettings) << "auto-connect was not stored:" << failure.what();
    }
}

} // namespace

SettingsScreenState::SettingsScreenState()
    : SettingsScreenState(SettingsStore::instance()) {}

SettingsScreenState::SettingsScreenState(SettingsStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_autoConnect(store.autoConnect()) {
    // The package information arrives after the page is up, and only while it is.
    QTimer::singleShot(0, this, &SettingsScreenState::readPackageInfo);
}

void SettingsScreenState::readPackageInfo() {
    const QString text = PackageInfo::instance().versionText();
    // When the real version equals the initial text, nothing changes and no signal is sent.
    if (text == m_versionText) return;
    m_versionText = text;
    emit versionTextChanged();
}

void SettingsScreenState::setAutoConnect(bool value) {
    Feedback::instance().selectionClick();
    // Setting the value already shown sends no signal, but it still gives feedback and is still
    // stored.
    if (value != m_autoConnect) {
        m_autoConnect = value;
        emit autoConnectChanged();
    }
    storeAutoConnect(&m_store, value);
}

void SettingsScreenState::shareApp() {
    Feedback::instance().selectionClick();
    Share::instance().share(shareText(), shareSubject());
}

void SettingsScreenState::openUrl(const QUrl& url) {
    Feedback::instance().selectionClick();
    UrlOpener::instance().openUrl(url);
}

void SettingsScreenState::checkForUpdates() {
    // The flag is set before the coroutine starts and cleared once the answer is in, so a second
    // tap in between returns without feedback or a new request.
    if (m_checking) return;
    Feedback::instance().selectionClick();
    setChecking(true);
    runCheck();
}

QCoro::Task<> SettingsScreenState::runCheck() {
    // Taken before the first suspension, because afterwards "this" may no longer exist.
    QPointer self = this;
    const UpdateStatus status = co_await UpdateService::instance().check();
    // A page closed meanwhile drops the answer.
    if (!self) co_return;
    // Cleared before the dialog is asked, so the row does not keep saying "Checking…" while the
    // question waits for an answer.
    setChecking(false);
    // Only the absence of an update is told apart here; an available and a mandatory one lead to
    // the same question.
    if (status.kind == UpdateKind::none) {
        Notices::instance().tell(upToDateText());
        co_return;
    }
    const std::optional<bool> answer = co_await Dialogs::instance().ask(updateQuestion(status));
    // A dialog closed without an answer counts as "Later". From the question on, the code uses
    // only the local status and no members, so the page needs no second check after this wait.
    if (!answer.value_or(false)) co_return;
    openDownload(status.url);
}

void SettingsScreenState::setChecking(bool checking) {
    if (checking == m_checking) return;
    m_checking = checking;
    emit checkingChanged();
}

QString SettingsScreenState::checkSubtitle() const {
    return m_checking ? tr("Checking…") : tr("Make sure you have the latest version.");
}

QString SettingsScreenState::aboutSubtitle() const {
    // Two lines in one string; the version part is why this property follows versionTextChanged.
    return tr("Version %1").arg(m_versionText) + u'\n' + tr("Made with care by Brantlow.");
}

QString SettingsScreenState::supportEmail() const {
    return AppSettings::instance().supportEmail();
}

QString SettingsScreenState::footer() const {
    return tr("Pelmora VPN is published by Brantlow. All rights reserved.");
}

QUrl SettingsScreenState::supportUrl() const {
    // The subject is written already percent-encoded, since it is joined into the link as raw
    // text.
    return QUrl(QStringLiteral("mailto:") + supportEmail() +
                QStringLiteral("?subject=Pelmora%20VPN%20support"));
}

QUrl SettingsScreenState::privacyUrl() const {
    return QUrl(AppSettings::instance().siteUrl() + QStringLiteral("/privacy"));
}

QUrl SettingsScreenState::termsUrl() const {
    return QUrl(AppSettings::instance().siteUrl() + QStringLiteral("/terms"));
}

QString SettingsScreenState::storeUrl() {
    return AppSettings::instance().storeUrl();
}

QUrl SettingsScreenState::reviewUrl(const QString& storeUrl) {
    QUrl url(storeUrl);
    // Starting from the link's existing query keeps its items: "id=5" becomes
    // "id=5&action=write-review".
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("action"), QStringLiteral("write-review"));
    url.setQuery(query);
    return url;
}

QString SettingsScreenState::rateSubtitle(Desktop desktop, const QString& storeUrl) {
    if (reviewsInAppStore(desktop)) return tr("Enjoying Pelmora? Leave a review on the App Store.");
    // Only the host of the store link is shown, without scheme or path.
    return tr("Enjoying Pelmora? Leave a review on %1.").arg(QUrl(storeUrl).host());
}

QString SettingsScreenState::shareText() {
    return tr("Check out Pelmora VPN — a private, fast VPN that blocks ads, trackers and scam sites. %1")
        .arg(AppSettings::instance().siteUrl());
}

QString SettingsScreenState::shareSubject() {
    return tr("Pelmora VPN");
}

QString SettingsScreenState::upToDateText() {
    return tr("You're on the latest version of Pelmora.");
}

Dialogs::Question SettingsScreenState::updateQuestion(const UpdateStatus& status) {
    const QString title =
        status.latestName ? tr("Update available (v%1)").arg(*status.latestName) : tr("Update available");
    // Notes made of nothing but whitespace count as missing, so the dialog does not open with a
    // blank body. The trimming serves this test only; real notes are shown as they came.
    const bool hasNotes = status.notes && !status.notes->trimmed().isEmpty();
    const QString body =
        hasNotes
            ? *status.notes
            : tr("A newer version of Pelmora is available. Download it for the latest fixes and protection.");
    return {title, body, tr("Later"), tr("Download"), Dialogs::Strong};
}
