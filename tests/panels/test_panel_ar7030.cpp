// The pattern on a real AR7030 driver, through the real port, with a
// simulated receiver on a pseudo-terminal: keypad tuning, the rounding labels
// through the facade, continuous stepping that keeps pace with the line, and a
// receiver that does not answer.
#include "receiver/receiver.h"
#include "panel_rig.h"

#include "drivers/ar7030/ar7030_protocol.h"
#include "drivers/ar7030/clsar7030.h"
#include "lists/last20_list.h"
#include "platform/clickable_label.h"
#include "platform/commport.h"
#include "shell/globals.h"
#include "platform/number_text.h"
#include "platform/wire.h"
#include "panels/panel_registry.h"
#include "shell/frmwelcome.h"
#include "shell/settings_file.h"
#include "sim/ar7030_sim.h"
#include "support/waits.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <chrono>
#include <thread>

namespace dovrane::test {
namespace {

// As thin as a model panel can be: tables, driver, its frequency event.
class SimAr7030Panel : public RxPanel {
public:
    SimAr7030Panel() : RxPanel(1) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new TuningBlock(this));
        setupPanel();
    }
    clsAR7030* driver = nullptr;

protected:
    void createDriverAndTables() override {
        initar7030tables();
        driver = new clsAR7030(receiver().port(), this);
        connect(driver, &clsAR7030::FrequencyAChanged, this, [this](double f) { frequencyAChanged(f); });
    }
    // Reports the driver's own success flag, so a tuning request fails when the driver's write
    // fails.
    QCoro::Task<bool> setDriverFrequencyA(double kHz) override { co_return co_await driver->FrequencyA(kHz); }
    // The panel reads the receiver's frequency only when the port opened; if the read gives no
    // value, frequencyAChanged is never called and the box keeps whatever it held, which the
    // silent-receiver test expects to be empty.
    QCoro::Task<> modelLoad(bool portOpen) override {
        if (!portOpen) co_return;
        const auto f = co_await driver->FrequencyA();
        if (f) frequencyAChanged(*f);
    }
    // Nulling the pointer after the delete leaves no dangling driver for a later load to reuse.
    void releaseDriver() override {
        delete driver;
        driver = nullptr;
    }
};

class Ar7030PanelTest : public PanelTest {
protected:
    // The simulator starts before the port is pointed at its device path. Its word is set to 9650
    // kHz so that every load reads back "9650.00". RxType is set to 1 ahead of the load.
    void SetUp() override {
        PanelTest::SetUp();
        clearLast20();
        ASSERT_TRUE(sim.start());
        sim.setClockRunning(false);
        sim.setFrequencyWord(*ar7030::frequencyWord(9650));
        port.setDeviceName(sim.devicePath());
        receiver().usePort(&port);
        Settings[1] = 1;
        RxType = 1;
    }
    // Forms go first, then the facade and the port, so no panel still holds the port when it
    // closes; the simulator stops last and must have counted no violations.
    void TearDown() override {
        forms::destroyAll();
        resetFacade();
        port.close();
        sim.stop();
        EXPECT_EQ(sim.violations(), 0);
        PanelTest::TearDown();
    }

    // The receiver's frequency word once the line has gone quiet.
    uint32_t tunedWord() {
        EXPECT_TRUE(sim.waitIdle());
        // Polls the simulator's received-byte count every 20 ms until two reads agree, for at most
        // 100 rounds (about 2 s). For example, counts of 10, 14, 14 end the loop on the third
        // check, after the last command has landed.
        int last = -1;
        for (int i = 0; i < 100 && sim.bytesReceived().size() != last; ++i) {
            last = int(sim.bytesReceived().size());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return sim.frequencyWord();
    }
    // Dereferences the encoder's result unchecked, so callers pass only frequencies it accepts.
    static uint32_t word(double kHz) { return *ar7030::frequencyWord(kHz); }
    static QString box(RxPanel* p) { return control<QLineEdit>(p, QStringLiteral("txtFrequencyA"))->text(); }

    sim::Ar7030Sim sim;
    CommPort port;
};

// Keys 7, 1, 0, 0 and Enter tune 7100 kHz. The list keeps the newest entry first, so the loaded
// 9650 moves to the second slot.
TEST_F(Ar7030PanelTest, TheKeypadTunesTheReceiver) {
    auto* p = loadPanel<SimAr7030Panel>();
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.settings(), QStringLiteral("1200,N,8,1"));
    EXPECT_EQ(box(p), QStringLiteral("9650.00")) << "the load reads the receiver";
    for (const char* key : {"cmd0to9_7", "cmd0to9_1", "cmd0to9_0", "cmd0to9_0", "cmdEnterfreq"})
        click(p, QLatin1String(key));
    EXPECT_EQ(tunedWord(), word(7100));
    EXPECT_EQ(box(p), QStringLiteral("7100.00"));
    EXPECT_EQ(Last20[0], QStringLiteral("7100.00"));
    EXPECT_EQ(Last20[1], QStringLiteral("9650.00"));

