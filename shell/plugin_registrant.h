#pragma once

#include <QStringList>

class Messenger;

// Registers the plug-ins with the messenger in their fixed order and returns their registrar
// names in that order. Of them only the tunnel is a plug-in of its own; the others are the
// library's platform services, set up here so they exist before the library starts.
QStringList registerPlugins(Messenger& messenger, const QStringList& arguments);
