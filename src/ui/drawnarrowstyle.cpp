#include "ui/drawnarrowstyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

namespace {
// Paints an arrow primitive of the given style at whatever size and state is asked for.
class ArrowIconEngine : public QIconEngine
{
public:
    ArrowIconEngine(const QStyle* style, QStyle::PrimitiveElement arrow) : m_style(style), m_arrow(arrow) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        QStyleOption option;
        option.rect = rect;
        option.palette.setCurrentColorGroup(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active);
        if (mode != QIcon::Disabled)
            option.state |= QStyle::State_Enabled;
        m_style->drawPrimitive(m_arrow, &option, painter);
    }

    // The base class would paint onto a pixmap that was never cleared.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, pixmap.rect(), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new ArrowIconEngine(m_style, m_arrow); }

private:
    const QStyle* m_style;
    QStyle::PrimitiveElement m_arrow;
};
// A standard icon of the base style, fetched the first time it is drawn or measured.
class DeferredIconEngine : public QIconEngine
{
public:
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap icon, const QWidget* widget)
        : m_style(style), m_icon(icon), m_widget(widget)
    {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        resolved().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return resolved().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return resolved().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return resolved().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }
    // Buttons ask whether they have an icon when they are laid out; a standard icon always
    // exists, and the answer must not fetch it.
    void virtual_hook(int id, void* data) override
    {
        if (id == IsNullHook)
            *static_cast<bool*>(data) = false;
        else
            QIconEngine::virtual_hook(id, data);
    }

private:
    const QIcon& resolved()
    {
        if (!m_done) {
            // A widget that has gone since is left out: the icon is the style's default.
            m_resolvedIcon = m_style->standardIcon(m_icon, nullptr, m_widget.data());
            m_done = true;
        }
        return m_resolvedIcon;
    }

    const QStyle* m_style;
    QStyle::StandardPixmap m_icon;
    QPointer<const QWidget> m_widget;
    QIcon m_resolvedIcon;
    bool m_done = false;
};
} // namespace

QIcon DrawnArrowStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                    const QWidget* widget) const
{
    switch (icon) {
    case SP_ArrowLeft:
        return QIcon(new ArrowIconEngine(this, PE_IndicatorArrowLeft));
    case SP_ArrowRight:
        return QIcon(new ArrowIconEngine(this, PE_IndicatorArrowRight));
    case SP_ArrowUp:
        return QIcon(new ArrowIconEngine(this, PE_IndicatorArrowUp));
    case SP_ArrowDown:
        return QIcon(new ArrowIconEngine(this, PE_IndicatorArrowDown));
    default:
        // An option cannot be kept for later (it may be a subclass of QStyleOption); the
        // widget can. The menu bar asks for its extension button's icon this way, and
        // looking it up loaded every image format plugin at each start.
        if (option)
            return QProxyStyle::standardIcon(icon, option, widget);
        return QIcon(new DeferredIconEngine(baseStyle(), icon, widget));
    }
}
