#pragma once

#include "ui/gridcolumn.h"

#include <QAbstractTableModel>
#include <QList>

#include <functional>

class DataSource;
class Table;
struct GridStyle;
enum class DataSetState;

// The model behind every data grid: it shows the rows a data set holds in memory, one column
// per GridColumn, and writes cell edits into the data set's current row as a data-aware grid
// does (the row enters the edit state on the first change). It reads only the rows the data
// set has already read and calculated, never the database, so painting a large table costs
// no more than the visible cells.
//
// The vertical header is the row indicator: the current row shows the data set's state.
class DataSetTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The stored value of a cell, for sorting by value rather than by text.
    static constexpr int ValueRole = Qt::UserRole + 1;
    // Hands out the style for the cells of a row, or nullptr for the grid's own.
    using ContentStyle = std::function<const GridStyle*(int row)>;

    DataSetTableModel(DataSource& source, QList<GridColumn> columns, QObject* parent = nullptr);

    Table& table() const { return m_table; }
    const QList<GridColumn>& columns() const { return m_columns; }
    const GridColumn& column(int column) const { return m_columns.at(column); }
    // The model column showing field, -1 when none does.
    int columnOfField(const QString& field) const;
    int fieldIndex(int column) const { return m_fields.at(column); }

    void setContentStyle(ContentStyle style) { m_contentStyle = std::move(style); }

    // "▶" browsing, "I" editing, "*" inserting.
    static QString indicator(DataSetState state);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Writes the text into the row's field (through the field's text hook); text equal to
    // what the cell shows changes nothing. Errors are shown; the result says whether it worked.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void resetRows();
    void rowChanged(int row);
    void indicatorChanged();

    Table& m_table;
    QList<GridColumn> m_columns;
    QList<int> m_fields;
    ContentStyle m_contentStyle;
    int m_rowCount = 0;
    int m_indicatorRow = -1;
};
