pragma Singleton
import QtQuick

// The home screen's measures, by what they size; the locations and settings screens share some.
QtObject {
    readonly property int railWidth: 80
    readonly property int railTopGap: 56
    readonly property int railButtonHeight: 44
    readonly property int railButtonMarginV: 5
    readonly property int railLogo: 38
    readonly property int tooltipDelayMs: 350
    readonly property int serverColumnWidth: 440
    readonly property int heroBadge: 64
    readonly property int searchLookHeight: 38
    readonly property int serverRowHeight: 54
    readonly property int searchBarHeight: 46
    readonly property int mobileMaxWidth: 480
    readonly property int mapHeight: 188
    readonly property int stateCircle: 44
    readonly property int cardButtonHeight: 52
    readonly property int recentsRowHeight: 108
    readonly property int recentCardWidth: 132
    readonly property int recentGap: 10
    readonly property int ring: 84
    readonly property int bottomNavHeight: 60
    readonly property int dot: 8
    readonly property real dotRing: 1.5
    readonly property int pillHeight: 34
    readonly property int bannerSquare: 30
    readonly property int gateSquare: 72
    readonly property int gateMaxWidth: 420
    readonly property int locationsMaxWidth: 560
    readonly property int dividerInset: 56
    readonly property real comingSoonOpacity: 0.55
    readonly property int pulseMs: 2200
    readonly property int pulseStepMs: 100
    readonly property int connectMs: 600
    readonly property int pressMs: 120
    readonly property int selectionMs: 260
    readonly property int ringMs: 600
    readonly property real heroIntensityConnected: 0.16
    readonly property real heroIntensityIdle: 0.10
    readonly property real cardIntensity: 0.14
    readonly property string heroHighlight: "GB"
}
