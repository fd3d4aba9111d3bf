/*
 * Builds the column tables of the main window's three grids: projects, tasks and the task list.
 * One helper makes a column from caption, field, width and editor. fixedCombo adds a centred,
 * non-resizable combo with its items. Each table adjusts single columns before listing them.
 */
#include "ui/maingridcolumns.h"

namespace {

GridColumn column(const char* caption, const char* field, int width, GridColumn::Editor editor)
{
    GridColumn c;
    // Captions are Japanese literals and are decoded as UTF-8; the field names are plain ASCII and
    // read as Latin-1.
    c.caption = QString::fromUtf8(caption);
    c.field = QString::fromLatin1(field);
    c.width = width;
    c.editor = editor;
    return c;
}

GridColumn fixedCombo(const char* caption, const char* field, int width, QStringList items)
{
    GridColumn c = column(caption, field, width, GridColumn::Editor::Combo);
    c.resizable = false;
    c.alignment = Qt::AlignCenter;
    c.items = std::move(items);
    return c;
}

} // namespace

QList<GridColumn> MainGridColumns::project()
{
    using E = GridColumn::Editor;
    GridColumn name = column("プロジェクト名", "ProjectName", 180, E::Text);
    name.japaneseInput = true;
    GridColumn start = column("開始年月", "StartYearMonth", 67, E::Number);
    start.resizable = false;
    start.alignment = Qt::AlignRight | Qt::AlignVCenter;
    GridColumn status =
        fixedCombo("ｽﾃｰﾀｽ", "ProjectStatus", 52,
                   {QStringLiteral("進行中"), QStringLiteral("未定"), QStringLiteral("完了")});
    GridColumn unit = fixedCombo("単位", "ProjectUnit", 40, {QStringLiteral("週"), QStringLiteral("月")});
    // Besides its two items, the unit combo also accepts typed text.
    unit.comboTakesText = true;
    return {name, start, status, unit};
}

QList<GridColumn> MainGridColumns::task()
{
    using E = GridColumn::Editor;
    GridColumn days = column("日数", "CalcNissuu", 36, E::ReadOnly);
    days.alignment = Qt::AlignRight | Qt::AlignVCenter;
    GridColumn complete = column("達成度", "TaskCompleteField", 49, E::Number);
    complete.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // The order of this list is the grid's column order, left to right.
    return {
        column("開始日", "Start", 88, E::Date),      column("終了日翌日", "Finish", 89, E::Date),   days,
        column("タスク名", "Caption", 230, E::Text), column("場所、配置", "Location", 99, E::Text), complete,
        column("備考", "Message", 250, E::Memo)};
}

QList<GridColumn> MainGridColumns::taskList()
{
    using E = GridColumn::Editor;
    GridColumn complete = column("達成度", "TaskCompleteField", 52, E::Number);
    complete.alignment = Qt::AlignRight | Qt::AlignVCenter;
    GridColumn caption = column("タスク名", "Caption", 151, E::Text);
    // Listed after the two visible columns, so those keep positions 0 and 1; the empty caption and
    // zero width go unseen because the column is hidden.
    GridColumn label = column("", "LabelColor", 0, E::ReadOnly);
    label.hidden = true;
    return {complete, caption, label};
}
