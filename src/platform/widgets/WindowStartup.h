#pragma once

// What every window program does once its QApplication exists: Qt's own texts in Simplified
// Chinese (see installQtTranslations) and Han characters in their Simplified Chinese glyph forms,
// which under a C or English locale would otherwise be drawn in Japanese ones.
void setUpWindowTexts();
