/*
 * Words the update banner and the blocking gate, and opens the download link. The free functions
 * do the work on an UpdateStatus; the UpdatePrompts methods take the map form that QML holds,
 * convert it with fromMap() and pass it on.
 */
#include "settings/update_prompts.h"

#include "platform/link_rule.h"
#include "platform/url_opener.h"
#include "settings/update_service.h"

#include <QCoreApplication>
#include <QUrl>

namespace {

// Turns the nulls written by UpdateStatus::toVariantMap() back into absent texts.
std::optional<QString> optionalText(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return std::nullopt;
    return value.toString();
}

// The kind is not carried over and stays none, so texts built from this result must not depend on
// it.
UpdateStatus fromMap(const QVariantMap& status) {
    UpdateStatus result;
    result.url = status.value(QStringLiteral("url")).toString();
    result.latestName = optionalText(status.value(QStringLiteral("latestName")));
    result.notes = optionalText(status.value(QStringLiteral("notes")));
    return result;
}

} // namespace

void openDownload(const QString& url) {
    // Strict parsing rejects a malformed link where the default mode would try to repair it.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid()) return;
    // A link of another kind is no link: the button still leads to the product's download page.
    UrlOpener::instance().openUrl(link_rule::isWebLink(parsed) ? parsed
                                                               : QUrl(UpdateService::defaultDownloadUrl()));
}

QString updateBannerText(const UpdateStatus& status) {
    QString text = QCoreApplication::translate("UpdatePrompts", "A new version of Pelmora is available");
    // The next part begins with the full stop, so the name fits in before it: "available (v1.2).
    // Update for…".
    if (status.latestName) text += QStringLiteral(" (v") + *status.latestName + QStringLiteral(")");
    return text +
           QCoreApplication::translate("UpdatePrompts", ". Update for the latest fixes and protection.");
}

QString updateGateBody(const UpdateStatus& status) {
    // Blank notes fall back to the standard text, so the gate always gives a reason.
    if (status.notes && !status.notes->trimmed().isEmpty()) return *status.notes;
    return QCoreApplication::translate("UpdatePrompts",
                                       "A newer version of Pelmora is needed to keep your connection secure. "
                                       "Download the update to continue.");
}

QString UpdatePrompts::bannerText(const QVariantMap& status) {
    return updateBannerText(fromMap(status));
}

QString UpdatePrompts::gateBody(const QVariantMap& status) {
    return updateGateBody(fromMap(status));
}

// The leading colons pick the free function; without them the method would call itself.
void UpdatePrompts::openDownload(const QString& url) {
    ::openDownload(url);
}
