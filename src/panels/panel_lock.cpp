#include "panels/panel_lock.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace dovrane {

void setBackground(QWidget* w, const QColor& colour) {
    if (!w) return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Button, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QColor background(const QWidget* w) { return w ? w->palette().color(QPalette::Window) : QColor(); }

void showLockState(QLabel* lblLock, int v) {
    if (!lblLock || (v != 0 && v != 1)) return;
    lblLock->setText(v == 1 ? QStringLiteral("On") : QStringLiteral("Off"));
    setBackground(lblLock, v == 1 ? nrdcolours::Orange : nrdcolours::LightYellow);
}

} // namespace dovrane
