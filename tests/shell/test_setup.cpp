// The set-up window as a user meets it: typing into a field and leaving it
// with Tab, clicking the options, saving with the field still focused.
#include "shell/common_tables.h"
#include "shell/frmsetup.h"
#include "shell/frmwelcome.h"
#include "shell/globals.h"
#include "platform/number_text.h"
#include "shell/settings_file.h"
#include "platform/text_file.h"
#include "platform/commport.h"
#include "support/paste.h"
#include "support/test_env.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <csignal>
#include <sys/resource.h>

using namespace dovrane;

namespace {

class SetUpDialog : public test::AppTest {
protected:
    // Runs the base set-up first, then rebuilds the shared tables and file paths and puts the
    // receiver position and Settings 1 to 31 back to their defaults, so every test starts from the
    // same values whatever an earlier test stored in these globals.
    void SetUp() override {
        AppTest::SetUp();
        initcommontables();
        setFileKindPaths();
        RxLatitude = DefaultLatitude;
        RxLongitude = DefaultLongitude;
        for (int i = 1; i <= 31; ++i) Settings[size_t(i)] = defaultSetting(i);
    }

    // Loads and shows the form, then pumps events in 5 ms steps for up to 2000 ms until it is the
    // active window. The focus and Tab checks below depend on that. If it never becomes active, a
    // failure is recorded but the window is still returned. Each call replaces w, so a second open
    // after Close points w at the new window.
    frmSetUp* open() {
        w = forms::load<frmSetUp>();
        w->show();
        w->activateWindow();
        QApplication::setActiveWindow(w);
        QElapsedTimer t;
        t.start();
        while (!w->isActiveWindow() && t.elapsed() < 2000) pump(5);
        EXPECT_TRUE(w->isActiveWindow());
        return w;
    }

    // Looks a child up by object name, as a QLineEdit unless another type is given. It uses EXPECT
    // rather than ASSERT because gtest's ASSERT macros only work in functions returning void. A
    // missing name is reported with that name and a null pointer comes back.
    template <class T = QLineEdit> T* find(const QString& name) const {
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }

    // Sends a press and a release straight to the widget with sendEvent, so each key takes effect
    // at once without pumping the event loop. The text argument carries the character the key
    // types, which is what a line edit inserts.
    static void key(QWidget* target, int k, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }

    // Clicks into the field, clears it and types text, key by key.
    static void type(QWidget* field, const QString& text) {
        // Focuses the field as a mouse click would, and the ASSERT stops the helper if the field
        // cannot take focus. That keeps keys from landing in another widget.
        field->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), field);
        // Selecting everything first lets the single Backspace below remove the whole content, in
        // a line edit or in an editable combo box's own line edit.
        if (auto* e = qobject_cast<QLineEdit*>(field)) e->selectAll();
        if (auto* c = qobject_cast<QComboBox*>(field)) c->lineEdit()->selectAll();
        key(field, Qt::Key_Backspace);
        // Qt key codes for letters are the upper-case values, so the code is taken from the
        // upper-case form while the text keeps the character as typed. An empty text leaves the
        // field empty after the Backspace.
        for (QChar ch : text) key(field, ch.toUpper().unicode(), QString(ch));
    }

    // Leaves the focused field with Tab.
    static void tab() { key(QApplication::focusWidget(), Qt::Key_Tab); }

    // Types into the named field and then presses Tab in whichever widget holds the focus, which
    // is how the form's check on leaving a field is set off.
    void typeAndLeave(const QString& field, const QString& text) {
        type(find(field), text);
        tab();
    }

    // Clicks the receiver-type option with this number. That shows the frame holding that
    // receiver's fields and sets ConfiguredRxType, as the receiver-type test checks.
    void chooseReceiver(int type) { find<QAbstractButton>(QStringLiteral("optRxtype_%1").arg(type))->click(); }

    // The window from the latest open(); the helpers above search its children.
    frmSetUp* w = nullptr;
};

// One numeric field: low and high are the edges that must be accepted, tooLow and tooHigh values
// just outside them, byDefault the text the field shows after a refusal, message the exact refusal
// text, and focusBack whether the focus returns to the field after that message.
struct NumberRow {
    const char* field;
    int frame;       // the receiver frame that holds it (0: a generic field)
    int index;       // Settings index
    const char* low;
    const char* high;
    const char* tooLow;
    const char* tooHigh;
    const char* byDefault;
    const char* message;
    // True for the list sizes, levels and frequency corrections; false for the filter, AGC and
    // noise-reduction fields.
    bool focusBack;
};

// Refusal texts, compared exactly, with each embedded line break included.
const char* const kListSize = "Range is between\n1 and 30 (x 1000)";
const char* const kFilter = "Filter number should be\nwithin the range 1 to 6";
const char* const kCorrection = "Frequency error correction\nshould be within the range\n+ 1000 to - 1000 Hz";
const char* const kAgc = "AGC time constant factor\nshould be between 1 and 9";
const char* const kNrbc = "Noise reduction or Beat Canceller effect\nshould be between 0 and 255";
const char* const kLevel = "Level setting should\nbe between 0 and 99";

