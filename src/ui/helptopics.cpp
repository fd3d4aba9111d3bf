#include "ui/helptopics.h"

#include <QtGlobal>

// The pages live in the gui library's resources; a static library's resources are only
// linked in when something refers to them, which this does. Q_INIT_RESOURCE must be used
// outside any namespace.
static void registerHelpResources()
{
    Q_INIT_RESOURCE(resources);
}

const QList<HelpTopic>& helpTopics()
{
    static const QList<HelpTopic> topics = [] {
        registerHelpResources();
        return QList<HelpTopic>{
            {HelpContentsPage, QStringLiteral("目次"), 0},
            {QStringLiteral("mainwindow.html"), QStringLiteral("メイン ウィンドウ"), 1},
            {QStringLiteral("projects.html"), QStringLiteral("プロジェクト"), 10},
            {QStringLiteral("tasks.html"), QStringLiteral("タスクとガント図"), 11},
            {QStringLiteral("shifting.html"), QStringLiteral("日付の移動と並べ替え"), 0},
            {QStringLiteral("labels.html"), QStringLiteral("ラベルの設定"), 8},
            {QStringLiteral("workdays.html"), QStringLiteral("労働日の設定"), 0},
            {QStringLiteral("csv.html"), QStringLiteral("CSVファイルへの出力"), 0},
            {QStringLiteral("printing.html"), QStringLiteral("印刷"), 0},
            {QStringLiteral("settings.html"), QStringLiteral("設定とデータの保存場所"), 0},
        };
    }();
    return topics;
}

QString helpPageForContext(int context)
{
    for (const HelpTopic& topic : helpTopics())
        if (topic.context != 0 && topic.context == context)
            return topic.page;
    return HelpContentsPage;
}

QUrl helpPageUrl(const QString& page)
{
    return QUrl(QStringLiteral("qrc:/help/") + page);
}
