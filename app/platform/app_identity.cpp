/*
 * Hands the fixed names to QCoreApplication, from which QStandardPaths derives its folders, so it
 * must run before they are looked up.
 */
#include "platform/app_identity.h"

#include <QCoreApplication>

namespace AppIdentity {

void apply() {
    QCoreApplication::setOrganizationName(QString::fromLatin1(organizationName));
    QCoreApplication::setOrganizationDomain(QStringLiteral("brantlow.com"));
    QCoreApplication::setApplicationName(QString::fromLatin1(applicationName));
}

} // namespace AppIdentity