// The values just outside are chosen per field. For example txtFreqcorr_0 refuses "1000.5" and
// txtFreqcorr_1 refuses "-1000.5", so a fraction past the limit counts as out of range, and not
// only a whole number.
const NumberRow kNumberRows[] = {
    {"txtDimbdxc", 0, 4, "1", "30", "0", "31", "2", kListSize, true},
    {"txtDimown", 0, 5, "1", "30", "0", "31", "1", kListSize, true},
    {"txtDimlog", 0, 6, "1", "30", "0", "31", "1", kListSize, true},
    {"txtDimilg", 0, 7, "1", "30", "0", "31", "15", kListSize, true},
    {"txtARoptions_0", 1, 14, "1", "6", "0", "7", "1", kFilter, false},
    {"txtARoptions_1", 1, 15, "1", "6", "0", "7", "1", kFilter, false},
    {"txtARoptions_2", 1, 16, "1", "6", "0", "7", "1", kFilter, false},
    {"txtARoptions_3", 1, 17, "1", "6", "0", "7", "1", kFilter, false},
    {"txtLevelL", 1, 28, "0", "99", "-1", "100", "0", kLevel, true},
    {"txtLevelR", 1, 29, "0", "99", "-1", "100", "0", kLevel, true},
    {"txtFreqcorr_0", 3, 20, "-1000", "1000", "-1001", "1000.5", "0", kCorrection, true},
    {"txtFreqcorr_1", 3, 21, "-1000", "1000", "-1000.5", "1001", "0", kCorrection, true},
    {"txtLevel", 3, 31, "0", "99", "-1", "100", "0", kLevel, true},
    {"txtNrbc_0", 4, 26, "0", "255", "-1", "256", "50", kNrbc, false},
    {"txtNrbc_1", 4, 27, "0", "255", "-1", "256", "20", kNrbc, false},
    {"txtAgctc_0", 4, 23, "1", "9", "0", "10", "1", kAgc, false},
    {"txtAgctc_1", 4, 24, "1", "9", "0", "10", "3", kAgc, false},
    {"txtAgctc_2", 4, 25, "1", "9", "0", "10", "9", kAgc, false},
};

} // namespace

// For each row the right frame is shown first. Then both edges must be stored as typed with no
// message while the focus moves on. After that each outside value must bring the field's default
// back, store it, show one "Default" OK box with an exclamation icon, and leave the focus where
// the row says.
TEST_F(SetUpDialog, EveryNumberFieldTakesItsRangeAndPutsItsDefaultBackOutsideIt) {
    open();
    for (const NumberRow& r : kNumberRows) {
        SCOPED_TRACE(r.field);
        const QString name = QString::fromLatin1(r.field);
        chooseReceiver(r.frame);
        QLineEdit* field = find(name);

        for (const char* good : {r.low, r.high}) {
            typeAndLeave(name, QString::fromLatin1(good));
            // Settings holds floats, so the expected value is val() of the same text narrowed to
            // float; for "-1000" that is -1000.0f.
            EXPECT_EQ(Settings[size_t(r.index)], float(val(QString::fromLatin1(good))));
            EXPECT_EQ(field->text(), QString::fromLatin1(good));
            EXPECT_NE(QApplication::focusWidget(), field);
        }
        // Accepting a value must not raise any message box.
        EXPECT_TRUE(dialogs.shown().isEmpty());

        for (const char* bad : {r.tooLow, r.tooHigh}) {
            SCOPED_TRACE(bad);
            // A marker value that no field ever takes, so the check can tell that the default was
            // written rather than an old value kept.
            Settings[size_t(r.index)] = -77;
            // The refusal message is announced before the Tab that raises it.
            dialogs.expect(QString::fromLatin1(r.message));
            typeAndLeave(name, QString::fromLatin1(bad));
            EXPECT_EQ(field->text(), QString::fromLatin1(r.byDefault));
            EXPECT_EQ(Settings[size_t(r.index)], float(val(QString::fromLatin1(r.byDefault))));
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.shown()[0].text, QString::fromLatin1(r.message));
            EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Default"));
            EXPECT_EQ(dialogs.shown()[0].icon, dialogs::Icon::Exclamation);
            EXPECT_EQ(dialogs.shown()[0].buttons, dialogs::Buttons::Ok);
            EXPECT_EQ(QApplication::focusWidget() == field, r.focusBack);
            // Emptied so the next bad value is counted from zero.
            dialogs.clear();
        }
    }
}

// An empty field is read as 0. txtDimown (1 to 30) therefore refuses it and stores its default 1,
// while txtFreqcorr_0 and txtLevel accept 0 without a word. That is why only one message is shown
// in all.
TEST_F(SetUpDialog, AnEmptyFieldCountsAsZero) {
    open();
    dialogs.expect(kListSize);
    typeAndLeave(QStringLiteral("txtDimown"), QString());
    EXPECT_EQ(Settings[5], 1.0f);

    chooseReceiver(3);
    typeAndLeave(QStringLiteral("txtFreqcorr_0"), QString());
    typeAndLeave(QStringLiteral("txtLevel"), QString());
    EXPECT_EQ(Settings[20], 0.0f);
    EXPECT_EQ(Settings[31], 0.0f);
    EXPECT_EQ(dialogs.shown().size(), 1);
}

