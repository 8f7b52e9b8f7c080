#pragma once
// What the grid-window benchmarks (BDXC list, log) share: the program's data
// folder in a temporary folder of its own, and the time to load a file and
// show its last rows.
#include "lists/grid_list_window.h"
#include "shell/common_tables.h"
#include "shell/globals.h"

#include <QElapsedTimer>
#include <QLatin1Char>
#include <QTableView>
#include <QTemporaryDir>
#include <ctime>
#include <functional>
#include <vector>

#include "bench_support.h"

namespace dovrane::bench {

struct TempDataFolder {
    QTemporaryDir dir;
    TempDataFolder() {
        DataFolder = dir.path() + QLatin1Char('/');
        initcommontables();
        setFileKindPaths();
    }
};

// The medians of runs loads, each shown down to the last row, in
// milliseconds: the time that passed, and the time the program's thread had
// a processor (what a load costs when other programs share the machine).
struct LoadTimes {
    double wallMs = 0;
    double cpuMs = 0;
};
inline LoadTimes medianLoadTimes(GridListWindow* w, const std::function<void()>& load, int runs = 5) {
    std::vector<double> walls, cpus;
    const auto threadMs = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
    };
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        const double cpu0 = threadMs();
        t.start();
        load();
        w->grid()->scrollToBottom();
        w->grid()->viewport()->repaint();
        walls.push_back(double(t.nsecsElapsed()) / 1e6);
        cpus.push_back(threadMs() - cpu0);
    }
    return {median(walls), median(cpus)};
}

// The median of runs loads, each shown down to the last row, in milliseconds.
inline double medianLoadAndShow(GridListWindow* w, const std::function<void()>& load, int runs = 5) {
    return medianLoadTimes(w, load, runs).wallMs;
}

} // namespace dovrane::bench
