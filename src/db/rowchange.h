#pragma once

#include "db/rowimage.h"

#include <QString>

#include <optional>

// One row written to a table: its key and its images before and after the write.
struct RowChange
{
    QString table;
    qint64 key = 0;
    std::optional<RowImage> before; // none: the row was inserted
    std::optional<RowImage> after;  // none: the row was deleted
};
