// The RX-320 panel against the simulated receiver, through the real port and
// the welcome window's Go: the last session's settings restored into the
// receiver, every control reaching it, the settings carried from one session
// to the next, muting on close, the line-out lock and the firmware query.
#include "receiver/receiver.h"
#include "support/waits.h"
#include "panel_rig.h"

#include "drivers/model_tables.h"
#include "drivers/rx320/rx320_protocol.h"
#include "drivers/rx320/rx320_state.h"
#include "panels/frmrx320.h"
#include "panels/panel_registry.h"
#include "panels/rx320_settings_file.h"
#include "platform/clickable_label.h"
#include "platform/commport.h"
#include "shell/facade.h"
#include "shell/frmwelcome.h"
#include "shell/globals.h"
#include "shell/settings_file.h"
#include "sim/rx320_sim.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QSlider>
#include <chrono>
#include <thread>

namespace dovrane::test {
namespace {

// Builds a settings file's text with each entry followed by CR LF, so lines({" 7000", " 33"})
// gives " 7000\r\n 33\r\n". For the RX-320 file the tests below use eight fields in this order:
// frequency, filter, passband shift, AGC, CW offset, mode, volume, line level.
QByteArray lines(std::initializer_list<const char*> texts) {
    QByteArray out;
    for (const char* t : texts) out += QByteArray(t) + "\r\n";
    return out;
}

// Each test starts with the program settings naming the RX-320 on port 1, a freshly started
// simulator that port 1 leads to, and the welcome window already up. A test then calls go() to
// press Go. The simulator is held by pointer so that newReceiver can swap in a new one partway
// through a test.
class Rx320PanelTest : public PanelTest {
protected:
    void SetUp() override {
        // The program settings are written before frmWelcome::start, so the start reads this model
        // and port. The port 1 entry is set by newReceiver before any Go, because Go opens the
        // port.
        PanelTest::SetUp();
        registerPanelWindows();
        // The RX-320 on port 1.
        writeDataFile(SettingsFileName, DataFolder.toUtf8() + "\r\n5130N\r\n00007W\r\n 3\r\n 1\r\n");
        newReceiver();
        welcome = frmWelcome::start();
        ASSERT_NE(welcome, nullptr);
    }
    // Forms are destroyed and the opener and endProgram hooks are cleared, so nothing a test
    // installed reaches the next one. Every test then checks that the simulator saw no protocol
    // error, and on failure its log is printed.
    void TearDown() override {
        forms::destroyAll();
        for (auto& open : welcome::panelOpeners) open = nullptr;
        welcome::endProgram = nullptr;
        // sim is null only when SetUp stopped before newReceiver created it.
        if (sim) {
            EXPECT_EQ(sim->protocolErrors(), 0) << sim->logLines().join(QLatin1Char('\n')).toStdString();
            sim->stop();
        }
        PanelTest::TearDown();
    }

    // A receiver fresh from power-on on a new line, which port 1 leads to.
    void newReceiver() {
        // The old simulator is stopped before its replacement starts, so the new line starts on
        // its own. The new receiver is in its power-on state and has been told nothing. A failing
        // ASSERT here returns only from this helper.
        if (sim) sim->stop();
        sim = std::make_unique<sim::Rx320Sim>();
        ASSERT_TRUE(sim->start());
        ASSERT_TRUE(setSerialDeviceForPort(DataFolder, 1, sim->devicePath()));
    }

    // Go on the already shown welcome window. The helper then waits until the simulator has taken
    // in every command sent while the panel started, so later state reads see the whole restore.
    frmRX320* go() {
        welcome->imgGo_Click();
        settle();
        return forms::loaded<frmRX320>();
    }
    // Closes through the panel's own Close handler, then waits so that any mute sent on closing
    // has reached the simulator before the test reads it.
    void close(frmRX320* p) {
        p->cmdClose_Click();
        settle();
    }

    // Waits until the receiver has taken in everything sent so far.
    void settle() { EXPECT_TRUE(sim->waitIdle()); }
    // Every read of the simulator settles first, so it sees the state after all commands written
    // so far, not a state partway through them.
    sim::Rx320SimState rx() {
        settle();
        return sim->state();
    }
    // Gives -1 when the simulator has no tuned frequency, so EXPECT_NEAR against a real frequency
    // fails instead of reading an empty optional.
    double tunedKHz() {
        settle();
        const auto f = sim->tunedKHz();
        return f ? *f : -1;
    }
    // Used as a pair with commandsSince: take the count before an action, then
    // commandsSince(count) lists only what that action sent. For example, a count of 12 followed
    // by mid(12) leaves just the new commands.
    int commandCount() {
        settle();
        return int(sim->commands().size());
    }
    QList<QByteArray> commandsSince(int n) {
        settle();
        return sim->commands().mid(n);
    }

