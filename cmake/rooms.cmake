# The map of the house: one room a call, lower rooms first.
#   pelmora_room(NAME FOLDERS folder... [TARGETS target...] [MODULE uri] USES room... HOLDS text)
# A file belongs to the room of the longest folder that holds it. A target belongs to the room that
# names it under TARGETS (never an INTERFACE library: CMake's file API leaves those out), else (with the helper targets Qt makes for it, name_...) to the room of
# the folder whose CMakeLists.txt makes it. A room may include and link the rooms it USES and
# whatever those may use, nothing else. MODULE is the QML module a room's target makes
# (pelmora_room_module in its CMakeLists.txt); a QML file imports only the modules of its own room
# and the rooms it may use. tests/rooms/check_rooms.py checks the build's target graph, every
# #include "..." and every QML import against this table, and README's "Where things live" table
# is its rendering (check_rooms.py --write-readme).

pelmora_room(cmake FOLDERS cmake USES
  HOLDS "the build's helpers: test registration and the isolated test runner, the strip wrapper, this map (`rooms.cmake`)")
pelmora_room(formats FOLDERS formats USES
  HOLDS "what the app and the local backend share besides the wire, without Qt: the malware filter's probe positions, SHA-256 digests as hex")
pelmora_room(platform FOLDERS app/platform TARGETS pelmora_platform_core pelmora_platform pelmora_platform_qml MODULE Pelmora.Platform USES
  HOLDS "channels to native code and thin OS services (deep links, files, preferences, the settings store, …), the typed tunnel protocol with the place of its plug-in, and the full-tunnel rule")
pelmora_room(i18n FOLDERS app/i18n USES
  HOLDS "the translation catalogues and the choice of the session's language")
pelmora_room(records FOLDERS app/records TARGETS pelmora_records USES platform
  HOLDS "records more than one room reads: breach records, scan verdicts, the format failure")
pelmora_room(backend FOLDERS app/backend TARGETS pelmora_backend USES records
  HOLDS "`Brain`, the one facade for every backend call, and the failure types")
pelmora_room(ui FOLDERS app/ui TARGETS pelmora_ui MODULE Pelmora.Ui USES records
  HOLDS "the UI kit: theme, units, icons, buttons, fields, blocks and rows (also labelled, with row marks), badges, top bar, snack bars, dialogs, verdict card, painters, the home's measures and tap target, which other screens share")
pelmora_room(navigation FOLDERS app/navigation TARGETS pelmora_navigation MODULE Pelmora.Navigation USES ui
  HOLDS "the `Route` enum, the route lookup the app root fills, and the root `Navigator`; it knows no screen")
pelmora_room(vpn FOLDERS app/vpn TARGETS pelmora_vpn_service pelmora_vpn MODULE Pelmora.Vpn USES backend navigation
  HOLDS "the VPN service (the only way to the tunnel plug-in), the connection, the kill switch, locations")
pelmora_room(scan FOLDERS app/scan TARGETS pelmora_scan_engine pelmora_scan pelmora_malware_seed pelmora-filter-tool MODULE Pelmora.Scan
  USES backend navigation formats
  HOLDS "the scanners (link, file, message, device), the malware database and their screens; the seed filter and its tool (`tools/filter/`) are its targets")
pelmora_room(threat FOLDERS app/threat TARGETS pelmora_threat MODULE Pelmora.Threat USES vpn
  HOLDS "Threat Protection: its setting, status and screen")
pelmora_room(account FOLDERS app/account TARGETS pelmora_account MODULE Pelmora.Account USES vpn
  HOLDS "sign-in, profile, Dark Web Monitor and the password check")
pelmora_room(desktop FOLDERS app/desktop TARGETS pelmora_desktop MODULE Pelmora.Desktop USES vpn
  HOLDS "the desktop's settings (status area, notifications, start at login), the notice rules and their texts")
pelmora_room(settings FOLDERS app/settings TARGETS pelmora_settings_service pelmora_settings MODULE Pelmora.Settings USES threat scan desktop
  HOLDS "the settings and apps screens (the settings hold sections of scan and desktop), the update check")
pelmora_room(home FOLDERS app/home TARGETS pelmora_home MODULE Pelmora.Home USES settings account threat scan
  HOLDS "the home screen on phones and desktops: hero, score, feature cards, server list, side rail")
pelmora_room(services TARGETS pelmora_services USES vpn scan settings
  HOLDS "the library `pelmora_services`: the parts of the rooms below that need no window, on Qt Core, Network and Concurrent only")
pelmora_room(app FOLDERS app TARGETS pelmora_app MODULE Pelmora USES home desktop services i18n
  HOLDS "the composition root: start-up (`main_entry`), the route table with each screen's state factory, the app root `DovuvevUdeApp.qml` and the `AuthGate`")
pelmora_room(wireguard FOLDERS plugins/wireguard USES platform
  HOLDS "the tunnel plug-in (a client of the tunnel service) and the service `pelmora-tunneld` in `tunneld/` (Qt Core and D-Bus only), its unit, bus policy and polkit actions in `packaging/`")
pelmora_room(cli FOLDERS cli USES services wireguard i18n
  HOLDS "`pelmora-cli`: scanning and backend features without a window, its texts from the catalogues; it registers the tunnel plug-in and reaches it only through the VPN service")
pelmora_room(shell FOLDERS shell USES app wireguard
  HOLDS "the program `pelmora-vpn`: main window, single instance, plug-in registration, system-extension bridge; `shell/platform/linux/` the status icon and desktop notifications")
pelmora_room(devserver FOLDERS devserver USES formats
  HOLDS "the local backend stand-in (real HTTP on loopback, SQLite) and its fuzz target")
pelmora_room(fuzz FOLDERS fuzz USES services
  HOLDS "libFuzzer targets for every parser of outside input (`scripts/fuzz`)")
pelmora_room(test-support FOLDERS tests/support TARGETS pelmora_test_support USES shell devserver
  HOLDS "the fixtures the tests and the tour share (devserver, scripted servers, screenshots, accessibility walk)")
pelmora_room(tools FOLDERS tools USES test-support cli
  HOLDS "build-time tools (seed filter, brand badge) and the screen tour `pelmora-tour`")
pelmora_room(tests FOLDERS tests USES tools fuzz
  HOLDS "one QtTest program per subsystem, mirroring `app/`; `tests/rooms/` checks this map")
pelmora_room(bench FOLDERS bench USES tests
  HOLDS "benchmarks with their baselines (see `bench/README.md`)")
pelmora_room(packaging FOLDERS packaging USES
  HOLDS "hicolor icons from the brand badge, AppStream metainfo, man pages, copyright, changelog, the CPack settings")
pelmora_room(docs FOLDERS docs USES
  HOLDS "rules that span rooms: how a coroutine stays safe (`coroutines.md`)")
pelmora_room(scripts FOLDERS scripts USES
  HOLDS "`bootstrap` (the one list of Debian packages), `build`, `run`, `test`, `exit-peer` (local WireGuard exit peer), `fuzz` (bounded fuzzing runs), `screens` (the screen tour), `package` (the .deb)")
