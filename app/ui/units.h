/*
 * Keeps each measure once, as a compile-time integer in UnitScale, and offers the same numbers to
 * QML as read-only properties of Units. C++ code can use a constant directly, even where a
 * constant expression is needed, while a QML binding reads a property, which calls a getter that
 * returns the constant. Units holds no data of its own, so any two instances answer alike. The one
 * piece of logic is the test that compares a window width with the desktop breakpoint, so that C++
 * and QML share one rule for choosing the layout.
 */
#pragma once
// The shared measures of every screen: the spacing scale, corner radii, the type scale, icon sizes
// and the width at which the window switches from the phone layout to the desktop one. Screens take
// sizes from here (Units.spacingL, Units.fontBody, …), never as literals.

#include <QObject>

namespace UnitScale {
// The scale goes up in steps of 4 as far as 24, then jumps by 8 to 32. Being inline constexpr, a
// constant can sit in this header and be included from many sources without a duplicate definition
// at link time. The values are compiled into their users, so a change here takes effect only where
// the including sources are rebuilt.
inline constexpr int spacingXs = 4;
inline constexpr int spacingS = 8;
inline constexpr int spacingM = 12;
inline constexpr int spacingL = 16;
inline constexpr int spacingXl = 20;
inline constexpr int spacingXxl = 24;
inline constexpr int spacingHuge = 32;

// Radii rise with the name order, from 10 to 22. A corner is a full half circle once its radius
// reaches half the height of the shape: radiusButton at 16 does that for a shape 32 high, while on
// one of controlHeight, 48, it leaves 16 of straight edge between the corners.
inline constexpr int radiusSmall = 10;
inline constexpr int radiusMedium = 12;
inline constexpr int radiusField = 14;
inline constexpr int radiusButton = 16;
inline constexpr int radiusCard = 22;

// Neighbouring sizes differ by only 1 from 10 to 16 and by 2 from 16 to 24, so a small edit can
// make two roles equal or swap their order. Keep the list ascending when a size changes.
inline constexpr int fontMicro = 10;
inline constexpr int fontCaption = 11;
inline constexpr int fontFootnote = 12;
inline constexpr int fontSmall = 13;
inline constexpr int fontBody = 14;
inline constexpr int fontLabel = 15;
inline constexpr int fontCallout = 16;
inline constexpr int fontSubhead = 18;
inline constexpr int fontTitle = 20;
inline constexpr int fontTitleLarge = 22;
inline constexpr int fontHeading = 24;
inline constexpr int fontDisplay = 28;
inline constexpr int fontHero = 30;

// These four stay between 16 and 28, close to the text sizes. iconSmall equals fontCallout,
// iconMedium equals fontTitle and iconHuge equals fontDisplay, but the numbers are written
// separately, so changing a font size does not move the icon size with it.
inline constexpr int iconSmall = 16;
inline constexpr int iconMedium = 20;
inline constexpr int iconLarge = 22;
inline constexpr int iconHuge = 28;

// Nearly twice iconHuge, and set apart from the run above because it does not continue its small
// steps.
inline constexpr int iconHero = 52;

// Widest centred column of a page: the Threat Protection screen, then the scanning screens.
inline constexpr int columnWide = 620;
// profileColumnWidth has the same value, 560, but neither is derived from the other. Changing one
// leaves the other as it is.
inline constexpr int columnNarrow = 560;
// The hero emblem: its disc, the thin ring round it and the halo's whole extent.
inline constexpr int heroDisc = 112;
// The three hero extents are full widths, not radii, and must stay in the order disc, ring, halo
// for each to show outside the one before. With a shared centre, the ring reaches (126 - 112) / 2
// = 7 beyond the disc and the halo (220 - 126) / 2 = 47 beyond the ring.
inline constexpr int heroRing = 126;
inline constexpr int heroHalo = 220;
// A round badge on a card (the scan card's shield).
inline constexpr int badge = 56;

// Controls and fields differ by 2, so one of each placed side by side does not line up at both top
// and bottom without an explicit height.
inline constexpr int controlHeight = 48;
inline constexpr int fieldHeight = 50;
inline constexpr int topBarHeight = 56;
// The widest the centred column of the security and the profile screen grows.
inline constexpr int securityColumnWidth = 520;
inline constexpr int profileColumnWidth = 560;

// At this width or more the window shows the desktop layout (side rail); below it the phone one.
inline constexpr int desktopBreakpoint = 920;
// A snack bar stays this long unless a screen asks for another duration.
inline constexpr int snackBarMs = 4000;
} // namespace UnitScale

