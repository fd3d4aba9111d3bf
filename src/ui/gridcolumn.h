#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

// One column of a data grid: the field it shows, its caption, its designed width and how its
// cells are edited. The three grids of the main window are tables of these.
struct GridColumn
{
    enum class Editor
    {
        Text,
        Number,
        Combo,
        Date,
        Memo,
        ReadOnly,
    };

    QString caption;
    QString field;
    int width = 64;
    // A column the user cannot resize keeps its width, which is also its minimum.
    bool resizable = true;
    // Hidden columns carry a field that the grid's own rules read (the row colouring).
    bool hidden = false;
    Editor editor = Editor::Text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment headerAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Combo: the list items, and whether other text can be typed as well.
    QStringList items;
    bool comboTakesText = false;
    // Text: the input method is asked for Japanese (kana) input while the cell is edited.
    bool japaneseInput = false;
};
