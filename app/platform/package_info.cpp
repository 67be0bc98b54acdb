/*
 * Each basic getter builds its string from a compile-time constant; versionText joins version and
 * buildNumber, and versionLine puts appName in front of that.
 */
#include "platform/package_info.h"

#include "build_config.h"
#include "platform/app_identity.h"

PackageInfo& PackageInfo::instance() {
    static PackageInfo* const info = new PackageInfo;
    return *info;
}

QString PackageInfo::appName() const {
    return QString::fromLatin1(AppIdentity::applicationName);
}

QString PackageInfo::packageName() const {
    return QString::fromLatin1(AppIdentity::identifier);
}

QString PackageInfo::version() const {
    return QStringLiteral(PELMORA_VERSION_NAME);
}

QString PackageInfo::buildNumber() const {
    // The macro must expand to a quoted literal, since QStringLiteral does not accept a bare
    // number.
    return QStringLiteral(PELMORA_BUILD_NUMBER);
}

QString PackageInfo::versionText() const {
    return version() + QStringLiteral(" (") + buildNumber() + u')';
}

QString PackageInfo::versionLine() const {
    return appName() + u' ' + versionText();
}
