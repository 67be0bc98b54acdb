#pragma once

#include <QString>

// Opens an update's download page in the browser. A text that does not parse as a link does
// nothing; the opener's answer is not reported.
void openDownload(const QString& url);