    static QString text(QWidget* p, const char* name) { return control<QLabel>(p, QLatin1String(name))->text(); }
    static QSlider* slider(QWidget* p, const char* name) { return control<QSlider>(p, QLatin1String(name)); }
    static QAbstractButton* button(QWidget* p, const QString& name) { return control<QAbstractButton>(p, name); }
    static QString box(QWidget* p) { return control<QLineEdit>(p, QStringLiteral("txtFrequencyA"))->text(); }
    // Keys go to the frequency box, which is the widget these tests treat as the panel's key
    // target for its shortcuts.
    static void key(QWidget* p, int qtKey, Qt::KeyboardModifiers mods) {
        sendKey(control<QWidget>(p, QStringLiteral("txtFrequencyA")), qtKey, mods);
    }
    // Types a frequency on the panel's keypad. For example, "9650.125" clicks cmd0to9_9,
    // cmd0to9_6, cmd0to9_5, cmd0to9_0, cmdDot, cmd0to9_1, cmd0to9_2, cmd0to9_5 and then
    // cmdEnterfreq.
    static void keypad(QWidget* p, const QString& digits) {
        for (QChar c : digits) {
            if (c == QLatin1Char('.')) click(p, QStringLiteral("cmdDot"));
            else click(p, QStringLiteral("cmd0to9_%1").arg(c));
        }
        click(p, QStringLiteral("cmdEnterfreq"));
    }
    // The panel has ten filter buttons, cmdBwgroup_0 to cmdBwgroup_9. In a range with fewer
    // filters, the remaining buttons have empty captions and are disabled.
    static QStringList filterCaptions(QWidget* p) {
        QStringList out;
        for (int b = 0; b < 10; ++b) out << button(p, QStringLiteral("cmdBwgroup_%1").arg(b))->text();
        return out;
    }
    static QList<bool> filtersEnabled(QWidget* p) {
        QList<bool> out;
        for (int b = 0; b < 10; ++b) out << button(p, QStringLiteral("cmdBwgroup_%1").arg(b))->isEnabled();
        return out;
    }

    std::unique_ptr<sim::Rx320Sim> sim;
    frmWelcome* welcome = nullptr;
};

TEST_F(Rx320PanelTest, TheLastSessionIsRestoredIntoTheReceiver) {
    // Frequency 14200.5, filter 20, shift -300, AGC 3, CW offset 250, mode 1, volume 40, line
    // level 25.
    writeDataFile(Rx320SettingsFileName, lines({" 14200.5", " 20", "-300", " 3", " 250", " 1", " 40", " 25"}));
    // Settings[31] is the set-up's line level. It goes out first, before the file's own line level
    // of 25 replaces it later in the restore.
    Settings[31] = 60;
    frmRX320* p = go();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(RX320Open);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("RX-320"));
    EXPECT_EQ(receiver().port().settings(), QStringLiteral("1200,N,8,1"));
    EXPECT_EQ(FreqMin, 100);
    // 34 bandwidth texts cover filters 0 to 33. Filter 34 is shown as "?" in a later test.
    EXPECT_EQ(BwTexts.size(), 34);

    const sim::Rx320SimState s = rx();
    EXPECT_EQ(s.filter, 20);
    EXPECT_EQ(s.mode, 1);
    EXPECT_EQ(s.agc, 3);
    EXPECT_EQ(s.speakerAtt, 23);
    EXPECT_EQ(s.lineAtt, rx320::attenuation(25));
    EXPECT_NEAR(tunedKHz(), 14200.5, 0.0005);

    // The set-up's line level goes first, then the filter with its re-tune,
    // the AGC, the levels and the mode; the last command tunes the frequency.
    const QList<QByteArray> sent = sim->commands();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.first(), rx320::linelevelCommand(60));
    // Keeps the first letter of each command in the order it first appears, so repeats collapse.
    // The filter's re-tune and the final tune both start with N and count once in the order
    // string, which is why the last command is checked separately.
    QByteArray order;
    for (const QByteArray& c : sent)
        if (!order.contains(c[0])) order += c[0];
    EXPECT_EQ(order, QByteArray("AWNGVM"));
    EXPECT_EQ(sent.last()[0], 'N');

