#pragma once

class QTranslator;

// Qt's own texts in Simplified Chinese, like the programs' own: the buttons of message boxes
// (是, 否, 确定, 取消) and the file and folder dialogs. Installs Qt's translation on the running
// application and returns it (owned by the application); nullptr when it is not installed on
// this system, and Qt's texts stay English.
QTranslator *installQtTranslations();
