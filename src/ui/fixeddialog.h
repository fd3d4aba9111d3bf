#pragma once

#include <QString>

class QDialog;
class QSize;

// The look the program's small dialogs share: a title, a fixed client size, a title bar with
// only a close box, one font of the given family and pixel height, and black text.
void shapeFixedDialog(QDialog& dialog, const QString& title, const QSize& clientSize,
                      const QString& fontFamily, int fontPixels);
