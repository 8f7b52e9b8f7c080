// The receiver goes away in the middle of something that talks to it, and
// another receiver of the same model is given its device name. Whatever the
// program goes on sending (stepping, a scan's next cell, a fetch's next
// channel, the writes of a fill, Set R2M, the mutes of a panel's close,
// tracking's Dial poll, a station list's timed scan) is for the receiver it
// spoke to: not one byte of it reaches the newcomer, which waits for the
// user's next Go, and nothing is left half done on the port.
#include "receiver/owed_line_off.h"
#include "receiver/receiver.h"
#include "memories/frmmemman.h"
#include "memories/memory_image.h"
#include "panels/panelform.h"
#include "panels/rxpanel.h"
#include "platform/commport.h"
#include "platform/keys.h"
#include "platform/number_text.h"
#include "shell/file_kinds.h"
#include "shell/frmwelcome.h"
#include "shell/globals.h"
#include "shell/show_panel.h"
#include "stations/frmilg2rx.h"
#include "stations/frmtracking.h"
#include "stations/station_record.h"
#include "support/go_rig.h"
#include "support/waits.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace dovrane::test {
namespace {

enum class Path { Stepping, MemoryScan, Fetch, Fill, SetR2M, PanelClose, Exit, TrackingDial, ViewerScan };

struct Row {
    Path path;
    int rxType;
};

const char* pathName(Path p) {
    switch (p) {
    case Path::Stepping: return "Stepping";
    case Path::MemoryScan: return "MemoryScan";
    case Path::Fetch: return "FetchNextChannel";
    case Path::Fill: return "Fill";
    case Path::SetR2M: return "SetR2M";
    case Path::PanelClose: return "PanelClose";
    case Path::Exit: return "Exit";
    case Path::TrackingDial: return "TrackingDial";
    case Path::ViewerScan: return "ViewerScan";
    }
    return "";
}

// A memory record of the model, on a frequency every model tunes.
QString memoryRecord(int rxType, int n) {
    static const char* const tails[] = {"", "1 02 @ @ 000 020 0 ", "2 01 1 0 @@@ @@@ @ ", "0 33 @ 3 @@@ @@@ @ ",
                                        "2 02 1 0 @@@ @@@ @ "};
    return QStringLiteral("MEM%1 0%2 ").arg(cellText(n)).arg(7100000 + n * 1000) + QLatin1String(tails[rxType]);
}

QString stationLine(double kHz) {
    return formatPattern(kHz, QStringLiteral("00000.00")) + QLatin1Char(' ') + fitField(QStringLiteral("0000-2359"), 9) +
           QStringLiteral(" Station                EU       English           250     5130N 00012W 000100000 Country      Location    ");
}

constexpr int ctrlG = keys::KeyA + ('G' - 'A');

// How often a path that goes on by itself is given the chance to send.
constexpr int Ticks = 6;

// One path as the user starts it: `start` brings it to where it talks to
// the receiver and lets it do so once; `run` goes on after the swap (`swap`
// is for the paths that meet it in the middle of a command); `ended` says
// whether it is over; `finish` is the user's own end of one that may go on.
struct Ops {
    std::function<bool()> start;
    std::function<void(const std::function<void()>& swap)> run;
    std::function<bool()> ended;
    std::function<void()> finish;
};

class Newcomer : public GoRig, public ::testing::WithParamInterface<Row> {
protected:
    void TearDown() override {
        if (other_) other_->stop();
        forms::destroyAll();
        owedlineoff::settle();
        GoRig::TearDown();
    }
    Ops ops(const Row& row);
    RxPanel* panel() const { return dynamic_cast<RxPanel*>(currentPanel()); }
    frmMemman* openMemman() {
        panel()->menuItem(QStringLiteral("mnuMemman"))->trigger();
        return forms::loaded<frmMemman>();
    }
    static void setText(QWidget* w, const char* box, const QString& text) {
        w->findChild<QLineEdit*>(QLatin1String(box))->setText(text);
    }
    static QAbstractButton* button(QWidget* w, const QString& name) { return w->findChild<QAbstractButton*>(name); }
    // Swaps when "Cell nr" of the memory manager shows `cell`: a transfer
    // shows each cell before it talks to it.
    void swapAtCell(frmMemman* m, const QString& cell, const std::function<void()>& swap, const std::function<void()>& click) {
        QTimer watch;
        bool done = false;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (done || m->findChild<QLabel*>(QStringLiteral("lblCellnr"))->text() != cell) return;
            done = true;
            swap();
        });
        watch.start(0);
        click();
        watch.stop();
        EXPECT_TRUE(done) << "the transfer never reached cell " << cell.toStdString();
    }

    // Fetch or Fill of cells 0..12, the receiver swapped at cell 3.
    std::function<void(const std::function<void()>&)> transfer(void (frmMemman::*click)(), const char* question) {
        return [this, click, question](const std::function<void()>& swap) {
            frmMemman* m = forms::loaded<frmMemman>();
            setText(m, "txtFrom", QStringLiteral("0"));
            setText(m, "txtTo", QStringLiteral("12"));
            dialogs.expect(QLatin1String(question), dialogs::Answer::Yes);
            swapAtCell(m, QStringLiteral("003"), swap, [m, click] { (m->*click)(); });
        };
    }
    static std::function<bool()> transferEnded(const char* cmd) {
        return [cmd] {
            frmMemman* m = forms::loaded<frmMemman>();
            return !m->transferRunning() && button(m, QLatin1String(cmd))->isEnabled();
        };
    }

    std::unique_ptr<sim::SimReceiver> other_;
    int ended_ = 0;
};