    // Closing the panel closes the port.
    p->unload();
    EXPECT_FALSE(port.isOpen());
}

// lblInt5 rounds to the nearest 5 kHz and lbnInt1 to the nearest 1 kHz, each with halves going up.
// So 7502.4 gives 7500, 7502.5 gives 7505, and 9999.5 gives 10000, one digit wider in the box.
TEST_F(Ar7030PanelTest, RoundingLabelsTuneThroughTheFacade) {
    auto* p = loadPanel<SimAr7030Panel>();
    auto* edit = control<QLineEdit>(p, QStringLiteral("txtFrequencyA"));
    auto* i5 = control<ClickableLabel>(p, QStringLiteral("lblInt5"));
    auto* i1 = control<ClickableLabel>(p, QStringLiteral("lbnInt1"));
    edit->setText(QStringLiteral("7502.4"));
    emit i5->clicked();
    EXPECT_EQ(tunedWord(), word(7500));
    EXPECT_EQ(box(p), QStringLiteral("7500.00"));
    edit->setText(QStringLiteral("7502.5"));
    emit i5->clicked();
    EXPECT_EQ(tunedWord(), word(7505));
    edit->setText(QStringLiteral("9999.5"));
    emit i1->clicked();
    EXPECT_EQ(tunedWord(), word(10000));
    EXPECT_EQ(box(p), QStringLiteral("10000.00"));
}

// At 1200 baud each command takes real time on the line. The step is set to 1 kHz, stepping runs
// until the box moves off 9650, and the second click stops it.
TEST_F(Ar7030PanelTest, ContinuousSteppingKeepsPaceWithTheLine) {
    sim.setBaud(1200);
    auto* p = loadPanel<SimAr7030Panel>();
    control<QComboBox>(p, QStringLiteral("cmbFreqstep"))->setEditText(QStringLiteral("1"));
    auto* go = control<QAbstractButton>(p, QStringLiteral("cmdMovefreq"));
    go->click();
    pump(400);
    EXPECT_TRUE(pumpUntil([&] { return box(p) != QLatin1String("9650.00"); }));
    go->click();
    const QString shown = box(p);
    EXPECT_NE(shown, QStringLiteral("9650.00"));
    // Each step went out whole before the next: once stopped, the receiver
    // stands where the panel says, with nothing left queued on the line.
    EXPECT_EQ(tunedWord(), word(val(shown)));
    EXPECT_EQ(box(p), shown);
}

TEST_F(Ar7030PanelTest, GoOpensThePanelOnTheConfiguredPortAndCloseComesBack) {
    // The settings name the AR7030 on port 1, which leads to the simulator.
    writeDataFile(SettingsFileName, DataFolder.toUtf8() + "\r\n5130N\r\n00007W\r\n 1\r\n 1\r\n");
    // The port list's one entry is the simulator's device, so port 1 in the settings leads there.
    writeDataFile(QStringLiteral("serialports.ini"), sim.devicePath().toUtf8() + "\r\n");
    RxType = 0;
    // The welcome window's opener for model 1 is swapped for the test panel and cleared at the
    // end, so later tests get the normal opener.
    welcome::panelOpeners[1] = [] { return openReceiverPanel<SimAr7030Panel>(); };
    frmWelcome* w = frmWelcome::start();
    w->imgGo_Click();
    auto* p = forms::loaded<SimAr7030Panel>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(RxType, 1);
    EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(w->isVisible());
    ASSERT_TRUE(receiver().port().isOpen());
    EXPECT_EQ(receiver().port().deviceName(), sim.devicePath());
    EXPECT_EQ(box(p), QStringLiteral("9650.00"));
    // The facade tunes through the welcome window's own driver, and the panel follows.
    EXPECT_TRUE(awaited([&] { return Change2FreqA(15400); }));
    EXPECT_EQ(tunedWord(), word(15400));
    EXPECT_EQ(box(p), QStringLiteral("15400.00"));

    p->cmdClose_Click();
    EXPECT_FALSE(AR7030Open);
    EXPECT_FALSE(receiver().port().isOpen());
    EXPECT_TRUE(w->isVisible());
    // Once the panel closes, Change2FreqA returns false rather than tuning.
    EXPECT_FALSE(awaited([&] { return Change2FreqA(9000); })) << "no receiver panel, no tuning";
    welcome::panelOpeners[1] = nullptr;
}

// A silent receiver raises the expected dialog, yet the port stays marked open and the load still
// finishes.
TEST_F(Ar7030PanelTest, ASilentReceiverDoesNotHoldUpTheLoad) {
    sim.setFault(sim::Fault::Silent);
    dialogs.expect(QStringLiteral("The receiver does not answer"));
    auto* p = loadPanel<SimAr7030Panel>();
    EXPECT_TRUE(AR7030Open);
    EXPECT_EQ(box(p), QString()) << "nothing is shown that the receiver did not give";
}

} // namespace
} // namespace dovrane::test
