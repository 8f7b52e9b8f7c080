/*
 * Implements the grid side of GridListWindow. The constructor creates a ListTableModel with the
 * window as its parent. bindGrid attaches the model to a view and turns cell clicks into plain row
 * and column numbers. readKindFile loads the list of a file kind under a busy cursor.
 */
#include "lists/grid_list_window.h"

#include "lists/list_table_model.h"
#include "platform/busycursor.h"
#include "shell/globals.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTableView>

namespace dovrane {

GridListWindow::GridListWindow(int formIndex, bool* openFlag)
    : ListWindow(formIndex, openFlag), model_(new ListTableModel(this)) {}

QString GridListWindow::cell(int row, int column) const { return model_->text(row, column); }

void GridListWindow::bindGrid(QTableView* grid, QTableWidget* titles, std::function<void(int, int)> click,
                              QAbstractButton* load, std::function<void()> onLoad) {
    // The grid is kept because showRowsSource later sizes its columns; until bindGrid runs, grid_
    // stays null.
    grid_ = grid;
    titles_ = titles;
    bindListFrame();
    setupGrid(grid);
    grid->setModel(model_);
    connect(grid, &QTableView::clicked, this,
            [click = std::move(click)](const QModelIndex& i) { click(i.row(), i.column()); });
    if (load) connect(load, &QAbstractButton::clicked, this, std::move(onLoad));
}

void GridListWindow::showRowsSource(const std::vector<int>& twips) {
    model_->setRowSource(1, int(twips.size()), [](int) { return QStringList(); });
    setColumnTwips(grid_, twips);
}

std::optional<ListFileLines> GridListWindow::readKindFile(int kind, int capacity) {
    const QString path = FileKindPath[kind] + FileKindName[kind];
    std::optional<ListFileLines> file;
    {
        // The busy cursor lives only inside this block, so it is gone before the message about an
        // unreadable file shows.
        BusyCursor busy;
        file = readListFile(path, capacity);
    }
    if (!file) tellUnreadable(path);
    return file;
}

} // namespace dovrane
