// The welcome window: start-up from the settings and position files, the title
// clock, Go, Set Up, About and Exit, and the closing of tool windows.
#include "receiver/receiver.h"
#include "fake_windows.h"

#include "platform/clickable_label.h"
#include "platform/clock.h"
#include "platform/commport.h"
#include "platform/geometry.h"
#include "shell/frmabout.h"
#include "shell/frmwelcome.h"
#include "shell/globals.h"
#include "shell/settings_file.h"
#include "shell/unloadallforms.h"
#include "support/test_env.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>

namespace dovrane::test {
namespace {

using FakeAR7030 = FakeWindow<3, &AR7030Open>;
using FakeNRD545 = FakeWindow<38, &NRD545Open>;
using FakeBdxc = FakeWindow<4, &BdxcOpen>;
using FakeLog = FakeWindow<12, &LogOpen>;
using FakeOwn = FakeWindow<20, &OwnOpen>;
using FakeSetUp = FakeWindow<28, &SetUpOpen>;

// Sends a left-button press and then a release straight to the widget, without going through the
// window system, so it also reaches widgets that are hidden or off screen. Any point with a
// negative x means the centre: a 100×40 widget is hit at (50, 20).
void click(QWidget* w, QPoint at = QPoint(-1, -1)) {
    const QPointF p = at.x() < 0 ? QPointF(w->width() / 2.0, w->height() / 2.0) : QPointF(at);
    QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    // The release reports NoButton as the buttons still held, because the left button is up by
    // then. The press reports LeftButton both as the cause and as the button held.
    QMouseEvent release(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Fixture for the welcome window and for unloadallforms. AppTest's own set-up and tear-down wrap
// each test.
class WelcomeTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // unloadLog gathers the numbers the fake windows report as they unload. Clearing it keeps
        // one test's unloads out of the next test's expectations.
        unloadLog.clear();
    }
    void TearDown() override {
        // The hooks are namespace-level and outlive a test. Tests set them to lambdas that capture
        // locals by reference, so they are reset here before those locals are gone and before the
        // next test starts.
        for (auto& open : welcome::panelOpeners) open = nullptr;
        welcome::setUpOpener = nullptr;
        welcome::endProgram = nullptr;
        AppTest::TearDown();
    }

    // A settings file as the program writes it, with a receiver type and a
    // time difference, in the folder the program reads it from.
    void writeSettings(int rxType, const QByteArray& lt2utc = " 0", const QString& folder = QString()) {
        QByteArray all = (folder.isEmpty() ? ConfigDir : folder).toUtf8() + "\r\n4530N\r\n01245E\r\n";
        all += " " + QByteArray::number(rxType) + "\r\n";
        for (int i = 1; i <= 31; ++i) {
            const float v = defaultSetting(i);
            // Setting 3 is written as given, so callers can pass any text such as " 2". Every
            // other line is a space followed by the default value.
            all += (i == 3 ? lt2utc : " " + QByteArray::number(v)) + "\r\n";
        }
        writeConfigFile(SettingsFileName, all);
    }

    // ASSERT_TRUE in a void helper returns only from this helper on failure, and the calling test
    // runs on without the file.
    static void writeConfigFile(const QString& name, const QByteArray& content) {
        QFile f(ConfigDir + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    static QByteArray readConfigFile(const QString& name) {
        QFile f(ConfigDir + name);
        // A missing or unreadable file reads as empty. The Exit test relies on this to show that a
        // file was not written.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Finds a child label by object name and returns null when there is none.
    static QLabel* label(frmWelcome* w, const char* name) { return w->findChild<QLabel*>(QLatin1String(name)); }
    static QColor textColour(QLabel* l) { return l->palette().color(QPalette::WindowText); }
};

TEST_F(WelcomeTest, StartsOnTheConfiguredReceiverAtItsStoredPlace) {
    writeSettings(3);
    QByteArray positions;
    for (int k = 1; k <= 42; ++k) positions += k == 34 ? " 1500, 900\r\n" : " 0, 0\r\n";
    writeConfigFile(PositionsFileName, positions);

    frmWelcome* w = frmWelcome::start();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(WelcomeOpen);
    EXPECT_EQ(forms::loaded<frmWelcome>(), w);
    EXPECT_EQ(w->pos(), QPoint(100, 60));
    EXPECT_EQ(label(w, "lblGo")->text(), QStringLiteral("RX320"));
    EXPECT_EQ(textColour(label(w, "lblGo")), QColor(128, 192, 128));
    EXPECT_EQ(RxType, 3);
    EXPECT_EQ(ConfiguredRxType, 3);
    EXPECT_EQ(FileKindPath[6], ConfigDir + QStringLiteral("SAN/"));
    EXPECT_EQ(StepTable[18], QStringLiteral("100"));
    ASSERT_NE(w->showtime(), nullptr);
    EXPECT_TRUE(w->showtime()->isActive());
    EXPECT_EQ(w->showtime()->interval(), 5000);
    // The expected text is the local time that the fixture's clock gives at start.
    EXPECT_EQ(LocalTimeText, QStringLiteral("7 Mar 2004  01:30"));
    // Each picture must have loaded its image, since a missing one leaves a null pixmap.
    for (const char* name : {"pic_rezeri", "imgSetup", "imgGo", "imgAbout", "imgExit"}) {
        QLabel* pic = label(w, name);
        ASSERT_NE(pic, nullptr) << name;
        EXPECT_FALSE(pic->pixmap().isNull()) << name;
    }
}

TEST_F(WelcomeTest, LabelShowsEachReceiverTypeInItsColour) {
    frmWelcome* w = frmWelcome::start();
    QLabel* go = label(w, "lblGo");
    const std::tuple<int, const char*, QColor> rows[] = {
        {1, "AR7030", QColor(144, 144, 255)}, {2, "NRD535", QColor(255, 128, 128)},
        {4, "NRD545", QColor(255, 0, 0)},     {0, "No RX", QColor(170, 170, 170)},
        {3, "RX320", QColor(128, 192, 128)},
    };
    for (const auto& [type, caption, colour] : rows) {
        w->setlblGo(type);
        EXPECT_EQ(go->text(), QLatin1String(caption));
        EXPECT_EQ(textColour(go), colour) << caption;
    }
    w->setlblGo(7);   // no such type: the label stays as it was
    EXPECT_EQ(go->text(), QStringLiteral("RX320"));
    EXPECT_EQ(textColour(go), QColor(128, 192, 128));
}

TEST_F(WelcomeTest, MissingOrGarbageFilesStartOnTheDefaults) {
    frmWelcome* w = frmWelcome::start();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(label(w, "lblGo")->text(), QStringLiteral("No RX"));
    EXPECT_EQ(DataFolder, QDir::homePath() + QStringLiteral("/ReZeri/"));
    // Removing every window lets the second start() build a fresh welcome window from the junk
    // files.
    forms::destroyAll();

    // A fixed seed makes the random bytes the same on every run, so a failure repeats.
    QRandomGenerator rng(20040307);
    QByteArray junk(4096, '\0');
    for (char& c : junk) c = char(rng.bounded(256));
    writeConfigFile(SettingsFileName, junk);
    writeConfigFile(PositionsFileName, junk);
    // The user hears once, at start, that the file was not understood.
    dialogs.expect(QStringLiteral("were not understood"));
    w = frmWelcome::start();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(WelcomeOpen);
    EXPECT_GE(RxType, 0);
    EXPECT_LE(RxType, 4);
    EXPECT_FALSE(label(w, "lblGo")->text().isEmpty());
    EXPECT_TRUE(DataFolder.startsWith(QLatin1Char('/')));
    EXPECT_TRUE(DataFolder.endsWith(QLatin1Char('/')));
    // Whatever the junk holds, each setting must end within its range and each position within
    // ±40000, rather than keep the garbage that was read.
    for (int i = 1; i <= 31; ++i) EXPECT_TRUE(settingInRange(i, Settings[size_t(i)])) << "Settings(" << i << ")";
    for (int k = 1; k <= 42; ++k) {
        EXPECT_LE(std::abs(FormLeft[size_t(k)]), 40000);
        EXPECT_LE(std::abs(FormTop[size_t(k)]), 40000);
    }
    // The bad positions file raises no second message. The one shown names the settings file's
    // first line as the fault.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Settings"));
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("line 1, data folder")));
}

TEST_F(WelcomeTest, TitleClockWritesUtcAndRetitlesOpenWindows) {
    // With type 1 and a difference of 2 hours, UTC is local time minus 2, so 7 Mar 01:30 becomes 6
    // Mar 23:30.
    writeSettings(1, " 2");
    frmWelcome* w = frmWelcome::start();
    EXPECT_EQ(UtcTimeText, QStringLiteral("6 Mar 2004  23:30"));
    EXPECT_EQ(UtcStamp, QStringLiteral("20040306 2330"));

    FakeAR7030* panel = forms::load<FakeAR7030>();
    FakeNRD545* otherPanel = forms::load<FakeNRD545>();
    FakeLog* log = forms::load<FakeLog>();
    FakeBdxc* bdxc = forms::load<FakeBdxc>();
    for (Form* f : std::initializer_list<Form*>{panel, otherPanel, log, bdxc}) f->setWindowTitle(QStringLiteral("layout"));
    // BdxcOpen is cleared while its window stays loaded, which shows that the tick goes by the
    // open flags and not by which windows exist.
    BdxcOpen = false;   // a window whose flag is clear is left alone

    // The clock is set and the tick is called directly instead of waiting five seconds for the
    // timer.
    Clock::set(QDateTime(QDate(2004, 3, 7), QTime(1, 30)));
    w->Showtime_Timer();
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("LT : 7 Mar 2004  01:30     AR7030     UTC : 6 Mar 2004  23:30"));
    // The NRD545 panel is loaded, but RxType is 1, so only the AR7030 panel's title changes.
    EXPECT_EQ(otherPanel->windowTitle(), QStringLiteral("layout"));
    EXPECT_EQ(log->windowTitle(), QStringLiteral("Logging     LT : 7 Mar 2004  01:30     UTC : 6 Mar 2004  23:30"));
    EXPECT_EQ(bdxc->windowTitle(), QStringLiteral("layout"));

    // A negative difference works the other way: 01:30 minus -5.5 hours is 07:00 on the same day.
    Settings[3] = -5.5f;
    w->Showtime_Timer();
    EXPECT_EQ(UtcTimeText, QStringLiteral("7 Mar 2004  07:00"));
    EXPECT_EQ(UtcStamp, QStringLiteral("20040307 0700"));
    EXPECT_TRUE(log->windowTitle().endsWith(QStringLiteral("UTC : 7 Mar 2004  07:00")));

    // The title follows RxType, the type of the panel that Go opened.
    RxType = 4;
    w->Showtime_Timer();
    EXPECT_TRUE(otherPanel->windowTitle().contains(QStringLiteral("     NRD545     ")));

    // The clock runs by itself once the window is up.
    QObject::disconnect(w->showtime(), nullptr, nullptr, nullptr);
    // The window's own handler was removed so that real ticks do not rewrite titles while the loop
    // is pumped. A 10 ms interval over 60 ms of pumping should give several ticks.
    int ticks = 0;
    QObject::connect(w->showtime(), &QTimer::timeout, [&] { ++ticks; });
    w->showtime()->setInterval(10);
    pump(60);
    EXPECT_GT(ticks, 0);
}

// No opener is installed for type 2, so Go reports that the panel is missing and the welcome
// window stays up.
TEST_F(WelcomeTest, GoWithoutItsPanelSaysSoAndKeepsTheWindow) {
    writeSettings(2);
    frmWelcome* w = frmWelcome::start();
    dialogs.expect(QStringLiteral("not available yet"));
    click(w->findChild<ClickableLabel*>(QStringLiteral("imgGo")));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("NRD-535")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(WelcomeOpen);

    // Type 7 is unknown. Go reports it and leaves RxType at 2 instead of taking 7.
    ConfiguredRxType = 7;
    dialogs.expect(QStringLiteral("Unknown receiver type"));
    w->imgGo_Click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(RxType, 2);
}

TEST_F(WelcomeTest, GoOpensThePanelOfTheConfiguredType) {
    writeSettings(2);
    frmWelcome* w = frmWelcome::start();
    bool opens = false;
    int calls = 0;
    // ConfiguredRxType 1 makes Go call slot 1. The hook counts its calls and checks that the
    // welcome window is already hidden when it runs.
    welcome::panelOpeners[1] = [&] {
        ++calls;
        EXPECT_FALSE(w->isVisible());   // the welcome window goes first
        if (!opens) return false;
        forms::load<FakeAR7030>()->show();
        return true;
    };

    // The set-up dialog changed the type; Go takes it over.
    ConfiguredRxType = 1;
    // The first Go has the opener return false, so the welcome window is shown again.
    w->imgGo_Click();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(w->isVisible());   // the panel did not open: the welcome window comes back

    opens = true;
    w->imgGo_Click();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(WelcomeOpen);
    EXPECT_TRUE(AR7030Open);
    EXPECT_EQ(RxType, 1);
}

TEST_F(WelcomeTest, SetUpGoesThroughItsHook) {
    frmWelcome* w = frmWelcome::start();
    // With no setUpOpener installed, the click only shows the message.
    dialogs.expect(QStringLiteral("set-up dialog is not available yet"));
    w->imgSetup_Click();

    int shown = 0;
    welcome::setUpOpener = [&] { ++shown; };
    click(w->findChild<ClickableLabel*>(QStringLiteral("imgSetup")));
    EXPECT_EQ(shown, 1);
}

TEST_F(WelcomeTest, AboutIsModalAndClosesWithItsButton) {
    frmWelcome* w = frmWelcome::start();
    bool sawIt = false;
    // imgAbout_Click runs a modal loop and returns only when the dialog closes. The checks and the
    // close therefore sit on a timer that fires inside that loop.
    QTimer::singleShot(30, [&] {
        frmAbout* about = forms::loaded<frmAbout>();
        if (!about) return;
        sawIt = about->isVisible() && AboutOpen && about->isModal();
        // Moving the dialog first lets the close store its place: 90×15 = 1350 and 45×15 = 675, in
        // slot 2.
        about->move(90, 45);
        about->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    });
    // Should the button not close it, the test still ends.
    QTimer::singleShot(3000, [] { forms::unload<frmAbout>(); });
    // Returns only after the dialog is gone, closed either by its button or by the 3-second
    // unload.
    w->imgAbout_Click();
    EXPECT_TRUE(sawIt);
    EXPECT_FALSE(AboutOpen);
    EXPECT_EQ(forms::loaded<frmAbout>(), nullptr);
    EXPECT_EQ(FormLeft[2], 1350);
    EXPECT_EQ(FormTop[2], 675);
}

TEST_F(WelcomeTest, ExitWritesThePositionsWhereTheyWereRead) {
    // The settings name a data folder apart from the config folder. Exit must write the positions
    // to the config folder it read them from.
    const QString elsewhere = ConfigDir + QStringLiteral("data/");
    writeSettings(0, " 0", elsewhere);
    QByteArray positions;
    for (int k = 1; k <= 42; ++k)
        positions += " " + QByteArray::number(k * 15) + ", " + QByteArray::number(k * 30) + "\r\n";
    writeConfigFile(PositionsFileName, positions);

    QPointer<frmWelcome> w = frmWelcome::start();
    EXPECT_EQ(DataFolder, elsewhere);
    w->move(200, 100);
    // Exit ends the program's event loop, as the program sets it up.
    welcome::endProgram = [] { QCoreApplication::exit(0); };
    // The click is queued to run after exec starts, so that endProgram has a running loop to end.
    // The QPointer turns null if the window is deleted.
    QTimer::singleShot(0, w, [w] { click(w->findChild<ClickableLabel*>(QStringLiteral("imgExit"))); });
    QTimer fallback;
    fallback.setSingleShot(true);
    // If Exit never ends the loop, this ends it with 7 after 3 seconds. The EXPECT_EQ with 0 then
    // fails instead of the test hanging.
    QObject::connect(&fallback, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    fallback.start(3000);
    EXPECT_EQ(QApplication::exec(), 0);
    fallback.stop();

    EXPECT_FALSE(WelcomeOpen);
    EXPECT_TRUE(!w || !w->isVisible());
    EXPECT_FALSE(QFile::exists(elsewhere + PositionsFileName));
    const QList<QByteArray> lines = readConfigFile(PositionsFileName).split('\n');
    // 42 lines, each ending in "\r\n", split on '\n' into 43 pieces, the last one empty.
    ASSERT_EQ(lines.size(), 43);
    const QList<QByteArray> before = positions.split('\n');
    for (int k = 1; k <= 42; ++k) {
        // Only the welcome window was open. Its move to 200, 100 gives 3000, 1500, and the split
        // leaves '\r' on each piece.
        if (k == 34) EXPECT_EQ(lines[k - 1], " 3000, 1500\r");
        else EXPECT_EQ(lines[k - 1], before[k - 1]) << "line " << k;   // windows not opened keep theirs
    }
    // The settings are not written on the way out.
    EXPECT_FALSE(readConfigFile(SettingsFileName).isEmpty());
    // The data folder gets no copy of the settings either.
    EXPECT_FALSE(QFile::exists(elsewhere + SettingsFileName));
}

TEST_F(WelcomeTest, ClosingTheWindowEndsLikeExitAndReportsAFailedWrite) {
    frmWelcome* w = frmWelcome::start();
    w->move(30, 15);
    // A plain file named blocker is made, and ConfigDir then points inside it as if it were a
    // folder, so writing the positions file there fails.
    writeDataFile(QStringLiteral("blocker"), "x");
    ConfigDir = dataPath(QStringLiteral("blocker/"));
    int ended = 0;
    welcome::endProgram = [&] { ++ended; };
    dialogs.expect(QStringLiteral("could not be saved"));
    w->close();
    EXPECT_EQ(ended, 1);   // a failed write still lets the program end
    EXPECT_FALSE(WelcomeOpen);
    // move(30, 15) is still kept in memory as 450, 225 even though the write failed.
    EXPECT_EQ(FormLeft[34], 450);
    EXPECT_EQ(FormTop[34], 225);
}

// ClickableLabel is tested alone, without a welcome window.
TEST_F(WelcomeTest, PictureButtonsClickLikeButtons) {
    ClickableLabel pic;
    pic.resize(100, 40);
    int clicks = 0;
    QObject::connect(&pic, &ClickableLabel::clicked, [&] { ++clicks; });
    click(&pic);
    EXPECT_EQ(clicks, 1);

    // Released outside the picture: no click.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // The press is at (10, 10) and the release at (150, 10), which is past the 100-pixel width.
    QApplication::sendEvent(&pic, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(150, 10), QPointF(150, 10), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&pic, &release);
    EXPECT_EQ(clicks, 1);

    // The right button does nothing; Space does what a click does.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&pic, &right);
    QMouseEvent rightUp(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&pic, &rightUp);
    EXPECT_EQ(clicks, 1);
    // Only a key press is sent, with no release, and that alone counts as a click.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(&pic, &space);
    EXPECT_EQ(clicks, 2);
}

using UnloadAllFormsTest = WelcomeTest;

// The expected log runs 4, 12, 28, rising by number, while the windows were loaded as SetUp, Log,
// Bdxc.
TEST_F(UnloadAllFormsTest, ClosesOpenToolWindowsInOrderAndLeavesThePanel) {
    FakeAR7030* panel = forms::load<FakeAR7030>();
    FakeSetUp* setUp = forms::load<FakeSetUp>();
    FakeLog* log = forms::load<FakeLog>();
    FakeBdxc* bdxc = forms::load<FakeBdxc>();
    // Own was unloaded before, so 20 must not appear in the log.
    forms::load<FakeOwn>()->unload();   // closed before: not closed twice
    frmAbout* about = forms::load<frmAbout>();
    ASSERT_TRUE(AboutOpen);
    log->move(40, 20);
    // A top of -30 is stored as 0, while the left of -500 pixels is held at -1500 twips.
    setUp->move(-500, -30);
    (void)bdxc;
    (void)about;
    // Cleared after the loads because the Own unload above already logged 20.
    unloadLog.clear();

    unloadallforms();
    EXPECT_EQ(unloadLog, (std::vector<int>{4, 12, 28}));
    EXPECT_FALSE(AboutOpen);
    EXPECT_FALSE(BdxcOpen);
    EXPECT_FALSE(LogOpen);
    EXPECT_FALSE(SetUpOpen);
    EXPECT_EQ(forms::loaded<frmAbout>(), nullptr);
    EXPECT_EQ(FormLeft[12], 600);
    EXPECT_EQ(FormTop[12], 300);
    EXPECT_EQ(FormLeft[28], -1500);   // 1500 twips of its 3000 stay on the screen
    EXPECT_EQ(FormTop[28], 0);
    EXPECT_TRUE(AR7030Open);
    EXPECT_TRUE(panel->isLoaded());
    // windowFor maps an open flag to its loaded window. The panel's entry stays, while the log's
    // entry is gone.
    EXPECT_EQ(windowFor(&AR7030Open), panel);
    EXPECT_EQ(windowFor(&LogOpen), nullptr);

    unloadLog.clear();
    unloadallforms();   // nothing left to close
    EXPECT_TRUE(unloadLog.empty());
}

} // namespace
} // namespace dovrane::test