// Accepted text is stored in whole or half hours and left in the field as typed: "5.25" stores
// 5.5, "-3.2" stores -3.5 and "5:30" stores 5.5. A leading space or plus sign is accepted.
// "Default 1" covers values outside ±13, including empty text. "Default 2" covers text that does
// not parse: a trailing letter or space, minutes above 59, or a single minute digit. Both titles
// use the same message, put 0 in the field and Settings[3], and take the focus back.
TEST_F(SetUpDialog, TheTimeDifferenceIsWholeOrHalfHoursWithinThirteen) {
    open();
    struct Case { const char* text; float stored; const char* title; };
    const Case cases[] = {
        {"5.25", 5.5f, nullptr},  {"-3.2", -3.5f, nullptr}, {"-13", -13, nullptr}, {"13", 13, nullptr},
        {" 5", 5, nullptr},       {"+2", 2, nullptr},       {"5:30", 5.5f, nullptr}, {"-3:30", -3.5f, nullptr},
        {"13.5", 0, "Default 1"}, {"", 0, "Default 1"},     {"-14", 0, "Default 1"}, {"5a", 0, "Default 2"},
        {"5 ", 0, "Default 2"},   {"5:75", 0, "Default 2"}, {"5:3", 0, "Default 2"},
    };
    QLineEdit* field = find(QStringLiteral("txtLt2utc"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        // Only refused cases announce the range message.
        if (c.title) dialogs.expect(QStringLiteral("Range is between\n+13 and -13 h"));
        typeAndLeave(QStringLiteral("txtLt2utc"), text);
        EXPECT_EQ(Settings[3], c.stored);
        if (c.title) {
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.shown()[0].title, QString::fromLatin1(c.title));
            EXPECT_EQ(field->text(), QStringLiteral("0"));
            EXPECT_EQ(QApplication::focusWidget(), field);
        } else {
            EXPECT_TRUE(dialogs.shown().isEmpty());
            EXPECT_EQ(field->text(), text);   // kept as typed
        }
        dialogs.clear();
    }
}

// A typed folder gets a slash appended and goes into ConfiguredDataFolder only. A relative path, a
// backslash path or empty text is refused: the default folder is shown and stored, the title is
// "Default" and the focus comes back.
TEST_F(SetUpDialog, TheDataFolderIsAnAbsolutePathEndingInASlash) {
    // Read before opening, so the check below shows that the running DataFolder did not change.
    const QString before = DataFolder;
    open();
    QLineEdit* field = find(QStringLiteral("txtDirpath"));
    typeAndLeave(QStringLiteral("txtDirpath"), QStringLiteral("/srv/radio data"));
    EXPECT_EQ(field->text(), QStringLiteral("/srv/radio data/"));
    EXPECT_EQ(ConfiguredDataFolder, QStringLiteral("/srv/radio data/"));
    EXPECT_EQ(DataFolder, before);   // in force from the next start

    // The refusal text ends with the default folder, so it is built the same way.
    const QString example = QStringLiteral("Invalid path\nExample ") + defaultDataFolder();
    for (const QString& bad : {QStringLiteral("radio/data/"), QStringLiteral("C:\\ReZeri\\"), QString()}) {
        SCOPED_TRACE(bad.toStdString());
        dialogs.expect(example);
        typeAndLeave(QStringLiteral("txtDirpath"), bad);
        EXPECT_EQ(field->text(), defaultDataFolder());
        EXPECT_EQ(ConfiguredDataFolder, defaultDataFolder());
        // Messages are not cleared in this loop, so the newest one is read with last().
        EXPECT_EQ(dialogs.shown().last().title, QStringLiteral("Default"));
        EXPECT_EQ(QApplication::focusWidget(), field);
    }
}

// Latitude is four digits of degrees and minutes plus an upper-case N or S, up to 9000. Longitude
// has four or five digits plus E or W, up to 18000. Minutes above 59, lower-case letters, decimals
// and a wrong digit count are refused, and the default position text is put back in both the field
// and the global.
TEST_F(SetUpDialog, LatitudeAndLongitudeAreTakenOnlyWhenTheyNameAPlace) {
    open();
    struct Case { const char* field; const char* text; bool ok; };
    const Case cases[] = {
        {"txtRxlatitude", "4852N", true},   {"txtRxlatitude", "0000N", true},  // the equator
        {"txtRxlatitude", "9000S", true},   {"txtRxlatitude", "4852n", false},
        {"txtRxlatitude", "4575N", false},  {"txtRxlatitude", "89.5N", false},
        {"txtRxlatitude", "9001N", false},  {"txtRxlatitude", "485N", false},
        {"txtRxlongitude", "00221E", true}, {"txtRxlongitude", "0221E", true},
        {"txtRxlongitude", "00000W", true}, {"txtRxlongitude", "18000W", true},
        {"txtRxlongitude", "18001W", false}, {"txtRxlongitude", "00260E", false},
        {"txtRxlongitude", "00221w", false}, {"txtRxlongitude", "002210E", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        // The field name alone decides which rule and which message apply.
        const bool lat = QByteArray(c.field) == "txtRxlatitude";
        const QString text = QString::fromLatin1(c.text);
        if (!c.ok)
            dialogs.expect(lat ? QStringLiteral("Invalid Latitude\nExample: 5130N")
                               : QStringLiteral("Invalid Longitude\nExample: 00007W"));
        typeAndLeave(QString::fromLatin1(c.field), text);
        // The stored global and the field's text must agree after leaving, whether the text was
        // taken or refused.
        const QString stored = lat ? RxLatitude : RxLongitude;
        EXPECT_EQ(stored, c.ok ? text : (lat ? DefaultLatitude : DefaultLongitude));
        EXPECT_EQ(find(QString::fromLatin1(c.field))->text(), stored);
        dialogs.clear();
    }
}

TEST_F(SetUpDialog, ARefusedFieldShowsOneMessageAndTakesTheFocusBackOnce) {
    open();
    // The field the user moves to holds a value it would refuse too; giving
    // the focus back must not set off a check of that one.
    find(QStringLiteral("txtDimown"))->setText(QStringLiteral("0"));
    // If txtDimown were checked when the focus comes back, its "0" would be refused and its
    // default 1 written; keeping 4 here shows it was not checked.
    Settings[5] = 4;
    dialogs.expect(kListSize);
    // 99 is above 30, so txtDimbdxc is refused, gets back its default 2 and takes the focus back.
    typeAndLeave(QStringLiteral("txtDimbdxc"), QStringLiteral("99"));
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), find(QStringLiteral("txtDimbdxc")));
    EXPECT_EQ(Settings[4], 2.0f);
    EXPECT_EQ(Settings[5], 4.0f);
}

