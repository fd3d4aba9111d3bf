#pragma once

#include <QLocale>
#include <QTranslator>

// Qt's own Japanese texts for what Qt draws itself: the colour chooser, the file dialogs,
// standard buttons and the edit context menus; and the Japanese locale for the dates and
// numbers Qt formats itself (the calendars of date editors). Both hold for the object's
// lifetime.
class QtTranslations
{
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // False when the translation file is not installed; Qt then speaks English.
    bool isLoaded() const { return m_loaded; }

private:
    QLocale m_previousLocale;
    QTranslator m_translator;
    bool m_loaded = false;
};
