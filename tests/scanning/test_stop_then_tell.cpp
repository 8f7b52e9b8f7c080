// A run that ends by Stop (Timer Off), by its window's close or by the
// receiver's silence while it holds a receiver notice: by the time any box
// opens, the run is whole stopped — its timer off, the NRD receiver back from
// remote, the panels unlocked, the attenuator frame back, every button as a
// stopped run leaves it (or, for a close, the menu interlock given back) —
// and the notice is told once. The RTTY window only listens and holds no
// notice: the switch-off its ending sends to a receiver that has gone is the
// one told.
#include "receiver/receiver.h"
#include "memories/frmmemman.h"
#include "memories/memory_image.h"
#include "panels/panel_lock.h"
#include "panels/panelform.h"
#include "panels/tool_windows.h"
#include "platform/clock.h"
#include "platform/commport.h"
#include "platform/delay.h"
#include "platform/timeouts.h"
#include "scanning/frmpropagation.h"
#include "scanning/frmscanlist.h"
#include "scanning/frmscanpairs.h"
#include "scanning/frmsmeter.h"
#include "scanning/frmspectrum.h"
#include "scanning/frmspectrumlimits.h"
#include "scanning/propagation_file.h"
#include "shell/file_kinds.h"
#include "shell/globals.h"
#include "shell/run_notice.h"
#include "shell/show_panel.h"
#include "sim/sim_receiver.h"
#include "support/spectrum_limits.h"
#include "support/go_rig.h"
#include "support/timer_event.h"
#include "timer/frmrtty.h"
#include "timer/frmrxtimer.h"
#include "support/when_shown.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>

namespace dovrane::test {
namespace {

// The tool windows whose runs the test drives; run() turns each into one RunOps. Only Rtty is
// built with takesNotice false, and it is the one tool with no Failure case in the suite.
enum class Tool { Spectrum, ListScan, PairScan, Smeter, Propagation, Timer, MemoryScan, Rtty };
// Failure: the receiver stays silent (or gone) until the run stops itself.
enum class Ending { Stop, Exit, Failure };

// One test parameter. The suite's name generator uses name as the test's suffix, so each name must
// be unique and a valid identifier; tool picks the RunOps and ending picks how the run is brought
// down.
struct Case {
    const char* name;
    Tool tool;
    Ending ending;
};

// What one tool's run needs of the test.
struct RunOps {
    // Returns nullptr when the window or its run could not be set up; the test asserts on that
    // before going on.
    std::function<Form*()> start;   // opens the window and starts a run
    // Drives one step of the run by calling the window's timer handler directly. The windows' own
    // timers are started with a 600000 ms interval, so they stay active without firing during a
    // case.
    std::function<void()> tick;
    std::function<void()> stop;     // the user's Stop (or Timer Off)
    // Each tool's own sign that its run is on: a recording flag, the timer programme leaving
    // Editing, a visible cmdScanstop or an enabled cmdStop.
    std::function<bool()> running;
    // Read only while the window is loaded. For the timer window it is true if either of its two
    // timers is active.
    std::function<bool()> timerActive;
    // Checked only while the window stays loaded, so only in Stop and Failure endings; a control
    // that is missing counts as disabled.
    QStringList enabledAfterStop;   // controls a stopped run leaves enabled
    // nullptr skips the interlock check. It is checked only in the Exit ending, where the window
    // has gone.
    const char* menuItem;           // a panel menu item the open window holds
    // Checked only with the Stop ending: at least one box seen must contain "saved".
    bool fileOpen = false;          // the run records to a file: its stop says so too
    // "Exit" where a run leaves it enabled; otherwise the window's close.
    std::function<void()> exit = nullptr;
    // The run ticks with the receiver and takes its notice over; one that
    // only listens learns of a receiver gone from its ending's own command.
    bool takesNotice = true;
};

// Yields nullptr for a window that is not loaded, which TearDown relies on.
template <class T> T* window() { return forms::loaded<T>(); }

class StopThenTell : public GoRig, public ::testing::WithParamInterface<Case> {
protected:
    // Unloads every tool window still loaded, whichever case ran, then resets the fake clock, all
    // before the rig's own teardown so the next case starts with no window open.
    void TearDown() override {
        for (Form* w : std::initializer_list<Form*>{window<frmSpectrum>(), window<frmScanlist>(),
                                                   window<frmScanpairs>(), window<frmSmeter>(),
                                                   window<frmPropagation>(), window<frmRxTimer>(),
                                                   window<frmMemman>(), window<frmRtty>()})
            if (w) w->unload();
        Clock::reset();
        GoRig::TearDown();
    }

