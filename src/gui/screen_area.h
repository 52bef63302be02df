// Where a window may stand on the screen.
#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace veltor {

// Where a window may stand on the primary screen (without panels and docks); `fallback` where
// there is no screen (a platform without one).
inline QRect AvailableScreen(QRect fallback) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : fallback;
}

}  // namespace veltor
