/*
 * Registers existing service classes as QML singletons without putting QML macros into the classes
 * themselves. When an engine first needs a singleton, it calls the matching create(), which passes
 * the service's instance through shared() and returns it. C++ and every QML engine therefore work
 * on the same object.
 */
#pragma once

// QML faces of the platform services: each is the service's one instance, owned by C++.

#include "platform/feedback.h"
#include "platform/file_picker.h"
#include "platform/package_info.h"
#include "platform/share.h"
#include "platform/url_opener.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

namespace platform_qml {

// An engine may otherwise take ownership of what create() returns and delete it on shutdown,
// leaving instance() with a dangling object. Ownership is set before the pointer is handed over.
template <typename Service> Service* shared(Service& service) {
    QJSEngine::setObjectOwnership(&service, QJSEngine::CppOwnership);
    return &service;
}

} // namespace platform_qml

struct FeedbackForeign {
    Q_GADGET
    QML_FOREIGN(Feedback)
    QML_NAMED_ELEMENT(Feedback)
    QML_SINGLETON

public:
    // The engine arguments are ignored because the instance does not depend on the engine.
    static Feedback* create(QQmlEngine*, QJSEngine*) { return platform_qml::shared(Feedback::instance()); }
};

struct FilePickerForeign {
    Q_GADGET
    QML_FOREIGN(FilePicker)
    QML_NAMED_ELEMENT(FilePicker)
    QML_SINGLETON

public:
    static FilePicker* create(QQmlEngine*, QJSEngine*) {
        return platform_qml::shared(FilePicker::instance());
    }
};

struct PackageInfoForeign {
    Q_GADGET
    QML_FOREIGN(PackageInfo)
    QML_NAMED_ELEMENT(PackageInfo)
    QML_SINGLETON

public:
    static PackageInfo* create(QQmlEngine*, QJSEngine*) {
        return platform_qml::shared(PackageInfo::instance());
    }
};

struct ShareForeign {
    Q_GADGET
    QML_FOREIGN(Share)
    QML_NAMED_ELEMENT(Share)
    QML_SINGLETON

public:
    static Share* create(QQmlEngine*, QJSEngine*) { return platform_qml::shared(Share::instance()); }
};

struct UrlOpenerForeign {
    Q_GADGET
    QML_FOREIGN(UrlOpener)
    QML_NAMED_ELEMENT(UrlOpener)
    QML_SINGLETON

public:
    static UrlOpener* create(QQmlEngine*, QJSEngine*) { return platform_qml::shared(UrlOpener::instance()); }
};
