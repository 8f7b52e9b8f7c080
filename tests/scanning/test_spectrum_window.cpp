// The spectrum window on each receiver, against its simulated receiver paced
// at the line's baud rate, whose S-meter follows a known curve over frequency.
#include "drivers/model_tables.h"
#include "support/waits.h"
#include "panels/panelform.h"
#include "panels/rxpanel.h"
#include "platform/canvas.h"
#include "platform/number_text.h"
#include "platform/timeouts.h"
#include "scanning/frmspectrum.h"
#include "scanning/frmspectrumlimits.h"
#include "scanning/spectrum_file.h"
#include "shell/facade.h"
#include "shell/frmsavefile.h"
#include "shell/globals.h"
#include "shell/show_panel.h"
#include "shell/unloadallforms.h"
#include "support/go_rig.h"
#include "support/when_shown.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <functional>

namespace dovrane {
namespace {

// A carrier at 9550 kHz on a floor of S2.
double curve(double kHz) { return 2 + 9 * std::exp(-std::pow((kHz - 9550) / 20, 2)); }

class SpectrumWindowTest : public test::GoRig, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GoRig::SetUp();
        // The program's own reply times: a loaded machine must not look like
        // a receiver that does not answer.
        replyTimeouts = ReplyTimeouts{};
    }
    // Starts the simulator for the receiver type, if there is one, and paces it at the first
    // comma-separated field of the model's line settings (for example "1200,N,8,1" gives 1200
    // baud). It then shapes the S-meter by curve, opens the panel and triggers its spectrum menu
    // item. Returns nullptr when the panel or an enabled menu item is missing, so callers must
    // assert on the result.
    frmSpectrum* open(int rxType) {
        if (sim::SimReceiver* rx = startSimulator(rxType)) {
            // Paced as the real line is.
            rx->setBaud(QString::fromLatin1(panelModel(rxType).lineSettings).section(',', 0, 0).toInt());
            rx->setSmeterCurve(curve);
        }
        PanelForm* panel = go(rxType);
        if (!panel) return nullptr;
        QAction* item = panel->menuItem(QStringLiteral("mnuScanSpectrum"));
        if (!item || !item->isEnabled()) return nullptr;
        item->trigger();
        return forms::loaded<frmSpectrum>();
    }
    // The limits dialog's OK with these texts.
    void ok(const QString& lower, const QString& upper, const QString& step, bool loop = false,
            const QString& delay = QStringLiteral("0,2")) {
        // The inputs are filled in a fixed order: lower limit, upper limit, step, delay. The
        // default delay "0,2" uses a decimal comma.
        frmSpectrumlimits* dlg = forms::load<frmSpectrumlimits>();
        dlg->txtInput[0]->setText(lower);
        dlg->txtInput[1]->setText(upper);
        dlg->txtInput[2]->setText(step);
        dlg->txtInput[3]->setText(delay);
        dlg->findChild<QCheckBox*>(QStringLiteral("chkKeepgoing"))->setChecked(loop);
        // A refused OK shows "Input ERROR" and leaves the dialog loaded with the typed texts,
        // which later tests read back through forms::loaded.
        dlg->cmdOK_Click();
    }
    // Ticks until the run ends; the number of ticks.
    int run(frmSpectrum* w) {
        // Only the test drives ticks. Each tick restarts the timer at 60 s, so isActive turns
        // false only when the window itself stops the run.
        w->timer()->stop();   // the test gives the ticks
        int ticks = 0;
        // The 600-tick cap ends a run that keeps looping or never stops. The count includes the
        // tick that ended the run, so 9500 to 9600 in steps of 5 takes 21 ticks, one for each
        // step.
        while (ticks < 600) {
            w->timer()->start(60000);
            w->tmrSpectrum_Timer();
            ++ticks;
            // A short dwell, as the scan's own delay gives (0.5 s at least):
            // the reply's last byte is off the line before the next command.
            pump(25);
            // The window stopped its timer during this tick, which means the run is over.
            if (!w->timer()->isActive()) break;
        }
        return ticks;
    }
    // The top of the bar in column x: the highest black pixel above the base line.
    static int barTop(const Canvas* c, int x) {
        // y grows downward, so the first black pixel met from 136 down is the bar's highest point.
        // If the column has no black pixel, the result is -1.
        for (int y = 136; y <= 400; ++y)
            if (c->pixel(x, y) == QColor(0, 0, 0)) return y;
        return -1;
    }
};

