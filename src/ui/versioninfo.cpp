#include "ui/versioninfo.h"

#include "base/prompter.h"

#include <QtGlobal>

namespace {

const QString SupportAddress = QStringLiteral("support@tavimolen.example");
const QString HomePage = QStringLiteral("https://tavimolen.example/");

} // namespace

QStringList versionLines()
{
    // Qt can be updated under the program without a rebuild, so both the Qt it was built
    // with and the one it runs on are named.
    const QString built = QStringLiteral("ビルド: %1, Qt %2（実行中の Qt %3）")
                              .arg(QStringLiteral(TAVIMOLEN_COMPILER), QStringLiteral(QT_VERSION_STR),
                                   QString::fromLatin1(qVersion()));
    return {
        QStringLiteral("Tavimolen Ver.1.0.6.20220610"),
        HomePage,
        built,
        QString(23, QChar(0xFF0D)),
        QString(),
        QString(),
        QStringLiteral("バグ報告、ご要望は") + SupportAddress + QStringLiteral("までお寄せ"),
        QStringLiteral("ください。できる範囲内で対処します。"),
    };
}

QString versionText()
{
    return versionLines().join(QLatin1Char('\n'));
}

void showVersionBox()
{
    Prompter::instance().showInformation(versionText());
}
