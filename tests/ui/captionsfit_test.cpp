/*
 * Checks that no caption in the main window or its three dialogs is clipped: after each window is
 * shown, every visible label and non-tool button is measured with its own font against its own
 * size. Font substitutions are installed first so the measurements use the fonts the program draws
 * with.
 */
#include "formmainfixture.h"
#include "print/fontsubstitutions.h"
#include "print/printoutputs.h"
#include "ui/tformwhichprint.h"
#include "ui/tformsetlabels.h"
#include "ui/tformsetworkdays.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

// Every caption of a control placed at a designed size is drawn whole: its text, with the
// indicator or picture beside it, fits the control's width, and one line fits its height.
void expectCaptionsFit(const QWidget& window)
{
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        // Hidden widgets are not drawn, so their sizes need not fit.
        if (!widget->isVisibleTo(&window))
            continue;
        QString text;
        int beside = 0;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            text = label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
                   button && !widget->inherits("QToolButton")) {
            text = button->text();
            // A push button needs its icon's width plus a 4-pixel gap when it has an icon, and 4
            // pixels of margin on each side; e.g. a 16-pixel icon gives 16 + 4 + 8 = 28.
            if (qobject_cast<const QPushButton*>(widget))
                beside = (button->icon().isNull() ? 0 : button->iconSize().width() + 4) + 2 * 4;
            else
                beside = widget->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) +
                         widget->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, widget);
        }
        if (text.isEmpty())
            continue;
        // Mnemonic ampersands are not drawn, so they are removed before measuring.
        text.remove(QLatin1Char('&'));
        const QFontMetrics metrics(widget->font());
        SCOPED_TRACE(text.toStdString());
        EXPECT_LE(metrics.horizontalAdvance(text) + beside, widget->width()) << beside;
        // One line of text needs ascent plus descent pixels of height.
        EXPECT_LE(metrics.ascent() + metrics.descent(), widget->height());
    }
}

using CaptionsFit = FormMainFixture;

TEST_F(CaptionsFit, InTheMainWindowAndTheThreeDialogs)
{
    installFontSubstitutions(); // the fonts the program draws with
    TFormMain& form = start();
    form.show();
    {
        SCOPED_TRACE("main window");
        expectCaptionsFit(form);
    }
    {
        SCOPED_TRACE("work-day dialog");
        TFormSetWorkDays dialog({}, &form);
        dialog.show();
        expectCaptionsFit(dialog);
    }
    {
        SCOPED_TRACE("label dialog");
        TFormSetLabels dialog([] {}, &form);
        dialog.show();
        expectCaptionsFit(dialog);
    }
    {
        SCOPED_TRACE("print chooser");
        TFormWhichPrint dialog(&form, PrintOutputs());
        dialog.show();
        expectCaptionsFit(dialog);
    }
}

} // namespace
