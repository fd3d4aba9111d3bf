#pragma once

class Table;

// Binds views (grids, navigators, the scheduler storage, the report) to one table, so that
// they name the source they show rather than the table behind it.
class DataSource
{
public:
    explicit DataSource(Table& table) : m_table(table) {}
    Table& dataSet() const { return m_table; }

private:
    Table& m_table;
};