// Covers 21 frequencies, 9500 + 5i for i = 0..20. The curve is about 2.0 at the edges and 11 at
// 9550.
TEST_P(SpectrumWindowTest, SamplesBarsAndFileFollowTheCurve) {
    frmSpectrum* w = open(GetParam());
    ASSERT_TRUE(w && w->isLoaded());
    ok(QStringLiteral("9500"), QStringLiteral("9600"), QStringLiteral("5"));
    EXPECT_EQ(w->timer()->interval(), 500);   // "0,2" read as 0.2, held at 0.5 s
    EXPECT_EQ(run(w), 21);
    ASSERT_TRUE(settle());
    const SpectrumScan& scan = w->scan();
    const Canvas* c = w->canvas();
    for (int i = 0; i <= 20; ++i) {
        const double f = 9500 + 5 * i;
        // Reads the stored level of step i, which is compared with the curve and then with the
        // drawn bar at that frequency's x.
        const float level = scan.values()[size_t(i)];
        // The driver's own scale quantises the reading.
        EXPECT_NEAR(level, curve(f), 0.75) << "step " << i;
        EXPECT_EQ(barTop(c, spectrumX(f, scan.limits())), spectrumY(level)) << "step " << i;
    }
    // The receiver was left on the last step, never beyond the upper limit.
    const std::optional<double> last = test::awaited([&] { return Update2RxFreq(); });
    ASSERT_TRUE(last);
    EXPECT_NEAR(*last, 9600, 0.01);
    // Slot 6 of FileKindPath and FileKindName names the spectrum file that savespectrumfile and
    // loadspectrumfile use.
    FileKindPath[6] = dataPath(QStringLiteral("SAN/"));
    FileKindName[6] = QStringLiteral("SAN_CURVE.TXT");
    ASSERT_TRUE(w->savespectrumfile());
    const std::optional<SpectrumFile> f = readSpectrumFile(FileKindPath[6] + FileKindName[6]);
    ASSERT_TRUE(f);
    // last is the index of the final stored step: 20 for 21 steps.
    EXPECT_EQ(f->last, 20);
    // Levels are stored in tenths (the one-step check further down divides by 10), so each may
    // differ from the scan by up to a tenth.
    for (int i = 0; i <= 20; ++i) EXPECT_NEAR(f->values[size_t(i)], scan.values()[size_t(i)], 0.1001) << i;

    // Reloaded, the file draws its line through the same points.
    w->cmdCls_Click();
    // The graph is cleared first, so every non-background pixel checked below comes from the
    // loaded file.
    w->loadspectrumfile();
    for (int i = 0; i <= 20; ++i) {
        const int x = spectrumX(9500 + 5 * i, f->limits);
        EXPECT_NE(c->pixel(x, spectrumY(f->values[size_t(i)])), frmSpectrum::Background) << i;
    }
}

// Each receiver type 1 to 4 gets its own simulator, panel and full run.
INSTANTIATE_TEST_SUITE_P(AllModels, SpectrumWindowTest, ::testing::Values(1, 2, 3, 4));

// Reuses the fixture without its parameter. Each test here passes a fixed receiver type to open.
class SpectrumInterlockTest : public SpectrumWindowTest {};

