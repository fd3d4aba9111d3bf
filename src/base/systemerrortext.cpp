/*
 * Maps an errno value to a fixed Japanese sentence. Related codes share one text, and any code not
 * listed falls back to a generic sentence that carries the number.
 */
#include "base/systemerrortext.h"

#include <cerrno>

QString systemErrorText(int error)
{
    switch (error) {
    // Zero is the caller's marker for a failure without a known cause, not a system code.
    case 0:
        return QStringLiteral("原因は分かりません。");
    case ENOSPC:
    // Disk-full and quota-exceeded both ask the user to free space before trying again.
    case EDQUOT:
        return QStringLiteral("ディスクに空きがありません。空きを作ってから、もう一度お試しください。");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます。");
    case EACCES:
    case EPERM:
        return QStringLiteral("書き込む権限がありません。");
    case EROFS:
        return QStringLiteral("ディスクは読み取り専用です。");
    case ENOENT:
        return QStringLiteral("フォルダーが見つかりません。");
    case ENOTDIR:
        return QStringLiteral("パスの途中に、フォルダーではなくファイルがあります。");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダーがあります。");
    case EEXIST:
        return QStringLiteral("同じ名前のファイルが既にあります。");
    case ENAMETOOLONG:
        return QStringLiteral("ファイル名が長すぎます。");
    case EIO:
        return QStringLiteral("ディスクの読み書きでエラーが発生しました。");
    case EMFILE:
    case ENFILE:
        return QStringLiteral(
            "開いているファイルが多すぎます。ほかのプログラムを終了してから、もう一度お試しください。");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("ファイルは別のプログラムが使用中です。");
    default:
        // The number is inserted through arg(), so the user can quote it.
        return QStringLiteral("システムエラーが発生しました (エラー番号 %1)。").arg(error);
    }
}
