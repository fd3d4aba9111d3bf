/*
 * Turns a PreparedReport into a PDF file in three stages. drawPages paints every page into an
 * in-memory buffer through QPdfWriter and ReportPainter, calling the progress callback after each
 * page. finish reparses those bytes with qpdf, rebuilds the document information, sets the viewer
 * preferences, applies encryption and produces a new byte array. exportReport runs the two and
 * writes the result through QSaveFile. Failures become AppError, while a stop from the progress
 * callback returns false before anything reaches the disk.
 */
#include "print/pdfexporter.h"

#include "base/apperror.h"
#include "print/preparedreport.h"
#include "print/reportpainter.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QUuid>

// Use qpdf's std::shared_ptr interface, without its PointerHolder compatibility layer.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace {
QString cannotWrite(const QString& path)
{
    return QStringLiteral("PDFファイル '%1' を作成できません").arg(path);
}

// The drawn document; nothing when the progress stopped it (stopped tells which).
QByteArray drawPages(const PreparedReport& report, const PdfExportSettings& settings,
                     const PdfExporter::Progress& progress, bool& stopped)
{
    // The whole document stays in memory, because qpdf must read it complete before it can be
    // changed.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    writer.setTitle(settings.title);
    writer.setCreator(settings.creator);
    writer.setPageLayout(report.pageLayout());
    QPainter painter;
    if (!painter.begin(&writer))
        return {};
    // This is the paper in the writer's device units, at the resolution set above; ReportPainter
    // scales the page's millimetres into it.
    const QRectF paperRect(0, 0, writer.width(), writer.height());
    const int total = int(report.pages.size());
    for (int i = 0; i < total; ++i) {
        // QPdfWriter starts on its first page, so a new page is opened only between pages: n pages
        // give n-1 calls.
        if (i > 0)
            writer.newPage();
        ReportPainter::paintPage(painter, report.pages.at(i), report.paperMm, paperRect);
        // Progress is reported after the page is drawn, so done runs from 1 to total. With 3 pages
        // the calls are (1,3), (2,3), (3,3).
        if (progress && !progress(i + 1, total)) {
            stopped = true;
            painter.end();
            return {};
        }
    }
    painter.end();
    return data;
}

QPDFObjectHandle text(const QString& value)
{
    // toStdString gives UTF-8, which is the encoding newUnicodeString takes.
    return QPDFObjectHandle::newUnicodeString(value.toStdString());
}

QByteArray finish(const QByteArray& drawn, const PdfExportSettings& settings)
{
    QPDF pdf;
    pdf.processMemoryFile("report", drawn.constData(), size_t(drawn.size()));

    QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
    // Only the creation date and the producer survive from the Info dictionary that QPdfWriter
    // wrote. Every other key is replaced by the settings' four texts.
    QPDFObjectHandle oldInfo = pdf.getTrailer().getKey("/Info");
    if (oldInfo.isDictionary()) {
        for (const char* key : {"/CreationDate", "/Producer"}) {
            if (oldInfo.hasKey(key))
                info.replaceKey(key, oldInfo.getKey(key));
        }
    }
    info.replaceKey("/Title", text(settings.title));
    info.replaceKey("/Author", text(settings.author));
    info.replaceKey("/Subject", text(settings.subject));
    info.replaceKey("/Creator", text(settings.creator));
    pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));

    QPDFObjectHandle prefs = QPDFObjectHandle::newDictionary();
    prefs.replaceKey("/HideToolbar", QPDFObjectHandle::newBool(settings.hideToolbar));
    prefs.replaceKey("/HideMenubar", QPDFObjectHandle::newBool(settings.hideMenubar));
    prefs.replaceKey("/HideWindowUI", QPDFObjectHandle::newBool(settings.hideWindowUI));
    prefs.replaceKey("/FitWindow", QPDFObjectHandle::newBool(settings.fitWindow));
    prefs.replaceKey("/CenterWindow", QPDFObjectHandle::newBool(settings.centerWindow));
    prefs.replaceKey("/PrintScaling",
                     QPDFObjectHandle::newName(settings.printScaling ? "/AppDefault" : "/None"));
    pdf.getRoot().replaceKey("/ViewerPreferences", prefs);

    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    // An empty owner password is replaced by a fresh UUID string on each export; that string is
    // never stored or shown.
    if (settings.isProtected()) {
        const std::string user = settings.userPassword.toStdString();
        const std::string owner = settings.ownerPassword.isEmpty()
                                      ? QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()
                                      : settings.ownerPassword.toStdString();
        writer.setR6EncryptionParameters(user.c_str(), owner.c_str(), true, settings.allowCopy,
                                         settings.allowModify, settings.allowAnnotate, settings.allowAnnotate,
                                         settings.allowModify,
                                         settings.allowPrint ? qpdf_r3p_full : qpdf_r3p_none, true);
    }
    writer.write();
    const auto buffer = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}
} // namespace

bool PdfExporter::exportReport(const PreparedReport& report, const PdfExportSettings& settings,
                               const QString& path, const Progress& progress)
{
    bool stopped = false;
    const QByteArray drawn = drawPages(report, settings, progress, stopped);
    if (stopped)
        return false;
    // An empty result without a stop means the painter could not begin on the writer.
    if (drawn.isEmpty())
        throw AppError(cannotWrite(path));
    QByteArray finished;
    // qpdf reports parse and write failures as exceptions. They become AppError, with qpdf's
    // message appended.
    try {
        finished = finish(drawn, settings);
    } catch (const std::exception& error) {
        throw AppError(cannotWrite(path) + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(finished) != finished.size() || !file.commit())
        throw AppError(cannotWrite(path));
    return true;
}