TEST_F(SpectrumInterlockTest, RunLocksPanelAndMenusUntilStopOrClose) {
    frmSpectrum* w = open(2);
    ASSERT_TRUE(w && w->isLoaded());
    PanelForm* panel = qobject_cast<PanelForm*>(windowFor(&NRD535Open));
    ASSERT_TRUE(panel);
    auto enabled = [panel](const char* item) { return panel->menuItem(QLatin1String(item))->isEnabled(); };
    // With the spectrum window open, the panel's other scan and meter menus are disabled and only
    // the spectrum item stays enabled.
    EXPECT_FALSE(enabled("mnuSmeter"));
    EXPECT_FALSE(enabled("mnuScanFreqList"));
    EXPECT_TRUE(enabled("mnuScanSpectrum"));
    EXPECT_FALSE(enabled("mnuPropagation"));
    ok(QStringLiteral("9500"), QStringLiteral("9600"), QStringLiteral("5"));
    // During a run the whole panel is disabled, so nothing else can retune the receiver.
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_TRUE(w->runActive());
    w->cmdStop_Click();
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_FALSE(w->runActive());
    // Closed mid-run: everything comes back.
    w->cmdContinue_Click();
    EXPECT_FALSE(panel->isEnabled());
    w->unload();
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_TRUE(enabled("mnuPropagation"));
}

TEST_F(SpectrumInterlockTest, ThreeMissingSamplesStopTheRunWithOneMessageAfterTheTick) {
    frmSpectrum* w = open(3);
    ASSERT_TRUE(w && w->isLoaded());
    ok(QStringLiteral("9500"), QStringLiteral("9600"), QStringLiteral("5"));
    w->timer()->stop();
    w->timer()->start(60000);
    // One answered tick stores step 0 before the receiver falls silent.
    w->tmrSpectrum_Timer();
    simulator()->setStopAnsweringAfter(0);
    // allow permits the no-answer messages without requiring them, while expect would demand one.
    dialogs.allow(QStringLiteral("The receiver does not answer"));
    const int before = int(dialogs.shown().size());
    // Three ticks with no answer. After the third the run stops, and step 1 keeps its initial 0.
    for (int i = 0; i < 3; ++i) w->tmrSpectrum_Timer();
    EXPECT_FALSE(w->timer()->isActive());
    EXPECT_FALSE(w->runActive());
    EXPECT_FLOAT_EQ(w->scan().values()[1], 0);   // not stored
    // The stop message is shown only after the tick returns, so it is counted after pumping. It
    // must appear exactly once.
    pump(20);
    int stopped = 0;
    for (int i = before; i < dialogs.shown().size(); ++i)
        if (dialogs.shown()[i].text.contains(QStringLiteral("spectrum scan has stopped"))) ++stopped;
    EXPECT_EQ(stopped, 1);
}

