/*
 * Holds the screen's texts as one constant row per system and translates the chosen row when
 * asked, so the result is in the language active at that moment.
 */
#include "scan/device_scan_wording.h"

#include <QCoreApplication>

namespace {

// Plain literals keep the rows constant at compile time; they are only marked for translation
// there.
struct WordingRow {
    const char* systemLabel;
    const char* scanTitle;
    const char* scanText;
    bool accessGate;
};

// One row per system, side by side, so that what differs is plain.
constexpr WordingRow macosRow{
    QT_TRANSLATE_NOOP("DeviceScanWording", "your Mac"),
    QT_TRANSLATE_NOOP("DeviceScanWording", "Scan your Mac for malware"),
    QT_TRANSLATE_NOOP(
        "DeviceScanWording",
        "Checks the places malware hides — startup items, your apps and Downloads — against the "
        "latest threat lists. Everything is checked on your Mac; nothing is uploaded."),
    true,
};
constexpr WordingRow linuxRow{
    QT_TRANSLATE_NOOP("DeviceScanWording", "this computer"),
    QT_TRANSLATE_NOOP("DeviceScanWording", "Scan this computer for malware"),
    QT_TRANSLATE_NOOP(
        "DeviceScanWording",
        "Checks the places malware hides — autostart entries, services, your programs, Downloads, "
        "Desktop and Documents — against the latest threat lists. Everything is checked on this "
        "computer; nothing is uploaded."),
    false,
};

// Gives tr() the context "DeviceScanWording". It must equal the context in the rows' markers, or
// the translations are not found.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(DeviceScanWording)
};

} // namespace

DeviceScanWording deviceScanWording(DeviceScanPlatform platform) {
    // Whatever is not Mac gets the Linux row.
    const WordingRow& row = platform == DeviceScanPlatform::Mac ? macosRow : linuxRow;
    return {Texts::tr(row.systemLabel), Texts::tr(row.scanTitle), Texts::tr(row.scanText), row.accessGate};
}

DeviceScanPlatform nativeDeviceScanPlatform() {
#if defined(Q_OS_MACOS)
    return DeviceScanPlatform::Mac;
#else
    // Every system other than macOS is treated as Linux.
    return DeviceScanPlatform::Linux;
#endif
}
