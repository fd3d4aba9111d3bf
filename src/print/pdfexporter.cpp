#include "print/pdfexporter.h"

#include "base/apperror.h"
#include "print/preparedreport.h"
#include "print/qpdflibrary.h"
#include "print/reportpainter.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QUuid>

namespace {
QString cannotWrite(const QString& path)
{
    return QStringLiteral("PDFファイル '%1' を作成できません").arg(path);
}

// The drawn document; nothing when the progress stopped it (stopped tells which).
QByteArray drawPages(const PreparedReport& report, const PdfExportSettings& settings,
                     const PdfExporter::Progress& progress, bool& stopped)
{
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
    const QRectF paperRect(0, 0, writer.width(), writer.height());
    const int total = int(report.pages.size());
    for (int i = 0; i < total; ++i) {
        if (i > 0)
            writer.newPage();
        ReportPainter::paintPage(painter, report.pages.at(i), report.paperMm, paperRect);
        if (progress && !progress(i + 1, total)) {
            stopped = true;
            painter.end();
            return {};
        }
    }
    painter.end();
    return data;
}

// One qpdf document of the C interface; a failed call throws the library's message.
class QpdfDocument
{
public:
    QpdfDocument() : q(QpdfLibrary::instance()), m_data(q.init()) {}
    ~QpdfDocument() { q.cleanup(&m_data); }
    QpdfDocument(const QpdfDocument&) = delete;
    QpdfDocument& operator=(const QpdfDocument&) = delete;

    qpdf_data data() const { return m_data; }
    // Throws the message of the last error, if the last call had one.
    void check() const
    {
        if (q.hasError(m_data))
            throw AppError(QString::fromUtf8(q.errorFullText(m_data, q.getError(m_data))));
    }
    qpdf_oh text(const QString& value) const
    {
        return q.newUnicodeString(m_data, value.toUtf8().constData());
    }
    qpdf_oh boolean(bool value) const { return q.newBool(m_data, value ? QPDF_TRUE : QPDF_FALSE); }

    const QpdfLibrary& q;

private:
    qpdf_data m_data;
};

QByteArray finish(const QByteArray& drawn, const PdfExportSettings& settings)
{
    QpdfDocument pdf;
    const QpdfLibrary& q = pdf.q;
    const qpdf_data data = pdf.data();
    q.readMemory(data, "report", drawn.constData(), static_cast<unsigned long long>(drawn.size()), nullptr);
    pdf.check();

    const qpdf_oh info = q.newDictionary(data);
    const qpdf_oh oldInfo = q.getKey(data, q.trailer(data), "/Info");
    if (q.isDictionary(data, oldInfo)) {
        for (const char* key : {"/CreationDate", "/Producer"}) {
            if (q.hasKey(data, oldInfo, key))
                q.replaceKey(data, info, key, q.getKey(data, oldInfo, key));
        }
    }
    q.replaceKey(data, info, "/Title", pdf.text(settings.title));
    q.replaceKey(data, info, "/Author", pdf.text(settings.author));
    q.replaceKey(data, info, "/Subject", pdf.text(settings.subject));
    q.replaceKey(data, info, "/Creator", pdf.text(settings.creator));
    q.replaceKey(data, q.trailer(data), "/Info", q.makeIndirectObject(data, info));

    const qpdf_oh prefs = q.newDictionary(data);
    q.replaceKey(data, prefs, "/HideToolbar", pdf.boolean(settings.hideToolbar));
    q.replaceKey(data, prefs, "/HideMenubar", pdf.boolean(settings.hideMenubar));
    q.replaceKey(data, prefs, "/HideWindowUI", pdf.boolean(settings.hideWindowUI));
    q.replaceKey(data, prefs, "/FitWindow", pdf.boolean(settings.fitWindow));
    q.replaceKey(data, prefs, "/CenterWindow", pdf.boolean(settings.centerWindow));
    q.replaceKey(data, prefs, "/PrintScaling",
                 q.newName(data, settings.printScaling ? "/AppDefault" : "/None"));
    q.replaceKey(data, q.root(data), "/ViewerPreferences", prefs);
    pdf.check();

    q.initWriteMemory(data);
    pdf.check();
    if (settings.isProtected()) {
        const QByteArray user = settings.userPassword.toUtf8();
        const QByteArray owner = settings.ownerPassword.isEmpty()
                                     ? QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8()
                                     : settings.ownerPassword.toUtf8();
        q.setR6EncryptionParameters(data, user.constData(), owner.constData(), QPDF_TRUE, settings.allowCopy,
                                    settings.allowModify, settings.allowAnnotate, settings.allowAnnotate,
                                    settings.allowModify, settings.allowPrint ? qpdf_r3p_full : qpdf_r3p_none,
                                    QPDF_TRUE);
    }
    q.write(data);
    pdf.check();
    return QByteArray(reinterpret_cast<const char*>(q.buffer(data)), qsizetype(q.bufferLength(data)));
}
} // namespace

bool PdfExporter::exportReport(const PreparedReport& report, const PdfExportSettings& settings,
                               const QString& path, const Progress& progress)
{
    bool stopped = false;
    const QByteArray drawn = drawPages(report, settings, progress, stopped);
    if (stopped)
        return false;
    if (drawn.isEmpty())
        throw AppError(cannotWrite(path));
    QByteArray finished;
    try {
        finished = finish(drawn, settings);
    } catch (const AppError& error) {
        throw AppError(cannotWrite(path) + QStringLiteral(": ") + error.message());
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(finished) != finished.size() || !file.commit())
        throw AppError(cannotWrite(path));
    return true;
}
