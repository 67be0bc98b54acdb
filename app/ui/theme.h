#pragma once
// The one dark look of the app: palette roles, type, shapes and the shared easing.
// Every screen takes its colours from here, so a role always means the same thing.

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QString>

// Declared only, since a pointer is enough here; includers are spared the Qt Quick window header.
class QQuickWindow;

namespace Palette {
inline constexpr QRgb pageBackground = 0xFF0B0B0F;
inline constexpr QRgb card = 0xFF16161C;
inline constexpr QRgb raised = 0xFF1E1E26;
inline constexpr QRgb hairline = 0x12FFFFFF;
inline constexpr QRgb faintFill = 0x0AFFFFFF;
inline constexpr QRgb textPrimary = 0xFFF4F5F7;
inline constexpr QRgb textSecondary = 0xFFA0A4AD;
// Muted and faint are lighter than the 0xFF6E727C and 0xFF4A4D55 first drawn: those fell short of
// 4.5:1 on cards, raised tiles and hovered rows.
inline constexpr QRgb textMuted = 0xFF9498A2;
inline constexpr QRgb textFaint = 0xFF8A8E98;
// Besides being a QML colour, this fills buttons and highlights in the palette and is the base of
// Theme::outline().
inline constexpr QRgb primary = 0xFF2563EB;
inline constexpr QRgb onPrimary = 0xFFFFFFFF;
inline constexpr QRgb secondaryBlue = 0xFF4B7BFF;
// Black, unlike the white onPrimary, because secondaryBlue is the lighter of the two blues.
inline constexpr QRgb onSecondary = 0xFF000000;
inline constexpr QRgb brightBlue = 0xFF3B82F6;
inline constexpr QRgb deepBlue = 0xFF1D4ED8;
inline constexpr QRgb statusGood = 0xFF21C982;
inline constexpr QRgb statusBusy = 0xFFFFB155;
inline constexpr QRgb statusBad = 0xFFFF5A5F;
inline constexpr QRgb onError = 0xFF000000;
// threatTint and deviceScanTint are defined from this value, so a change here shifts both.
inline constexpr QRgb darkWebPurple = 0xFF6E2BD9;
inline constexpr QRgb darkWebViolet = 0xFFB14CFF;
inline constexpr QRgb darkWebMagenta = 0xFF8B2DFF;
inline constexpr QRgb errorSnackBar = 0xFF3A0F12;
// The open-lock badge of the home's hero, top to bottom.
inline constexpr QRgb heroIdleTop = 0xFFFF8A4E;
inline constexpr QRgb heroIdleBottom = 0xFFE0512B;

// Screen background gradient, top to bottom (stops 0, 0.5, 1).
inline constexpr QRgb backgroundTop = 0xFF101013;
// Equal to pageBackground but written out separately, so changing one does not change the other.
inline constexpr QRgb backgroundMiddle = 0xFF0B0B0F;
inline constexpr QRgb backgroundBottom = 0xFF08080B;

// Tint bands of the screens that have one.
inline constexpr QRgb threatTint = darkWebPurple;
inline constexpr QRgb deviceScanTint = darkWebPurple;
// An alias: it follows secondaryBlue when that colour changes.
inline constexpr QRgb scannerTint = secondaryBlue;
// A value of its own, not tied to any of the blues above.
inline constexpr QRgb securityTint = 0xFF1E5BD6;
} // namespace Palette

namespace ThemeMetrics {
inline constexpr qreal hairlineWidth = 0.6;    // pelmoraHairline, widened by atLeastOneDevicePixel
inline constexpr qreal glassBorderWidth = 0.8; // PelmoraGlass outline, likewise
inline constexpr qreal cardRadius = 22;
// Meant to exceed half of a control's height. Qt Quick's Rectangle limits a radius to half its
// shorter side, so an element 40 high gets round ends of radius 20.
inline constexpr qreal pillRadius = 999;
inline constexpr qreal buttonRadius = 16;
inline constexpr int buttonLabelPixelSize = 15;
inline constexpr qreal buttonLabelLetterSpacing = -0.1;
// Theme::outline() applies this to primary, giving an alpha of about 82 of 255.
inline constexpr qreal outlineOpacity = 0.32;
inline constexpr qreal tintBandHeight = 260;
inline constexpr qreal tintBandOpacity = 0.22;
// In milliseconds; it sets only the duration, while the shape of the motion comes from
// pelmoraEasing().
inline constexpr int themeAnimationMs = 200;
} // namespace ThemeMetrics

// A line width in points, widened to one device pixel of the least dense screen: a line thinner
// than a device pixel covers no pixel centre at some positions and is then not drawn at all.
qreal atLeastOneDevicePixel(qreal width);