// A measure appears here three times: as a UnitScale constant, as a Q_PROPERTY and as a getter.
// Adding or renaming one means changing all three, since moc binds the property to the getter by
// name. CONSTANT promises QML that the value stays the same for the life of the object, so
// bindings do not wait for a change signal. A measure that could vary at run time would need a
// NOTIFY signal instead.
class Units : public QObject {
    Q_OBJECT
    Q_PROPERTY(int spacingXs READ spacingXs CONSTANT)
    Q_PROPERTY(int spacingS READ spacingS CONSTANT)
    Q_PROPERTY(int spacingM READ spacingM CONSTANT)
    Q_PROPERTY(int spacingL READ spacingL CONSTANT)
    Q_PROPERTY(int spacingXl READ spacingXl CONSTANT)
    Q_PROPERTY(int spacingXxl READ spacingXxl CONSTANT)
    Q_PROPERTY(int spacingHuge READ spacingHuge CONSTANT)
    Q_PROPERTY(int radiusSmall READ radiusSmall CONSTANT)
    Q_PROPERTY(int radiusMedium READ radiusMedium CONSTANT)
    Q_PROPERTY(int radiusField READ radiusField CONSTANT)
    Q_PROPERTY(int radiusButton READ radiusButton CONSTANT)
    Q_PROPERTY(int radiusCard READ radiusCard CONSTANT)
    Q_PROPERTY(int fontMicro READ fontMicro CONSTANT)
    Q_PROPERTY(int fontCaption READ fontCaption CONSTANT)
    Q_PROPERTY(int fontFootnote READ fontFootnote CONSTANT)
    Q_PROPERTY(int fontSmall READ fontSmall CONSTANT)
    Q_PROPERTY(int fontBody READ fontBody CONSTANT)
    Q_PROPERTY(int fontLabel READ fontLabel CONSTANT)
    Q_PROPERTY(int fontCallout READ fontCallout CONSTANT)
    Q_PROPERTY(int fontSubhead READ fontSubhead CONSTANT)
    Q_PROPERTY(int fontTitle READ fontTitle CONSTANT)
    Q_PROPERTY(int fontTitleLarge READ fontTitleLarge CONSTANT)
    Q_PROPERTY(int fontHeading READ fontHeading CONSTANT)
    Q_PROPERTY(int fontDisplay READ fontDisplay CONSTANT)
    Q_PROPERTY(int fontHero READ fontHero CONSTANT)
    Q_PROPERTY(int iconSmall READ iconSmall CONSTANT)
    Q_PROPERTY(int iconMedium READ iconMedium CONSTANT)
    Q_PROPERTY(int iconLarge READ iconLarge CONSTANT)
    Q_PROPERTY(int iconHuge READ iconHuge CONSTANT)
    Q_PROPERTY(int iconHero READ iconHero CONSTANT)
    Q_PROPERTY(int columnWide READ columnWide CONSTANT)
    Q_PROPERTY(int columnNarrow READ columnNarrow CONSTANT)
    Q_PROPERTY(int heroDisc READ heroDisc CONSTANT)
    Q_PROPERTY(int heroRing READ heroRing CONSTANT)
    Q_PROPERTY(int heroHalo READ heroHalo CONSTANT)
    Q_PROPERTY(int badge READ badge CONSTANT)
    Q_PROPERTY(int controlHeight READ controlHeight CONSTANT)
    Q_PROPERTY(int fieldHeight READ fieldHeight CONSTANT)
    Q_PROPERTY(int topBarHeight READ topBarHeight CONSTANT)
    Q_PROPERTY(int securityColumnWidth READ securityColumnWidth CONSTANT)
    Q_PROPERTY(int profileColumnWidth READ profileColumnWidth CONSTANT)
    Q_PROPERTY(int desktopBreakpoint READ desktopBreakpoint CONSTANT)
    Q_PROPERTY(int snackBarMs READ snackBarMs CONSTANT)

public:
    explicit Units(QObject* parent = nullptr)
        : QObject(parent) {}

