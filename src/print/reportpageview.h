#pragma once

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QWidget>

struct PreparedPage;

// Shows one prepared page as paper on the screen at a zoom factor (1.0: real size at 96 dots
// per inch), with the objects the preview's find matched highlighted.
class ReportPageView : public QWidget
{
    Q_OBJECT

public:
    // The dark margin around the paper, in pixels.
    static constexpr int Border = 10;

    explicit ReportPageView(QWidget* parent = nullptr);

    // The page must outlive the view or be replaced before it goes.
    void setPage(const PreparedPage* page, const QSizeF& paperMm, double zoom, const QList<int>& highlighted);

    QSize sizeHint() const override;
    // The current page as painted at the current zoom, without the margin around it, with
    // devicePixelRatio image pixels to a screen pixel (a scaled screen's own resolution).
    QImage pageImage(double devicePixelRatio = 1.0) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF paperRect() const;

    const PreparedPage* m_page = nullptr;
    QSizeF m_paperMm;
    double m_zoom = 1.0;
    QList<int> m_highlighted;
};
