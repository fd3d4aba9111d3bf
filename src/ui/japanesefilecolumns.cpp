/*
 * Replaces the display text of the type and date columns of a file system model with Japanese type
 * names and a fixed date form. Any other column or role, or a model that is not a file system
 * model, passes through unchanged.
 */
#include "ui/japanesefilecolumns.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>

namespace {

QString typeName(const QFileInfo& info)
{
    if (info.isDir())
        return QStringLiteral("ファイル フォルダー");
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("ファイル") : suffix.toUpper() + QStringLiteral(" ファイル");
}

} // namespace

QVariant JapaneseFileColumns::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files || role != Qt::DisplayRole || (index.column() != TypeColumn && index.column() != DateColumn))
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (index.column() == TypeColumn)
        return typeName(files->fileInfo(source));
    // The hour has no leading zero, while the month, day and minute always have two digits.
    return files->lastModified(source).toString(QStringLiteral("yyyy/MM/dd H:mm"));
}