    EXPECT_EQ(box(p), QStringLiteral("14200.500"));
    EXPECT_EQ(text(p, "lblBandwidth"), QStringLiteral("1500"));
    EXPECT_EQ(text(p, "lblMode"), QStringLiteral("USB"));
    EXPECT_EQ(text(p, "lblAgcspeed"), QStringLiteral("Fst"));
    EXPECT_EQ(text(p, "lblPassbandshift"), QStringLiteral("-300"));
    EXPECT_EQ(slider(p, "vsbPassbandshift")->value(), -300);
    EXPECT_EQ(text(p, "lblBeatfreqosc"), QStringLiteral(" 250"));
    EXPECT_FALSE(slider(p, "vsbBeatfreqosc")->isEnabled()) << "no CW offset outside CW";
    EXPECT_EQ(text(p, "lblVolume"), QStringLiteral("40"));
    EXPECT_EQ(slider(p, "vsbVolume")->value(), 40);
    EXPECT_EQ(text(p, "lblLinelevel"), QStringLiteral("25"));

    // The filter buttons offer the range of the stored filter.
    EXPECT_EQ(p->BwRange(), 2);
    EXPECT_EQ(filterCaptions(p), QStringList({"1950", "1800", "1650", "1500", "1350", "1200", "1050", "", "", ""}));
    EXPECT_EQ(filtersEnabled(p), QList<bool>({true, true, true, true, true, true, true, false, false, false}));
    // In range 2, button b selects filter 17 + b. Button 5 gives filter 22, and button 1 gives the
    // filter 18 seen in a later test.
    click(p, QStringLiteral("cmdBwgroup_5"));
    EXPECT_EQ(rx().filter, 22);
    EXPECT_EQ(text(p, "lblBandwidth"), QStringLiteral("1200"));
    EXPECT_NEAR(tunedKHz(), 14200.5, 0.0005) << "a filter change re-tunes to the same frequency";
}

TEST_F(Rx320PanelTest, WithoutAUsableFileThePanelStartsFromValuesTheReceiverTakes) {
    // No file exists, so only the set-up's line level of 30 is taken from the settings. Every
    // other value comes from the panel's start values.
    Settings[31] = 30;
    frmRX320* p = go();
    ASSERT_NE(p, nullptr);
    sim::Rx320SimState s = rx();
    ASSERT_TRUE(s.tuned);
    EXPECT_NEAR(tunedKHz(), 10000, 0.0005);
    EXPECT_EQ(s.filter, 2);
    EXPECT_EQ(s.agc, 2);
    EXPECT_EQ(s.mode, 0);
    EXPECT_EQ(s.speakerAtt, 63) << "silent until the user turns the volume up";
    EXPECT_EQ(s.lineAtt, rx320::attenuation(30)) << "the set-up's line level";
    EXPECT_EQ(box(p), QStringLiteral("10000.000"));
    EXPECT_EQ(p->BwRange(), 0);
    EXPECT_EQ(filterCaptions(p).first(), QStringLiteral("8000"));
    close(p);
    // Close writes the start values back: frequency 10000, filter 2, AGC 2 and volume 0, with the
    // set-up's 30 as the line level.
    EXPECT_EQ(readDataFile(Rx320SettingsFileName), lines({" 10000", " 2", " 0", " 2", " 0", " 0", " 0", " 30"}));

    // A damaged file: every field that cannot be sent starts afresh, the rest
    // is kept. A mode of 7 or a frequency of 0 would leave the receiver untuned.
    writeDataFile(Rx320SettingsFileName, lines({" 0", " 26", "garbage", " 0", " 99999", " 7"}));
    // The welcome window stays shown after a close, so Go is pressed on it again against a
    // receiver that has been told nothing.
    newReceiver();
    p = go();
    ASSERT_NE(p, nullptr);
    // Frequency 0 and mode 7 are replaced by start values, and filter 26 is kept. The file stops
    // after six fields, so the line level falls back to the set-up's 30.
    s = rx();
    ASSERT_TRUE(s.tuned);
    EXPECT_NEAR(tunedKHz(), 10000, 0.0005);
    EXPECT_EQ(s.filter, 26);
    EXPECT_EQ(s.agc, 2);
    EXPECT_EQ(s.mode, 0);
    EXPECT_EQ(s.lineAtt, rx320::attenuation(30));
    // The kept filter 26 lies in range 3, so the buttons show that range.
    EXPECT_EQ(p->BwRange(), 3);
    EXPECT_EQ(text(p, "lblBandwidth"), QStringLiteral("675"));
}

