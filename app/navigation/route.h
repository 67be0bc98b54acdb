#pragma once
// Every screen the app can show, by name: the two screens of the gate and the pages pushed on the
// root navigator (and shown embedded in the home's rail and tabs). The route table says which QML
// file and which state class each one has.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Route {
Q_NAMESPACE
QML_ELEMENT

enum Name {
    Home,
    Auth,
    Locations,
    Profile,
    Settings,
    Scanner,
    ThreatProtection,
    Security,
    DeviceScan,
    Products,
    Quarantine,
};
Q_ENUM_NS(Name)
} // namespace Route
