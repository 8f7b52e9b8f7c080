// How long a list file of 30,000 lines takes to load and show in its window,
// for each of the three read-only lists (the BDXC list with every record
// selected, the own list, the .320 file), each beside the limit of 25 ms.
// The lines carry the widest values real lists hold: names of their full
// width in capitals, frequencies to the hertz at the top of the range.
#include "lists/frm320files.h"
#include "lists/frmbdxc.h"
#include "lists/frmown.h"
#include "lists/list_table_model.h"
#include "platform/dialogs.h"
#include "shell/form.h"
#include "shell/globals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "bench_grid_window.h"

using namespace dovrane;

namespace {

constexpr int kLines = 30000;
constexpr double kLimitMs = 25;

// A capital name of exactly width characters, different on every line.
QByteArray capitals(const char* stem, int i, int width) {
    QByteArray n = QByteArray(stem) + ' ';
    for (int k = i; n.size() < width; k /= 26) n += char('A' + k % 26);
    return n.left(width);
}

bool writeKindFile(int kind, const QByteArray& text) {
    QDir().mkpath(FileKindPath[kind]);
    QFile f(FileKindPath[kind] + FileKindName[kind]);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Frequencies to the hertz near the top of the range: five of them fill the
// 50 or 52 columns a line has for them.
QByteArray topFrequencies(int i) {
    return "29999.999," + QByteArray::number(32016.666 - (i % 1000) * 0.001, 'f', 3) + ",15400.125,21999.995,7125.755";
}

QByteArray bdxcFile() {
    QByteArray text;
    for (int i = 0; i < kLines; ++i) {
        QByteArray l = (i % 5 ? QByteArray(".") : capitals("COUNTRY", i, 16)).leftJustified(17, ' ');
        l += capitals("STATION", i, 17) + ' ';
        l += QByteArray::number(1000 + i % 1200).rightJustified(4, '0') + "-2400    ";
        text += l + topFrequencies(i) + "\r\n";
    }
    return text;
}

QByteArray ownFile() {
    QByteArray text;
    for (int i = 0; i < kLines; ++i) {
        QByteArray l = capitals("RADIO", i, 19) + " WWW ENG 0000-2400      " + "ULC"[i % 3] + "      ";
        text += l + topFrequencies(i) + "\r\n";
    }
    return text;
}

QByteArray f320File() {
    QByteArray text;
    for (int i = 0; i < kLines; ++i) {
        text += '"' + capitals("RADIO", i, 24) + "\"," + QByteArray::number(29.999999 - (i % 1000) * 1e-6, 'f', 6) +
                ",USB,2,3,4,5,\"" + capitals("HORBY", i, 20) + "\",PORTUGUESE,0000,2400,\"" +
                capitals("NOTES OF THE STATION", i, 40) + "\",12,13,14,\r\n";
    }
    return text;
}

// Loads the file nine times into its open window, each shown down to the
// last row; prints the median beside the limit, with the processor time the
// load took (the part of it that does not grow when other programs share the
// machine). False when over the limit, when not every line became a row, or
// when the first row does not show its first frequency to the hertz.
template <class Window>
bool measure(const char* what, bool (*load)(), int frequencyColumn, const char* firstFrequency) {
    Window* w = forms::load<Window>();
    w->show();
    QCoreApplication::processEvents();
    const bench::LoadTimes t = bench::medianLoadTimes(w, [load] { load(); }, 9);
    const int shown = w->model()->rowCount() - 1;
    const bool right = w->cell(1, frequencyColumn) == QLatin1String(firstFrequency);
    if (!right) std::fprintf(stderr, "%s: row 1 shows \"%s\"\n", what, qPrintable(w->cell(1, frequencyColumn)));
    const QByteArray line = QByteArray(what) + " load and show, " + QByteArray::number(kLines) + " lines, " +
                            QByteArray::number(shown) + " rows shown (processor " + QByteArray::number(t.cpuMs, 'f', 1) +
                            " ms): median";
    const bool within = bench::reportFigure(line.constData(), t.wallMs, kLimitMs);
    return within && shown == kLines && right;
}

} // namespace

int main(int argc, char** argv) {
    bench::prepareEnvironment();
    QApplication app(argc, argv);
    bench::TempDataFolder folder;
    Settings[4] = 30;
    Settings[5] = 30;
    FileKindName[1] = QStringLiteral("BDX_BENCHTOE.TXT");
    FileKindName[2] = QStringLiteral("OWN_BENCH.TXT");
    FileKindName[10] = QStringLiteral("bench.320");
    if (!writeKindFile(1, bdxcFile()) || !writeKindFile(2, ownFile()) || !writeKindFile(10, f320File())) return 1;

    // The BDXC selection question is answered "all".
    dialogs::setHandler([](const dialogs::Box& box) {
        if (!box.isInput) std::fprintf(stderr, "notice: %s\n", qPrintable(box.text));
        return dialogs::Reply{dialogs::Answer::Ok, QStringLiteral("all")};
    });

    bool ok = measure<frmBdxc>("BDXC", loadbdxcfile, 3, " 29999.999");
    ok = measure<frmOwn>("Own list", loadownfile, 4, "29999.999") && ok;
    ok = measure<frm320Files>(".320", load320file, 1, "29999.999") && ok;
    forms::destroyAll();
    return bench::exitStatus(ok);
}