TEST_F(SpectrumInterlockTest, BadLimitsAndBadFilesAreRefused) {
    frmSpectrum* w = open(3);
    ASSERT_TRUE(w && w->isLoaded());
    dialogs.expect(QStringLiteral("Input ERROR"));
    // Equal lower and upper limits are refused. The dialog stays loaded with what was typed.
    ok(QStringLiteral("9500"), QStringLiteral("9500"), QStringLiteral("5"));
    EXPECT_FALSE(w->timer()->isActive());
    EXPECT_EQ(forms::loaded<frmSpectrumlimits>()->txtInput[0]->text(), QStringLiteral("9500"));
    // The layout is a title, lower, upper, step and last index, then one level per line. SAN_BAD
    // has equal limits. SAN_SHORT claims a last index of 20 but holds one level.
    writeDataFile(QStringLiteral("SAN/SAN_BAD.TXT"), "t\r\n 9500\r\n 9500\r\n 5\r\n 1\r\n090\r\n091\r\n");
    writeDataFile(QStringLiteral("SAN/SAN_SHORT.TXT"), "t\r\n 9500\r\n 9600\r\n 5\r\n 20\r\n090\r\n");
    FileKindPath[6] = dataPath(QStringLiteral("SAN/"));
    const QImage before = w->canvas()->image();
    FileKindName[6] = QStringLiteral("SAN_BAD.TXT");
    dialogs.expect(QStringLiteral("Input ERROR"));
    w->loadspectrumfile();
    FileKindName[6] = QStringLiteral("SAN_SHORT.TXT");
    dialogs.expect(QStringLiteral("not a complete spectrum file"));
    w->loadspectrumfile();
    // Neither refused load may touch the graph.
    EXPECT_EQ(w->canvas()->image(), before);
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(SpectrumInterlockTest, EveryRunDwellsItsDelayAlsoOverALoadedFile) {
    frmSpectrum* w = open(3);
    ASSERT_TRUE(w && w->isLoaded());
    // Six of the twenty steps: "Continue" goes on from the seventh.
    writeDataFile(QStringLiteral("SAN/SAN_PART.TXT"),
                  "t\r\n 9500\r\n 9600\r\n 5\r\n 5\r\n020\r\n030\r\n040\r\n050\r\n060\r\n070\r\n");
    FileKindPath[6] = dataPath(QStringLiteral("SAN/"));
    FileKindName[6] = QStringLiteral("SAN_PART.TXT");
    auto button = [w](const char* name) { return w->findChild<QPushButton*>(QLatin1String(name)); };
    auto loadStopContinue = [&] {
        w->loadspectrumfile();
        w->cmdStop_Click();
        ASSERT_TRUE(button("cmdContinue")->isEnabled());
        w->cmdContinue_Click();
        EXPECT_TRUE(w->timer()->isActive());
        EXPECT_EQ(w->scan().index(), 6);
    };
    {
        SCOPED_TRACE("no run before: the dialog's own 1 s");
        loadStopContinue();
        // With no run yet, the delay is the limits dialog's default of 1 s.
        EXPECT_EQ(w->timer()->interval(), 1000);
        w->cmdStop_Click();
    }
    {
        SCOPED_TRACE("after a run of 2,5 s");
        // "2,5" becomes 2500 ms, and a later file load keeps that delay instead of resetting it.
        ok(QStringLiteral("9500"), QStringLiteral("9600"), QStringLiteral("5"), false, QStringLiteral("2,5"));
        EXPECT_EQ(w->timer()->interval(), 2500);
        w->cmdStop_Click();
        loadStopContinue();
        EXPECT_EQ(w->timer()->interval(), 2500);
        w->cmdStop_Click();
    }
}

TEST_F(SpectrumInterlockTest, ARefusedOkChangesNothingOfTheScanAndTheDialogKeepsWhatWasTyped) {
    frmSpectrum* w = open(3);
    ASSERT_TRUE(w && w->isLoaded());
    ok(QStringLiteral("9500"), QStringLiteral("9600"), QStringLiteral("5"));
    run(w);
    w->cmdStop_Click();
    const SpectrumLimits limits = w->scan().limits();
    const SpecValueArray values = w->scan().values();
    const int top = w->scan().measuredTop();
    // A complete run over 9500..9600 has measured every step, 0 through 20.
    ASSERT_EQ(top, 20) << "the run measured every step";
    const QImage graph = w->canvas()->image();
    auto* freq1 = w->findChild<QLabel*>(QStringLiteral("lblFreq1"));
    ASSERT_TRUE(freq1);
    const struct {
        const char *lower, *upper, *step;
    } refused[] = {{"9600", "9500", "5"}, {"9500", "9500", "5"}, {"9500", "9600", "0"}, {"9500", "99999", "5"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(std::string(r.lower) + " " + r.upper + " " + r.step);
        dialogs.expect(QStringLiteral("Input ERROR"));
        ok(QLatin1String(r.lower), QLatin1String(r.upper), QLatin1String(r.step));
        frmSpectrumlimits* dlg = forms::loaded<frmSpectrumlimits>();
        EXPECT_EQ(dlg->txtInput[0]->text(), QLatin1String(r.lower));
        EXPECT_EQ(dlg->txtInput[1]->text(), QLatin1String(r.upper));
        EXPECT_EQ(dlg->txtInput[2]->text(), QLatin1String(r.step));
        dlg->cmdCancel_Click();
        EXPECT_FALSE(w->timer()->isActive());
        EXPECT_DOUBLE_EQ(w->scan().limits().lower, limits.lower);
        EXPECT_DOUBLE_EQ(w->scan().limits().upper, limits.upper);
        EXPECT_DOUBLE_EQ(w->scan().limits().step, limits.step);
        EXPECT_EQ(w->scan().values(), values);
        EXPECT_EQ(w->scan().measuredTop(), top);
        EXPECT_EQ(w->canvas()->image(), graph) << "the graph was erased";
        // "Tune RX" still maps the pointer over the scan that was kept.
        w->cmdTunerx_Click();
        w->graphMouseMove(QPoint(320, 300));
        EXPECT_EQ(freq1->text(), QStringLiteral(" 9550"));
        w->cmdStop_Click();
        // Save writes the kept scan, a file the loader takes whole.
        FileKindPath[6] = dataPath(QStringLiteral("SAN/"));
        FileKindName[6] = QStringLiteral("SAN_KEPT.TXT");
        ASSERT_TRUE(w->savespectrumfile());
        const std::optional<SpectrumFile> f = readSpectrumFile(dataPath(QStringLiteral("SAN/SAN_KEPT.TXT")));
        ASSERT_TRUE(f);
        // The saved limits pass the same range check the loader applies, so the file reads back
        // whole.
        EXPECT_TRUE(f->limits.valid(FreqMin, FreqMax));
        EXPECT_EQ(f->last, top);
    }
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(SpectrumInterlockTest, SaveWritesNoFileTheLoaderWouldRefuse) {
    frmSpectrum* w = open(3);
    ASSERT_TRUE(w && w->isLoaded());
    FileKindPath[6] = dataPath(QStringLiteral("SAN/"));
    FileKindName[6] = QStringLiteral("SAN_NONE.TXT");
    // Nothing scanned or loaded yet: no limits a file could be read back with.
    EXPECT_FALSE(w->savespectrumfile());
    EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("SAN/SAN_NONE.TXT"))));
    dialogs.expect(QStringLiteral("nothing to save"));
    // Save As shows the message without opening the file chooser.
    w->cmdsaveas_Click();
    EXPECT_EQ(forms::loaded<frmSavefile>(), nullptr) << "the chooser opened";
    // A refused OK on a fresh window leaves it so.
    dialogs.expect(QStringLiteral("Input ERROR"));
    // A refused OK must not give the fresh window limits that a later save could use.
    ok(QStringLiteral("9600"), QStringLiteral("9500"), QStringLiteral("5"));
    forms::loaded<frmSpectrumlimits>()->cmdCancel_Click();
    EXPECT_FALSE(w->savespectrumfile());
    EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("SAN/SAN_NONE.TXT"))));
    EXPECT_EQ(dialogs.pending(), 0);
}