    // The UnitScale:: prefix is needed in each getter: inside the class the bare name means the
    // member function itself, not the constant.
    int spacingXs() const { return UnitScale::spacingXs; }
    int spacingS() const { return UnitScale::spacingS; }
    int spacingM() const { return UnitScale::spacingM; }
    int spacingL() const { return UnitScale::spacingL; }
    int spacingXl() const { return UnitScale::spacingXl; }
    int spacingXxl() const { return UnitScale::spacingXxl; }
    int spacingHuge() const { return UnitScale::spacingHuge; }
    int radiusSmall() const { return UnitScale::radiusSmall; }
    int radiusMedium() const { return UnitScale::radiusMedium; }
    int radiusField() const { return UnitScale::radiusField; }
    int radiusButton() const { return UnitScale::radiusButton; }
    int radiusCard() const { return UnitScale::radiusCard; }
    int fontMicro() const { return UnitScale::fontMicro; }
    int fontCaption() const { return UnitScale::fontCaption; }
    int fontFootnote() const { return UnitScale::fontFootnote; }
    int fontSmall() const { return UnitScale::fontSmall; }
    int fontBody() const { return UnitScale::fontBody; }
    int fontLabel() const { return UnitScale::fontLabel; }
    int fontCallout() const { return UnitScale::fontCallout; }
    int fontSubhead() const { return UnitScale::fontSubhead; }
    int fontTitle() const { return UnitScale::fontTitle; }
    int fontTitleLarge() const { return UnitScale::fontTitleLarge; }
    int fontHeading() const { return UnitScale::fontHeading; }
    int fontDisplay() const { return UnitScale::fontDisplay; }
    int fontHero() const { return UnitScale::fontHero; }
    int iconSmall() const { return UnitScale::iconSmall; }
    int iconMedium() const { return UnitScale::iconMedium; }
    int iconLarge() const { return UnitScale::iconLarge; }
    int iconHuge() const { return UnitScale::iconHuge; }
    int iconHero() const { return UnitScale::iconHero; }
    int columnWide() const { return UnitScale::columnWide; }
    int columnNarrow() const { return UnitScale::columnNarrow; }
    int heroDisc() const { return UnitScale::heroDisc; }
    int heroRing() const { return UnitScale::heroRing; }
    int heroHalo() const { return UnitScale::heroHalo; }
    int badge() const { return UnitScale::badge; }
    int controlHeight() const { return UnitScale::controlHeight; }
    int fieldHeight() const { return UnitScale::fieldHeight; }
    int topBarHeight() const { return UnitScale::topBarHeight; }
    int securityColumnWidth() const { return UnitScale::securityColumnWidth; }
    int profileColumnWidth() const { return UnitScale::profileColumnWidth; }
    // The layout test takes a qreal, so fractional widths are compared without rounding: 919.5 is
    // still the phone layout and exactly 920 is the desktop one.
    int desktopBreakpoint() const { return UnitScale::desktopBreakpoint; }
    int snackBarMs() const { return UnitScale::snackBarMs; }

    // True when a window of this width shows the desktop layout.
    Q_INVOKABLE static bool isDesktopWidth(qreal width) { return width >= UnitScale::desktopBreakpoint; }
};
