#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// What crosses the privileged helper's standard input and output. Every frame carries one
// channel-codec value: a request {"id", "call": <encoded method call>}, a reply
// {"id", "reply": <encoded answer envelope>} or a stage event {"stage": code}.
namespace HelperWire {

QByteArray request(qint64 id, const QByteArray& encodedCall);
QByteArray reply(qint64 id, const QByteArray& envelope);
QByteArray stageEvent(const QString& code);

} // namespace HelperWire