    // Returns the panel, or nullptr if the simulator fails to start or restart. The fixed link
    // path lets the test stop and start the simulator mid-run and still find it at the same device
    // name; serialports.ini lists only that path, and a constant S-meter reading keeps every tick
    // alike.
    PanelForm* startNrd535(const std::map<int, float>& settings = {}) {
        sim::SimReceiver* rx = startSimulator(2);
        if (!rx) return nullptr;
        // A device name that stays when the simulator goes and comes back.
        rx->stop();
        rx->setLinkPath(dataPath(QStringLiteral("ttyRX")));
        if (!rx->start()) return nullptr;
        writeDataFile(QStringLiteral("serialports.ini"), rx->linkPath().toUtf8() + "\r\n");
        rx->setSmeterCurve([](double) { return 9.0; });
        PanelForm* panel = go(2, settings);
        settle();
        rx->setBaud(4800);
        // Waits for whatever the port still has to send, converted from nanoseconds to whole
        // milliseconds, plus 20 ms: 35,000,000 ns pending gives a wait of 35 + 20 = 55 ms.
        delayms(int(receiver().port().nsUntilSent() / 1'000'000) + 20);
        return panel;
    }

    // now_ moves with the clock, so advances add up: two calls with 850 put the clock 1700 ms past
    // where it stood.
    void advance(int ms) { Clock::set(now_ = now_.addMSecs(ms)); }

    RunOps run(Tool tool);