Ops Newcomer::ops(const Row& row) {
    const int rxType = row.rxType;
    switch (row.path) {
    case Path::Stepping:
        return {[this] {
                    // Ctrl+G, the user's key for GO and Stop on every panel.
                    RxPanel* p = panel();
                    if (!p->panelKeyDown(ctrlG, 2)) return false;
                    p->tmrMovefreq_Timer();
                    return p->MoveOn() == 1;
                },
                [this](const std::function<void()>&) {
                    for (int i = 0; i < Ticks && panel()->MoveOn(); ++i) {
                        panel()->tmrMovefreq_Timer();
                        pump(RxPanel::MoveIntervalMs);
                    }
                },
                [this] { return panel()->MoveOn() == 0; },
                [this] {
                    if (panel()->MoveOn()) panel()->panelKeyDown(ctrlG, 2);
                }};
    case Path::MemoryScan:
        return {[this, rxType] {
                    frmMemman* m = openMemman();
                    if (!m) return false;
                    for (int n = 0; n <= 3; ++n) MemImage.setRecord(n, memoryRecord(rxType, n));
                    setText(m, "txtFrom", QStringLiteral("0"));
                    setText(m, "txtTo", QStringLiteral("3"));
                    m->cmdScanrun_Click();
                    m->scanTimer()->stop();   // the ticks come from the test
                    m->tmrScan_Timer();
                    return button(m, QStringLiteral("cmdScanstop"))->isVisibleTo(m);
                },
                [](const std::function<void()>&) {
                    frmMemman* m = forms::loaded<frmMemman>();
                    for (int i = 0; i < Ticks && button(m, QStringLiteral("cmdScanstop"))->isVisibleTo(m); ++i) {
                        m->tmrScan_Timer();
                        m->scanTimer()->stop();
                    }
                },
                [] {
                    frmMemman* m = forms::loaded<frmMemman>();
                    return !button(m, QStringLiteral("cmdScanstop"))->isVisibleTo(m) && !m->scanTimer()->isActive();
                },
                nullptr};
    case Path::Fetch:
        return {[this] { return openMemman() != nullptr; }, transfer(&frmMemman::cmdFetch_Click, "capture the receiver"), transferEnded("cmdFetch"),
                nullptr};
    case Path::Fill:
        return {[this, rxType] {
                    if (!openMemman()) return false;
                    for (int n = 0; n <= 12; ++n) MemImage.setRecord(n, memoryRecord(rxType, n));
                    return true;
                },
                transfer(&frmMemman::cmdFill_Click, "overwrite the Receiver"), transferEnded("cmdFill"), nullptr};
    case Path::SetR2M:
        return {[this, rxType] {
                    frmMemman* m = openMemman();
                    if (!m) return false;
                    MemImage.setRecord(4, memoryRecord(rxType, 4));
                    CurMemNr = 4;
                    m->cmdSetrx2mem_Click();
                    return true;
                },
                [](const std::function<void()>&) { forms::loaded<frmMemman>()->cmdSetrx2mem_Click(); },
                [] { return true; }, nullptr};
    case Path::PanelClose:
    case Path::Exit:
        return {[] { return true; },
                [this, row](const std::function<void()>&) {
                    welcome::endProgram = [this] { ++ended_; };
                    if (row.path == Path::Exit) panel()->menuItem(QStringLiteral("mnuExit"))->trigger();
                    else panel()->cmdClose_Click();
                },
                [this, row] { return !receiver().isWanted() && (row.path != Path::Exit || ended_ == 1); }, nullptr};
    case Path::TrackingDial: {
        auto dial = [] { return button(forms::loaded<frmTracking>(), QStringLiteral("optMousedial_1")); };
        return {[this, dial] {
                    panel()->menuItem(QStringLiteral("mnuTracking"))->trigger();
                    frmTracking* t = forms::loaded<frmTracking>();
                    if (!t) return false;
                    dial()->setChecked(true);
                    if (!t->tmrDial7030().isActive()) return false;
                    t->tmrDial7030_Timer();
                    return dial()->isChecked();
                },
                [dial](const std::function<void()>&) {
                    frmTracking* t = forms::loaded<frmTracking>();
                    for (int i = 0; i < Ticks && dial()->isChecked(); ++i) t->tmrDial7030_Timer();
                },
                [dial] { return !dial()->isChecked() && !forms::loaded<frmTracking>()->tmrDial7030().isActive(); },
                nullptr};
    }
    case Path::ViewerScan: {
        auto viewer = [] { return forms::loaded<frmIlg2rx>(); };
        return {[this, viewer] {
                    writeDataFile(QStringLiteral("RX2DB/NEWCOMER.FTL"),
                                  (stationLine(5995) + QStringLiteral("\r\n") + stationLine(6000) +
                                   QStringLiteral("\r\n") + stationLine(9500) + QStringLiteral("\r\n"))
                                      .toLatin1());
                    panel()->menuItem(QStringLiteral("mnuIlg2rx"))->trigger();
                    frmIlg2rx* v = viewer();
                    if (!v) return false;
                    FileKind = 3;
                    FileSubKind = 1;
                    FileKindName[3] = QStringLiteral("NEWCOMER.FTL");
                    if (!runLoader(3, 1)) return false;
                    setText(v, "txtScandelay", QStringLiteral("1"));
                    v->cmdScan_Click();
                    v->tmrScan().stop();   // the ticks come from the test
                    v->tmrScan_Timer();
                    return v->scanning();
                },
                [viewer](const std::function<void()>&) {
                    for (int i = 0; i < Ticks && viewer()->scanning(); ++i) viewer()->tmrScan_Timer();
                },
                [viewer] { return !viewer()->scanning(); },
                [viewer] {
                    if (viewer()->scanning()) viewer()->cmdScan_Click();
                }};
    }
    }
    return {};
}