// The cubic (0.16, 1.0, 0.3, 1.0) used for selection and state changes.
QEasingCurve pelmoraEasing();

// The UI font family: the system UI font on macOS, Inter elsewhere.
QString pelmoraFontFamily();
// A const char* rather than a QString, so it can be a compile-time constant; Theme::iconFont()
// converts it for QML.
inline constexpr auto iconFontFamily = "Material Icons";

// The system's fixed-pitch family, for text typed character by character (a password).
QString pelmoraMonoFontFamily();

// The app-wide palette and font that Qt Quick Controls pick up.
struct PelmoraThemeData {
    // Has separate colours for disabled controls, while active and inactive ones share theirs.
    QPalette palette;
    // The family from pelmoraFontFamily() at 14 pixels.
    QFont font;
};
// Builds a new value on each call, so a caller may alter its copy without affecting others.
PelmoraThemeData pelmoraTheme();

// Installs pelmoraTheme() application-wide; call before the first control is created.
void applyPelmoraTheme();

// Gives a window's controls the theme's palette (Quick Controls take their palette from the
// window, not from the application).
void applyPelmoraTheme(QQuickWindow* window);

// The palette as QML reads it: Theme.card, Theme.easing, Theme.fontFamily, … (registered in
// ui_qml.h).
class Theme : public QObject {
    Q_OBJECT
    Q_PROPERTY(QColor pageBackground READ pageBackground CONSTANT)
    Q_PROPERTY(QColor card READ card CONSTANT)
    Q_PROPERTY(QColor raised READ raised CONSTANT)
    Q_PROPERTY(QColor hairline READ hairline CONSTANT)
    Q_PROPERTY(QColor faintFill READ faintFill CONSTANT)
    Q_PROPERTY(QColor textPrimary READ textPrimary CONSTANT)
    Q_PROPERTY(QColor textSecondary READ textSecondary CONSTANT)
    Q_PROPERTY(QColor textMuted READ textMuted CONSTANT)
    Q_PROPERTY(QColor textFaint READ textFaint CONSTANT)
    Q_PROPERTY(QColor primary READ primary CONSTANT)
    Q_PROPERTY(QColor onPrimary READ onPrimary CONSTANT)
    Q_PROPERTY(QColor onSecondary READ onSecondary CONSTANT)
    Q_PROPERTY(QColor secondaryBlue READ secondaryBlue CONSTANT)
    Q_PROPERTY(QColor brightBlue READ brightBlue CONSTANT)
    Q_PROPERTY(QColor deepBlue READ deepBlue CONSTANT)
    Q_PROPERTY(QColor statusGood READ statusGood CONSTANT)
    Q_PROPERTY(QColor statusBusy READ statusBusy CONSTANT)
    Q_PROPERTY(QColor statusBad READ statusBad CONSTANT)
    Q_PROPERTY(QColor darkWebPurple READ darkWebPurple CONSTANT)
    Q_PROPERTY(QColor darkWebViolet READ darkWebViolet CONSTANT)
    Q_PROPERTY(QColor darkWebMagenta READ darkWebMagenta CONSTANT)
    Q_PROPERTY(QColor errorSnackBar READ errorSnackBar CONSTANT)
    Q_PROPERTY(QColor heroIdleTop READ heroIdleTop CONSTANT)
    Q_PROPERTY(QColor heroIdleBottom READ heroIdleBottom CONSTANT)
    Q_PROPERTY(QColor backgroundTop READ backgroundTop CONSTANT)
    Q_PROPERTY(QColor backgroundMiddle READ backgroundMiddle CONSTANT)
    Q_PROPERTY(QColor backgroundBottom READ backgroundBottom CONSTANT)
    Q_PROPERTY(QColor threatTint READ threatTint CONSTANT)
    Q_PROPERTY(QColor deviceScanTint READ deviceScanTint CONSTANT)
    Q_PROPERTY(QColor scannerTint READ scannerTint CONSTANT)
    Q_PROPERTY(QColor securityTint READ securityTint CONSTANT)
    Q_PROPERTY(qreal hairlineWidth READ hairlineWidth CONSTANT)
    Q_PROPERTY(qreal glassBorderWidth READ glassBorderWidth CONSTANT)
    Q_PROPERTY(qreal cardRadius READ cardRadius CONSTANT)
    Q_PROPERTY(qreal pillRadius READ pillRadius CONSTANT)
    Q_PROPERTY(qreal buttonRadius READ buttonRadius CONSTANT)
    Q_PROPERTY(int buttonLabelPixelSize READ buttonLabelPixelSize CONSTANT)
    Q_PROPERTY(qreal buttonLabelLetterSpacing READ buttonLabelLetterSpacing CONSTANT)
    Q_PROPERTY(QColor outline READ outline CONSTANT)
    Q_PROPERTY(qreal tintBandHeight READ tintBandHeight CONSTANT)
    Q_PROPERTY(qreal tintBandOpacity READ tintBandOpacity CONSTANT)
    Q_PROPERTY(int themeAnimationMs READ themeAnimationMs CONSTANT)
    Q_PROPERTY(QEasingCurve easing READ easing CONSTANT)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString iconFontFamily READ iconFont CONSTANT)
    Q_PROPERTY(QString monoFontFamily READ monoFontFamily CONSTANT)

