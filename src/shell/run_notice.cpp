/*
 * Keeps receiver failure notices out of the timer tick that met them, and shows them in a message
 * box posted to run after the tick. RunNotice holds at most one queued notice for a run. failed()
 * keeps the first one, release() shows it later, and stopped() joins it with the stop message into
 * a single box.
 */
#include "shell/run_notice.h"
#include "receiver/receiver.h"
#include "drivers/rx_link.h"
#include "platform/dialogs.h"
#include "shell/globals.h"

#include <QCoreApplication>
#include <QTimer>

namespace dovrane {

namespace {
// Never a box inside the tick that found the failure.
void showAfterTick(const QString& text, const QString& title) {
    auto* app = QCoreApplication::instance();
    if (!app) return;
    // A zero-delay single shot with the application as context runs once control is back in the
    // event loop. The texts are copied into the lambda because the caller's strings may be gone by
    // then.
    QTimer::singleShot(0, app, [text, title] {
        dialogs::message(text, dialogs::Buttons::Ok, dialogs::Icon::Exclamation, title);
    });
}
} // namespace

QString noticeDevice(const std::optional<QString>& queued) {
    if (queued) return *queued;
    return receiver().deviceName();
}

QString takeRxNoticeText() { return rxNoticeText(noticeDevice(takeRxNotice())); }

void RunNotice::failed() {
    // A later failure in the same run does not replace the first notice taken.
    if (device_) return;
    device_ = takeRxNotice();
}

void tellRxNoticeLater(const QString& device) { showAfterTick(rxNoticeText(device), QStringLiteral("Error")); }

void RunNotice::release() {
    if (!device_) return;
    tellRxNoticeLater(*device_);
    device_.reset();
}

void RunNotice::stopped(const QString& text, const QString& title) {
    QString full = text;
    // Any failure, queued or still ongoing, is put in front of the stop text, giving one box
    // rather than two.
    if (device_ || rxFailing()) full = rxNoticeText(noticeDevice(device_)) + QLatin1Char('\n') + text;
    device_.reset();
    showAfterTick(full, title);
}

} // namespace dovrane
