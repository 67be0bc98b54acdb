import QtQuick
import Pelmora
Window { visible: true; width: 200; height: 100; Text { text: probe.text }  ProbeItem { id: probe } }
