/*
 * Converts a station source into a station list a chunk at a time, on a zero-interval timer, so
 * the event loop keeps running and Stop can be pressed. startConverting clears the stop flag and
 * the shown count, locks the controls and starts the timer. Each tick, convertChunk calls
 * convertNext up to 200 times, shows progress every 100 records, and calls finish once the source
 * ends or Stop is set. writeList then writes the lines under the data folder, shows one message
 * and unloads. While running_ is set, Locate, Exit and closing the window are all refused.
 */
#include "stations/convert_window.h"

#include "platform/dialogs.h"
#include "shell/globals.h"
#include "stations/station_convert.h"
#include "stations/frmilgfinddbf.h"
#include "stations/station_texts.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>

namespace dovrane {

namespace {
// Records converted per turn of the event loop; Stop is looked at before each.
constexpr int kChunk = 200;
} // namespace

void ConvertWindow::bindConverter(Controls controls) {
    controls_ = std::move(controls);
    // The index is captured by value for each button. Only the toggle to on acts, so a change of
    // choice calls optDbconnect_Click once and not a second time for the button that turns off.
    for (int i = 0; i < int(controls_.connect.size()); ++i)
        connect(controls_.connect[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optDbconnect_Click(i);
        });
    connect(controls_.locate, &QAbstractButton::clicked, this, [this] { cmdLocate_Click(); });
    connect(controls_.convert, &QAbstractButton::clicked, this, [this] { cmdConvert_Click(); });
    connect(controls_.stop, &QAbstractButton::clicked, this, [this] { cmdStop_Click(); });
    connect(controls_.exit, &QAbstractButton::clicked, this, [this] { cmdExit_Click(); });
    // With the window as parent the timer goes when the window goes. An interval of 0 fires each
    // time the event loop has no other work.
    chunkTimer_.setParent(this);
    chunkTimer_.setInterval(0);
    connect(&chunkTimer_, &QTimer::timeout, this, [this] { convertChunk(); });
}

void ConvertWindow::closeEvent(QCloseEvent* event) {
    if (running_) {
        // The conversion ends as Stop ends it, and the window closes then.
        event->ignore();
        cmdStop_Click();
        return;
    }
    Form::closeEvent(event);
}

void ConvertWindow::selectConnect(int index) {
    if (index < 0 || index >= int(controls_.connect.size())) return;
    controls_.connect[size_t(index)]->setChecked(true);
}

void ConvertWindow::enableConnect() { controls_.connectFrame->setEnabled(true); }

void ConvertWindow::cmdLocate_Click() {
    if (running_) return;
    // Checking the first choice runs optDbconnect_Click(0) through its toggled signal, unless that
    // choice was already checked.
    selectConnect(0);
    // Any finder already loaded is unloaded first, so the one shown is a newly loaded window.
    forms::unload<frmILGfinddbf>();
    if (frmILGfinddbf* finder = forms::load<frmILGfinddbf>()) finder->showModal();
}

void ConvertWindow::cmdExit_Click() {
    if (running_) return;
    unload();
}

void ConvertWindow::setRunning(bool on) {
    running_ = on;
    for (QWidget* w : controls_.lockedWhileRunning) w->setEnabled(!on);
}

void ConvertWindow::startConverting() {
    stop_ = false;
    shownCount_ = 0;
    setRunning(true);
    chunkTimer_.start();
}

void ConvertWindow::stopConverting() {
    chunkTimer_.stop();
    running_ = false;
}

void ConvertWindow::convertChunk() {
    if (!running_) return;
    for (int n = 0; n < kChunk; ++n) {
        // A false result from convertNext ends the run in the same way Stop does.
        if (stop_ || !convertNext()) {
            chunkTimer_.stop();
            finish();
            return;
        }
        const int done = count();
        // The count is shown at each multiple of 100, and only once. For example, when done stays
        // at 100 across several calls, the text is not set again; repaint draws the new text
        // straight away.
        if (done != shownCount_ && done % 100 == 0) {
            shownCount_ = done;
            controls_.count->setText(QString::number(done));
            // Only the first 77 characters of the last line are shown.
            controls_.line->setText(lastLine().left(77));
            controls_.count->repaint();
            controls_.line->repaint();
        }
    }
}

void ConvertWindow::writeList(const QStringList& lines, int count, const QString& name, const QString& title) {
    controls_.line->clear();
    controls_.count->setText(QString::number(count));
    const QString folder = DataFolder + FileKindDir[3];
    QString text = stationtexts::ConversionReady;
    dialogs::Icon icon = dialogs::Icon::Information;
    if (lines.isEmpty()) {
        // A source that gave nothing (another file under the same name, a
        // stop before the first line) must not wipe a good list.
        text = stationtexts::nothingConverted(name, QFileInfo::exists(stationListPath(folder, name)));
        icon = dialogs::Icon::Exclamation;
    } else if (QString why; !writeStationList(folder, name, lines, &why)) {
        text = stationtexts::notWritten(name, why);
        icon = dialogs::Icon::Exclamation;
    }
    // The modal message runs its own event loop, during which the window may be deleted. QPointer
    // shows whether it is gone before any member is touched.
    QPointer<ConvertWindow> self(this);
    dialogs::message(text, dialogs::Buttons::Ok, icon, title);
    if (!self) return;
    // running_ is cleared before unloading because closeEvent refuses to close while it is set.
    running_ = false;
    unload();
}

} // namespace dovrane
