// The AR7030 panel as the user meets it: the program starts, Go opens the
// panel on the port of the settings, which leads to a simulated AR7030 on a
// pseudo-terminal, and every control is checked against the simulator's
// registers through the real driver and port.
#include "receiver/receiver.h"
#include "panel_rig.h"

#include "drivers/ar7030/ar7030_convert.h"
#include "drivers/ar7030/ar7030_protocol.h"
#include "panels/frmar7030.h"
#include "panels/panel_registry.h"
#include "platform/clickable_label.h"
#include "platform/commport.h"
#include "shell/frmwelcome.h"
#include "platform/number_text.h"
#include "shell/settings_file.h"
#include "sim/ar7030_sim.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <chrono>
#include <map>
#include <thread>

namespace dovrane::test {
namespace {

using namespace ar7030;

// Fixture that drives the whole program against a simulated AR7030 on a pseudo-terminal: SetUp
// starts the simulator and points the port list at it, go() writes a settings file and presses Go,
// and the helpers below read the simulator's registers only after the line has gone quiet.
class Ar7030PanelGo : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // Registered before any Go, so the welcome window can open the AR7030 panel; TearDown
        // clears the openers again at the end.
        registerPanelWindows();
        ASSERT_TRUE(sim.start());
        sim.setClockRunning(false);
        // Replaces the five idle-line ports written by PanelTest::SetUp with a single port, the
        // simulator's, so the panel's load opens the simulated receiver.
        writeDataFile(QStringLiteral("serialports.ini"), sim.devicePath().toUtf8() + "\r\n");
        // Settings go() writes unless a test changes them; the tests show 22 at " 1" greys the
        // line-level controls, while 28 and 29 are the left and right line levels sent at load (40
        // and 60 here).
        settings = {{1, " 1"}, {22, " 0"}, {28, " 40"}, {29, " 60"}};
    }
    // Forms are destroyed and the facade reset while the simulator still runs; it is stopped
    // before its violation count is checked.
    void TearDown() override {
        forms::destroyAll();
        resetFacade();
        sim.stop();
        EXPECT_EQ(sim.violations(), 0);
        // Clears every opener that registerPanelWindows filled, so no opener outlives this
        // fixture.
        for (auto& open : welcome::panelOpeners) open = nullptr;
        PanelTest::TearDown();
    }

    // The program's start with the AR7030 chosen, then Go.
    frmAR7030* go() {
        // Four fixed lines come first, then one line for each of the 31 numbered settings; a
        // setting missing from the map is written as " 1", so settings[28] = " 40" gives " 40" as
        // the 28th.
        QByteArray text = DataFolder.toUtf8() + "\r\n5130N\r\n00007W\r\n 1\r\n";
        for (int i = 1; i <= 31; ++i)
            text += (settings.count(i) ? settings[i] : QByteArray(" 1")) + "\r\n";
        writeDataFile(SettingsFileName, text);
        // Starts the program as a user would and presses Go; the returned pointer is null if Go
        // did not load the panel, which is why every test asserts it first.
        frmWelcome* w = frmWelcome::start();
        w->imgGo_Click();
        return forms::loaded<frmAR7030>();
    }

    // Waits until the line has gone quiet, so every command sent has been taken.
    void settle() { EXPECT_TRUE(sim.waitIdle()); }
    // Waits for the line to go quiet before reading, so a command the panel has just sent is
    // already in bank 0 when the register is read.
    uint8_t reg(int address) {
        settle();
        return sim.reg(0, address);
    }
    // Dereferences the conversion's result, so callers pass only frequencies that frequencyWord
    // turns into a word.
    static uint32_t word(double kHz) { return *frequencyWord(kHz); }
    // Settles first, like reg, so a tune the panel has just sent is the word read back.
    uint32_t tuned() {
        settle();
        return sim.frequencyWord();
    }
    // A level register as it would hold level v, its other bits kept.
    void setLevel(const LevelRegister& r, int v) {
        // Writes the simulator directly, without going through the panel: the bits in keepMask
        // survive, and limitedLevelByte fills the level bits for v.
        sim.setReg(0, r.address, uint8_t((sim.reg(0, r.address) & r.keepMask) | limitedLevelByte(r, v)));
    }
    // Goes through reg, so it settles first, then converts the register byte back into the level
    // the panel shows.
    int level(const LevelRegister& r) { return levelFromByte(r, reg(r.address)); }

    // Tries label, line edit and button in that order; "(no text)" puts a control of another kind
    // into the failure message instead of crashing.
    static QString text(QWidget* p, const char* name) {
        QWidget* w = control(p, QLatin1String(name));
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
        return QStringLiteral("(no text)");
    }
    static QSlider* slider(QWidget* p, const char* name) { return control<QSlider>(p, QLatin1String(name)); }
    // Buttons are read from the Button palette role and every other widget from Window, since the
    // panel colours each kind through that role.
    static QColor background(QWidget* p, const char* name) {
        QWidget* w = control(p, QLatin1String(name));
        return w->palette().color(qobject_cast<QAbstractButton*>(w) ? QPalette::Button : QPalette::Window);
    }
    // Emits the label's clicked signal directly instead of sending mouse events.
    static void clickLabel(QWidget* p, const char* name) { emit control<ClickableLabel>(p, QLatin1String(name))->clicked(); }
    // Clicks one keypad button per character: "7100" clicks cmd0to9_7, cmd0to9_1, cmd0to9_0 and
    // cmd0to9_0, a '.' clicks cmdDot, and an empty string clicks nothing.
    static void keypad(QWidget* p, const QString& digits) {
        for (QChar c : digits)
            click(p, c == QLatin1Char('.') ? QStringLiteral("cmdDot") : QStringLiteral("cmd0to9_%1").arg(c));
    }

