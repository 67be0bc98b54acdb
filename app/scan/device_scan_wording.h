#pragma once
// The device scan screen's texts that depend on the system. On macOS they name the Mac and its
// Full Disk Access; on Linux there is no such permission, so the access banner and "Grant" are
// left out and the computer is called what it is.

#include <QString>

enum class DeviceScanPlatform { Mac, Linux };

struct DeviceScanWording {
    // What a system scan scans, as the progress title says it ("Scanning " + label + "…").
    QString systemLabel;
    QString scanTitle;
    QString scanText;
    // The system gates the protected folders behind Full Disk Access.
    bool accessGate;
};

DeviceScanWording deviceScanWording(DeviceScanPlatform platform);
DeviceScanPlatform nativeDeviceScanPlatform();
