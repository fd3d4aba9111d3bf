#pragma once

#include "ui/gridstyle.h"

#include <QString>
#include <QWidget>

class DBGrid;

// The footer row under a grid: one summary cell under one column, following the column as it
// is resized and as the grid scrolls sideways, drawn in a named style.
class GridFooter : public QWidget
{
    Q_OBJECT

public:
    GridFooter(DBGrid* grid, int column, const GridStyle& style, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    // Where the summary cell is drawn, in the footer's coordinates: the part of its column's
    // width that shows in the grid (empty while the column is scrolled out of sight).
    QRect cellRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The whole width of the column, visible or not.
    QRect columnRect() const;
    int viewportLeft() const;

    DBGrid* m_grid;
    int m_column;
    const GridStyle& m_style;
    QString m_text;
};