    QDateTime now_{QDate(2027, 6, 1), QTime(10, 0, 0, 300)};
};

// Each case fills RunOps in field order, so any field it leaves off keeps its default: fileOpen
// false, exit nullptr (the window's close stands in), takesNotice true. Every Tool value returns
// inside the switch.
RunOps StopThenTell::run(Tool tool) {
    switch (tool) {
    case Tool::Spectrum:
        return {[] {
                    toolWindowOpener(QStringLiteral("frmSpectrum"))();
                    frmSpectrum* w = window<frmSpectrum>();
                    // Kept in a local so it lasts across cmdStart_Click, the call during which the
                    // limits box is expected.
                    const auto answer = whenSpectrumLimitsShown();
                    w->cmdStart_Click();
                    w->timer()->start(600000);
                    return w;
                },
                [] { window<frmSpectrum>()->tmrSpectrum_Timer(); },
                [] { window<frmSpectrum>()->cmdStop_Click(); },
                [] { return window<frmSpectrum>()->runActive(); },
                [] { return window<frmSpectrum>()->timer()->isActive(); },
                {"cmdStart", "cmdStop", "cmdTunerx", "cmdCls", "cmdsaveas", "cmdLoad", "cmdRezeri", "cmdExit"},
                "mnuSmeter"};
    case Tool::ListScan:
        return {[] {
                    toolWindowOpener(QStringLiteral("frmScanlist"))();
                    frmScanlist* w = window<frmScanlist>();
                    // Fills three list rows, 9500, 9600 and 9700, so the scan has entries to step
                    // through.
                    for (int r = 0; r < 3; ++r) w->txtFreqlist[size_t(r)]->setText(QString::number(9500 + 100 * r));
                    w->cmdStart_Click();
                    w->timer()->start(600000);
                    return w;
                },
                [] { window<frmScanlist>()->tmrScanlist_Timer(); },
                [] { window<frmScanlist>()->cmdStop_Click(); },
                [] { return window<frmScanlist>()->runActive(); },
                [] { return window<frmScanlist>()->timer()->isActive(); },
                {"cmdCls", "cmdContinue", "cmdLoad", "cmdsaveas", "cmdRezeri", "cmdExit"},
                "mnuSmeter",
                false,
                [] { window<frmScanlist>()->cmdExit_Click(); }};
    case Tool::PairScan:
        // Written when the RunOps is built, before start runs, so the pairs file is on disk when
        // the window loads it: two pairs, 9500/9510 and 9600/9610.
        writeDataFile(QStringLiteral("SFP/SFP_STOP.TXT"), "9500,9510, 1,a\r\n9600,9610, 1,b\r\n");
        return {[this] {
                    toolWindowOpener(QStringLiteral("frmScanpairs"))();
                    frmScanpairs* w = window<frmScanpairs>();
                    // Points the file slot the window loads from at the file written above, before
                    // loadscanpairsfile reads it.
                    FileKindPath[12] = dataPath(QStringLiteral("SFP/"));
                    FileKindName[12] = QStringLiteral("SFP_STOP.TXT");
                    w->loadscanpairsfile();
                    w->cmdStart_Click();
                    w->timer()->start(600000);
                    return w;
                },
                [] { window<frmScanpairs>()->tmrScanpairs_Timer(); },
                [] { window<frmScanpairs>()->cmdStop_Click(); },
                [] { return window<frmScanpairs>()->runActive(); },
                [] { return window<frmScanpairs>()->timer()->isActive(); },
                {"cmdStart", "cmdContinue", "cmdLoad", "cmdsaveas", "vsbActnr", "optScanAB_0", "optScanAB_1"},
                "mnuSmeter",
                false,
                [] { window<frmScanpairs>()->cmdExit_Click(); }};
    case Tool::Smeter:
        return {[] {
                    toolWindowOpener(QStringLiteral("frmSmeter"))();
                    frmSmeter* w = window<frmSmeter>();
                    w->cmdStart_Click();
                    w->timer()->start(600000);
                    return w;
                },
                [] { window<frmSmeter>()->tmrSmeter_Timer(); },
                [] { window<frmSmeter>()->cmdStop_Click(); },
                [] { return window<frmSmeter>()->recording(); },
                [] { return window<frmSmeter>()->timer()->isActive(); },
                {"cmdStart", "cmdCls", "cmdExit"},
                "mnuPropagation"};
    case Tool::Propagation:
        return {[this] {
                    toolWindowOpener(QStringLiteral("frmPropagation"))();
                    frmPropagation* w = window<frmPropagation>();
                    // The clock is fixed at now_ before the file is saved and the run begins, so
                    // each tick's 850 ms advance starts from a known time.
                    Clock::set(now_);
                    // Recording to a file: the stop tells that it was saved.
                    FileKindPath[PropKind] = dataPath(QStringLiteral("PAN/"));
                    FileKindName[PropKind] = QStringLiteral("PAN_STOP.TXT");
                    w->savepropfile();
                    w->cmdStart_Click();
                    w->timer()->start(600000);
                    return w;
                },
                [this] {
                    // The clock moves 850 ms before each handler call, so every tick of the
                    // recording sees time pass.
                    advance(850);
                    window<frmPropagation>()->tmrPropagation_Timer();
                },
                [] { window<frmPropagation>()->cmdStop_Click(); },
                [] { return window<frmPropagation>()->recording(); },
                [] { return window<frmPropagation>()->timer()->isActive(); },
                {"cmdStart", "cmdCls", "cmdRezeri", "cmdsaveas", "cmdLoad", "cmdExit"},
                "mnuSmeter",
                true};
    case Tool::Timer:
        return {[this]() -> Form* {
                    // The clock starts at 09:00 before the window opens; beginTimerEvent's
                    // callback then moves both the clock and now_ to the times it passes, keeping
                    // later advances in step with it.
                    Clock::set(now_ = QDateTime(QDate(2027, 6, 1), QTime(9, 0)));
                    toolWindowOpener(QStringLiteral("frmRxTimer"))();
                    frmRxTimer* w = window<frmRxTimer>();
                    if (!beginTimerEvent(w, dialogs, [this](const QDateTime& utc) {
                            Clock::set(now_ = QDateTime(utc.date(), utc.time()));
                        }))
                        return nullptr;
                    // Stopped so that only the test's ticks drive the run.
                    w->tmrDuration()->stop();
                    return w;
                },
                [this] {
                    // Advances one run tick's worth of time, calls the handler, then stops the
                    // timer again so it does not fire by itself between ticks.
                    advance(frmRxTimer::RunTickMs);
                    window<frmRxTimer>()->tmrDuration_Timer();
                    window<frmRxTimer>()->tmrDuration()->stop();
                },
                [] { window<frmRxTimer>()->timeronoff(0); },
                [] { return window<frmRxTimer>()->programme().state() != TimerProgramme::State::Editing; },
                [] {
                    frmRxTimer* w = window<frmRxTimer>();
                    return w->tmrDuration()->isActive() || w->tmrTestprog()->isActive();
                },
                {"cmdExit", "fraSetRx"},
                nullptr};
    // The memory window is opened through the panel's menu, not the tool opener, and returns
    // nullptr if the panel or the window cannot be found.
    case Tool::MemoryScan:
        return {[] {
                    PanelForm* panel = dynamic_cast<PanelForm*>(currentPanel());
                    if (!panel) return static_cast<Form*>(nullptr);
                    panel->menuItem(QStringLiteral("mnuMemman"))->trigger();
                    frmMemman* w = window<frmMemman>();
                    if (!w) return static_cast<Form*>(nullptr);
                    // Writes records 0 to 3; for n = 2 the text starts "MEM002 09520000", each
                    // record 10000 above the one before, starting at 9500000.
                    for (int n = 0; n <= 3; ++n)
                        MemImage.setRecord(n, QStringLiteral("MEM%1 0%2 4 01 0 1 @@@ @@@ @ ")
                                                  .arg(n, 3, 10, QLatin1Char('0'))
                                                  .arg(9500000 + n * 10000));
                    MemImage.setModified(false);
                    // From 0 to 3 covers exactly the four records written above.
                    w->findChild<QLineEdit*>(QStringLiteral("txtFrom"))->setText(QStringLiteral("0"));
                    w->findChild<QLineEdit*>(QStringLiteral("txtTo"))->setText(QStringLiteral("3"));
                    w->cmdScanrun_Click();
                    w->scanTimer()->start(600000);
                    return static_cast<Form*>(w);
                },
                [] { window<frmMemman>()->tmrScan_Timer(); },
                [] { window<frmMemman>()->cmdScanstop_Click(); },
                [] {
                    frmMemman* w = window<frmMemman>();
                    // The run counts as on while cmdScanstop is shown within the window.
                    return w->findChild<QPushButton*>(QStringLiteral("cmdScanstop"))->isVisibleTo(w);
                },
                [] { return window<frmMemman>()->scanTimer()->isActive(); },
                {"cmdScanrun", "cmdExit", "cmdLoad", "cmdChange", "cmdFetch", "cmdFill"},
                nullptr};
    case Tool::Rtty:
        // Opened through the panel menu and started at once. Unlike the others, no timer interval
        // is set here; tmrGetRTTY is the timer whose state is read.
        return {[] {
                    PanelForm* panel = dynamic_cast<PanelForm*>(currentPanel());
                    if (!panel) return static_cast<Form*>(nullptr);
                    panel->menuItem(QStringLiteral("mnuRtty"))->trigger();
                    frmRtty* w = window<frmRtty>();
                    if (!w) return static_cast<Form*>(nullptr);
                    w->cmdStart_Click();
                    return static_cast<Form*>(w);
                },
                [] { window<frmRtty>()->tmrGetRTTY_Timer(); },
                [] { window<frmRtty>()->cmdStop_Click(); },
                [] { return window<frmRtty>()->findChild<QPushButton*>(QStringLiteral("cmdStop"))->isEnabled(); },
                [] { return window<frmRtty>()->tmrGetRTTY()->isActive(); },
                {"cmdStart", "cmdExit", "cmdCls"},
                nullptr,
                false,
                nullptr,
                false};
    }
    // Reached only for a value outside Tool; the std::function members would then be empty, and
    // calling one throws std::bad_function_call.
    return {};
}

// What a box finds when it opens.
struct Seen {
    // The box as it opened, kept so its text and icon can be checked after the run ends.
    dialogs::Box box;
    bool windowLoaded = false;
    bool running = false;
    bool timerActive = false;
    // How many run holds the receiver still has; a whole stopped run leaves none.
    int runHolds = 0;
    // The port's remote-hold count; zero means the receiver is back from remote.
    int remoteHeld = 0;
    bool panelEnabled = false;
    bool attenuatorFrame = false;
    bool menuItem = false;
    // Names of the controls that were disabled or missing when the box opened.
    QStringList disabled;   // of the controls a stopped run leaves enabled
};

TEST_P(StopThenTell, EveryBoxOpensOverARunWholeStopped) {
    const Case c = GetParam();
    // The RTTY window needs the receiver's RTTY unit.
    PanelForm* panel = c.tool == Tool::Rtty ? startNrd535({{13, 1}}) : startNrd535();
    ASSERT_TRUE(panel);
    // The same simulator startNrd535 restarted at the fixed link path, so stop() and start() below
    // act on the receiver the panel talks to.
    sim::SimReceiver* rx = simulator();
    RunOps r = run(c.tool);
    Form* w = r.start();
    ASSERT_TRUE(w);
    // One tick and a settle let the run take its first step before it is checked.
    r.tick();
    settle();
    ASSERT_TRUE(r.running()) << "the run did not start";

    // A tuning only fails on a device gone.
    const bool goes = c.tool == Tool::PairScan || !r.takesNotice;
    const auto fallSilent = [&] {
        if (goes) rx->stop();
        else rx->setFault(sim::Fault::Silent);
    };
    // Set before the first silence so the notice may appear while the run still holds it.
    dialogs.allow(QStringLiteral("does not answer"));
    if (r.takesNotice) {
        // One operation goes unanswered: the run takes the notice over and goes on.
        const qsizetype before = dialogs.shown().size();
        fallSilent();
        r.tick();
        pump(50);
        ASSERT_TRUE(r.running()) << "one unanswered operation stopped the run";
        // An unchanged box count after the unanswered tick shows the run kept the notice rather
        // than showing it.
        ASSERT_EQ(dialogs.shown().size(), before) << "the notice was not held by the run";
        // The receiver comes back, so the ending starts from a working link.
        if (goes) ASSERT_TRUE(rx->start());
        else rx->setFault(sim::Fault::None);
    } else {
        // The receiver goes while the window listens: its ending's command meets it.
        fallSilent();
        pump(50);
    }

    QList<Seen> seen;
    // Turns null once the window is deleted, so look and the later checks never touch a destroyed
    // form.
    QPointer<Form> form(w);
    // Snapshots everything the checks need at the moment a box opens, then answers it: Yes to a
    // question, so Timer Off goes ahead, and Ok to the rest.
    auto look = [&](const dialogs::Box& box) {
        Seen s;
        s.box = box;
        s.windowLoaded = form && form->isLoaded();
        s.running = s.windowLoaded && r.running();
        s.timerActive = s.windowLoaded && r.timerActive();
        s.runHolds = receiver().holds(Holder::Run);
        s.remoteHeld = receiver().port().receiverOnLine().remoteHeld;
        s.panelEnabled = panel->isEnabled();
        QWidget* frame = panel->findChild<QWidget*>(QStringLiteral("fraAttenuator"));
        s.attenuatorFrame = frame && frame->isEnabled();
        QAction* item = r.menuItem ? panel->menuItem(QLatin1String(r.menuItem)) : nullptr;
        s.menuItem = item && item->isEnabled();
        if (s.windowLoaded)
            for (const QString& name : r.enabledAfterStop) {
                QWidget* control = form->findChild<QWidget*>(name);
                if (!control || !control->isEnabled()) s.disabled << name;
            }
        seen << s;
        return dialogs::Reply{box.icon == dialogs::Icon::Question ? dialogs::Answer::Yes : dialogs::Answer::Ok,
                              QString()};
    };
    // From here on every box goes through look, so each snapshot sees the state at the instant
    // that box opens.
    dialogs::setHandler(look);

    if (c.ending == Ending::Failure) {
        // Silent again, until the run stops itself: a few ticks at most.
        fallSilent();
        // Bounded at twice the silence limit, so a run that never stops itself ends the loop and
        // fails the check below; with a limit of 3 that is at most 6 ticks. The loop ends early
        // once the window is gone or the run has stopped.
        for (int i = 0; i < 2 * SilenceCount::Limit && form && r.running(); ++i) {
            r.tick();
            pump(20);
        }
        ASSERT_TRUE(form);
        EXPECT_FALSE(r.running()) << "the silence did not stop the run";
    } else if (c.ending == Ending::Stop) {
        r.stop();
    } else if (r.exit) {
        r.exit();
    } else {
        w->close();
    }
    // Pumping before and after settle lets boxes and work queued by the ending run before the
    // snapshots are checked.
    pump(100);
    settle();
    pump(50);
    // Brings the receiver back after a Failure ending, either by restarting the device or by
    // clearing the fault.
    if (c.ending == Ending::Failure && goes) rx->start();
    else if (c.ending == Ending::Failure) rx->setFault(sim::Fault::None);

    // Counts every box whose text contains "does not answer" across the whole ending.
    int notices = 0;
    for (const Seen& s : seen) {
        const std::string text = s.box.text.toStdString();
        if (s.box.icon == dialogs::Icon::Question) continue;   // Timer Off asks before it stops
        if (s.box.text.contains(QStringLiteral("does not answer"))) ++notices;
        EXPECT_FALSE(s.running) << text;
        EXPECT_FALSE(s.timerActive) << text;
        EXPECT_EQ(s.runHolds, 0) << text;
        EXPECT_EQ(s.remoteHeld, 0) << text;
        EXPECT_TRUE(s.panelEnabled) << text;
        EXPECT_TRUE(s.attenuatorFrame) << text;
        // After Stop or Failure the window must still be loaded with every stop-enabled control
        // on; after Exit it must be gone and the menu item it locked enabled again.
        if (c.ending != Ending::Exit) {
            EXPECT_TRUE(s.windowLoaded) << text;
            EXPECT_TRUE(s.disabled.isEmpty()) << text << ": " << s.disabled.join(QLatin1Char(' ')).toStdString();
        } else {
            EXPECT_FALSE(s.windowLoaded) << text;
            if (r.menuItem) {
                EXPECT_TRUE(s.menuItem) << text << ": the menu interlock is still held";
            }
        }
    }
    // Exactly one receiver notice over all boxes: not lost by the run that held it and not told
    // twice.
    EXPECT_EQ(notices, 1) << "the notice the run held is told once";
    // Only the propagation tool sets fileOpen, so only PropagationStop looks for the saved
    // message.
    if (r.fileOpen && c.ending == Ending::Stop) {
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                                [](const Seen& s) { return s.box.text.contains(QStringLiteral("saved")); }));
    }
}

