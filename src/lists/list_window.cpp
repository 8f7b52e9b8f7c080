/*
 * Implements the frame shared by list windows. bindListFrame finds the frequency box and the
 * ReZeri and Exit buttons by object name and wires them. setupGrid makes a table read-only, with
 * fixed 18-pixel rows and no headers. setTitleRow builds the one-row title table over a list and
 * fits both tables to one set of fonts and widths. The frequency box tunes on Enter through tuneTo
 * and is cleared on a double click, which eventFilter catches. tellUnreadable and tellLeftOut are
 * the load messages the subclasses share.
 */
#include "lists/list_window.h"
#include "platform/wire.h"

#include "lists/grid_columns.h"

#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/number_text.h"
#include "shell/facade.h"
#include "shell/show_panel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <algorithm>
#include <array>

namespace dovrane {

void ListWindow::bindListFrame() {
    // Each widget is optional: a form with no object of that name simply gets no connection.
    frequencyBox_ = findChild<QLineEdit*>(QStringLiteral("txtFrequencyA"));
    if (frequencyBox_) {
        connect(frequencyBox_, &QLineEdit::returnPressed, this, [this] { txtFrequencyA_Enter(); });
        // QLineEdit has no double-click signal, so the filter is how eventFilter sees the double
        // click.
        frequencyBox_->installEventFilter(this);
    }
    if (auto* b = findChild<QAbstractButton*>(QStringLiteral("cmdRezeri")))
        connect(b, &QAbstractButton::clicked, this, [this] { cmdRezeri_Click(); });
    if (auto* b = findChild<QAbstractButton*>(QStringLiteral("cmdExit")))
        connect(b, &QAbstractButton::clicked, this, [this] { cmdExit_Click(); });
}

void ListWindow::setupGrid(QTableView* grid) {
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->setTextElideMode(Qt::ElideNone);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The 18-pixel rows match the row height that setTitleRow gives the title table.
    grid->verticalHeader()->setDefaultSectionSize(18);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // A zero minimum lets a column of zero twips collapse, instead of being held at Qt's default
    // minimum width.
    grid->horizontalHeader()->setMinimumSectionSize(0);
}

bool ListWindow::tuneTo(const QString& text) { return wire::wait([&] { return Change2FreqA(valComma(text)); }); }

void ListWindow::setTitleRow(QTableWidget* titles, const QStringList& texts, const std::vector<int>& twips,
                             QTableView* list, const std::vector<GridColumn>& columns) {
    // The table gets enough columns for every title and every width, whichever list is longer.
    titles->setColumnCount(int(std::max<size_t>(size_t(texts.size()), twips.size())));
    titles->setRowCount(1);
    titles->verticalHeader()->setDefaultSectionSize(18);
    titles->setFixedHeight(18 + 2 * titles->frameWidth());
    for (int c = 0; c < texts.size(); ++c) titles->setItem(0, c, new QTableWidgetItem(texts[c]));
    // The list keeps its family (a fixed pitch one stays so); both grids take
    // the size at which everything shows whole.
    const GridFit fit = fitGridColumns(QApplication::font(titles), list->font(), texts, twips, columns);
    applyGridFit(fit, titles, list);
    connect(list->horizontalScrollBar(), &QScrollBar::valueChanged, titles->horizontalScrollBar(),
            &QScrollBar::setValue, Qt::UniqueConnection);
}

void ListWindow::setColumnTwips(QTableView* grid, const std::vector<int>& twips) { setGridColumnTwips(grid, twips); }

void ListWindow::tellUnreadable(const QString& path) {
    dialogs::message(QStringLiteral("The file %1\ncould not be read.").arg(path), dialogs::Buttons::Ok,
                     dialogs::Icon::Exclamation, QStringLiteral("Load File"));
}

void ListWindow::tellLeftOut(int capacity, int leftOut) {
    // Nothing is shown when every line of the file was loaded.
    if (leftOut <= 0) return;
    dialogs::message(
        QStringLiteral("The list holds at most %1 records:\n%2 lines at the end of the file were not loaded.")
            .arg(capacity)
            .arg(leftOut),
        dialogs::Buttons::Ok, dialogs::Icon::Information, QStringLiteral("Load File"));
}

void ListWindow::cmdRezeri_Click() { showCurrentPanel(); }

void ListWindow::txtFrequencyA_Enter() {
    if (frequencyBox_) tuneTo(frequencyBox_->text());
}

void ListWindow::txtFrequencyA_DblClick() {
    if (frequencyBox_) frequencyBox_->clear();
}

bool ListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == frequencyBox_ && event->type() == QEvent::MouseButtonDblClick) {
        txtFrequencyA_DblClick();
        // Returning true stops the double click here, so the line edit never receives it.
        return true;
    }
    return Form::eventFilter(watched, event);
}

} // namespace dovrane
