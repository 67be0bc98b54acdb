#pragma once
// The protection score: one number out of 99.99 summing up which of the three protection layers
// are on, with its band, colour, tagline and the layers still to turn on.

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>

struct ProtectionLayer {
    QString id;
    double weight;
    bool isOn;
    QString action;

    // "+25%", "+49.99%".
    QString gainText() const;
    // The nudge row's icon: a key for the VPN, a shield for Threat Protection, else a globe search.
    QString glyph() const;
};

class ProtectionScore {
public:
    static constexpr double maximum = 99.99;

    ProtectionScore(bool darkWebOn, bool threatOn, bool vpnOn);

    const QList<ProtectionLayer>& layers() const { return m_layers; }
    double value() const;
    double fraction() const { return value() / maximum; }
    QString band() const;
    QColor bandColor() const;
    QString tagline() const;
    QList<ProtectionLayer> offLayers() const;
    // The number in the ring: "99.99" at the top, else the whole number; and its font size.
    QString numberText() const;
    int numberPixelSize() const;

    // Everything the score card shows: value, fraction, band, bandColor, tagline, numberText,
    // numberPixelSize and offLayers [{id, action, gain, glyph}].
    QVariantMap toVariantMap() const;

private:
    QList<ProtectionLayer> m_layers;
};
