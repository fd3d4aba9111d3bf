/*
 * Gives a dialog the program's shared look in one call; the font and palette are set on the dialog
 * itself, so its child widgets inherit them.
 */
#include "ui/fixeddialog.h"

#include <QDialog>
#include <QFont>
#include <QPalette>
#include <QSize>

void shapeFixedDialog(QDialog& dialog, const QString& title, const QSize& clientSize,
                      const QString& fontFamily, int fontPixels)
{
    // CustomizeWindowHint drops the default title-bar buttons, leaving only the title and the
    // close box named after it.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog.setWindowTitle(title);
    dialog.setFixedSize(clientSize);
    QFont font(fontFamily);
    font.setPixelSize(fontPixels);
    dialog.setFont(font);
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    dialog.setPalette(palette);
}