TEST_P(Newcomer, NotOneByteReachesTheNewcomerAndNothingStaysBusy) {
    const Row row = GetParam();
    std::map<int, float> settings;
    // The RX-320 mutes its speaker and its line output at close.
    if (row.rxType == 3) settings = {{18, 1}, {19, 1}};
    ASSERT_NE(go(row.rxType, settings), nullptr);
    ASSERT_TRUE(settle());
    const QString name = simulator()->devicePath();
    Ops op = ops(row);
    const qsizetype heard = simulator()->bytesReceived().size();
    ASSERT_TRUE(op.start()) << "the path did not start";
    ASSERT_TRUE(settle());
    if (row.path != Path::Fetch && row.path != Path::Fill && row.path != Path::PanelClose && row.path != Path::Exit) {
        EXPECT_GT(simulator()->bytesReceived().size(), heard) << "the path did not talk to its receiver";
    }

    other_ = sim::makeSim(QLatin1String(modelName(row.rxType)));
    ASSERT_TRUE(other_);
    other_->setLinkPath(name);
    dialogs.allow(QStringLiteral("does not answer"));
    qsizetype before = -1;
    // The receiver goes and the newcomer takes its name; the port finds the
    // receiver gone with its next write.
    auto swap = [&] {
        simulator()->stop();
        EXPECT_FALSE(receiver().port().write("\r"));
        EXPECT_TRUE(other_->start());
        before = dialogs.shown().size();
    };
    const bool midCommand = row.path == Path::Fetch || row.path == Path::Fill;
    if (!midCommand) swap();
    op.run(swap);
    ASSERT_GE(before, 0) << "no swap";
    pump(50);
    if (row.path == Path::Stepping || row.path == Path::ViewerScan) {
        op.finish();
    } else {
        EXPECT_TRUE(op.ended()) << "the path went on";
        EXPECT_LE(dialogs.shown().size() - before, 1) << "at most one notice";
    }
    EXPECT_TRUE(pumpUntil([] { return receiver().port().receiverOnLine().cmdBusy == 0; })) << "the port was left busy";
    EXPECT_TRUE(other_->waitIdle());
    EXPECT_TRUE(other_->bytesReceived().isEmpty()) << "reached the newcomer: " << other_->bytesReceived().toHex(' ').toStdString();
}

std::vector<Row> rows() {
    std::vector<Row> out;
    for (Path p : {Path::Stepping, Path::MemoryScan, Path::SetR2M, Path::ViewerScan})
        for (int rxType : {1, 2, 3, 4}) out.push_back({p, rxType});
    // The RX-320 keeps no channels.
    for (Path p : {Path::Fetch, Path::Fill})
        for (int rxType : {1, 2, 4}) out.push_back({p, rxType});
    out.push_back({Path::PanelClose, 1});
    out.push_back({Path::PanelClose, 3});
    out.push_back({Path::Exit, 3});
    // Only the AR7030 is polled; the NRDs report by themselves.
    out.push_back({Path::TrackingDial, 1});
    return out;
}

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    static const char* const models[] = {"", "AR7030", "NRD535", "RX320", "NRD545"};
    return std::string(pathName(info.param.path)) + "_" + models[info.param.rxType];
}

INSTANTIATE_TEST_SUITE_P(PathsAndModels, Newcomer, ::testing::ValuesIn(rows()), rowName);

} // namespace
} // namespace dovrane::test