// Clicking an option stores it at once: optCom_2 stores 3, one more than its suffix, while
// optRxtargetarea_5 stores 5. Each box then stores 1 when ticked and 0 when cleared, so all of
// these boxes start cleared.
TEST_F(SetUpDialog, OptionsAndBoxesStoreTheirValueAtOnce) {
    open();
    find<QAbstractButton>(QStringLiteral("optCom_2"))->click();
    find<QAbstractButton>(QStringLiteral("optRxtargetarea_5"))->click();
    EXPECT_EQ(Settings[1], 3.0f);
    EXPECT_EQ(Settings[2], 5.0f);

    struct Box { const char* name; int frame; int index; };
    const Box boxes[] = {{"chkNRDoptions_0", 2, 10}, {"chkNRDoptions_1", 2, 11}, {"chkNRDoptions_2", 2, 12},
                         {"chkNRDoptions_3", 2, 13}, {"chkMute_0", 3, 18},       {"chkMute_1", 3, 19},
                         {"chkDisableLLLR", 1, 22},  {"chkDisableLL", 3, 30}};
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.name);
        // Shows the frame that holds the box before clicking it.
        chooseReceiver(b.frame);
        auto* box = find<QCheckBox>(QString::fromLatin1(b.name));
        box->click();
        EXPECT_EQ(Settings[size_t(b.index)], 1.0f);
        box->click();
        EXPECT_EQ(Settings[size_t(b.index)], 0.0f);
    }
}

TEST_F(SetUpDialog, TheReceiverTypeIsForTheNextGoAndShowsItsOwnFrame) {
    // A settings file whose fourth line gives receiver type 1; the assertion after loading the
    // welcome form shows that type 1 was picked up from this file.
    writeLines(configFilePath(SettingsFileName), {DataFolder, DefaultLatitude, DefaultLongitude, QStringLiteral(" 1")});
    frmWelcome* welcome = forms::load<frmWelcome>();
    ASSERT_EQ(ConfiguredRxType, 1);
    // RxType is what is running now; choosing another type must leave it at 1.
    RxType = 1;   // a panel of this type is running
    open();
    auto* lblGo = welcome->findChild<QLabel*>(QStringLiteral("lblGo"));
    ASSERT_NE(lblGo, nullptr);
    // For each type 0 to 4 only ConfiguredRxType follows the choice. The welcome form's caption
    // and colour change to that type, and of the five receiver frames only the chosen one is
    // visible.
    for (int type = 0; type <= 4; ++type) {
        chooseReceiver(type);
        EXPECT_EQ(ConfiguredRxType, type);
        EXPECT_EQ(RxType, 1);
        EXPECT_EQ(lblGo->text(), receiverCaption(type));
        EXPECT_EQ(lblGo->palette().color(QPalette::WindowText), receiverColour(type));
        for (int f = 0; f <= 4; ++f)
            EXPECT_EQ(find<QGroupBox>(QStringLiteral("fraRx_%1").arg(f))->isVisible(), f == type) << type << f;
    }
}

