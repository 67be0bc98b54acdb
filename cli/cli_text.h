#pragma once
// The command line's human texts (results, notes, failures' messages) come from the app's
// catalogue under the context "PelmoraCli": a German session gets German sentences. JSON keys,
// error codes, verdict and stage codes, option names and usage lines never translate.
#include <QCoreApplication>

class PelmoraCli {
    Q_DECLARE_TR_FUNCTIONS(PelmoraCli)
};
