#pragma once

#include <QObject>

// Makes a number or date editor take what an input method that is on types: full-width digits,
// signs and separators reach it in their ASCII forms (normalizedNumericText), whether they
// come as a confirmed composition or as key text. A box that checks every character as it
// is typed (a spin box, a date editor) would refuse them otherwise.
class NumericInput : public QObject
{
    Q_OBJECT

public:
    // Watches editor from now on; the watcher ends with it.
    static void install(QObject* editor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