TEST_F(SetUpDialog, CloseKeepsWhatWasChangedAndReloadShowsIt) {
    // The stored place of form 28; after Reload the window stands at 100,60, so 1500 and 900 come
    // back divided by 15.
    FormLeft[28] = 1500;
    FormTop[28] = 900;
    open();
    chooseReceiver(4);
    typeAndLeave(QStringLiteral("txtDimilg"), QStringLiteral("20"));
    // Close while still in the field: what was typed is kept.
    type(find(QStringLiteral("txtDimlog")), QStringLiteral("7"));
    find<QPushButton>(QStringLiteral("cmdClose"))->click();
    EXPECT_FALSE(SetUpOpen);
    EXPECT_EQ(ConfiguredRxType, 4);
    EXPECT_EQ(Settings[7], 20.0f);
    EXPECT_EQ(Settings[6], 7.0f);
    // Close keeps changes in memory only; nothing is written to the settings file.
    EXPECT_FALSE(QFile::exists(configFilePath(SettingsFileName)));
    // Lets the closed window's pending events run before it is opened again.
    pump();

    open();
    EXPECT_TRUE(find<QAbstractButton>(QStringLiteral("optRxtype_4"))->isChecked());
    // Reopened fields are filled from what is held: list sizes with a leading space and levels as
    // two digits, for example 0 shown as "00".
    EXPECT_EQ(find(QStringLiteral("txtDimilg"))->text(), QStringLiteral(" 20"));
    EXPECT_EQ(find(QStringLiteral("txtAgctc_1"))->text(), QStringLiteral("3"));
    EXPECT_EQ(find(QStringLiteral("txtLevelL"))->text(), QStringLiteral("00"));

    // Reload refills from what is held now and goes back to the stored place.
    Settings[3] = -5.5f;
    Settings[29] = 7;
    w->move(300, 300);
    find<QPushButton>(QStringLiteral("cmdReload"))->click();
    EXPECT_EQ(find(QStringLiteral("txtLt2utc"))->text(), QStringLiteral("-5.5"));
    EXPECT_EQ(find(QStringLiteral("txtLevelR"))->text(), QStringLiteral("07"));
    EXPECT_EQ(w->pos(), QPoint(100, 60));
}

// Save must take in the value still being typed, write the file and close the window. A fresh read
// then has to bring every choice back, including the new data folder with its slash.
TEST_F(SetUpDialog, SaveWritesWhatIsBeingTypedAndTheNextStartReadsIt) {
    open();
    chooseReceiver(2);
    find<QAbstractButton>(QStringLiteral("optCom_3"))->click();
    find<QCheckBox>(QStringLiteral("chkNRDoptions_1"))->click();
    typeAndLeave(QStringLiteral("txtRxlatitude"), QStringLiteral("4852N"));
    typeAndLeave(QStringLiteral("txtLt2utc"), QStringLiteral("-3:30"));
    typeAndLeave(QStringLiteral("txtDirpath"), DataFolder + QStringLiteral("next"));
    // Still in the field when Save is pressed.
    type(find(QStringLiteral("txtDimlog")), QStringLiteral("25"));
    dialogs.expect(QStringLiteral("New INI data is now saved"));
    find<QPushButton>(QStringLiteral("cmdSave"))->click();
    EXPECT_FALSE(SetUpOpen);
    EXPECT_EQ(dialogs.shown().last().title, QStringLiteral("Save INI"));

    const auto lines = readLines(configFilePath(SettingsFileName));
    ASSERT_TRUE(lines.has_value());
    // The settings file holds 35 lines, and the tenth, index 9, is the txtDimlog value written
    // with a leading space.
    ASSERT_EQ(lines->size(), 35);
    EXPECT_EQ(lines->at(9), QStringLiteral(" 25"));

    // The next start.
    const QString folder = DataFolder + QStringLiteral("next/");
    // Clears the globals as a new start would; ConfigDir is set again so readSettingsFile looks in
    // the current directory.
    resetGlobals();
    ConfigDir = QDir::currentPath();
    EXPECT_TRUE(readSettingsFile());
    EXPECT_EQ(DataFolder, folder);
    EXPECT_EQ(RxType, 2);
    EXPECT_EQ(RxLatitude, QStringLiteral("4852N"));
    // optCom_3 stored 4, "-3:30" stored -3.5, and txtDimilg, never touched, is still its default
    // 15.
    EXPECT_EQ(Settings[1], 4.0f);
    EXPECT_EQ(Settings[3], -3.5f);
    EXPECT_EQ(Settings[6], 25.0f);
    EXPECT_EQ(Settings[11], 1.0f);
    EXPECT_EQ(Settings[7], 15.0f);
}

