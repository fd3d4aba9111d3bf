/*
 * Names file types in Japanese for the file dialogs' icon provider: roots as drives, then folders,
 * then files by upper-cased suffix, so "csv" becomes "CSV ファイル".
 */
#include "ui/japanesefiletypes.h"

#include <QFileInfo>

QString JapaneseFileTypes::type(const QFileInfo& info) const
{
    if (info.isRoot())
        return QStringLiteral("ドライブ");
    if (info.isDir())
        return QStringLiteral("ファイル フォルダー");
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("ファイル") : suffix.toUpper() + QStringLiteral(" ファイル");
}
