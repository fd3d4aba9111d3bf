#include "base/systemerrortext.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cerrno>

// The causes a file operation commonly fails with read as Japanese sentences, whatever
// language the system's own texts are in; an unknown cause still gives its number.
TEST(SystemErrorTextTest, CommonCausesAreJapaneseSentences)
{
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (int error : {0, ENOSPC, EDQUOT, EFBIG, EACCES, EPERM, EROFS, ENOENT, ENOTDIR, EISDIR, EEXIST,
                      ENAMETOOLONG, EIO, EMFILE, ENFILE, EBUSY, ETXTBSY}) {
        SCOPED_TRACE(error);
        const QString text = systemErrorText(error);
        EXPECT_FALSE(text.contains(latin)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QChar(0x3002))) << text.toStdString();
    }
    EXPECT_EQ(systemErrorText(ENOSPC),
              QStringLiteral("ディスクに空きがありません。空きを作ってから、もう一度お試しください。"));
    EXPECT_EQ(systemErrorText(EXFULL),
              QStringLiteral("システムエラーが発生しました (エラー番号 %1)。").arg(EXFULL));
}