// Save As, from its button or from Exit's "Yes", after a run that measured
// nothing writes no file and says there is nothing to save; after a run that
// measured one step, the file holds that step alone, as the receiver gave it.
TEST_F(SpectrumInterlockTest, SaveAsAfterARunThatMeasuredNothingWritesNoFile) {
    frmSpectrum* w = open(3);
    ASSERT_TRUE(w && w->isLoaded());
    PanelForm* panel = qobject_cast<PanelForm*>(currentPanel());
    ASSERT_TRUE(panel);
    FileKindPath[6] = dataPath(QStringLiteral("SAN/"));
    // run sets up each scenario. viaExit picks Exit's save prompt over the Save As button.
    // measured says whether exactly step 0 was stored.
    struct Case {
        const char* what;
        std::function<void(frmSpectrum*)> run;
        bool viaExit;
        bool measured;   // step 0 and nothing more
    };
    const Case cases[] = {
        {"Start, then Stop before the first tick",
         [this](frmSpectrum* s) {
             ok(QStringLiteral("9500"), QStringLiteral("9600"), QStringLiteral("5"));
             s->cmdStop_Click();
         },
         false, false},
        {"the receiver silent from the start",
         [this](frmSpectrum* s) {
             // With a silent receiver the run ends without storing a sample, then saves through
             // Exit.
             simulator()->setFault(sim::Fault::Silent);
             ok(QStringLiteral("9500"), QStringLiteral("9600"), QStringLiteral("5"));
             run(s);
             simulator()->setFault(sim::Fault::None);
             pump(50);   // the run's one message, after its tick
         },
         true, false},
        {"a whole run, then a new one stopped before its first tick",
         [this](frmSpectrum* s) {
             // The first run's five measured steps must not count once a new OK has begun a scan
             // that measured nothing.
             ok(QStringLiteral("9500"), QStringLiteral("9520"), QStringLiteral("5"));
             run(s);
             ok(QStringLiteral("9500"), QStringLiteral("9600"), QStringLiteral("5"));
             s->cmdStop_Click();
         },
         false, false},
        {"one step measured, then Stop",
         [](frmSpectrum* s) {
             s->timer()->stop();
             s->timer()->start(60000);
             s->tmrSpectrum_Timer();
             s->cmdStop_Click();
         },
         false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh window for each.
        w->unload();
        panel->menuItem(QStringLiteral("mnuScanSpectrum"))->trigger();
        w = forms::loaded<frmSpectrum>();
        ASSERT_TRUE(w && w->isLoaded());
        if (c.measured) ok(QStringLiteral("9500"), QStringLiteral("9600"), QStringLiteral("5"));
        dialogs.allow(QStringLiteral("does not answer"));
        c.run(w);
        ASSERT_FALSE(w->runActive());
        const QString name = QStringLiteral("SAN_CASE%1.TXT").arg(++n);
        // Types the case's file name into the chooser when it appears and clicks OK. done()
        // reports whether that happened.
        const auto chooser = test::whenShown<frmSavefile>([name](frmSavefile* f) {
            f->findChild<QComboBox*>(QStringLiteral("cmbSavefile"))->setEditText(name);
            f->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        // Exit first asks whether to save. Answering Yes leads into the same path as Save As.
        if (c.viaExit) dialogs.expect(QStringLiteral("Do you want to save data"), dialogs::Answer::Yes);
        dialogs.expect(c.measured ? QStringLiteral("The data is now saved") : QStringLiteral("nothing to save"));
        if (c.viaExit) w->cmdExit_Click();
        else w->cmdsaveas_Click();
        pump(60);
        EXPECT_EQ(dialogs.pending(), 0);
        // The chooser must appear only when something was measured.
        EXPECT_EQ(chooser.done(), c.measured) << "the save chooser";
        QFile f(FileKindPath[6] + name);
        // With nothing measured, neither Save As nor a direct save may create the file.
        if (!c.measured) {
            EXPECT_FALSE(f.exists()) << "a file for nothing measured";
            EXPECT_FALSE(w->savespectrumfile());
            EXPECT_FALSE(f.exists());
            continue;
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        // Splitting on '\n' gives five header lines, one level and an empty piece after the final
        // line break.
        ASSERT_EQ(lines.size(), 7);   // five header lines, one level, the end
        // The header's last index is 0, for a file that holds step 0 alone.
        EXPECT_EQ(lines[4].trimmed(), QByteArray("0"));
        EXPECT_NE(lines[5].trimmed(), QByteArray("000"));
        // The level is written in tenths. curve(9500) is about 2.0, so the value read should be
        // near 20.
        EXPECT_NEAR(lines[5].trimmed().toDouble() / 10, curve(9500), 0.75);
    }
}

} // namespace
} // namespace dovrane
