/*
 * Looks up the app's icon in the desktop theme, with the bundled badge as fallback.
 */
#include "app_icon.h"

#include "platform/app_identity.h"

namespace AppIcon {

QIcon icon() {
    return QIcon::fromTheme(QString::fromLatin1(AppIdentity::identifier),
                            QIcon(QString::fromLatin1(badgeResource)));
}

} // namespace AppIcon
