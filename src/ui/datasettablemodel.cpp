/*
 * Presents a Table's in-memory rows as a flat grid model. The constructor resolves each column's
 * field index once, caches the row count and the indicator row, and connects the table's signals.
 * A table reset rebuilds the model, a row change repaints that row, and a change of current row or
 * state repaints the affected indicator headers. Edits go through setData, which moves the table
 * to the row, enters the edit state and writes the text.
 */
#include "ui/datasettablemodel.h"

#include "base/guard.h"
#include "db/datasource.h"
#include "db/table.h"
#include "ui/gridstyle.h"

#include <QBrush>

DataSetTableModel::DataSetTableModel(DataSource& source, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_table(source.dataSet()), m_columns(std::move(columns))
{
    // m_fields runs parallel to m_columns: model column i reads table field m_fields[i].
    for (const GridColumn& column : m_columns)
        m_fields << m_table.fieldIndex(column.field);
    // An inactive table counts as empty. This count is what views see, and it changes only in
    // resetRows, inside the reset brackets.
    m_rowCount = m_table.isActive() ? m_table.rowCount() : 0;
    // Remembered so that indicatorChanged can repaint the header the indicator leaves.
    m_indicatorRow = m_table.currentRow();
    connect(&m_table, &Table::rowsReset, this, &DataSetTableModel::resetRows);
    connect(&m_table, &Table::rowChanged, this, &DataSetTableModel::rowChanged);
    connect(&m_table, &Table::currentChanged, this, &DataSetTableModel::indicatorChanged);
    // A state change alone can change the symbol on the same row, so it is handled like a move.
    connect(&m_table, &Table::stateChanged, this, &DataSetTableModel::indicatorChanged);
}

int DataSetTableModel::columnOfField(const QString& field) const
{
    // When two columns show the same field, the first one is returned.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field == field)
            return i;
    return -1;
}

QString DataSetTableModel::indicator(DataSetState state)
{
    switch (state) {
    case DataSetState::Edit:
        return QStringLiteral("I");
    case DataSetState::Insert:
        return QStringLiteral("*");
    case DataSetState::Browse:
        return QStringLiteral("▶");
    // Inactive returns an empty string, so no row shows an indicator.
    case DataSetState::Inactive:
        break;
    }
    return {};
}

int DataSetTableModel::rowCount(const QModelIndex& parent) const
{
    // Only the root has rows, so the model stays flat.
    return parent.isValid() ? 0 : m_rowCount;
}

int DataSetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetTableModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    // While the data set's views are suspended its rows may change without a signal; a paint
    // in between must not read past them.
    if (!index.isValid() || !m_table.isActive() || row >= m_table.rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_table.displayText(row, m_fields[index.column()]);
    // The raw stored value, which the sort proxy compares instead of the display text.
    case ValueRole:
        return m_table.row(row).value(m_fields[index.column()]);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_columns[index.column()].alignment);
    case Qt::BackgroundRole:
    case Qt::FontRole:
    case Qt::ForegroundRole: {
        // The style is asked for on each role of each cell. A part the style leaves unset gives an
        // empty value: a style with only a background returns its brush for BackgroundRole, while
        // font and text colour come from the view.
        const GridStyle* style = m_contentStyle ? m_contentStyle(row) : nullptr;
        if (!style)
            return {};
        if (role == Qt::BackgroundRole && style->background)
            return QBrush(*style->background);
        if (role == Qt::FontRole && style->font)
            return *style->font;
        if (role == Qt::ForegroundRole && style->textColor)
            return QBrush(*style->textColor);
        return {};
    }
    default:
        return {};
    }
}

bool DataSetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !m_table.isActive())
        return false;
    const int field = m_fields[index.column()];
    const QString text = value.toString();
    // Text equal to what the cell shows returns true without moving or editing, so closing an
    // unchanged editor leaves the row in its state.
    if (index.row() < m_table.rowCount() && text == m_table.displayText(index.row(), field))
        return true;
    // The row is made current before edit(), so the edit state and the written field belong to the
    // edited row.
    return runGuarded([&] {
        if (index.row() != m_table.currentRow())
            m_table.moveTo(index.row());
        m_table.edit();
        m_table.setFieldText(field, text);
    });
}

Qt::ItemFlags DataSetTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Editing needs both a column that is not ReadOnly and an active table.
    if (m_columns[index.column()].editor != GridColumn::Editor::ReadOnly && m_table.isActive())
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_columns.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_columns[section].caption;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(m_columns[section].headerAlignment);
        return {};
    }
    // The indicator is compared against the table's current row itself, not the cached
    // m_indicatorRow.
    if (role == Qt::DisplayRole)
        return section == m_table.currentRow() ? indicator(m_table.state()) : QString();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

void DataSetTableModel::resetRows()
{
    beginResetModel();
    m_rowCount = m_table.isActive() ? m_table.rowCount() : 0;
    m_indicatorRow = m_table.currentRow();
    endResetModel();
}

void DataSetTableModel::rowChanged(int row)
{
    // A row outside the cached count has no view row yet and is skipped until the next reset.
    if (row < 0 || row >= m_rowCount)
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void DataSetTableModel::indicatorChanged()
{
    // When the current row moves from 3 to 5, headers 3 and 5 repaint. A state change on row 5
    // repaints only header 5, once.
    const int old = m_indicatorRow;
    m_indicatorRow = m_table.currentRow();
    if (old >= 0 && old < m_rowCount)
        emit headerDataChanged(Qt::Vertical, old, old);
    if (m_indicatorRow >= 0 && m_indicatorRow < m_rowCount && m_indicatorRow != old)
        emit headerDataChanged(Qt::Vertical, m_indicatorRow, m_indicatorRow);
}
