/*
 * Gives each icon a readable name and returns its glyph as a one-character string. The same set is
 * written out three times: as properties for QML, as static functions for C++ code such as
 * threatStatus(), and as the table in all(). The compiler does not compare the three, so adding,
 * renaming or renumbering an icon means editing them together. There is no state, and the results
 * never change while the program runs.
 */
#pragma once
// The icon glyphs of the app's icon font (Material Icons), by meaning. Screens draw them with the
// kit's Icon item (Icon { glyph: Icons.shield }), never as literal code points.

#include <QObject>
#include <QString>
#include <array>
#include <utility>

// The properties are CONSTANT, so QML expects no change signal; that is true as long as the
// functions return fixed literals. Each READ names a static function, which the meta-object code
// can call through an instance just as well. A glyph added only as a function works from C++ but
// stays invisible to QML.
class Icons : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString shield READ shield CONSTANT)
    Q_PROPERTY(QString shieldCheck READ shieldCheck CONSTANT)
    Q_PROPERTY(QString shieldQuestion READ shieldQuestion CONSTANT)
    Q_PROPERTY(QString shieldCross READ shieldCross CONSTANT)
    Q_PROPERTY(QString shieldGood READ shieldGood CONSTANT)
    Q_PROPERTY(QString helpCircle READ helpCircle CONSTANT)
    Q_PROPERTY(QString globe READ globe CONSTANT)
    Q_PROPERTY(QString settings READ settings CONSTANT)
    Q_PROPERTY(QString back READ back CONSTANT)
    Q_PROPERTY(QString chevronRight READ chevronRight CONSTANT)
    Q_PROPERTY(QString openExternal READ openExternal CONSTANT)
    Q_PROPERTY(QString bolt READ bolt CONSTANT)
    Q_PROPERTY(QString share READ share CONSTANT)
    Q_PROPERTY(QString star READ star CONSTANT)
    Q_PROPERTY(QString mail READ mail CONSTANT)
    Q_PROPERTY(QString lock READ lock CONSTANT)
    Q_PROPERTY(QString document READ document CONSTANT)
    Q_PROPERTY(QString systemUpdate READ systemUpdate CONSTANT)
    Q_PROPERTY(QString search READ search CONSTANT)
    Q_PROPERTY(QString close READ close CONSTANT)
    Q_PROPERTY(QString check READ check CONSTANT)
    Q_PROPERTY(QString notifications READ notifications CONSTANT)
    Q_PROPERTY(QString person READ person CONSTANT)
    Q_PROPERTY(QString link READ link CONSTANT)
    Q_PROPERTY(QString chatBubble READ chatBubble CONSTANT)
    Q_PROPERTY(QString file READ file CONSTANT)
    Q_PROPERTY(QString error READ error CONSTANT)
    Q_PROPERTY(QString warning READ warning CONSTANT)
    Q_PROPERTY(QString visibility READ visibility CONSTANT)
    Q_PROPERTY(QString visibilityOff READ visibilityOff CONSTANT)
    Q_PROPERTY(QString apps READ apps CONSTANT)
    Q_PROPERTY(QString travelExplore READ travelExplore CONSTANT)
    Q_PROPERTY(QString bugReport READ bugReport CONSTANT)
    Q_PROPERTY(QString folder READ folder CONSTANT)
    Q_PROPERTY(QString checkCircle READ checkCircle CONSTANT)
    Q_PROPERTY(QString add READ add CONSTANT)
    Q_PROPERTY(QString block READ block CONSTANT)
    Q_PROPERTY(QString location READ location CONSTANT)
    Q_PROPERTY(QString power READ power CONSTANT)
    Q_PROPERTY(QString logout READ logout CONSTANT)
    Q_PROPERTY(QString deleteForever READ deleteForever CONSTANT)
    Q_PROPERTY(QString key READ key CONSTANT)
    Q_PROPERTY(QString radar READ radar CONSTANT)
    Q_PROPERTY(QString info READ info CONSTANT)
    Q_PROPERTY(QString drafts READ drafts CONSTANT)
    Q_PROPERTY(QString wifiTethering READ wifiTethering CONSTANT)
    Q_PROPERTY(QString lockOpen READ lockOpen CONSTANT)
    Q_PROPERTY(QString fingerprint READ fingerprint CONSTANT)
    Q_PROPERTY(QString arrowForward READ arrowForward CONSTANT)
    Q_PROPERTY(QString password READ password CONSTANT)
    Q_PROPERTY(QString arrowCircleUp READ arrowCircleUp CONSTANT)
    Q_PROPERTY(QString searchOff READ searchOff CONSTANT)
    Q_PROPERTY(QString personOutline READ personOutline CONSTANT)
    Q_PROPERTY(QString notificationsNone READ notificationsNone CONSTANT)
    Q_PROPERTY(QString mailUnread READ mailUnread CONSTANT)
    Q_PROPERTY(QString mailOutline READ mailOutline CONSTANT)
    Q_PROPERTY(QString addCircle READ addCircle CONSTANT)
    Q_PROPERTY(QString loudspeaker READ loudspeaker CONSTANT)

