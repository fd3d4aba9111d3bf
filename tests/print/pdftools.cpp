/*
 * Wraps the command-line tools pdftotext, pdfinfo, pdffonts and pdftoppm for tests. Each call runs
 * the program, waits up to 30 seconds and takes its standard output. Some results are parsed
 * further: into a map of info fields, or into a list of words with their boxes and page sizes.
 * darkArea boxes the dark pixels of an image rendered from a page.
 */
#include "pdftools.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {
QString run(const QString& program, QStringList arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    // Only standard output is read, so a program that cannot open the file usually yields an empty
    // text.
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList passwordArguments(const QString& password)
{
    // A non-empty password is passed as the user password with -upw.
    return password.isEmpty() ? QStringList() : QStringList{QStringLiteral("-upw"), password};
}
} // namespace

QString PdfTools::text(const QString& file, const QString& password)
{
    return run(QStringLiteral("pdftotext"),
               passwordArguments(password) +
                   QStringList{QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
}

QMap<QString, QString> PdfTools::info(const QString& file, const QString& password)
{
    QMap<QString, QString> result;
    const QString out = run(QStringLiteral("pdfinfo"), passwordArguments(password) + QStringList{file});
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        // Each line splits at its first colon. For example, "Page size:   595 x 842 pts (A4)"
        // gives the key "Page size" and the value "595 x 842 pts (A4)". Lines with no colon, or
        // starting with one, are skipped.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            result.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return result;
}

QList<PdfTools::Word> PdfTools::words(const QString& file)
{
    const QString out =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    // The -bbox output holds one page or word element per line. pageIndex starts at -1, so the
    // first page element makes it 0, and each word carries the size of the page it appears on.
    static const QRegularExpression page(
        QString::fromLatin1("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression word(QString::fromLatin1(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> result;
    int pageIndex = -1;
    QSizeF size;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (const auto m = page.match(line); m.hasMatch()) {
            ++pageIndex;
            size = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
        } else if (const auto w = word.match(line); w.hasMatch()) {
            const QPointF topLeft(w.captured(1).toDouble(), w.captured(2).toDouble());
            const QPointF bottomRight(w.captured(3).toDouble(), w.captured(4).toDouble());
            QString text = w.captured(5);
            // Restores the three entities that the -bbox output uses for &, < and >.
            text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
                .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
            result.append({pageIndex, text, QRectF(topLeft, bottomRight), size});
        }
    }
    return result;
}

QString PdfTools::fonts(const QString& file)
{
    return run(QStringLiteral("pdffonts"), {file});
}

QString PdfTools::renderFirstPage(const QString& file, int dpi)
{
    // -singlefile makes pdftoppm write base.png with no page number. The returned name is
    // therefore the file's own path plus ".page.png", which the end-to-end test removes
    // afterwards.
    const QString base = QFileInfo(file).absoluteFilePath() + QStringLiteral(".page");
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
         QString::number(dpi), file, base});
    return base + QStringLiteral(".png");
}

QRect PdfTools::darkArea(const QImage& image)
{
    // The box is the union of one-pixel rectangles for every pixel whose gray value is below 128.
    // It stays an empty QRect when no pixel qualifies, and also for a null image that failed to
    // load.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}
