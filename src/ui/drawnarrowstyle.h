#pragma once

#include <QProxyStyle>

// The application's style with the four standard arrow icons drawn by the style itself,
// and every other standard icon looked up only when it is first drawn. The stock icons
// come from the desktop's icon theme or from bundled PNG files: the date navigator's month
// buttons, the menu bar's extension button and the hidden print chooser's buttons would
// otherwise parse the icon theme's index, load the image format plugins and decode images
// at every start, before the window is first shown.
class DrawnArrowStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