// Values below 0.0001 and values that need all of a Single's digits: the
// field keeps them, the file keeps them, a tab through the refilled field
// keeps them, and the next start reads them without a word.
TEST_F(SetUpDialog, SmallAndFinelyTypedValuesComeBackAsTheyWereTyped) {
    // A field, the frame that holds it, its Settings index and a value that needs many significant
    // digits or lies below 0.0001.
    struct Row {
        const char* field;
        int frame;
        int index;
        const char* typed;
    };
    const Row rows[] = {
        {"txtDimilg", 0, 7, "29.999"},          {"txtDimbdxc", 0, 4, "1.00001"},
        {"txtFreqcorr_0", 3, 20, "0.00001"},    {"txtFreqcorr_1", 3, 21, "-999.99994"},
        {"txtNrbc_0", 4, 26, "254.999"},        {"txtNrbc_1", 4, 27, ".00009"},
        {"txtAgctc_2", 4, 25, "8.999"},         {"txtAgctc_0", 4, 23, "1.0000001"},
    };
    open();
    for (const Row& r : rows) {
        chooseReceiver(r.frame);
        typeAndLeave(QString::fromLatin1(r.field), QString::fromLatin1(r.typed));
        EXPECT_EQ(Settings[size_t(r.index)], float(val(QString::fromLatin1(r.typed)))) << r.field;
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // The values as typed, to compare against after the Reload-and-Tab pass and after the next
    // start.
    const auto typed = Settings;

    // Refilled from what is held, then passed through with Tab.
    find<QPushButton>(QStringLiteral("cmdReload"))->click();
    for (const Row& r : rows) {
        chooseReceiver(r.frame);
        find(QString::fromLatin1(r.field))->setFocus(Qt::MouseFocusReason);
        tab();
        // Prints the shown text on failure, since a text that is too short is the usual way the
        // value changes.
        EXPECT_EQ(Settings[size_t(r.index)], typed[size_t(r.index)])
            << r.field << " shown as \"" << find(QString::fromLatin1(r.field))->text().toStdString() << "\"";
    }

    dialogs.expect(QStringLiteral("New INI data is now saved"));
    find<QPushButton>(QStringLiteral("cmdSave"))->click();
    resetGlobals();
    ConfigDir = QDir::currentPath();
    ASSERT_TRUE(readSettingsFile());
    // The read must take every line without any notice.
    EXPECT_TRUE(settingsNotice().isEmpty()) << settingsNotice().toStdString();
    for (const Row& r : rows) EXPECT_EQ(Settings[size_t(r.index)], typed[size_t(r.index)]) << r.field;
}

// Pressing Save while an out-of-range value is still in a field runs that field's check first. The
// refusal stops the save: the window stays open, no file is written and Settings[4] holds its
// default 2.
TEST_F(SetUpDialog, SaveWithARefusedValueStillBeingTypedWritesNothingYet) {
    open();
    type(find(QStringLiteral("txtDimbdxc")), QStringLiteral("45"));
    dialogs.expect(kListSize);
    find<QPushButton>(QStringLiteral("cmdSave"))->click();
    EXPECT_TRUE(SetUpOpen);
    EXPECT_FALSE(QFile::exists(configFilePath(SettingsFileName)));
    EXPECT_EQ(Settings[4], 2.0f);
}

TEST_F(SetUpDialog, AFailedSaveSaysSoStaysOpenAndLeavesTheOldFileWhole) {
    // A settings file that must come through both failures unchanged.
    writeDataFile(SettingsFileName, "old settings\r\n");
    open();
    typeAndLeave(QStringLiteral("txtDimbdxc"), QStringLiteral("9"));

    // A settings folder that cannot be made.
    writeDataFile(QStringLiteral("blocker"), "a file where a folder should be");
    ConfigDir = DataFolder + QStringLiteral("blocker/");
    // The message names the full path of the settings file that could not be written, and the
    // window stays open.
    dialogs.expect(QStringLiteral("The settings could not be saved to\n") + DataFolder +
                   QStringLiteral("blocker/dovrane2.ini"));
    find<QPushButton>(QStringLiteral("cmdSave"))->click();
    EXPECT_TRUE(SetUpOpen);
    EXPECT_EQ(dialogs.shown().last().title, QStringLiteral("Save INI"));

    // A disk that fills up halfway.
    ConfigDir = DataFolder;
    dialogs.expect(QStringLiteral("The settings could not be saved"));

    // Tests run as root, where permissions refuse nothing: a file-size limit does.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // 40 bytes is less than the 35-line settings file needs, so the write breaks off partway
    // through.
    small.rlim_cur = 40;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    find<QPushButton>(QStringLiteral("cmdSave"))->click();
    // Limit and handler are put back right after the click, before any check that could end the
    // test early.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(SetUpOpen);
    // The old file must still hold exactly its first content after both failed saves.
    EXPECT_EQ(readDataFile(SettingsFileName), QByteArray("old settings\r\n"));
    // Neither attempt may claim success.
    for (const auto& box : dialogs.shown()) EXPECT_FALSE(box.text.contains(QStringLiteral("now saved")));
}

// Pasted line breaks, a tab and U+2028 are refused by every field with that field's usual message
// and default. Nothing reaches serialports.ini, and a later save writes exactly what the fields
// show, which the next start reads back without complaint.
TEST_F(SetUpDialog, APastedLineBreakIsRefusedByEveryFieldAndNeverReachesTheFiles) {
    open();
    const struct {
        const char* field;
        int frame;
        QString pasted;
        QString message;
        const char* title;
        const char* byDefault;
    } cases[] = {
        {"txtDimlog", 0, QStringLiteral("5\r\n9"), QString::fromLatin1(kListSize), "Default", "1"},
        {"txtDimilg", 0, QStringLiteral("\t20"), QString::fromLatin1(kListSize), "Default", "15"},
        {"txtARoptions_2", 1, QStringLiteral("3\n"), QString::fromLatin1(kFilter), "Default", "1"},
        {"txtFreqcorr_1", 3, QStringLiteral("12\r"), QString::fromLatin1(kCorrection), "Default", "0"},
        {"txtNrbc_0", 4, QStringLiteral("60\u2028"), QString::fromLatin1(kNrbc), "Default", "50"},
        {"txtLt2utc", 0, QStringLiteral("2\r\n"), QStringLiteral("Range is between\n+13 and -13 h"), "Default 2", "0"},
        {"txtRxlatitude", 0, QStringLiteral("4852N\r\n"), QStringLiteral("Invalid Latitude\nExample: 5130N"),
         "Default", "5130N"},
        {"txtDirpath", 0, DataFolder + QStringLiteral("a\r\nb/"),
         QStringLiteral("Invalid path\nExample ") + defaultDataFolder(), "Default", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        chooseReceiver(c.frame);
        QLineEdit* field = find(QString::fromLatin1(c.field));
        field->setFocus(Qt::MouseFocusReason);
        // The paste alone raises nothing; the check runs when the field is left with Tab.
        test::pasteInto(field, c.pasted);
        dialogs.expect(c.message);
        tab();
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].title, QLatin1String(c.title));
        EXPECT_EQ(field->text(), c.byDefault ? QString::fromLatin1(c.byDefault) : defaultDataFolder());
        dialogs.clear();
    }

    auto* device = find<QComboBox>(QStringLiteral("cmbComDevice"));
    find<QAbstractButton>(QStringLiteral("optCom_2"))->click();
    device->setFocus(Qt::MouseFocusReason);
    test::pasteInto(device, QStringLiteral("/dev/tty\nUSB0"));
    dialogs.expect(QStringLiteral("Invalid device"));
    tab();
    // Port 3 (optCom_2) keeps its default device and no serialports.ini is created in the data
    // folder.
    EXPECT_EQ(serialDeviceForPort(DataFolder, 3), QStringLiteral("/dev/ttyS2"));
    EXPECT_FALSE(QFile::exists(DataFolder + QStringLiteral("serialports.ini")));

    // What is saved is what the fields show, and the next start reads it back.
    const auto shown = Settings;
    const QString latitude = RxLatitude;
    dialogs.expect(QStringLiteral("New INI data is now saved"));
    find<QPushButton>(QStringLiteral("cmdSave"))->click();
    const auto lines = readLines(configFilePath(SettingsFileName));
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(lines->size(), 35);
    resetGlobals();
    ConfigDir = QDir::currentPath();
    EXPECT_TRUE(readSettingsFile());
    // Every line of the saved file must be understood, so no pasted character broke a line apart.
    EXPECT_TRUE(settingsNotUnderstood().isEmpty()) << settingsNotUnderstood().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(RxLatitude, latitude);
    EXPECT_EQ(DataFolder, defaultDataFolder());
    for (int i = 1; i <= 31; ++i) EXPECT_EQ(Settings[size_t(i)], shown[size_t(i)]) << i;
}

