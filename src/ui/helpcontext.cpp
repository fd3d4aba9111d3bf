/*
 * Stores help context numbers as a dynamic property and resolves a widget's number through its
 * parent chain.
 */
#include "ui/helpcontext.h"

#include <QVariant>
#include <QWidget>

void setHelpContext(QWidget* widget, int context)
{
    widget->setProperty(HelpContextProperty, context);
}

int helpContextOf(const QWidget* widget)
{
    // The first widget whose property exists wins, even when it holds 0; a null widget skips the
    // loop.
    for (; widget; widget = widget->parentWidget()) {
        const QVariant context = widget->property(HelpContextProperty);
        if (context.isValid())
            return context.toInt();
    }
    return MainWindowHelpContext;
}
