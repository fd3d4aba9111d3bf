#pragma once

#include <QIdentityProxyModel>

// The file dialogs' "タイプ" and "更新日" columns in Japanese, as the platform's own dialogs
// show them: Qt leaves "Folder" and "%1 File" in English and writes dates in the system's
// (not the program's) form.
class JapaneseFileColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    static constexpr int TypeColumn = 2;
    static constexpr int DateColumn = 3;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
