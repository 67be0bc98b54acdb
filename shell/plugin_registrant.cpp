/*
 * Runs a fixed table of set-up functions in order and reports the names it went through. Each
 * entry pairs a name with a function taking the messenger and the arguments; only the deep link
 * entry reads the arguments, and none uses the messenger.
 */
#include "plugin_registrant.h"

#include "platform/app_dirs.h"
#include "platform/deep_links.h"
#include "platform/file_picker.h"
#include "platform/log.h"
#include "platform/package_info.h"
#include "platform/preferences.h"
#include "platform/share.h"
#include "platform/url_opener.h"
#include "wireguard_plugin.h"

#include <array>
#include <functional>

namespace {

struct Plugin {
    const char* registrarName;
    std::function<void(Messenger&, const QStringList&)> registerWith;
};

} // namespace

QStringList registerPlugins(Messenger& messenger, const QStringList& arguments) {
    // The order here is the order of set-up. The size must match the entries: one left over would
    // hold an empty function, and calling that throws.
    const std::array<Plugin, 8> plugins{{
        {"DeepLinksPlugin",
         [](Messenger&, const QStringList& args) {
             // Skips the program's own name, so only real arguments are searched for a link.
             DeepLinks::instance().setInitialLink(DeepLinks::linkFromArguments(args.mid(1)));
         }},
        {"FilePickerPlugin", [](Messenger&, const QStringList&) { FilePicker::instance(); }},
        {"PackageInfoPlugin", [](Messenger&, const QStringList&) { PackageInfo::instance(); }},
        {"AppDirsPlugin", [](Messenger&, const QStringList&) { AppDirs::applicationSupportDir(); }},
        {"SharePlugin", [](Messenger&, const QStringList&) { Share::instance(); }},
        {"PreferencesPlugin", [](Messenger&, const QStringList&) { Preferences::open(); }},
        {"UrlOpenerPlugin", [](Messenger&, const QStringList&) { UrlOpener::instance(); }},
        {"WireGuardPlugin", [](Messenger&, const QStringList&) { WireguardPlugin::install(); }},
    }};
    QStringList registered;
    for (const Plugin& plugin : plugins) {
        plugin.registerWith(messenger, arguments);
        registered.append(QString::fromLatin1(plugin.registrarName));
    }
    qCDebug(lcShell) << "plug-ins registered:" << registered;
    return registered;
}
