#pragma once

#include <QColor>
#include <QDialog>

#include <functional>

class QPushButton;
class QTableWidget;

// The label dialog "ラベルの設定": the ten label entries of the settings as a grid of colour
// text and description, with buttons to pick a colour, move a row up or down, empty a row,
// save and cancel. Grid row i (0-based) stands for the entry Label<i+1>; the column header
// is the grid's fixed row. The cells are free text, checked only when they are used.
//
// Created for each use with the main window as parent, shown modally, and deleted by the
// caller afterwards. Save writes all ten entries, runs readLabels (the main window's
// ReadLabels) and closes; when readLabels throws, the error box shows the message and the
// dialog stays open so the user can correct the entry.
class TFormSetLabels : public QDialog
{
    Q_OBJECT

public:
    static constexpr int RowCount = 10;
    static constexpr int ColorColumn = 0;
    static constexpr int CaptionColumn = 1;
    static constexpr int HelpContext = 8;

    explicit TFormSetLabels(std::function<void()> readLabels, QWidget* parent = nullptr);

    // Fills the grid from the settings; run by the constructor.
    void FormCreate();
    // Each runs its work through the error guard.
    void BitBtnColorDialogClick();
    void BitBtnUpClick();
    void BitBtnDownClick();
    void BitBtnDeleteClick();
    void BitBtnSaveCloseClick();
    void BitBtnCancelClick();

    // The text of a cell; row 0-based, column ColorColumn or CaptionColumn.
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString& text);
    // The colour a row is painted in: its colour text converted, or the window colour when
    // the text does not convert (an empty row included).
    QColor rowColor(int row) const;

    QTableWidget* StringGrid1;
    QPushButton* BitBtnColorDialog;
    QPushButton* BitBtnUp;
    QPushButton* BitBtnDown;
    QPushButton* BitBtnDelete;
    QPushButton* BitBtnCancel;
    QPushButton* BitBtnSaveClose;

private:
    void createGrid();
    void createButtons();
    void finishEditing();
    void swapRows(int first, int second);
    void save();

    std::function<void()> m_readLabels;
    // The colour chooser's colour; it keeps the last one for rows with an empty colour text.
    QColor m_chooserColor = Qt::black;
};
