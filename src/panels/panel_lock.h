#pragma once
// What the two NRD panels share of the lock's display. Who holds the
// receiver in remote is counted by the receiver alone (receiver/receiver.h).
#include <QColor>

class QLabel;
class QWidget;

namespace dovrane {

// Colours of the NRD panels.
namespace nrdcolours {
inline const QColor Orange{0xFF, 0x80, 0x00};       // lock on
inline const QColor LightYellow{0xFF, 0xFF, 0xC0};  // lock off, labels
inline const QColor PowerOn{0x00, 0xFF, 0x00};
inline const QColor PowerOff{0x88, 0x88, 0x88};
} // namespace nrdcolours

// Paints a label's or a button's background.
void setBackground(QWidget* w, const QColor& colour);
QColor background(const QWidget* w);
// The lock label: 1 "On" on orange, 0 "Off" on light yellow; other values
// leave it as it is.
void showLockState(QLabel* lblLock, int v);

} // namespace dovrane
