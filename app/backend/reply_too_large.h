#pragma once

#include <QString>

// The error of a backend reply whose body ran past the client's cap.
inline const QString replyTooLargeText = QStringLiteral("reply too large");