    // One simulator per test; SetUp starts it and TearDown stops it and expects no protocol
    // violations.
    sim::Ar7030Sim sim;
    std::map<int, QByteArray> settings;
};

// The registers are set before Go, so everything the panel shows here comes from reading the
// receiver at load.
TEST_F(Ar7030PanelGo, GoShowsTheReceiversStateAndSendsTheLineLevels) {
    sim.setFrequencyWord(word(7055));
    sim.setReg(0, RegMode, 6);        // LSB
    sim.setReg(0, RegFilter, 2);
    sim.setReg(0, RegAttenuator, 3);  // -20 dB
    sim.setReg(0, RegAgc, 2);         // slow
    sim.setReg(0, RegPassband, 5);
    sim.setReg(0, RegSquelch, 1);
    // Read back as "-0.2k" below, while the passband byte 5 reads as "+0.2k".
    sim.setReg(0, RegBfo, 250);       // -6 register units
    sim.setReg(0, RegIfGain, uint8_t(ifGainByte(40)));
    setLevel(VolumeRegister, 60);
    setLevel(BassRegister, 4);
    setLevel(TrebleRegister, -2);

    frmAR7030* p = go();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(AR7030Open);
    EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(forms::loaded<frmWelcome>()->isVisible());
    ASSERT_TRUE(receiver().port().isOpen());
    EXPECT_EQ(receiver().port().deviceName(), sim.devicePath());
    // The panel opens the port at 1200 baud, no parity, 8 data bits and 1 stop bit.
    EXPECT_EQ(receiver().port().settings(), QStringLiteral("1200,N,8,1"));
    EXPECT_EQ(p->windowTitle(), QStringLiteral("AR7030"));

    EXPECT_EQ(text(p, "txtFrequencyA"), QStringLiteral("7055.00"));
    EXPECT_EQ(text(p, "lblMode"), QStringLiteral("LSB"));
    EXPECT_EQ(text(p, "lblBandwidth"), QStringLiteral("1.4"));
    EXPECT_EQ(text(p, "lblAttenuator"), QStringLiteral("-20"));
    EXPECT_EQ(text(p, "lblAgcspeed"), QStringLiteral("Slw"));
    EXPECT_EQ(text(p, "lblPassbandshift"), QStringLiteral("+0.2k"));
    EXPECT_EQ(text(p, "lblBeatfreqosc"), QStringLiteral("-0.2k"));
    EXPECT_EQ(text(p, "lblSquelch"), QStringLiteral("01"));
    EXPECT_EQ(slider(p, "vsbSquelch")->value(), 1);
    EXPECT_EQ(text(p, "lblIfgain"), QStringLiteral("40"));
    EXPECT_EQ(slider(p, "vsbIfgain")->value(), 40);
    EXPECT_EQ(text(p, "lblVolume"), QStringLiteral("60"));
    EXPECT_EQ(slider(p, "vsbVolume")->value(), 60);
    EXPECT_EQ(text(p, "lblBass"), QStringLiteral(" 4"));
    EXPECT_EQ(text(p, "lblTreble"), QStringLiteral("-2"));
    EXPECT_EQ(slider(p, "vsbTreble")->value(), -2);
    EXPECT_EQ(background(p, "cmdPowerOnOff"), QColor(0, 255, 0));

    // The fitted filters name their buttons; the empty sixth place is greyed.
    const char* widths[] = {"0.5", "1.4", "2.4", "3.5", "5.5"};
    // Places 0 to 4 have filters fitted and carry their widths; place 5 has none, so its button is
    // greyed but keeps the text "6".
    for (int i = 0; i < 5; ++i) {
        auto* b = control<QAbstractButton>(p, QStringLiteral("cmdBandwidth_%1").arg(i));
        EXPECT_TRUE(b->isEnabled()) << i;
        EXPECT_EQ(b->text(), QLatin1String(widths[i]));
    }
    EXPECT_FALSE(control<QAbstractButton>(p, QStringLiteral("cmdBandwidth_5"))->isEnabled());
    EXPECT_EQ(text(p, "cmdBandwidth_5"), QStringLiteral("6"));

    // LSB: the shift is in use, the BFO is not.
    EXPECT_TRUE(slider(p, "vsbPassbandshift")->isEnabled());
    // Blue marks a slider in use and pale yellow one that is not; the mode tests use the same pair
    // of colours.
    EXPECT_EQ(background(p, "lblPassbandshift"), QColor(0, 0, 255));
    EXPECT_FALSE(slider(p, "vsbBeatfreqosc")->isEnabled());
    EXPECT_EQ(background(p, "lblBeatfreqosc"), QColor(255, 255, 192));

    // The line levels of the settings went to the receiver, the register's
    // other bits kept, and the panel shows what the receiver holds.
    EXPECT_EQ(reg(RegLeftLine) & 63, limitedLevelByte(LeftLineRegister, 40));
    // Only the low six bits (mask 63) hold the level; the upper two must still read 0x80 after the
    // panel's write.
    EXPECT_EQ(reg(RegLeftLine) & 0xC0, 0x80);
    EXPECT_EQ(reg(RegRightLine) & 63, limitedLevelByte(RightLineRegister, 60));
    // The sliders show the level read back from the receiver, not the setting the panel sent.
    EXPECT_EQ(slider(p, "vsbLineL")->value(), level(LeftLineRegister));
    EXPECT_EQ(slider(p, "vsbLineR")->value(), level(RightLineRegister));
    EXPECT_TRUE(slider(p, "vsbLineL")->isEnabled());

    // Reading the receiver changed nothing on it: a shift of 5 and a squelch
    // of 1 have no slider position of their own, yet stay as they were.
    EXPECT_EQ(reg(RegPassband), 5);
    EXPECT_EQ(reg(RegSquelch), 1);
    EXPECT_EQ(reg(RegBfo), 250);
    EXPECT_EQ(p->model().positionIndex, 3);
}

