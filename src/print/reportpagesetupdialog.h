#pragma once

#include "print/reportpagesetup.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

// The preview's page setup: paper size, orientation and margins. Its controls carry object
// names (paper, portrait, landscape, left, top, right, bottom) for tests.
class ReportPageSetupDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ReportPageSetupDialog(const ReportPageSetup& setup, QWidget* parent = nullptr);

    // The setup as the controls show it now.
    ReportPageSetup pageSetup() const;

private:
    QDoubleSpinBox* addMargin(const char* name, double value);

    QComboBox* m_paper;
    QRadioButton* m_portrait;
    QRadioButton* m_landscape;
    QDoubleSpinBox *m_left, *m_top, *m_right, *m_bottom;
};
