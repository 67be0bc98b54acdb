/*
 * Keeps the last update found and announces changes of what the home shows for it. The banner
 * depends on both the status and the dismissal, so each change compares it before and after.
 */
#include "settings/update_notice.h"

#include <QPointer>

namespace {

bool dismissedThisRun = false;

} // namespace

UpdateNotice::UpdateNotice(QObject* parent)
    : QObject(parent)
    , m_status(UpdateStatus::noUpdate(UpdateService::defaultDownloadUrl())) {}

QCoro::Task<> UpdateNotice::check() {
    QPointer self = this;
    const UpdateStatus status = co_await UpdateService::instance().check();
    if (!self || status.kind == UpdateKind::none || status == m_status) co_return;
    const bool banner = showsBanner();
    m_status = status;
    emit statusChanged();
    if (banner != showsBanner()) emit showsBannerChanged();
}

bool UpdateNotice::dismissed() const {
    return dismissedThisRun;
}

void UpdateNotice::dismiss() {
    if (dismissedThisRun) return;
    // During a mandatory update the banner is already hidden, so dismissing changes only the flag.
    const bool banner = showsBanner();
    dismissedThisRun = true;
    emit dismissedChanged();
    if (banner != showsBanner()) emit showsBannerChanged();
}