// With setting 22 at " 1" the line-level controls start greyed, yet the level in setting 28 is
// still sent at load.
TEST_F(Ar7030PanelGo, LineLevelsDisabledBySettingAreStillSent) {
    settings[22] = " 1";
    settings[28] = " 10";
    frmAR7030* p = go();
    ASSERT_NE(p, nullptr);
    for (const char* name : {"vsbLineL", "vsbLineR", "lblLineL", "lblLineR"})
        EXPECT_FALSE(control(p, QLatin1String(name))->isEnabled()) << name;
    EXPECT_EQ(reg(RegLeftLine) & 63, limitedLevelByte(LeftLineRegister, 10));

    // The menu brings them back without touching the receiver or the setting.
    sim.clearBytesReceived();
    p->menuItem(QStringLiteral("mnuEnableLLLR"))->trigger();
    for (const char* name : {"vsbLineL", "vsbLineR", "lblLineL", "lblLineR"})
        EXPECT_TRUE(control(p, QLatin1String(name))->isEnabled()) << name;
    p->menuItem(QStringLiteral("mnuDisableLLLR"))->trigger();
    EXPECT_FALSE(slider(p, "vsbLineR")->isEnabled());
    settle();
    EXPECT_TRUE(sim.bytesReceived().isEmpty());
    // The menu changes only the controls: setting 22 still holds 1.
    EXPECT_EQ(Settings[22], 1.0f);
}