public:
    explicit Theme(QObject* parent = nullptr)
        : QObject(parent) {}

    // Keeps the alpha byte, so hairline and faintFill stay translucent.
    static QColor color(QRgb argb) { return QColor::fromRgba(argb); }

    QColor pageBackground() const { return color(Palette::pageBackground); }
    QColor card() const { return color(Palette::card); }
    QColor raised() const { return color(Palette::raised); }
    QColor hairline() const { return color(Palette::hairline); }
    QColor faintFill() const { return color(Palette::faintFill); }
    QColor textPrimary() const { return color(Palette::textPrimary); }
    QColor textSecondary() const { return color(Palette::textSecondary); }
    QColor textMuted() const { return color(Palette::textMuted); }
    QColor textFaint() const { return color(Palette::textFaint); }
    QColor primary() const { return color(Palette::primary); }
    QColor onPrimary() const { return color(Palette::onPrimary); }
    QColor onSecondary() const { return color(Palette::onSecondary); }
    QColor secondaryBlue() const { return color(Palette::secondaryBlue); }
    QColor brightBlue() const { return color(Palette::brightBlue); }
    QColor deepBlue() const { return color(Palette::deepBlue); }
    QColor statusGood() const { return color(Palette::statusGood); }
    QColor statusBusy() const { return color(Palette::statusBusy); }
    QColor statusBad() const { return color(Palette::statusBad); }
    QColor darkWebPurple() const { return color(Palette::darkWebPurple); }
    QColor darkWebViolet() const { return color(Palette::darkWebViolet); }
    QColor darkWebMagenta() const { return color(Palette::darkWebMagenta); }
    QColor errorSnackBar() const { return color(Palette::errorSnackBar); }
    QColor heroIdleTop() const { return color(Palette::heroIdleTop); }
    QColor heroIdleBottom() const { return color(Palette::heroIdleBottom); }
    QColor backgroundTop() const { return color(Palette::backgroundTop); }
    QColor backgroundMiddle() const { return color(Palette::backgroundMiddle); }
    QColor backgroundBottom() const { return color(Palette::backgroundBottom); }
    QColor threatTint() const { return color(Palette::threatTint); }
    QColor deviceScanTint() const { return color(Palette::deviceScanTint); }
    QColor scannerTint() const { return color(Palette::scannerTint); }
    QColor securityTint() const { return color(Palette::securityTint); }
    qreal hairlineWidth() const { return atLeastOneDevicePixel(ThemeMetrics::hairlineWidth); }
    qreal glassBorderWidth() const { return atLeastOneDevicePixel(ThemeMetrics::glassBorderWidth); }
    qreal cardRadius() const { return ThemeMetrics::cardRadius; }
    qreal pillRadius() const { return ThemeMetrics::pillRadius; }
    qreal buttonRadius() const { return ThemeMetrics::buttonRadius; }
    int buttonLabelPixelSize() const { return ThemeMetrics::buttonLabelPixelSize; }
    qreal buttonLabelLetterSpacing() const { return ThemeMetrics::buttonLabelLetterSpacing; }
    QColor outline() const;
    qreal tintBandHeight() const { return ThemeMetrics::tintBandHeight; }
    qreal tintBandOpacity() const { return ThemeMetrics::tintBandOpacity; }
    int themeAnimationMs() const { return ThemeMetrics::themeAnimationMs; }
    QEasingCurve easing() const { return pelmoraEasing(); }
    QString fontFamily() const { return pelmoraFontFamily(); }
    QString iconFont() const { return QString::fromLatin1(iconFontFamily); }
    QString monoFontFamily() const { return pelmoraMonoFontFamily(); }

    // A colour of the palette at another opacity, e.g. a tint band's 22 % start.
    Q_INVOKABLE QColor withOpacity(const QColor& base, qreal opacity) const;
};
