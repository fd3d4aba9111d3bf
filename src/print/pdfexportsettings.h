#pragma once

#include <QString>

// The settings of the PDF export (frxPDFExport1), shown and changed in its dialog.
struct PdfExportSettings
{
    QString defaultFileName = QStringLiteral("Tavimolen.pdf");
    bool askBeforeOverwrite = true;
    bool showProgress = true;

    // The document information.
    QString title = QStringLiteral("TavimolenPDF");
    QString author = QStringLiteral("Tavimolen");
    QString subject = QStringLiteral("TavimolenPDF");
    QString creator = QStringLiteral("Tavimolen");

    // Protection: none while both passwords are empty. With a password, the file is encrypted
    // (AES-256) and a reader grants what the permissions allow. Without an owner password, a
    // random one is used, so the permissions cannot be lifted by opening as the owner.
    QString userPassword;
    QString ownerPassword;
    bool allowPrint = true;
    bool allowModify = true;
    bool allowCopy = true;
    bool allowAnnotate = true;

    // The reader's viewer preferences.
    bool hideToolbar = false;
    bool hideMenubar = false;
    bool hideWindowUI = false;
    bool fitWindow = false;
    bool centerWindow = false;
    bool printScaling = false;

    bool isProtected() const { return !userPassword.isEmpty() || !ownerPassword.isEmpty(); }
};