// Each port shows its own device, and a device typed and left with Tab is stored at once in the
// data folder's serialports.ini, which holds one line for each of its five ports.
TEST_F(SetUpDialog, ThePortsDeviceIsShownAndKeptForThatPort) {
    open();
    auto* device = find<QComboBox>(QStringLiteral("cmbComDevice"));
    find<QAbstractButton>(QStringLiteral("optCom_2"))->click();
    EXPECT_EQ(device->currentText(), QStringLiteral("/dev/ttyS2"));

    type(device, QStringLiteral("/dev/ttyUSB7"));
    tab();
    EXPECT_EQ(serialDeviceForPort(DataFolder, 3), QStringLiteral("/dev/ttyUSB7"));
    const auto lines = readLines(DataFolder + QStringLiteral("serialports.ini"));
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(lines->size(), 5);

    // Switching ports refills the box, and switching back shows the device stored for port 3.
    find<QAbstractButton>(QStringLiteral("optCom_0"))->click();
    EXPECT_EQ(device->currentText(), QStringLiteral("/dev/ttyS0"));
    find<QAbstractButton>(QStringLiteral("optCom_2"))->click();
    EXPECT_EQ(device->currentText(), QStringLiteral("/dev/ttyUSB7"));

    // An emptied device is not stored.
    dialogs.expect(QStringLiteral("Invalid device"));
    type(device, QString());
    tab();
    EXPECT_EQ(device->currentText(), QStringLiteral("/dev/ttyUSB7"));
    EXPECT_EQ(serialDeviceForPort(DataFolder, 3), QStringLiteral("/dev/ttyUSB7"));
}

