/*
 * Applies the delegate's fixed answer about the last window to the application once, on
 * construction.
 */
#include "app_delegate.h"

#include <QGuiApplication>

AppDelegate::AppDelegate(QGuiApplication& application) {
    application.setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
}