TEST_F(Rx320PanelTest, TuningModeFilterAgcAndShiftReachTheReceiver) {
    writeDataFile(Rx320SettingsFileName, lines({" 7000", " 33", " 0", " 2", " 0", " 0", " 40", " 0"}));
    frmRX320* p = go();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->BwRange(), 0);
    EXPECT_EQ(filterCaptions(p), QStringList({"8000", "6000", "5700", "5400", "5100", "4800", "4500", "4200", "", ""}));

    keypad(p, QStringLiteral("7100"));
    EXPECT_NEAR(tunedKHz(), 7100, 0.0005);
    EXPECT_EQ(box(p), QStringLiteral("7100.000"));

    // CW brings in the CW offset; the other modes keep it for the next time.
    click(p, QStringLiteral("cmdMode_3"));
    EXPECT_EQ(rx().mode, 3);
    EXPECT_EQ(text(p, "lblMode"), QStringLiteral("CW"));
    QSlider* bfo = slider(p, "vsbBeatfreqosc");
    ASSERT_TRUE(bfo->isEnabled());
    EXPECT_TRUE(control<QWidget>(p, QStringLiteral("lblBeatfreqosc"))->isEnabled());
    bfo->setValue(1000);
    // The expected values are the simulator's CW offset factor for an offset of 1000. Leaving CW
    // sends the value seen for offset zero.
    EXPECT_EQ(rx().bfo, 24570);
    EXPECT_EQ(text(p, "lblBeatfreqosc"), QStringLiteral(" 1000"));
    click(p, QStringLiteral("cmdMode_0"));
    EXPECT_EQ(rx().bfo, 21840);
    EXPECT_FALSE(bfo->isEnabled());
    EXPECT_FALSE(control<QWidget>(p, QStringLiteral("lblBeatfreqosc"))->isEnabled());
    // Shift with a letter picks a mode: C gives CW (3), U gives USB (1) and A gives mode 0. Coming
    // back to CW restores the offset set earlier.
    key(p, Qt::Key_C, Qt::ShiftModifier);
    EXPECT_EQ(rx().mode, 3);
    EXPECT_EQ(rx().bfo, 24570) << "the stored CW offset is used again";
    key(p, Qt::Key_U, Qt::ShiftModifier);
    EXPECT_EQ(rx().mode, 1);
    key(p, Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(rx().mode, 0);
    EXPECT_NEAR(tunedKHz(), 7100, 0.0005) << "every mode change re-tuned";

    click(p, QStringLiteral("cmdAgcspeed_0"));
    EXPECT_EQ(rx().agc, 1);
    EXPECT_EQ(text(p, "lblAgcspeed"), QStringLiteral("Slw"));

    // A range button relabels the filter buttons and at once takes button 3.
    click(p, QStringLiteral("cmdBwrange_1"));
    EXPECT_EQ(rx().filter, 10);
    EXPECT_EQ(text(p, "lblBandwidth"), QStringLiteral("3000"));
    EXPECT_EQ(filterCaptions(p),
              QStringList({"3900", "3600", "3300", "3000", "2850", "2700", "2550", "2400", "2250", "2100"}));
    EXPECT_FALSE(filtersEnabled(p).contains(false));
    // Shift with a function key selects filters and ranges. Shift+F1 also moves the buttons to
    // range 3, where the last button is disabled.
    key(p, Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(rx().filter, 7);
    key(p, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(p->BwRange(), 3);
    EXPECT_EQ(rx().filter, 27);
    EXPECT_EQ(filtersEnabled(p), QList<bool>({true, true, true, true, true, true, true, true, true, false}));
    key(p, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(rx().filter, 30);
    key(p, Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(rx().filter, 2);
    EXPECT_EQ(text(p, "lblBandwidth"), QStringLiteral("5400"));

    // The passband shift reaches the receiver through the tuning factors only.
    click(p, QStringLiteral("cmdBwgroup_0"));
    // Filter 33 is restored first so that the shift is applied on a known filter.
    EXPECT_EQ(rx().filter, 33);
    // Every command sent for the shift begins with N. The shift travels only in the tuning
    // commands, and no separate command exists for it.
    const int before = commandCount();
    slider(p, "vsbPassbandshift")->setValue(500);
    EXPECT_EQ(rx().bfo, 23205);
    EXPECT_EQ(text(p, "lblPassbandshift"), QStringLiteral(" 500"));
    const QList<QByteArray> sent = commandsSince(before);
    ASSERT_FALSE(sent.isEmpty());
    for (const QByteArray& c : sent) EXPECT_EQ(c[0], 'N');
    // A click on the shift label puts the shift back to 0. The offset factor returns to its value
    // at zero shift and the frequency stays put.
    emit control<ClickableLabel>(p, QStringLiteral("lblPassbandshift"))->clicked();
    EXPECT_EQ(rx().bfo, 21840);
    EXPECT_EQ(slider(p, "vsbPassbandshift")->value(), 0);
    EXPECT_NEAR(tunedKHz(), 7100, 0.0005);
}

TEST_F(Rx320PanelTest, LevelsAndTheirKeysStopAtTheEnds) {
    writeDataFile(Rx320SettingsFileName, lines({" 7000", " 33", " 0", " 2", " 0", " 0", " 40", " 0"}));
    frmRX320* p = go();
    ASSERT_NE(p, nullptr);
    QSlider* vol = slider(p, "vsbVolume");
    QSlider* line = slider(p, "vsbLinelevel");
    QSlider* pbs = slider(p, "vsbPassbandshift");

    // A line level of 50 becomes attenuation 18 in the receiver.
    line->setValue(50);
    EXPECT_EQ(rx().lineAtt, 18);
    EXPECT_EQ(text(p, "lblLinelevel"), QStringLiteral("50"));
    // Alt+= steps the volume up but stops at 99, where the speaker attenuation is 0.
    vol->setValue(96);
    key(p, Qt::Key_Equal, Qt::AltModifier);
    EXPECT_EQ(vol->value(), 99);
    EXPECT_EQ(rx().speakerAtt, 0);
    EXPECT_EQ(text(p, "lblVolume"), QStringLiteral("99"));
    // At the end the value does not move, yet it is sent once more.
    int n = commandCount();
    key(p, Qt::Key_Equal, Qt::AltModifier);
    EXPECT_EQ(commandsSince(n), QList<QByteArray>({rx320::volumeCommand(99)}));
    // Volumes below 10 are shown with two digits, as "03".
    vol->setValue(3);
    EXPECT_EQ(text(p, "lblVolume"), QStringLiteral("03"));
    // Alt+- steps down and stops at 0, which sends full attenuation, 63. Alt+0 jumps straight to
    // 0, checked here in the driver's own state.
    key(p, Qt::Key_Minus, Qt::AltModifier);
    EXPECT_EQ(vol->value(), 0);
    EXPECT_EQ(rx().speakerAtt, 63);
    vol->setValue(20);
    key(p, Qt::Key_0, Qt::AltModifier);
    EXPECT_EQ(vol->value(), 0);
    EXPECT_EQ(receiver().rx320().volume, 0);

    // A click on a level label silences it, and sends nothing when it already is.
    vol->setValue(40);
    emit control<ClickableLabel>(p, QStringLiteral("lblVolume"))->clicked();
    EXPECT_EQ(rx().speakerAtt, 63);
    // The volume is already silent, so the second click must add no command.
    n = commandCount();
    emit control<ClickableLabel>(p, QStringLiteral("lblVolume"))->clicked();
    EXPECT_EQ(commandCount(), n);
    emit control<ClickableLabel>(p, QStringLiteral("lblLinelevel"))->clicked();
    EXPECT_EQ(rx().lineAtt, 63);

    // The passband shift keys stop at 2000 / -2000, not 2010.
    pbs->setValue(1960);
    // Shift++ from 1960 and from 1950 both end at 2000. Shift+_ stops at -2000, and Shift+) puts
    // the shift back to 0.
    key(p, Qt::Key_Plus, Qt::ShiftModifier);
    EXPECT_EQ(pbs->value(), 2000);
    EXPECT_EQ(receiver().rx320().pbs, 2000);
    pbs->setValue(1950);
    key(p, Qt::Key_Plus, Qt::ShiftModifier);
    EXPECT_EQ(pbs->value(), 2000);
    pbs->setValue(-1960);
    key(p, Qt::Key_Underscore, Qt::ShiftModifier);
    EXPECT_EQ(pbs->value(), -2000);
    EXPECT_EQ(text(p, "lblPassbandshift"), QStringLiteral("-2000"));
    key(p, Qt::Key_ParenRight, Qt::ShiftModifier);
    EXPECT_EQ(pbs->value(), 0);
    EXPECT_EQ(receiver().rx320().pbs, 0);
    // No key works the CW offset or the line level; arrows with Shift do nothing.
    n = commandCount();
    key(p, Qt::Key_Up, Qt::ShiftModifier);
    key(p, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(commandCount(), n);
}

TEST_F(Rx320PanelTest, ClosingAndReopeningBringsBackExactlyWhatWasSet) {
    Settings[20] = 100;   // a frequency correction, so the factors depend on it
    Settings[21] = -40;
    frmRX320* p = go();
    ASSERT_NE(p, nullptr);
    keypad(p, QStringLiteral("9650.125"));
    click(p, QStringLiteral("cmdMode_3"));
    // The CW offset can only be moved in CW. It is set there and then kept after switching to mode
    // 2, and the file saves it as -700.
    slider(p, "vsbBeatfreqosc")->setValue(-700);
    click(p, QStringLiteral("cmdMode_2"));
    click(p, QStringLiteral("cmdBwrange_2"));
    click(p, QStringLiteral("cmdBwgroup_1"));
    click(p, QStringLiteral("cmdAgcspeed_0"));
    slider(p, "vsbPassbandshift")->setValue(-450);
    slider(p, "vsbVolume")->setValue(33);
    slider(p, "vsbLinelevel")->setValue(71);
    // Taken after every change has reached the receiver. The reopened panel must bring the
    // receiver back to exactly this state.
    const sim::Rx320SimState before = rx();
    ASSERT_TRUE(before.tuned);
    EXPECT_EQ(before.filter, 18);

    close(p);
    EXPECT_FALSE(RX320Open);
    EXPECT_FALSE(receiver().port().isOpen());
    EXPECT_TRUE(welcome->isVisible());
    EXPECT_EQ(readDataFile(Rx320SettingsFileName),
              lines({" 9650.125", " 18", "-450", " 1", "-700", " 2", " 33", " 71"}));

    // The next run: nothing left in memory, and a receiver that has
    // forgotten everything.
    receiver().rx320() = Rx320State{};
    newReceiver();
    p = go();
    ASSERT_NE(p, nullptr);
    const sim::Rx320SimState after = rx();
    // The raw tuning factors are compared, not only the frequency. They depend on the correction
    // settings, so equal factors show that the correction was applied the same way on restore.
    EXPECT_EQ(after.coarse, before.coarse);
    EXPECT_EQ(after.fine, before.fine);
    EXPECT_EQ(after.bfo, before.bfo);
    EXPECT_EQ(after.mode, before.mode);
    EXPECT_EQ(after.filter, before.filter);
    EXPECT_EQ(after.agc, before.agc);
    EXPECT_EQ(after.speakerAtt, before.speakerAtt);
    EXPECT_EQ(after.lineAtt, before.lineAtt);
    EXPECT_EQ(box(p), QStringLiteral("9650.125"));
    EXPECT_EQ(p->BwRange(), 2);
    EXPECT_EQ(text(p, "lblBandwidth"), QStringLiteral("1800"));
    EXPECT_EQ(text(p, "lblMode"), QStringLiteral("LSB"));
    EXPECT_EQ(text(p, "lblAgcspeed"), QStringLiteral("Slw"));
    EXPECT_EQ(slider(p, "vsbPassbandshift")->value(), -450);
    EXPECT_EQ(slider(p, "vsbBeatfreqosc")->value(), -700);
    EXPECT_EQ(slider(p, "vsbVolume")->value(), 33);
    EXPECT_EQ(slider(p, "vsbLinelevel")->value(), 71);
}

TEST_F(Rx320PanelTest, ClosingMutesAsTheSettingsSayAfterSavingTheLevels) {
    writeDataFile(Rx320SettingsFileName, lines({" 7000", " 33", " 0", " 2", " 0", " 0", " 40", " 30"}));
    // Settings[18] mutes the speaker on close and Settings[19] mutes the line output, as the two
    // halves of this test show.
    Settings[18] = 1;
    Settings[19] = 1;
    frmRX320* p = go();
    ASSERT_NE(p, nullptr);
    // The file's volume of 40 is sent on opening as attenuation 23.
    EXPECT_EQ(rx().speakerAtt, 23);
    close(p);
    EXPECT_EQ(rx().speakerAtt, 63);
    EXPECT_EQ(rx().lineAtt, 63);
    // Split on LF only, so each line keeps its CR.
    const QList<QByteArray> file = readDataFile(Rx320SettingsFileName).split('\n');
    ASSERT_GE(file.size(), 8);
    EXPECT_EQ(file[6], " 40\r") << "the file keeps the volume in use before the mute";
    EXPECT_EQ(file[7], " 30\r");

    // Next time the volume comes back; only the line output is muted on close.
    Settings[18] = 0;
    // The same simulator is used again. It is still muted from the last close, so a speaker
    // attenuation of 23 proves the stored volume was sent again.
    p = go();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(rx().speakerAtt, 23);
    EXPECT_EQ(rx().lineAtt, rx320::attenuation(30));
    close(p);
    EXPECT_EQ(rx().speakerAtt, 23);
    EXPECT_EQ(rx().lineAtt, 63);
}

TEST_F(Rx320PanelTest, TheLineOutLockKeepsOnlyTheUserAway) {
    writeDataFile(Rx320SettingsFileName, lines({" 7000", " 33", " 0", " 2", " 0", " 0", " 40", " 45"}));
    // Settings[30] locks the line output. The file's level of 45 is used in place of the set-up's
    // 10.
    Settings[30] = 1;
    Settings[31] = 10;
    frmRX320* p = go();
    ASSERT_NE(p, nullptr);
    QSlider* line = slider(p, "vsbLinelevel");
    auto* label = control<QWidget>(p, QStringLiteral("lblLinelevel"));
    EXPECT_FALSE(line->isEnabled());
    EXPECT_FALSE(label->isEnabled());
    EXPECT_EQ(rx().lineAtt, rx320::attenuation(45)) << "the stored level is still sent";
    EXPECT_EQ(p->menuItem(QStringLiteral("mnuDisableLine"))->text(), QStringLiteral("Disable Line out"));
    EXPECT_EQ(p->menuItem(QStringLiteral("mnuEnableLine"))->text(), QStringLiteral("Enable Line Out"));

    const int n = commandCount();
    // The two menu items only enable or disable the slider and its label, and send nothing to the
    // receiver.
    p->menuItem(QStringLiteral("mnuEnableLine"))->trigger();
    EXPECT_TRUE(line->isEnabled());
    EXPECT_TRUE(label->isEnabled());
    p->menuItem(QStringLiteral("mnuDisableLine"))->trigger();
    EXPECT_FALSE(line->isEnabled());
    EXPECT_EQ(commandCount(), n) << "the lock sends nothing";

    // The timer switches the line output through its own driver object and
    // then tells the panel; the locked slider follows and the level goes out.
    p->RX320A_LinelevelChanged(60);
    EXPECT_EQ(line->value(), 60);
    EXPECT_EQ(text(p, "lblLinelevel"), QStringLiteral("60"));
    EXPECT_EQ(rx().lineAtt, rx320::attenuation(60));
}

TEST_F(Rx320PanelTest, HandlersShowWhatOthersSetAndMarkWhatCannotBe) {
    writeDataFile(Rx320SettingsFileName, lines({" 7000", " 33", "-100", " 2", " 200", " 3", " 40", " 20"}));
    frmRX320* p = go();
    ASSERT_NE(p, nullptr);
    const int n = commandCount();
    // Each value lies just outside what its control accepts: a shift of 2001, a volume of 100,
    // filter 34, a line level of -1. Each label shows "?" while its slider keeps the place set
    // from the file, and no command goes out.
    p->RX320A_PassbandshiftChanged(2001);
    p->RX320A_BeatfreqoscChanged(-3001);
    p->RX320A_VolumeChanged(100);
    p->RX320A_LinelevelChanged(-1);
    p->RX320A_BandwidthChanged(34);
    p->RX320A_ModeChanged(12);
    p->RX320A_AgcspeedChanged(-1);
    for (const char* name : {"lblPassbandshift", "lblBeatfreqosc", "lblVolume", "lblLinelevel", "lblBandwidth",
                             "lblMode", "lblAgcspeed"})
        EXPECT_EQ(text(p, name), QStringLiteral("?")) << name;
    EXPECT_EQ(slider(p, "vsbPassbandshift")->value(), -100) << "the slider keeps its place";
    EXPECT_EQ(slider(p, "vsbBeatfreqosc")->value(), 200);
    EXPECT_EQ(slider(p, "vsbVolume")->value(), 40);
    EXPECT_EQ(slider(p, "vsbLinelevel")->value(), 20);
    EXPECT_EQ(commandCount(), n) << "nothing was sent";

    // The facade sets mode, filter and AGC for a mode letter, then tells the panel.
    QString letter = QStringLiteral("u");
    // awaited runs the facade call and waits for its result. Mode letter "u" sets USB, filter 10
    // and AGC 1 in the receiver and on the panel, and the CW offset slider is disabled again
    // outside CW.
    awaited([&] { return SetRx2mfa(letter); });
    EXPECT_EQ(rx().mode, 1);
    EXPECT_EQ(rx().filter, 10);
    EXPECT_EQ(rx().agc, 1);
    EXPECT_EQ(text(p, "lblMode"), QStringLiteral("USB"));
    EXPECT_EQ(text(p, "lblBandwidth"), QStringLiteral("3000"));
    EXPECT_EQ(text(p, "lblAgcspeed"), QStringLiteral("Slw"));
    EXPECT_FALSE(slider(p, "vsbBeatfreqosc")->isEnabled());
    EXPECT_TRUE(awaited([&] { return Change2FreqA(15400); }));
    EXPECT_NEAR(tunedKHz(), 15400, 0.0005);
    EXPECT_EQ(box(p), QStringLiteral("15400.000"));
    // The mode letter read back from the panel's state is the one just set.
    EXPECT_EQ(awaited([&] { return ConvertRx2mfa(); }), QStringLiteral("u"));
}

TEST_F(Rx320PanelTest, TheFirmwareQueryShowsTheReceiversText) {
    frmRX320* p = go();
    ASSERT_NE(p, nullptr);
    QAction* firmware = p->menuItem(QStringLiteral("mnuFirmware"));
    ASSERT_NE(firmware, nullptr);
    EXPECT_EQ(firmware->text(), QStringLiteral("Firmware version"));
    // The RX-320 panel has no menu item to read settings back and no memory-entry button.
    EXPECT_EQ(p->menuItem(QStringLiteral("mnuUpdate")), nullptr) << "nothing to read back";
    EXPECT_FALSE(control<QWidget>(p, QStringLiteral("cmdEnterMem"))->isVisible());

    // The expected dialog text is the reply the simulator gives to the firmware query. The dialog
    // is checked for its title and information icon.
    dialogs.expect(QStringLiteral("VER 1.07"));
    firmware->trigger();
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_EQ(dialogs.shown().last().title, QStringLiteral("Firmware Version"));
    EXPECT_EQ(dialogs.shown().last().icon, dialogs::Icon::Information);

    // Without an answer: the box stays empty, and the one notice follows
    // once the command has returned.
    sim->setFault(sim::Fault::Silent);
    dialogs.expect(QStringLiteral("Firmware Version"));
    dialogs.expect(QStringLiteral("The receiver does not answer"));
    firmware->trigger();
    EXPECT_EQ(dialogs.shown().last().text, QString());
    pump();
}

TEST_F(Rx320PanelTest, ExitSavesAsCloseDoes) {
    frmRX320* p = go();
    ASSERT_NE(p, nullptr);
    slider(p, "vsbVolume")->setValue(12);
    int ended = 0;
    // Counts calls instead of ending the program. Exit must call it exactly once, after closing
    // the panel and saving the settings.
    welcome::endProgram = [&] { ++ended; };
    p->menuItem(QStringLiteral("mnuExit"))->trigger();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(RX320Open);
    // The file's seventh line, index 6, holds the volume, with its CR.
    EXPECT_EQ(readDataFile(Rx320SettingsFileName).split('\n').value(6), QByteArray(" 12\r"));
}

TEST_F(Rx320PanelTest, AFileThatCannotBeWrittenIsReportedAndTheCloseGoesOn) {
    // Something that is no file stands where the settings go.
    ASSERT_TRUE(QDir(DataFolder).mkdir(Rx320SettingsFileName));
    frmRX320* p = go();
    ASSERT_NE(p, nullptr);
    // Because the file cannot be read, the start values are sent, so the receiver is still tuned.
    EXPECT_TRUE(rx().tuned) << "unreadable: the start values are sent";
    dialogs.expect(QStringLiteral("could not be saved"));
    // The save failure is reported, yet the close still releases the port and shows the welcome
    // window again.
    close(p);
    EXPECT_FALSE(RX320Open);
    EXPECT_FALSE(receiver().port().isOpen());
    EXPECT_TRUE(welcome->isVisible());
}

TEST_F(Rx320PanelTest, APortThatCannotOpenLeavesTheSavedSettingsAlone) {
    const QByteArray saved = lines({" 14200.5", " 20", "-300", " 3", " 250", " 1", " 40", " 25"});
    writeDataFile(Rx320SettingsFileName, saved);
    // Port 1 is pointed at a device that does not exist, so opening it fails with a dialog naming
    // that device.
    ASSERT_TRUE(setSerialDeviceForPort(DataFolder, 1, DataFolder + QStringLiteral("no-such-tty")));
    dialogs.expect(QStringLiteral("no-such-tty"));
    frmRX320* p = go();
    ASSERT_NE(p, nullptr);
    // The panel opens anyway and shows the file's settings, here filter range 2 and volume 40.
    EXPECT_TRUE(RX320Open);
    EXPECT_EQ(p->BwRange(), 2);
    // The panel shows the settings the receiver is taken to have; a slider
    // moved now cannot reach the receiver, so it goes back to them.
    EXPECT_EQ(slider(p, "vsbVolume")->value(), 40);
    slider(p, "vsbVolume")->setValue(70);
    EXPECT_EQ(slider(p, "vsbVolume")->value(), 40);
    EXPECT_EQ(text(p, "lblVolume"), QStringLiteral("40"));
    // Closing leaves the saved file byte for byte as it was, and the simulator never received a
    // tune.
    close(p);
    EXPECT_EQ(readDataFile(Rx320SettingsFileName), saved);
    EXPECT_FALSE(sim->state().tuned);
}

} // namespace
} // namespace dovrane::test