// Sixteen Stop and Exit cases, two per tool, and seven Failure cases, one for each tool but Rtty,
// whose ending has no run to stop by itself.
INSTANTIATE_TEST_SUITE_P(
    Nrd535, StopThenTell,
    ::testing::Values(Case{"SpectrumStop", Tool::Spectrum, Ending::Stop},
                      Case{"SpectrumClose", Tool::Spectrum, Ending::Exit},
                      Case{"ListScanStop", Tool::ListScan, Ending::Stop},
                      Case{"ListScanExit", Tool::ListScan, Ending::Exit},
                      Case{"PairScanStop", Tool::PairScan, Ending::Stop},
                      Case{"PairScanExit", Tool::PairScan, Ending::Exit},
                      Case{"SmeterStop", Tool::Smeter, Ending::Stop},
                      Case{"SmeterClose", Tool::Smeter, Ending::Exit},
                      Case{"PropagationStop", Tool::Propagation, Ending::Stop},
                      Case{"PropagationClose", Tool::Propagation, Ending::Exit},
                      Case{"TimerOff", Tool::Timer, Ending::Stop},
                      Case{"TimerClose", Tool::Timer, Ending::Exit},
                      Case{"MemoryScanStop", Tool::MemoryScan, Ending::Stop},
                      Case{"MemoryScanClose", Tool::MemoryScan, Ending::Exit},
                      Case{"RttyStop", Tool::Rtty, Ending::Stop},
                      Case{"RttyClose", Tool::Rtty, Ending::Exit},
                      Case{"SpectrumFailure", Tool::Spectrum, Ending::Failure},
                      Case{"ListScanFailure", Tool::ListScan, Ending::Failure},
                      Case{"PairScanFailure", Tool::PairScan, Ending::Failure},
                      Case{"SmeterFailure", Tool::Smeter, Ending::Failure},
                      Case{"PropagationFailure", Tool::Propagation, Ending::Failure},
                      Case{"TimerFailure", Tool::Timer, Ending::Failure},
                      Case{"MemoryScanFailure", Tool::MemoryScan, Ending::Failure}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace dovrane::test
