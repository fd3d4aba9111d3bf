#pragma once

#include "db/changerecorder.h"

#include <QObject>
#include <QUndoStack>

#include <functional>

class ChangeSet;
class Database;

// The history of the run: every committed change to the files through the database is one
// step (see ChangeRecorder), and undo and redo put the rows of a step back exactly as they
// were stored. Empty at each start, and emptied when the connection closes.
class UndoHistory : public QObject
{
    Q_OBJECT
public:
    // The name of a step as the menu shows it, from its rows and its group's label.
    using Namer = std::function<QString(const ChangeSet& changes, const QString& label, bool counted)>;

    static constexpr int Limit = 200;

    explicit UndoHistory(Database& database, QObject* parent = nullptr);
    ~UndoHistory() override;

    void setNamer(Namer namer) { m_namer = std::move(namer); }
    // For watching: canUndo, undoText and their signals. Only this class moves the stack.
    const QUndoStack& stack() const { return m_stack; }
    void clear() { m_stack.clear(); }

    // Puts back the rows of the last step done (undo) or undone (redo); returns them, or
    // nullptr when there is none. Throws AppError when a row was changed since the step
    // (by another copy of the program or by a step no longer in the history) or the files
    // cannot be written: the files and the history then stay as they were.
    const ChangeSet* undo();
    const ChangeSet* redo();

    // Every change between the two is one step, named by label; groups nest. Group does the
    // same for a scope.
    void beginGroup(const QString& label, bool counted) { m_recorder.beginGroup(label, counted); }
    void endGroup() { m_recorder.endGroup(); }

    // Makes every change while it lives one step, named by label.
    class Group
    {
    public:
        Group(UndoHistory& history, const QString& label, bool counted = false);
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;

    private:
        UndoHistory& m_history;
    };

private:
    void record(ChangeSet changes, const QString& label, bool counted);
    const ChangeSet* restore(int index, bool undo);

    Database& m_database;
    ChangeRecorder m_recorder;
    QUndoStack m_stack;
    Namer m_namer;
};
