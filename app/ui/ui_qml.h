/*
 * Each struct carries the QML macros for a class declared elsewhere, so that class's own header
 * stays free of them. The singletons come in two kinds: Theme, Units, Icons and VerdictLook are
 * built by create with a plain new, while SnackBar and Dialogs hand out the object behind
 * instance(), which C++ code can reach as well. FocusInView and OrbGlow are registered as named
 * elements without a factory.
 */
#pragma once
// QML registration of the UI kit: the Theme, Units, Icons and VerdictLook singletons, the snack bar
// and dialog services, FocusInView and the OrbGlow painter.

#include "ui/dialogs.h"
#include "ui/focus_in_view.h"
#include "ui/icons.h"
#include "ui/orb_glow.h"
#include "ui/snack_bar.h"
#include "ui/theme.h"
#include "ui/units.h"
#include "ui/verdict_look.h"

#include <QJSEngine>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

struct ThemeForeign {
    Q_GADGET
    QML_FOREIGN(Theme)
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON

public:
    // The engine asks for this object when QML first uses the singleton and then owns it, so
    // nothing here deletes it.
    static Theme* create(QQmlEngine*, QJSEngine*) { return new Theme(); }
};

struct UnitsForeign {
    Q_GADGET
    QML_FOREIGN(Units)
    QML_NAMED_ELEMENT(Units)
    QML_SINGLETON

public:
    static Units* create(QQmlEngine*, QJSEngine*) { return new Units(); }
};

struct IconsForeign {
    Q_GADGET
    QML_FOREIGN(Icons)
    QML_NAMED_ELEMENT(Icons)
    QML_SINGLETON

public:
    static Icons* create(QQmlEngine*, QJSEngine*) { return new Icons(); }
};

struct VerdictLookForeign {
    Q_GADGET
    QML_FOREIGN(VerdictLook)
    QML_NAMED_ELEMENT(VerdictLook)
    QML_SINGLETON

public:
    static VerdictLook* create(QQmlEngine*, QJSEngine*) { return new VerdictLook(); }
};

struct SnackBarForeign {
    Q_GADGET
    QML_FOREIGN(SnackBar)
    QML_NAMED_ELEMENT(SnackBar)
    QML_SINGLETON

public:
    static SnackBar* create(QQmlEngine*, QJSEngine*) {
        // An engine takes ownership of what create returns and would delete it on shutdown.
        // Marking it as owned by C++ keeps instance() valid after that.
        QJSEngine::setObjectOwnership(&SnackBar::instance(), QJSEngine::CppOwnership);
        return &SnackBar::instance();
    }
};

struct DialogsForeign {
    Q_GADGET
    QML_FOREIGN(Dialogs)
    QML_NAMED_ELEMENT(Dialogs)
    QML_SINGLETON

public:
    static Dialogs* create(QQmlEngine*, QJSEngine*) {
        QJSEngine::setObjectOwnership(&Dialogs::instance(), QJSEngine::CppOwnership);
        return &Dialogs::instance();
    }
};

struct FocusInViewForeign {
    Q_GADGET
    QML_FOREIGN(FocusInView)
    QML_NAMED_ELEMENT(FocusInView)
};

struct OrbGlowForeign {
    Q_GADGET
    QML_FOREIGN(OrbGlow)
    QML_NAMED_ELEMENT(OrbGlow)
};