public:
    // An instance is needed for the property side only; C++ callers use the static functions
    // without one. Instances hold nothing of their own, so they all give the same glyphs.
    explicit Icons(QObject* parent = nullptr)
        : QObject(parent) {}

    // The codes here lie in Unicode's private use area, U+E000 to U+F8FF, where a character has no
    // meaning outside its font. The string must therefore be drawn in the icon font; in a text
    // font it shows as a missing or unrelated character. QChar holds one 16-bit unit, so a code
    // above 0xffff would not fit and would need a surrogate pair. threatStatus() uses this glyph
    // for a connected tunnel.
    static QString shield() { return QString(QChar(0xe9e0)); }
    static QString shieldCheck() { return QString(QChar(0xe8e8)); }
    static QString shieldQuestion() { return QString(QChar(0xf014)); }
    static QString shieldCross() { return QString(QChar(0xf012)); }
    // A separate glyph from shield and shieldCheck, with its own code; the shield names are not
    // aliases of one another.
    static QString shieldGood() { return QString(QChar(0xf013)); }
    static QString helpCircle() { return QString(QChar(0xe887)); }
    static QString globe() { return QString(QChar(0xe80b)); }
    static QString settings() { return QString(QChar(0xe8b8)); }
    static QString back() { return QString(QChar(0xe5c4)); }
    static QString chevronRight() { return QString(QChar(0xe5cc)); }
    static QString openExternal() { return QString(QChar(0xe89e)); }
    // threatStatus() shows this one when the switch is not off and the tunnel is not connected.
    static QString bolt() { return QString(QChar(0xea0b)); }
    static QString share() { return QString(QChar(0xe80d)); }
    static QString star() { return QString(QChar(0xe838)); }
    // The code just before this one, 0xe157, belongs to link, so an off-by-one slip yields another
    // icon rather than an empty box.
    static QString mail() { return QString(QChar(0xe158)); }
    // lockOpen is the next code, 0xe898. Code that shows a locked and an unlocked state should
    // pick between the two names, not compute one from the other.
    static QString lock() { return QString(QChar(0xe897)); }
    static QString document() { return QString(QChar(0xe873)); }
    static QString systemUpdate() { return QString(QChar(0xe62a)); }
    static QString search() { return QString(QChar(0xe8b6)); }
    // chevronRight is 0xe5cc and check is 0xe5ca, so a wrong last digit can still name a glyph
    // that exists. A test that the font contains each code would pass; only a look at the drawn
    // icon shows the mistake.
    static QString close() { return QString(QChar(0xe5cd)); }
    static QString check() { return QString(QChar(0xe5ca)); }
    // notificationsNone, the next code, is listed near the end. Related icons are not always side
    // by side in this list.
    static QString notifications() { return QString(QChar(0xe7f4)); }
    static QString person() { return QString(QChar(0xe7fd)); }
    static QString link() { return QString(QChar(0xe157)); }
    static QString chatBubble() { return QString(QChar(0xe0ca)); }
    static QString file() { return QString(QChar(0xe24d)); }
    // The lowest code here, and the very first of the private use area.
    static QString error() { return QString(QChar(0xe000)); }
    static QString warning() { return QString(QChar(0xe002)); }
    // This and visibilityOff are a pair with neighbouring codes; swapping them would reverse what
    // a show or hide control tells the user.
    static QString visibility() { return QString(QChar(0xe8f4)); }
    static QString visibilityOff() { return QString(QChar(0xe8f5)); }
    static QString apps() { return QString(QChar(0xe5c3)); }
    static QString travelExplore() { return QString(QChar(0xe2db)); }
    static QString bugReport() { return QString(QChar(0xe868)); }
    static QString folder() { return QString(QChar(0xe2c7)); }
    static QString checkCircle() { return QString(QChar(0xe86c)); }
    static QString add() { return QString(QChar(0xe145)); }
    // threatStatus() returns this for a switch that is off, whatever the tunnel's stage.
    static QString block() { return QString(QChar(0xe14b)); }
    static QString location() { return QString(QChar(0xe0c8)); }
    static QString power() { return QString(QChar(0xe8ac)); }
    static QString logout() { return QString(QChar(0xe9ba)); }
    static QString deleteForever() { return QString(QChar(0xe92b)); }
    static QString key() { return QString(QChar(0xe73c)); }
    static QString radar() { return QString(QChar(0xf04e)); }
    static QString info() { return QString(QChar(0xe88e)); }
    static QString drafts() { return QString(QChar(0xe151)); }
    static QString wifiTethering() { return QString(QChar(0xe1e2)); }
    static QString lockOpen() { return QString(QChar(0xe898)); }
    static QString fingerprint() { return QString(QChar(0xe90d)); }
    static QString arrowForward() { return QString(QChar(0xe5c8)); }
    static QString password() { return QString(QChar(0xf042)); }
    static QString arrowCircleUp() { return QString(QChar(0xf182)); }
    static QString searchOff() { return QString(QChar(0xea76)); }
    static QString personOutline() { return QString(QChar(0xe7ff)); }
    static QString notificationsNone() { return QString(QChar(0xe7f5)); }
    // The highest code here, still well below the private use area's end at U+F8FF.
    static QString mailUnread() { return QString(QChar(0xf18a)); }
    static QString mailOutline() { return QString(QChar(0xe0e1)); }
    static QString addCircle() { return QString(QChar(0xe148)); }
    static QString loudspeaker() { return QString(QChar(0xe050)); }

    // Every glyph above, for the check that the font has them all.
    static std::array<std::pair<const char*, char16_t>, 58> all() {
        // The outer braces are for std::array, the inner ones for the C array inside it. The size
        // 58 in the return type must follow the list. One entry too many does not compile, but one
        // too few does: the last pair would then have a null name and code 0, which a loop over
        // the table would trip on. The names are string literals, so the pointers stay valid after
        // the array is copied or destroyed. The order is that of the functions above, which makes
        // a comparison by eye easy.
        return {{
            {"shield", 0xe9e0},
            {"shieldCheck", 0xe8e8},
            {"shieldQuestion", 0xf014},
            {"shieldCross", 0xf012},
            {"shieldGood", 0xf013},
            {"helpCircle", 0xe887},
            {"globe", 0xe80b},
            {"settings", 0xe8b8},
            {"back", 0xe5c4},
            {"chevronRight", 0xe5cc},
            {"openExternal", 0xe89e},
            {"bolt", 0xea0b},
            {"share", 0xe80d},
            {"star", 0xe838},
            {"mail", 0xe158},
            {"lock", 0xe897},
            {"document", 0xe873},
            {"systemUpdate", 0xe62a},
            {"search", 0xe8b6},
            {"close", 0xe5cd},
            {"check", 0xe5ca},
            {"notifications", 0xe7f4},
            {"person", 0xe7fd},
            {"link", 0xe157},
            {"chatBubble", 0xe0ca},
            {"file", 0xe24d},
            {"error", 0xe000},
            {"warning", 0xe002},
            {"visibility", 0xe8f4},
            {"visibilityOff", 0xe8f5},
            {"apps", 0xe5c3},
            {"travelExplore", 0xe2db},
            {"bugReport", 0xe868},
            {"folder", 0xe2c7},
            {"checkCircle", 0xe86c},
            {"add", 0xe145},
            {"block", 0xe14b},
            {"location", 0xe0c8},
            {"power", 0xe8ac},
            {"logout", 0xe9ba},
            {"deleteForever", 0xe92b},
            {"key", 0xe73c},
            {"radar", 0xf04e},
            {"info", 0xe88e},
            {"drafts", 0xe151},
            {"wifiTethering", 0xe1e2},
            {"lockOpen", 0xe898},
            {"fingerprint", 0xe90d},
            {"arrowForward", 0xe5c8},
            {"password", 0xf042},
            {"arrowCircleUp", 0xf182},
            {"searchOff", 0xea76},
            {"personOutline", 0xe7ff},
            {"notificationsNone", 0xe7f5},
            {"mailUnread", 0xf18a},
            {"mailOutline", 0xe0e1},
            {"addCircle", 0xe148},
            {"loudspeaker", 0xe050},
        }};
    }
};
