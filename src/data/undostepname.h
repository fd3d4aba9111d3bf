#pragma once

#include <QString>

class ChangeSet;
class Database;

// The name of an undo step as the Edit menu shows it ("タスクの削除", "日付を後へ (12 件)"):
// the label of the operation that grouped it, or else what its rows tell (which table, added,
// removed or changed, and which columns). counted adds the number of rows.
QString undoStepName(const Database& database, const ChangeSet& changes, const QString& label, bool counted);
