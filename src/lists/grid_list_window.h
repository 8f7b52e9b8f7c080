#pragma once
// A list window whose records show in a read-only grid (BDXC, own list,
// .320 files, the log): the grid over a ListTableModel, the title grid above
// it, and the loading of a list file of a file kind.
#include "lists/list_files.h"
#include "lists/list_table_model.h"
#include "lists/list_window.h"

#include <QLabel>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;

namespace dovrane {

class GridListWindow : public ListWindow {
    Q_OBJECT
public:
    GridListWindow(int formIndex, bool* openFlag);

    QTableView* grid() const { return grid_; }
    QTableWidget* titles() const { return titles_; }
    ListTableModel* model() const { return model_; }
    // The text the grid shows in a cell.
    QString cell(int row, int column) const;

    // Reads the list file of a file kind, up to capacity lines, under the busy
    // cursor; a file that cannot be read is told and gives nullopt.
    static std::optional<ListFileLines> readKindFile(int kind, int capacity);
    // Loads a list of one record a line into records (record 0 empty), shows
    // it in Window's grid when that is open, then tells what did not fit;
    // false when the file could not be read.
    template <class Window, class Record, class Parse>
    static bool loadRecords(int kind, int capacity, std::vector<Record>& records, Parse parse) {
        const std::optional<ListFileLines> file = readKindFile(kind, capacity);
        if (!file) return false;
        records.assign(1, Record{});
        records.reserve(size_t(file->lines.size()) + 1);
        for (const QString& line : file->lines) records.push_back(parse(line));
        if (Window* w = forms::loaded<Window>()) w->showRecords();
        tellLeftOut(capacity, file->leftOut);
        return true;
    }

protected:
    // Binds the list frame and the grid: the model shown, a click on a cell,
    // and the "Load" button (when there is one).
    void bindGrid(QTableView* grid, QTableWidget* titles, std::function<void(int row, int column)> click,
                  QAbstractButton* load = nullptr, std::function<void()> onLoad = {});
    // An empty grid of one blank row (row 0 lies under the title grid);
    // columns wide by the twips given.
    void showRowsSource(const std::vector<int>& twips);
    // Shows the grid row rowOf(record) of records 1.. as grid rows 1.. and
    // names the file in nameLabel. A row's texts are made when it is drawn
    // (a list of thirty thousand records costs the rows on screen), from the
    // window's own copy of the records: what the grid shows and what a click
    // reads stay the rows of this load, whatever later happens to records.
    template <class Record, class RowOf>
    void showRecordRows(const std::vector<Record>& records, RowOf rowOf, QLabel* nameLabel, const QString& name) {
        // The records' texts are shared, not copied.
        auto shown = std::make_shared<const std::vector<Record>>(records);
        const int rows = std::max(int(shown->size()), 1);
        model_->setRowSource(rows, model_->columnCount(), [shown = std::move(shown), rowOf](int row) -> QStringList {
            if (row < 1 || size_t(row) >= shown->size()) return QStringList();
            return rowOf((*shown)[size_t(row)]);
        });
        nameLabel->setText(name);
    }

    ListTableModel* model_ = nullptr;

private:
    QTableView* grid_ = nullptr;
    QTableWidget* titles_ = nullptr;
};

} // namespace dovrane
