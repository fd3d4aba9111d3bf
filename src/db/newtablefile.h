#pragma once

#include <QString>

#include <functional>

// Makes a new table file that appears under its real name only when it is complete.
//
// The schema is written and committed in a file of a private name beside the real one, and
// that file is then moved to the real name without overwriting anything (a hard link, or a
// rename that refuses to replace). So a copy of the program that starts at the same moment
// either finds no file or a complete one, never a half-made one, and a crash part way
// leaves at most the private file, which the next creation in that folder removes once its
// maker is gone. Only ever the private file is deleted, never a file of the real name.
class NewTableFile
{
public:
    // The moments a test can stop a creation at.
    enum class Stage
    {
        SchemaWritten, // the schema is written, not yet committed
        Committed,     // the private file is complete, not yet under its real name
    };
    using StageHook = std::function<void(Stage)>;

    // Builds the file at path from schemaSql (statements run in one transaction). Returns
    // true when this call put the file in place, false when a file of that name was there
    // first (another copy made it meanwhile); that file is left as it is. Throws AppError
    // when the file cannot be made.
    static bool create(const QString& path, const QString& schemaSql);

    // For tests: called at each stage of every creation; an empty hook removes it.
    static void setStageHook(StageHook hook);

    // The prefix and suffix of the private names of path's file, for finding them.
    static QString privatePrefix(const QString& path);
    static QString privateSuffix() { return QStringLiteral(".new"); }
};
