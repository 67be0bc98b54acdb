#pragma once

class QQuickWindow;
class SingleInstance;

// The running instance's answer to a later launch: the root window comes forward (shown again
// when it was hidden), an item it shares is left for the scanner, and its link, if any, arrives
// as a deep link.
void forwardLaterLaunches(SingleInstance& instance, QQuickWindow* window);
