#pragma once

#include "print/pdfexportsettings.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

// The PDF export's dialog: shows the export settings and lets the user change them before the
// file is written. Its controls carry object names after the settings they edit (title,
// userPassword, allowPrint, hideToolbar, printScaling, ...).
class PdfExportDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PdfExportDialog(const PdfExportSettings& settings, QWidget* parent = nullptr);

    // The settings as the dialog's controls show them now.
    PdfExportSettings settings() const;

private:
    QLineEdit* addLine(const char* name, const QString& value, bool password = false);
    QCheckBox* addCheck(const char* name, const QString& caption, bool checked);

    PdfExportSettings m_initial;
};
