#pragma once

#include <QList>
#include <QString>

// The speech markup split into runs of text that share one voice, rate and volume.
//
// Understood: <rate absspeed="n"> and <rate speed="n"> (relative), -10 to 10;
// <volume level="n">, 0 to 100; <voice required="name=...;language=..."> (the attributes
// optional="..." are read the same way). A tag with content is undone by its closing tag, an
// empty tag (<rate absspeed="3"/>) and a tag never closed hold to the end of the text. Other
// tags, comments and stray closing tags are dropped; a "<" that opens no tag is text.
class SpeechEngineMarkup final
{
public:
    struct Run
    {
        QString voiceName; // empty: none asked for
        QString voiceLanguage; // hexadecimal language id asked for, or empty
        int rate = 0;
        int volume = 100;
        QString text;

        bool operator==(const Run &) const = default;
    };

    static QList<Run> parse(const QString &markup);
    // Whether a run's text is Chinese for choosing its default voice: it holds a Chinese
    // character or Chinese punctuation.
    static bool holdsChinese(const QString &text);
};