TEST_F(Ar7030PanelGo, KeypadStepArrowKeyAndWheelTuneTheReceiver) {
    frmAR7030* p = go();
    ASSERT_NE(p, nullptr);
    auto* box = control<QLineEdit>(p, QStringLiteral("txtFrequencyA"));

    // Keypad then Enter tunes the receiver and rewrites the box with two decimals.
    keypad(p, QStringLiteral("7100"));
    click(p, QStringLiteral("cmdEnterfreq"));
    EXPECT_EQ(tuned(), word(7100));
    EXPECT_EQ(box->text(), QStringLiteral("7100.00"));

    // The step comes from the combo's edit text: with step 5, cmdfreqstep_1 goes from 7100 to 7105
    // and Key_Down goes back to 7100.
    control<QComboBox>(p, QStringLiteral("cmbFreqstep"))->setEditText(QStringLiteral("5"));
    click(p, QStringLiteral("cmdfreqstep_1"));
    EXPECT_EQ(tuned(), word(7105));

    sendKey(box, Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(tuned(), word(7100));
    EXPECT_EQ(box->text(), QStringLiteral("7100.00"));

    // The mouse has to be over the box to arm the wheel; each notch of 120 then adds one step, so
    // two notches go from 7100 to 7110.
    moveMouse(box, box->rect().center());
    ASSERT_TRUE(p->WheelArmed());
    turnWheel(box, 120);
    turnWheel(box, 120);
    EXPECT_EQ(tuned(), word(7110));
    EXPECT_EQ(box->text(), QStringLiteral("7110.00"));

    // The AR7030 panel's own message for a keypad frequency beyond the receiver.
    sim.clearBytesReceived();
    dialogs.expect(QString::fromUtf8("Frequency\n\xc3\xb6utside range"));
    // 40000 kHz is above the top of 32016 kHz that the recall test accepts, so the panel shows its
    // message and sends nothing.
    keypad(p, QStringLiteral("40000"));
    click(p, QStringLiteral("cmdEnterfreq"));
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(tuned(), word(7110));
    EXPECT_TRUE(sim.bytesReceived().isEmpty());
    // The keypad entry is cleared after the refusal.
    EXPECT_EQ(text(p, "lblMfreq"), QString());
}

TEST_F(Ar7030PanelGo, ButtonsAndShiftKeysSetModeFilterAgcAndAttenuator) {
    frmAR7030* p = go();
    ASSERT_NE(p, nullptr);

    // Mode button i writes register value i + 1, so cmdMode_4 writes 5, CW.
    click(p, QStringLiteral("cmdMode_4"));   // CW
    EXPECT_EQ(reg(RegMode), 5);
    EXPECT_EQ(text(p, "lblMode"), QStringLiteral("CW"));
    EXPECT_TRUE(slider(p, "vsbBeatfreqosc")->isEnabled());
    EXPECT_TRUE(control(p, QStringLiteral("fraMode"))->isEnabled());
    // NFM turns off both the passband shift and the BFO.
    click(p, QStringLiteral("cmdMode_2"));   // NFM: no passband shift
    EXPECT_EQ(reg(RegMode), 3);
    EXPECT_FALSE(slider(p, "vsbPassbandshift")->isEnabled());
    EXPECT_EQ(background(p, "lblPassbandshift"), QColor(255, 255, 192));
    EXPECT_FALSE(slider(p, "vsbBeatfreqosc")->isEnabled());
    click(p, QStringLiteral("cmdMode_0"));   // AM
    EXPECT_EQ(reg(RegMode), 1);
    EXPECT_TRUE(slider(p, "vsbPassbandshift")->isEnabled());
    EXPECT_FALSE(slider(p, "vsbBeatfreqosc")->isEnabled());

    click(p, QStringLiteral("cmdBandwidth_0"));
    EXPECT_EQ(reg(RegFilter), 1);
    EXPECT_EQ(text(p, "lblBandwidth"), QStringLiteral("0.5"));
    click(p, QStringLiteral("cmdAgcspeed_3"));
    EXPECT_EQ(reg(RegAgc), 3);
    EXPECT_EQ(text(p, "lblAgcspeed"), QStringLiteral("Off"));
    // The attenuator button index is the register value: 0 shows " 10" and 5 shows "-40".
    click(p, QStringLiteral("cmdAttenuator_0"));
    EXPECT_EQ(reg(RegAttenuator), 0);
    EXPECT_EQ(text(p, "lblAttenuator"), QStringLiteral(" 10"));
    click(p, QStringLiteral("cmdAttenuator_5"));
    EXPECT_EQ(reg(RegAttenuator), 5);
    EXPECT_EQ(text(p, "lblAttenuator"), QStringLiteral("-40"));

    auto* box = control<QLineEdit>(p, QStringLiteral("txtFrequencyA"));
    // Shift with a letter key picks a mode from the frequency box; Shift+U gives 7, USB.
    sendKey(box, Qt::Key_U, Qt::ShiftModifier, QStringLiteral("U"));
    EXPECT_EQ(reg(RegMode), 7);
    EXPECT_EQ(text(p, "lblMode"), QStringLiteral("USB"));
    // Shift+Fn picks filter place n directly.
    sendKey(box, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(reg(RegFilter), 3);
    // The key still chooses a place whose button is greyed for want of a filter.
    sendKey(box, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(reg(RegFilter), 6);
    // Place 6 has no fitted filter, so its width shows as "0.0".
    EXPECT_EQ(text(p, "lblBandwidth"), QStringLiteral("0.0"));
}

TEST_F(Ar7030PanelGo, EachSliderReachesItsRegister) {
    frmAR7030* p = go();
    ASSERT_NE(p, nullptr);
    // The BFO slider is enabled only in Data and CW, so CW is chosen first for the BFO step below.
    click(p, QStringLiteral("cmdMode_4"));   // CW, so the BFO slider is in use

    slider(p, "vsbVolume")->setValue(60);
    EXPECT_EQ(reg(RegVolume) & 63, limitedLevelByte(VolumeRegister, 60));
    EXPECT_EQ(text(p, "lblVolume"), QStringLiteral("60"));
    slider(p, "vsbBass")->setValue(-5);
    EXPECT_EQ(level(BassRegister), -5);
    EXPECT_EQ(text(p, "lblBass"), QStringLiteral("-5"));
    slider(p, "vsbTreble")->setValue(6);
    EXPECT_EQ(level(TrebleRegister), 6);
    slider(p, "vsbLineL")->setValue(20);
    EXPECT_EQ(reg(RegLeftLine) & 63, limitedLevelByte(LeftLineRegister, 20));
    slider(p, "vsbLineR")->setValue(80);
    EXPECT_EQ(reg(RegRightLine) & 63, limitedLevelByte(RightLineRegister, 80));
    EXPECT_EQ(text(p, "lblLineR"), QStringLiteral("80"));
    slider(p, "vsbIfgain")->setValue(30);
    EXPECT_EQ(reg(RegIfGain), ifGainByte(30));
    EXPECT_EQ(text(p, "lblIfgain"), QStringLiteral("30"));
    // Slider and register use different scales: slider 33 writes 50, to the squelch register and
    // to its copy, while the label shows the slider's 33.
    slider(p, "vsbSquelch")->setValue(33);
    EXPECT_EQ(reg(RegSquelch), 50);
    EXPECT_EQ(sim.reg(0, RegSquelchCopy), 50);
    EXPECT_EQ(text(p, "lblSquelch"), QStringLiteral("33"));
    // The shift slider goes through vsb2b and the label through b2fs; the slider keeps its
    // position after the round trip.
    slider(p, "vsbPassbandshift")->setValue(10);
    EXPECT_EQ(reg(RegPassband), vsb2b(10));
    EXPECT_EQ(text(p, "lblPassbandshift"), b2fs(vsb2b(10)));
    EXPECT_EQ(slider(p, "vsbPassbandshift")->value(), 10);
    slider(p, "vsbBeatfreqosc")->setValue(-5);
    EXPECT_EQ(reg(RegBfo), vsb2b(-5));
    // vsb2b turns a negative slider value into a byte above 128.
    EXPECT_GT(reg(RegBfo), 128) << "a negative offset is a negative byte";

    // A label click centres its slider, which sends the value.
    clickLabel(p, "lblVolume");
    EXPECT_EQ(slider(p, "vsbVolume")->value(), 0);
    EXPECT_EQ(reg(RegVolume) & 63, limitedLevelByte(VolumeRegister, 0));
    // Centring the BFO slider sends 0, the middle.
    clickLabel(p, "lblBeatfreqosc");
    EXPECT_EQ(reg(RegBfo), 0);
    // Only a slider in use is centred by its label.
    click(p, QStringLiteral("cmdMode_2"));   // NFM
    const uint8_t shift = reg(RegPassband);
    clickLabel(p, "lblPassbandshift");
    EXPECT_EQ(slider(p, "vsbPassbandshift")->value(), 10);
    EXPECT_EQ(reg(RegPassband), shift);
}

TEST_F(Ar7030PanelGo, OnlyDataAndCwUseTheBeatFrequencySlider) {
    frmAR7030* p = go();
    ASSERT_NE(p, nullptr);
    // The mode buttons in order: AM, Sync, NFM, Data, CW, LSB, USB.
    const bool bfo[] = {false, false, false, true, true, false, false};
    // Each button's register value is checked together with the BFO slider's state and its label
    // colour.
    for (int i = 0; i < 7; ++i) {
        click(p, QStringLiteral("cmdMode_%1").arg(i));
        EXPECT_EQ(reg(RegMode), i + 1);
        EXPECT_EQ(slider(p, "vsbBeatfreqosc")->isEnabled(), bfo[i]) << "mode " << i + 1;
        EXPECT_EQ(background(p, "lblBeatfreqosc"), bfo[i] ? QColor(0, 0, 255) : QColor(255, 255, 192))
            << "mode " << i + 1;
    }
}

TEST_F(Ar7030PanelGo, ShiftAndAltKeysMoveShiftAndVolumeAndAlwaysSend) {
    frmAR7030* p = go();
    ASSERT_NE(p, nullptr);
    auto* box = control<QLineEdit>(p, QStringLiteral("txtFrequencyA"));
    // 42 is the slider's top, as Shift+'+' shows: it moves 41 to 42, then stays put.
    slider(p, "vsbPassbandshift")->setValue(41);
    sendKey(box, Qt::Key_Plus, Qt::ShiftModifier, QStringLiteral("+"));
    EXPECT_EQ(slider(p, "vsbPassbandshift")->value(), 42);
    EXPECT_EQ(reg(RegPassband), vsb2b(42));
    // At the top already: the slider stays, and the value still goes out.
    sim.clearBytesReceived();
    sendKey(box, Qt::Key_Plus, Qt::ShiftModifier, QStringLiteral("+"));
    EXPECT_EQ(slider(p, "vsbPassbandshift")->value(), 42);
    settle();
    EXPECT_FALSE(sim.bytesReceived().isEmpty());
    EXPECT_EQ(reg(RegPassband), vsb2b(42));
    // Shift+')' centres the shift, Shift+'_' steps it down by one.
    sendKey(box, Qt::Key_ParenRight, Qt::ShiftModifier, QStringLiteral(")"));
    EXPECT_EQ(reg(RegPassband), 0);
    sendKey(box, Qt::Key_Underscore, Qt::ShiftModifier, QStringLiteral("_"));
    EXPECT_EQ(slider(p, "vsbPassbandshift")->value(), -1);
    EXPECT_EQ(reg(RegPassband), vsb2b(-1));

    // Alt+'=' steps volume up but stops at 99: from 96 it lands on 99, Alt+'-' then gives 94, and
    // Alt+'0' gives 0.
    slider(p, "vsbVolume")->setValue(96);
    sendKey(box, Qt::Key_Equal, Qt::AltModifier, QStringLiteral("="));
    EXPECT_EQ(slider(p, "vsbVolume")->value(), 99);
    EXPECT_EQ(reg(RegVolume) & 63, limitedLevelByte(VolumeRegister, 99));
    sendKey(box, Qt::Key_Minus, Qt::AltModifier, QStringLiteral("-"));
    EXPECT_EQ(slider(p, "vsbVolume")->value(), 94);
    sendKey(box, Qt::Key_0, Qt::AltModifier, QStringLiteral("0"));
    EXPECT_EQ(slider(p, "vsbVolume")->value(), 0);
    EXPECT_EQ(reg(RegVolume) & 63, limitedLevelByte(VolumeRegister, 0));
}

TEST_F(Ar7030PanelGo, UpdateShowsTheReceiversNewStateWithoutWritingBack) {
    frmAR7030* p = go();
    ASSERT_NE(p, nullptr);
    // Someone turns the receiver's own knobs.
    sim.setFrequencyWord(word(15400));
    sim.setReg(0, RegMode, 3);        // NFM
    sim.setReg(0, RegFilter, 4);
    sim.setReg(0, RegAttenuator, 2);
    sim.setReg(0, RegAgc, 0);
    sim.setReg(0, RegPassband, 5);
    sim.setReg(0, RegSquelch, 1);
    setLevel(VolumeRegister, 70);
    sim.clearRoutines();

    // Update reads every value again and the labels follow.
    p->menuItem(QStringLiteral("mnuUpdate"))->trigger();
    EXPECT_EQ(text(p, "txtFrequencyA"), QStringLiteral("15400.00"));
    EXPECT_EQ(text(p, "lblMode"), QStringLiteral("NFM"));
    EXPECT_EQ(text(p, "lblBandwidth"), QStringLiteral("3.5"));
    EXPECT_EQ(text(p, "lblAttenuator"), QStringLiteral("-10"));
    EXPECT_EQ(text(p, "lblAgcspeed"), QStringLiteral("Fst"));
    EXPECT_EQ(text(p, "lblVolume"), QStringLiteral("70"));
    EXPECT_EQ(slider(p, "vsbVolume")->value(), 70);
    EXPECT_FALSE(slider(p, "vsbPassbandshift")->isEnabled());
    EXPECT_EQ(text(p, "lblSquelch"), QStringLiteral("01"));

    // A refresh only reads: no routine ran, nothing was rewritten.
    settle();
    EXPECT_TRUE(sim.routines().isEmpty());
    EXPECT_EQ(reg(RegPassband), 5);
    EXPECT_EQ(reg(RegSquelch), 1);
}

// The receiver's word for a band edge reads back a little inside or outside
// it (10 kHz as 9.99906); the panel shows what it rounds to.
TEST_F(Ar7030PanelGo, TheBandEdgesReadBackAsTheyRound) {
    // Each case puts a word into the receiver and Update shows its rounded value; 10 kHz reads
    // back as 9.99906 and is shown as 10.00.
    frmAR7030* p = go();
    ASSERT_NE(p, nullptr);
    const struct {
        double kHz;
        const char* shown;
    } cases[] = {{10, "10.00"}, {32016, "32016.00"}, {9194.69, "9194.69"}};
    for (const auto& c : cases) {
        sim.setFrequencyWord(word(c.kHz));
        p->menuItem(QStringLiteral("mnuUpdate"))->trigger();
        EXPECT_EQ(text(p, "txtFrequencyA"), QLatin1String(c.shown)) << c.kHz;
    }
}

// The handlers are called directly with bytes outside their range; they only display and never
// write to the receiver.
TEST_F(Ar7030PanelGo, HandlersShowValuesOutsideTheirRangeAsQuestionMarksAndSendNothing) {
    frmAR7030* p = go();
    ASSERT_NE(p, nullptr);
    // Volume is set first and its traffic cleared, so the isEmpty check at the end covers only the
    // handler calls.
    slider(p, "vsbVolume")->setValue(30);
    settle();
    sim.clearBytesReceived();

    p->AR7030A_AttenuatorChanged(6);
    EXPECT_EQ(text(p, "lblAttenuator"), QStringLiteral("?"));
    p->AR7030A_AttenuatorChanged(1);
    EXPECT_EQ(text(p, "lblAttenuator"), QStringLiteral(" 0"));
    p->AR7030A_ModeChanged(0);
    EXPECT_EQ(text(p, "lblMode"), QStringLiteral("?"));
    p->AR7030A_BandwidthChanged(7);
    EXPECT_EQ(text(p, "lblBandwidth"), QStringLiteral("?"));
    p->AR7030A_AgcspeedChanged(4);
    EXPECT_EQ(text(p, "lblAgcspeed"), QStringLiteral("?"));
    // A volume of 100 shows "?" and leaves the slider at 30, where the test put it.
    p->AR7030A_VolumeChanged(100);
    EXPECT_EQ(text(p, "lblVolume"), QStringLiteral("?"));
    EXPECT_EQ(slider(p, "vsbVolume")->value(), 30);
    p->AR7030A_BassChanged(9);
    EXPECT_EQ(text(p, "lblBass"), QStringLiteral("?"));
    p->AR7030A_SquelchChanged(151);
    EXPECT_EQ(text(p, "lblSquelch"), QStringLiteral("?"));
    p->AR7030A_PassbandshiftChanged(256);
    EXPECT_EQ(text(p, "lblPassbandshift"), QStringLiteral("?"));
    p->AR7030A_FrequencyAChanged(FreqMax + 1);
    EXPECT_EQ(text(p, "txtFrequencyA"), QStringLiteral("?"));

    // Values in range are shown, and sliders follow without sending.
    p->AR7030A_VolumeChanged(7);
    EXPECT_EQ(text(p, "lblVolume"), QStringLiteral("07"));
    EXPECT_EQ(slider(p, "vsbVolume")->value(), 7);
    // Squelch byte 150 is the top: label and slider both show 99.
    p->AR7030A_SquelchChanged(150);
    EXPECT_EQ(text(p, "lblSquelch"), QStringLiteral("99"));
    EXPECT_EQ(slider(p, "vsbSquelch")->value(), 99);
    // A shift byte just below the slider's range: label shown, slider at its end.
    p->AR7030A_PassbandshiftChanged(128);
    EXPECT_EQ(text(p, "lblPassbandshift"), b2fs(128));
    EXPECT_EQ(slider(p, "vsbPassbandshift")->value(), -42);
    p->AR7030A_BeatfreqoscChanged(129);
    EXPECT_EQ(slider(p, "vsbBeatfreqosc")->value(), -42);
    // Only 1 counts as on (green); 0 and 2 both show grey.
    p->AR7030A_PoweronoffChanged(0);
    EXPECT_EQ(background(p, "cmdPowerOnOff"), QColor(0x88, 0x88, 0x88));
    p->AR7030A_PoweronoffChanged(2);
    EXPECT_EQ(background(p, "cmdPowerOnOff"), QColor(0x88, 0x88, 0x88));
    p->AR7030A_PoweronoffChanged(1);
    EXPECT_EQ(background(p, "cmdPowerOnOff"), QColor(0, 255, 0));
    settle();
    EXPECT_TRUE(sim.bytesReceived().isEmpty());
}

// A silent receiver gives exactly one dialog at load; the panel still opens and shows nothing it
// did not read.
TEST_F(Ar7030PanelGo, ASilentReceiverIsReportedOnceAndThePanelStaysUsable) {
    sim.setFault(sim::Fault::Silent);
    dialogs.expect(QStringLiteral("The receiver does not answer"));
    frmAR7030* p = go();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(AR7030Open);
    EXPECT_TRUE(p->isVisible());
    // Events are pumped so a late second report would be counted.
    pump();
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(text(p, "txtFrequencyA"), QString()) << "nothing is shown that the receiver did not give";
    EXPECT_EQ(text(p, "lblMode"), QString());

    // Commands still go out, and further silence stays quiet.
    keypad(p, QStringLiteral("6000"));
    click(p, QStringLiteral("cmdEnterfreq"));
    EXPECT_EQ(tuned(), word(6000));
    EXPECT_EQ(text(p, "txtFrequencyA"), QStringLiteral("6000.00"));
    click(p, QStringLiteral("cmdMode_5"));
    EXPECT_EQ(reg(RegMode), 6);
    // Update, Pwr and Firmware all meet silence again, and the dialog count stays at 1.
    p->menuItem(QStringLiteral("mnuUpdate"))->trigger();
    click(p, QStringLiteral("cmdPowerOnOff"));
    p->menuItem(QStringLiteral("mnuFirmware"))->trigger();
    pump();
    EXPECT_EQ(dialogs.shown().size(), 1);

    // Once the receiver answers again, Update shows it.
    sim.setFault(sim::Fault::None);
    sim.setReg(0, RegMode, 2);
    // After the fault is cleared, Update reads mode 2 as Sync.
    p->menuItem(QStringLiteral("mnuUpdate"))->trigger();
    EXPECT_EQ(text(p, "lblMode"), QStringLiteral("Sync"));
    EXPECT_EQ(text(p, "lblAgcspeed"), QStringLiteral("Med"));
    // Closing clears AR7030Open and brings the welcome window back.
    p->cmdClose_Click();
    EXPECT_FALSE(AR7030Open);
    EXPECT_TRUE(forms::loaded<frmWelcome>()->isVisible());
}

TEST_F(Ar7030PanelGo, MemoryRecallTunesTheStoredChannel) {
    // The mode byte holds the mode in bits 0..3 and the filter in bits 4..6: 0x40 | 5 is CW with
    // filter 4; 0x10 is the shift and 0x12 the last field.
    sim.setChannel(7, word(3550), 0x40 | 5, 0x10, 0x12);   // CW, filter 4
    frmAR7030* p = go();
    ASSERT_NE(p, nullptr);
    // Read before the recall: a CW channel's last field goes to the BFO, so the squelch must not
    // change.
    const uint8_t squelch = reg(RegSquelch);

    keypad(p, QStringLiteral("7"));
    click(p, QStringLiteral("cmdEnterMem"));
    EXPECT_EQ(tuned(), word(3550));
    EXPECT_EQ(reg(RegMode), 5);
    EXPECT_EQ(reg(RegFilter), 4);
    EXPECT_EQ(reg(RegPassband), 0x10);
    EXPECT_EQ(reg(RegBfo), 0x12) << "in CW the last field is the BFO";
    EXPECT_EQ(reg(RegSquelch), squelch);
    EXPECT_EQ(text(p, "txtFrequencyA"), QStringLiteral("3550.00"));
    EXPECT_EQ(text(p, "lblMode"), QStringLiteral("CW"));
    EXPECT_EQ(text(p, "lblBandwidth"), QStringLiteral("3.5"));
    EXPECT_TRUE(slider(p, "vsbBeatfreqosc")->isEnabled());
    // The recall clears the entered channel number and leaves the button usable.
    EXPECT_EQ(text(p, "lblMfreq"), QString());
    EXPECT_TRUE(control<QAbstractButton>(p, QStringLiteral("cmdEnterMem"))->isEnabled());

    // Ctrl+1, Ctrl+M from the keyboard: channel 1 holds 7000 kHz LSB with a squelch.
    auto* box = control<QLineEdit>(p, QStringLiteral("txtFrequencyA"));
    // Ctrl+digit enters a channel number and shows it in lblMfreq; Ctrl+M recalls it.
    sendKey(box, Qt::Key_1, Qt::ControlModifier, QStringLiteral("1"));
    EXPECT_EQ(text(p, "lblMfreq"), QStringLiteral("1"));
    sendKey(box, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(tuned(), word(7000));
    EXPECT_EQ(reg(RegMode), 6);
    EXPECT_EQ(reg(RegFilter), 2);
    // In LSB the last field goes to the squelch, so the BFO keeps the 0x12 left by the CW recall.
    EXPECT_EQ(reg(RegSquelch), 0x21);
    EXPECT_EQ(reg(RegBfo), 0x12);
    EXPECT_EQ(p->KeyDigits(), QString());
    EXPECT_EQ(text(p, "lblMode"), QStringLiteral("LSB"));
}

// Neither refusal may tune or run a routine; the frequency and mode read before are compared at
// the end.
TEST_F(Ar7030PanelGo, MemoryRecallRefusesEmptyAndOutOfRangeChannels) {
    frmAR7030* p = go();
    ASSERT_NE(p, nullptr);
    const uint32_t before = tuned();
    const uint8_t mode = reg(RegMode);
    sim.clearRoutines();

    // Channel 5 was never stored: nothing is tuned.
    dialogs.expect(QStringLiteral("Memory cell\nis empty"));
    keypad(p, QStringLiteral("5"));
    click(p, QStringLiteral("cmdEnterMem"));
    EXPECT_EQ(text(p, "lblMfreq"), QString());

    // Too large, empty and overflowing entries all get the same "outside range" refusal.
    for (const char* entry : {"100", "", "99999999999999999999"}) {
        dialogs.expect(QStringLiteral("Memory cell\noutside range"));
        keypad(p, QLatin1String(entry));
        click(p, QStringLiteral("cmdEnterMem"));
        EXPECT_EQ(text(p, "lblMfreq"), QString()) << entry;
    }
    EXPECT_EQ(dialogs.pending(), 0);
    // Every refusal is an Error box with the exclamation icon.
    for (const dialogs::Box& b : dialogs.shown()) {
        EXPECT_EQ(b.title, QStringLiteral("Error"));
        EXPECT_EQ(b.icon, dialogs::Icon::Exclamation);
    }
    settle();
    EXPECT_TRUE(sim.routines().isEmpty());
    EXPECT_EQ(sim.frequencyWord(), before);
    EXPECT_EQ(reg(RegMode), mode);
    // The box still shows the frequency read at Go.
    EXPECT_EQ(text(p, "txtFrequencyA"), QStringLiteral("9650.00"));
}

// A channel the receiver holds is recalled, up to the top frequency it tunes
// to; one it cannot take is refused with the reason, and nothing is tuned.
TEST_F(Ar7030PanelGo, MemoryRecallSaysWhyAChannelIsRefused) {
    frmAR7030* p = go();
    ASSERT_NE(p, nullptr);
    const struct {
        uint32_t word;
        uint8_t modeByte;  // bits 0..3 mode, 4..6 filter
        const char* refusal;  // nullptr: recalled
    } cases[] = {
        {word(10), 0x16, nullptr},     // LSB, filter 1, at the bottom
        {word(32016), 0x21, nullptr},  // AM, filter 2, at the top
        {word(32016.666), 0x00, "Memory cell\nis empty"},
        {word(7000), 0x20, "Memory cell\nholds no mode\nthe receiver takes"},
        {word(7000), 0x2C, "Memory cell\nholds no mode\nthe receiver takes"},
        {word(7000), 0x01, "Memory cell\nholds no filter\nthe receiver takes"},
        {word(7000), 0x71, "Memory cell\nholds no filter\nthe receiver takes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        // Each case starts from 9650 kHz, so a refused channel shows up as an unchanged word.
        sim.setFrequencyWord(word(9650));
        sim.setChannel(3, c.word, c.modeByte, 0, 0x20);
        if (c.refusal) dialogs.expect(QLatin1String(c.refusal));
        keypad(p, QStringLiteral("3"));
        click(p, QStringLiteral("cmdEnterMem"));
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(tuned(), c.refusal ? word(9650) : c.word);
        if (!c.refusal) {
            // The filter is the mode byte's upper bits: 0x16 >> 4 is 1, 0x21 >> 4 is 2.
            EXPECT_EQ(reg(RegFilter), c.modeByte >> 4);
        }
    }
    // The last channel recalled.
    EXPECT_EQ(text(p, "txtFrequencyA"), QStringLiteral("32016.00"));
}

TEST_F(Ar7030PanelGo, DirectMenuResetFirmwareAndPower) {
    frmAR7030* p = go();
    ASSERT_NE(p, nullptr);
    QStringList captions;
    // Separators are listed as "-" so the menu's order and grouping are checked as well.
    for (QAction* a : control<QMenu>(p, QStringLiteral("mnuDirect"))->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions, (QStringList{"Update", "Reset RX", "Set-up . . .", "Firmware version", "-",
                                     "Last 20 Freqs . . .", "Freq Scratchpad . . .", "-", "Enable LL+LR",
                                     "Disable LL+LR", "-", "Power On", "Power Off", "-", "Close", "Exit"}));

    // The firmware answer appears in an Information box titled "Firmware Version".
    dialogs.expect(QStringLiteral("SIM 1.00"));
    p->menuItem(QStringLiteral("mnuFirmware"))->trigger();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().front().title, QStringLiteral("Firmware Version"));
    EXPECT_EQ(dialogs.shown().front().icon, dialogs::Icon::Information);

    sim.clearRoutines();
    p->menuItem(QStringLiteral("mnuResetRX"))->trigger();
    settle();
    EXPECT_EQ(sim.routines(), QList<int>{RoutineReset});

    // Power lives in bank 1, bit 0, and switching off turns the button grey.
    p->menuItem(QStringLiteral("mnuPowerOff"))->trigger();
    settle();
    EXPECT_EQ(sim.reg(1, RegPower) & 1, 0);
    EXPECT_EQ(background(p, "cmdPowerOnOff"), QColor(0x88, 0x88, 0x88));
    // "Pwr" asks the receiver first, then switches the other way.
    click(p, QStringLiteral("cmdPowerOnOff"));
    settle();
    EXPECT_EQ(sim.reg(1, RegPower) & 1, 1);
    EXPECT_EQ(background(p, "cmdPowerOnOff"), QColor(0, 255, 0));
    sim.setReg(1, RegPower, 0);   // switched off at the receiver itself
    // The receiver was switched off at the receiver itself while the panel still showed it on; Pwr
    // reads the real state first, so it switches the receiver on again.
    click(p, QStringLiteral("cmdPowerOnOff"));
    settle();
    EXPECT_EQ(sim.reg(1, RegPower) & 1, 1);
    // Power On when the receiver is already on leaves it on.
    p->menuItem(QStringLiteral("mnuPowerOn"))->trigger();
    settle();
    EXPECT_EQ(sim.reg(1, RegPower) & 1, 1);
}

} // namespace
} // namespace dovrane::test