// The device chosen for a port is the one the next start opens, also when
// the data folder moves in the same run: it goes into the serialports.ini of
// the folder the next start reads, whose other lines stay, and the old
// folder's file stays too.
TEST_F(SetUpDialog, TheDeviceChosenIsTheNextStartsWhereverTheDataFolderMoves) {
    enum class Order { FolderThenDevice, DeviceThenFolder, FolderSavedThenDeviceLater, DeviceThenFolderSavedLater };
    const struct {
        const char* what;
        Order order;
        bool newHasFile;   // the new folder already holds a serialports.ini
    } rows[] = {
        {"folder, then device, one visit", Order::FolderThenDevice, false},
        {"folder, then device, into a folder with its own ports", Order::FolderThenDevice, true},
        {"device, then folder, one visit", Order::DeviceThenFolder, false},
        {"device, then folder, into a folder with its own ports", Order::DeviceThenFolder, true},
        {"folder saved, device in a later visit", Order::FolderSavedThenDeviceLater, true},
        {"device, folder saved in a later visit", Order::DeviceThenFolderSavedLater, false},
    };
    // Each row works in its own runN folder, so files from an earlier row cannot affect the next.
    const QString base = DataFolder;
    const QString device = QStringLiteral("/dev/serial/by-id/usb-Radio_Link-if00");
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const QString oldFolder = base + QStringLiteral("run%1/OLD/").arg(n);
        const QString newFolder = base + QStringLiteral("run%1/new/").arg(n++);
        // The old folder's file gives port 1 a device that must still be there at the end.
        ASSERT_TRUE(setSerialDeviceForPort(oldFolder, 1, QStringLiteral("/dev/ttyOLD0")));
        if (row.newHasFile) {
            // In rows with newHasFile the new folder already lists ttyACM0 to ttyACM4 for ports 1
            // to 5.
            for (int port = 1; port <= 5; ++port)
                ASSERT_TRUE(setSerialDeviceForPort(newFolder, port, QStringLiteral("/dev/ttyACM%1").arg(port - 1)));
        }
        // A start in the old folder.
        resetGlobals();
        ConfigDir = base;
        ConfiguredDataFolder = oldFolder;
        ASSERT_TRUE(writeSettingsFile());
        ASSERT_TRUE(readSettingsFile());
        ASSERT_EQ(DataFolder, oldFolder);

        // optCom_2 selects port 3, the port whose device is checked after the next start.
        auto chooseDevice = [&] {
            find<QAbstractButton>(QStringLiteral("optCom_2"))->click();
            type(find<QComboBox>(QStringLiteral("cmbComDevice")), device);
            tab();
        };
        auto moveFolder = [&] { typeAndLeave(QStringLiteral("txtDirpath"), newFolder); };
        auto save = [&] {
            dialogs.expect(QStringLiteral("New INI data is now saved"));
            find<QPushButton>(QStringLiteral("cmdSave"))->click();
            // A lambda returning void, so ASSERT can end it if Save leaves the window open.
            ASSERT_FALSE(SetUpOpen);
            pump();
        };
        auto close = [&] {
            find<QPushButton>(QStringLiteral("cmdClose"))->click();
            pump();
        };
        open();
        switch (row.order) {
        case Order::FolderThenDevice: moveFolder(); chooseDevice(); save(); break;
        case Order::DeviceThenFolder: chooseDevice(); moveFolder(); save(); break;
        case Order::FolderSavedThenDeviceLater: moveFolder(); save(); open(); chooseDevice(); close(); break;
        case Order::DeviceThenFolderSavedLater: chooseDevice(); close(); open(); moveFolder(); save(); break;
        }
        // Across both visits the only message is the save notice; the device and the folder move
        // raise nothing.
        EXPECT_EQ(dialogs.shown().size(), 1) << "only the saved notice";
        dialogs.clear();

        // The next start.
        resetGlobals();
        ConfigDir = base;
        ASSERT_TRUE(readSettingsFile());
        EXPECT_EQ(DataFolder, newFolder);
        EXPECT_EQ(serialDeviceForPort(DataFolder, 3), device);
        const QString other = row.newHasFile ? QStringLiteral("/dev/ttyACM%1") : QStringLiteral("/dev/ttyS%1");
        // Ports other than 3 keep the new folder's own devices if it had a file, otherwise the
        // defaults /dev/ttyS0 to /dev/ttyS4 by port.
        for (int port : {1, 2, 4, 5}) EXPECT_EQ(serialDeviceForPort(DataFolder, port), other.arg(port - 1)) << port;
        // The old folder keeps its file and its other lines.
        EXPECT_EQ(serialDeviceForPort(oldFolder, 1), QStringLiteral("/dev/ttyOLD0"));
        // Exactly one serialports.ini exists in the new folder, whichever order was used.
        EXPECT_EQ(QDir(newFolder).entryList({QStringLiteral("serialports.ini")}, QDir::Files).size(), 1);
    }
}

namespace {

// A device path longer than the box shows from its start, whichever way the
// box got it (the port chosen, a device picked from the list); the tip holds
// the whole path.
TEST_F(SetUpDialog, ALongDevicePathShowsFromItsStart) {
    // Port 1 gets one long path and port 2 another; optCom_1 selects port 2 and optCom_0 selects
    // port 1.
    const QString longPath = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    const QString otherPath = QStringLiteral("/dev/serial/by-path/pci-0000:00:14.0-usb-0:2.4:1.0-port0");
    ASSERT_TRUE(setSerialDeviceForPort(DataFolder, 1, longPath));
    ASSERT_TRUE(setSerialDeviceForPort(DataFolder, 2, otherPath));
    open();
    auto* device = find<QComboBox>(QStringLiteral("cmbComDevice"));
    QLineEdit* edit = device->lineEdit();
    ASSERT_TRUE(edit);
    const struct {
        const char* button;
        QString path;
    } rows[] = {{"optCom_1", otherPath}, {"optCom_0", longPath}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        find<QAbstractButton>(QLatin1String(row.button))->click();
        // Lets layout and repaint events run before the box is measured.
        pump();
        ASSERT_EQ(device->currentText(), row.path);
        // The check below only means something if the path is wider than the edit box.
        ASSERT_GT(QFontMetrics(edit->font()).horizontalAdvance(row.path), edit->width()) << "longer than the box";
        EXPECT_EQ(edit->cursorPosition(), 0);
        // The text is drawn from its start: the cursor before its first
        // character stands at the box's left edge.
        EXPECT_LT(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), QFontMetrics(edit->font()).horizontalAdvance(QLatin1Char('/')) + 8);
        // The tip carries the whole path even when the box cannot show all of it.
        EXPECT_EQ(device->toolTip(), row.path);
    }
}

} // namespace

