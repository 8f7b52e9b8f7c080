/*
 * The RX-320 panel connects its buttons, its four sliders (passband shift, BFO, volume and line
 * level) and its menu to the driver RX320A, and shows what the driver reports. Clicks, keys and
 * slider moves send through wire::wait. Driver events update mode_, filter_ and the labels through
 * showReceiverState, and the sliders through showSliderValue and showLevel. When a send fails,
 * followPicture shows the shared state receiver().rx320() again, with the slider signals blocked.
 * createDriverAndTables must run before modelLoad, which reads the settings file and sends it;
 * modelUnload saves the file before it mutes anything.
 */
#include "panels/frmrx320.h"
#include "receiver/receiver.h"
#include "ui_frmrx320.h"

#include "drivers/model_tables.h"
#include "drivers/rx320/clsrx320.h"
#include "drivers/rx320/rx320_state.h"
#include "panels/rx320_settings_file.h"
#include "platform/clickable_label.h"
#include "platform/dialogs.h"
#include "shell/globals.h"
#include "platform/number_text.h"
#include "platform/wire.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>

namespace dovrane {

namespace {

const QString kFirmwareTitle = QStringLiteral("Firmware Version");
// %1 takes the full file path and %2 the error text that writeRx320SettingsFile filled in.
const QString kSaveFailed = QStringLiteral("The RX-320 settings could not be saved to\n%1\n%2");
const QString kSaveTitle = QStringLiteral("Error");

// Filter numbers behind the filter buttons, by range; the widest filter of
// each range sits on button 0.
constexpr std::array<std::array<int16_t, 10>, 4> kBwtab{{
    {33, 0, 1, 2, 3, 4, 5, 6, 0, 0},
    {7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
    {17, 18, 19, 20, 21, 22, 23, 0, 0, 0},
    {24, 25, 26, 27, 28, 29, 30, 31, 32, 0},
}};

// The button a range change selects.
constexpr int kRangeDefaultButton = 3;

// The comparison is exact, so a flag setting matches only when it holds exactly the value tested,
// such as 1.
bool isSetting(int index, float value) { return Settings[size_t(index)] == value; }

} // namespace

// setupUi must come first, because bindModelControls looks the buttons up by object name and
// copies widget pointers from ui.
frmRX320::frmRX320() : RxPanel(int(RxModel::Rx320)), ui(std::make_unique<Ui::frmRX320>()) {
    ui->setupUi(this);
    ui->tuningBlock->setFrameTitle(QStringLiteral("Freq A : 100 k - 30 M"));
    setupPanel();
    bindModelControls();
}

frmRX320::~frmRX320() = default;

// Each lambda captures its index, so one handler serves a whole row of buttons. The range and mode
// rows both have four buttons and share one loop.
void frmRX320::bindModelControls() {
    auto button = [this](const QString& name) { return findChild<QAbstractButton*>(name); };
    for (int i = 0; i < 4; ++i) {
        cmdBwrange[size_t(i)] = button(QStringLiteral("cmdBwrange_%1").arg(i));
        connect(cmdBwrange[size_t(i)], &QAbstractButton::clicked, this, [this, i] { cmdBwrange_Click(i); });
        cmdMode[size_t(i)] = button(QStringLiteral("cmdMode_%1").arg(i));
        connect(cmdMode[size_t(i)], &QAbstractButton::clicked, this, [this, i] { cmdMode_Click(i); });
    }
    for (int b = 0; b < 10; ++b) {
        cmdBwgroup[size_t(b)] = button(QStringLiteral("cmdBwgroup_%1").arg(b));
        connect(cmdBwgroup[size_t(b)], &QAbstractButton::clicked, this, [this, b] { cmdBwgroup_Click(b); });
    }
    for (int i = 0; i < 3; ++i) {
        cmdAgcspeed[size_t(i)] = button(QStringLiteral("cmdAgcspeed_%1").arg(i));
        connect(cmdAgcspeed[size_t(i)], &QAbstractButton::clicked, this, [this, i] { cmdAgcspeed_Click(i); });
    }

    lblBandwidth = ui->lblBandwidth;
    lblMode = ui->lblMode;
    lblAgcspeed = ui->lblAgcspeed;
    lblPassbandshift = ui->lblPassbandshift;
    lblBeatfreqosc = ui->lblBeatfreqosc;
    lblVolume = ui->lblVolume;
    lblLinelevel = ui->lblLinelevel;
    connect(lblPassbandshift, &ClickableLabel::clicked, this, [this] { lblPassbandshift_Click(); });
    connect(lblBeatfreqosc, &ClickableLabel::clicked, this, [this] { lblBeatfreqosc_Click(); });
    connect(lblVolume, &ClickableLabel::clicked, this, [this] { lblVolume_Click(); });
    connect(lblLinelevel, &ClickableLabel::clicked, this, [this] { lblLinelevel_Click(); });

    vsbPassbandshift = ui->vsbPassbandshift;
    vsbBeatfreqosc = ui->vsbBeatfreqosc;
    vsbVolume = ui->vsbVolume;
    vsbLinelevel = ui->vsbLinelevel;
    // A change by the user or by the program sends the value; setting a
    // slider to the value it holds changes nothing and sends nothing.
    for (QSlider* s : {vsbPassbandshift, vsbBeatfreqosc, vsbVolume, vsbLinelevel})
        connect(s, &QSlider::valueChanged, this, [this, s](int v) { sliderChanged(s, v); });
}

void frmRX320::fillDirectMenu(QMenu* menu) {
    addStandardItem(menu, QStringLiteral("mnuSetup"));
    menu->addSeparator();
    addStandardItem(menu, QStringLiteral("mnuLast20"));
    addStandardItem(menu, QStringLiteral("mnuScratchpad"));
    menu->addSeparator();
    addMenuItem(menu, QStringLiteral("mnuFirmware"), QStringLiteral("Firmware version"), [this] { mnuFirmware_Click(); });
    addMenuItem(menu, QStringLiteral("mnuEnableLine"), QStringLiteral("Enable Line Out"), [this] { mnuEnableLine_Click(); });
    addMenuItem(menu, QStringLiteral("mnuDisableLine"), QStringLiteral("Disable Line out"),
                [this] { mnuDisableLine_Click(); });
    menu->addSeparator();
    addStandardItem(menu, QStringLiteral("mnuClose"));
    addStandardItem(menu, QStringLiteral("mnuExit"));
}

// ---- driver, load and unload ----

void frmRX320::createDriverAndTables() {
    {
        // The driver is created with the panel as its parent, and each of its signals is forwarded
        // to the matching RX320A_ handler.
        RX320A = receiver().newRX320(this);
        connect(RX320A, &clsRX320::FrequencyAChanged, this, [this](double f) { RX320A_FrequencyAChanged(f); });
        connect(RX320A, &clsRX320::BandwidthChanged, this, [this](int v) { RX320A_BandwidthChanged(v); });
        connect(RX320A, &clsRX320::ModeChanged, this, [this](int v) { RX320A_ModeChanged(v); });
        connect(RX320A, &clsRX320::AgcspeedChanged, this, [this](int v) { RX320A_AgcspeedChanged(v); });
        connect(RX320A, &clsRX320::VolumeChanged, this, [this](int v) { RX320A_VolumeChanged(v); });
        connect(RX320A, &clsRX320::LinelevelChanged, this, [this](int v) { RX320A_LinelevelChanged(v); });
        connect(RX320A, &clsRX320::PassbandshiftChanged, this, [this](int v) { RX320A_PassbandshiftChanged(v); });
        connect(RX320A, &clsRX320::BeatfreqoscChanged, this, [this](int v) { RX320A_BeatfreqoscChanged(v); });
    }
    initrx320tables();
    // bwtab() reads this member copy of kBwtab, not the constant itself.
    bwtab_ = kBwtab;
}

// With no driver this yields false; otherwise it yields whatever the wait on FrequencyA returned.
QCoro::Task<bool> frmRX320::setDriverFrequencyA(double kHz) { co_return RX320A && wire::wait([&] { return RX320A->FrequencyA(kHz); }); }

QCoro::Task<> frmRX320::modelLoad(bool portOpen) {
    // The setup line level is rounded and clamped into 0..Rx320LevelMax; for example, a stored -3
    // becomes 0.
    const int setupLine = int(std::clamp(vbRound(double(Settings[31])), 0.0, double(Rx320LevelMax)));
    // This sends the setup level at once. It also becomes the file's default, so s.linelevel at
    // 281 repeats it unless the file holds its own value.
    if (portOpen && RX320A) wire::wait([&] { return RX320A->Linelevel(setupLine); });
    // A value of 1 in setting 30 greys out the line-out slider and its label.
    if (isSetting(30, 1)) mnuDisableLine_Click();

    // The receiver keeps nothing the program could read, so the last session's
    // settings are all there is. Whatever the file lacks or holds out of range
    // starts from a value that can be sent, so every setter below can tune.
    Rx320Settings start;
    start.linelevel = setupLine;
    const Rx320Settings s = readRx320SettingsFile(DataFolder, start, Rx320Limits{FreqMin, FreqMax});
    // The shared state is replaced by the file's contents; followPicture shows it later in this
    // function.
    receiver().rx320() = rx320StateFrom(s);

    if (portOpen && RX320A) {
        // The results are not checked, and the frequency is sent last.
        wire::wait([&] { return RX320A->Bandwidth(s.bw); });
        wire::wait([&] { return RX320A->Agcspeed(s.agc); });
        wire::wait([&] { return RX320A->Volume(s.volume); });
        wire::wait([&] { return RX320A->Linelevel(s.linelevel); });
        wire::wait([&] { return RX320A->Mode(s.mode); });
        wire::wait([&] { return RX320A->PassBandShift(s.pbs); });
        wire::wait([&] { return RX320A->Beatfreqosc(s.bfo); });
        wire::wait([&] { return RX320A->FrequencyA(s.freq); });
    }
    // The filter buttons open on the range that holds the stored filter.
    bwRange_ = rangeOfFilter(receiver().rx320().bw);
    relabelFilters(bwRange_);
    followPicture();
    co_return;
}

void frmRX320::modelUnload() {
    // The file keeps the levels in use before any muting below, so the next
    // load brings them back.
    saveSettings();
    // Muting depends on settings 18 and 19 and needs a driver; the saved file is not affected.
    if (!RX320A) return;
    if (isSetting(18, 1)) wire::wait([&] { return RX320A->Volume(0); });
    if (isSetting(19, 1)) wire::wait([&] { return RX320A->Linelevel(0); });
}

void frmRX320::saveSettings() {
    QString error;
    if (!writeRx320SettingsFile(DataFolder, rx320SettingsFrom(receiver().rx320()), &error))
        dialogs::message(kSaveFailed.arg(DataFolder + Rx320SettingsFileName, error), dialogs::Buttons::Ok,
                         dialogs::Icon::Exclamation, kSaveTitle);
}

// Deleting through the QPointer sets RX320A to null, so every later `if (RX320A)` test skips the
// driver.
void frmRX320::releaseDriver() { delete RX320A.data(); }

// ---- filters ----

int frmRX320::bwtab(int range, int button) const {
    // Indexes outside 0..3 or 0..9 give 0, the same value as the table's padding slots.
    if (range < 0 || range > 3 || button < 0 || button > 9) return 0;
    return bwtab_[size_t(range)][size_t(button)];
}

// Filters 7..16 give range 1, 17..23 range 2 and 24..32 range 3. Any other value, such as 33 or
// 0..6, gives range 0; for example, 20 gives 2.
int frmRX320::rangeOfFilter(int filter) {
    if (filter >= 7 && filter <= 16) return 1;
    if (filter >= 17 && filter <= 23) return 2;
    if (filter >= 24 && filter <= 32) return 3;
    return 0;
}

void frmRX320::relabelFilters(int range) {
    for (int b = 0; b < 10; ++b) {
        QAbstractButton* button = cmdBwgroup[size_t(b)];
        // Buttons past the range's filter count are blanked and disabled.
        const bool has = b < FiltersInRange[size_t(range)];
        button->setText(has ? tableText(BwTexts, bwtab(range, b)) : QString());
        button->setEnabled(has);
    }
}

void frmRX320::cmdBwrange_Click(int range) {
    if (range < 0 || range > 3) return;
    bwRange_ = range;
    relabelFilters(range);
    // A range change selects the filter on button 3 of the new range; for range 1 that is filter
    // 10 in kBwtab.
    cmdBwgroup_Click(kRangeDefaultButton);
}

void frmRX320::cmdBwgroup_Click(int button) {
    // The test uses the current bwRange_, so button must be below that range's filter count. A
    // disabled slot can be reached only by a call from code or from a key.
    if (button < 0 || button >= FiltersInRange[size_t(bwRange_)] || !RX320A) return;
    // A filter taken without its re-tune is what the receiver has all the same.
    if (!wire::wait([&] { return RX320A->Bandwidth(bwtab(bwRange_, button)); })) followPicture();
}

// ---- mode, AGC, sliders and their labels ----

void frmRX320::cmdMode_Click(int mode) {
    // A mode the receiver does not take puts the buttons and labels back to the stored state.
    if (RX320A && !wire::wait([&] { return RX320A->Mode(mode); })) followPicture();
}

void frmRX320::cmdAgcspeed_Click(int index) {
    // AGC codes start at 1, so button 0 sends 1.
    if (RX320A) wire::wait([&] { return RX320A->Agcspeed(index + 1); });
}

void frmRX320::sliderChanged(QSlider* slider, int value) {
    const std::array<QSlider*, 4> sliders{vsbPassbandshift, vsbBeatfreqosc, vsbVolume, vsbLinelevel};
    // The slider's position in this list decides the driver call; an unknown slider returns
    // without doing anything.
    const size_t i = size_t(std::find(sliders.begin(), sliders.end(), slider) - sliders.begin());
    if (i >= sliders.size()) return;
    bool sent = false;
    if (RX320A) {
        switch (i) {
        case 0: sent = wire::wait([&] { return RX320A->PassBandShift(value); }); break;
        case 1: sent = wire::wait([&] { return RX320A->Beatfreqosc(value); }); break;
        case 2: sent = wire::wait([&] { return RX320A->Volume(value); }); break;
        default: sent = wire::wait([&] { return RX320A->Linelevel(value); }); break;
        }
    }
    // A slider never stays at a value the receiver did not get.
    if (!sent) followPicture();
}

// Setting 0 fires valueChanged, which sends 0 through sliderChanged; a slider already at 0 sends
// nothing.
void frmRX320::lblPassbandshift_Click() { vsbPassbandshift->setValue(0); }
void frmRX320::lblBeatfreqosc_Click() { vsbBeatfreqosc->setValue(0); }
void frmRX320::lblVolume_Click() { vsbVolume->setValue(0); }
void frmRX320::lblLinelevel_Click() { vsbLinelevel->setValue(0); }

void frmRX320::mnuEnableLine_Click() {
    vsbLinelevel->setEnabled(true);
    lblLinelevel->setEnabled(true);
}

void frmRX320::mnuDisableLine_Click() {
    vsbLinelevel->setEnabled(false);
    lblLinelevel->setEnabled(false);
}

void frmRX320::mnuFirmware_Click() {
    if (!RX320A) return;
    // Without an answer the driver has already said that the receiver does
    // not answer; the box then stays empty.
    const std::optional<QString> text = wire::wait([&] { return RX320A->Firmware(); });
    dialogs::message(text.value_or(QString()), dialogs::Buttons::Ok, dialogs::Icon::Information, kFirmwareTitle);
}

// ---- the driver's events ----

void frmRX320::RX320A_FrequencyAChanged(double kHz) { frequencyAChanged(kHz); }

// Each event stores the code first, because showReceiverState redraws from mode_ and filter_.
void frmRX320::RX320A_BandwidthChanged(int filter) {
    filter_ = filter;
    showReceiverState();
}

void frmRX320::RX320A_ModeChanged(int mode) {
    mode_ = mode;
    showReceiverState();
}

void frmRX320::showReceiverState() {
    if (filter_ >= 0) {
        lblBandwidth->setText(tableText(BwTexts, filter_));
        // The filter buttons offer the range of the filter in use, as the
        // range button that reaches it leaves them.
        if (modelCodes(RxModel::Rx320)->filter.holds(filter_) && rangeOfFilter(filter_) != bwRange_) {
            bwRange_ = rangeOfFilter(filter_);
            relabelFilters(bwRange_);
        }
    }
    if (mode_ >= 0) {
        lblMode->setText(tableText(ModeTexts, mode_));
        // The CW offset only matters in CW; it is kept for the next time.
        const bool cw = mode_ >= rx320::CW;
        vsbBeatfreqosc->setEnabled(cw);
        lblBeatfreqosc->setEnabled(cw);
    }
}

void frmRX320::followPicture() {
    const Rx320State& rx = receiver().rx320();
    // The frequency is announced (the history, tracking) only when it moved.
    if (formatFrequency(rx.freq) != frequencyText()) frequencyAChanged(rx.freq);
    filter_ = rx.bw;
    mode_ = rx.mode;
    showReceiverState();
    // The AGC label goes through the same handler as a driver event.
    RX320A_AgcspeedChanged(rx.agc);
    // What the receiver has is shown, never sent again.
    const QSignalBlocker quietPbs(vsbPassbandshift);
    const QSignalBlocker quietBfo(vsbBeatfreqosc);
    const QSignalBlocker quietVolume(vsbVolume);
    const QSignalBlocker quietLine(vsbLinelevel);
    showSliderValue(vsbPassbandshift, lblPassbandshift, rx.pbs, Rx320PbsLimit);
    showSliderValue(vsbBeatfreqosc, lblBeatfreqosc, rx.bfo, Rx320BfoLimit);
    showLevel(vsbVolume, lblVolume, rx.volume);
    showLevel(vsbLinelevel, lblLinelevel, rx.linelevel);
}

void frmRX320::RX320A_AgcspeedChanged(int agc) { lblAgcspeed->setText(tableText(AgcTexts, agc)); }

void frmRX320::showSliderValue(QSlider* slider, QLabel* label, int value, int limit) {
    // A value outside ±limit shows "?" and leaves the slider where it was.
    if (value < -limit || value > limit) {
        label->setText(QStringLiteral("?"));
        return;
    }
    label->setText(numText(double(value)));
    slider->setValue(value);
}

void frmRX320::showLevel(QSlider* slider, QLabel* label, int level) {
    if (level < 0 || level > Rx320LevelMax) {
        label->setText(QStringLiteral("?"));
        return;
    }
    slider->setValue(level);
    // The "00" pattern pads to two digits, so level 5 shows as "05".
    label->setText(formatPattern(level, QStringLiteral("00")));
}

void frmRX320::RX320A_PassbandshiftChanged(int hz) {
    showSliderValue(vsbPassbandshift, lblPassbandshift, hz, Rx320PbsLimit);
}

void frmRX320::RX320A_BeatfreqoscChanged(int hz) { showSliderValue(vsbBeatfreqosc, lblBeatfreqosc, hz, Rx320BfoLimit); }

void frmRX320::RX320A_VolumeChanged(int level) { showLevel(vsbVolume, lblVolume, level); }

void frmRX320::RX320A_LinelevelChanged(int level) { showLevel(vsbLinelevel, lblLinelevel, level); }

// ---- keyboard ----

void frmRX320::keySlider(QSlider* slider, int delta, bool toZero) {
    // The target is clamped to the slider's range. For example, a value of 10 with delta -5 gives
    // 5, and toZero gives 0 whatever the delta.
    const int target = toZero ? 0 : std::clamp(slider->value() + delta, slider->minimum(), slider->maximum());
    slider->setValue(target);
    if (!RX320A) return;
    // The slider's final value is sent to passband shift for that slider, and to volume for any
    // other, because keys move only these two sliders.
    const bool sent = slider == vsbPassbandshift ? wire::wait([&] { return RX320A->PassBandShift(slider->value()); })
                                                 : wire::wait([&] { return RX320A->Volume(slider->value()); });
    if (!sent) followPicture();
}

void frmRX320::modelKey(const KeyAction& action) {
    switch (action.command) {
    case KeyCommand::BwRange: cmdBwrange_Click(action.arg); break;
    case KeyCommand::BwGroup: cmdBwgroup_Click(action.arg); break;
    case KeyCommand::Mode: cmdMode_Click(action.arg); break;
    // Passband shift moves in steps of 50 and volume in steps of 5.
    case KeyCommand::PbsUp: keySlider(vsbPassbandshift, 50, false); break;
    case KeyCommand::PbsDown: keySlider(vsbPassbandshift, -50, false); break;
    case KeyCommand::PbsCentre: keySlider(vsbPassbandshift, 0, true); break;
    case KeyCommand::VolumeUp: keySlider(vsbVolume, 5, false); break;
    case KeyCommand::VolumeDown: keySlider(vsbVolume, -5, false); break;
    case KeyCommand::VolumeZero: keySlider(vsbVolume, 0, true); break;
    default: break;
    }
}

} // namespace dovrane
