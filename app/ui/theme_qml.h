#pragma once
// QML registration of the theme pieces in app/home: the Theme singleton and the OrbGlow painter.

#include "ui/orb_glow.h"
#include "ui/theme.h"

#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

struct ThemeForeign {
    Q_GADGET
    QML_FOREIGN(Theme)
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON

public:
    static Theme* create(QQmlEngine*, QJSEngine*) { return new Theme(); }
};

struct OrbGlowForeign {
    Q_GADGET
    QML_FOREIGN(OrbGlow)
    QML_NAMED_ELEMENT(OrbGlow)
};
