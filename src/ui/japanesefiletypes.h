#pragma once

#include <QFileIconProvider>

// The "type" column of the program's file dialogs in Japanese, as the platform's own dialogs
// name them: Qt's translations leave "Folder" and "%1 File" in English.
class JapaneseFileTypes : public QFileIconProvider
{
public:
    QString type(const QFileInfo& info) const override;
};
