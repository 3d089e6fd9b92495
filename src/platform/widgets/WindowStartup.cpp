/*
 * Installs Qt's translations, then adds a Simplified Chinese CJK family behind the application
 * font's own family.
 */
#include "platform/widgets/WindowStartup.h"

#include "platform/widgets/QtTranslations.h"

#include <QApplication>
#include <QFont>

void setUpWindowTexts()
{
    installQtTranslations();
    QFont font = QApplication::font();
    font.setFamilies({ font.family(), QStringLiteral("Noto Sans CJK SC") });
    QApplication::setFont(font);
}
