/*
 * Builds speech markup from settings that are read on every call. Each voice stretch starts with a
 * rate tag and a voice tag. maketxt walks the text one code point at a time and inserts the
 * Chinese or English prefix where two-byte characters and Latin letters meet. It adds an inaudible
 * p at switches that need a pause. The other helpers apply the replacement tables and extract the
 * Chinese from meanings and sentences, classifying characters by their GbkCharacterClass codes.
 */
#include "audio/SpeechMarkup.h"

#include "audio/GbkCharacterClass.h"
#include "settings/SettingsStore.h"

using namespace GbkCharacterClass;

namespace {

QString rateTag(int rate)
{
    return u"<rate absspeed=\""_qs + QString::number(rate) + u"\">"_qs;
}

QString voiceTag(const QString &name)
{
    // The stored voice name is trimmed before it goes inside the attribute.
    return u"<voice required=\"name="_qs + name.trimmed() + u"\">"_qs;
}

QString fromCodePoint(char32_t c)
{
    // A code point above the BMP becomes a surrogate pair.
    return QString::fromUcs4(&c, 1);
}

} // namespace

QString SpeechMarkup::englishPrefix() const
{
    return rateTag(m_settings.integer(Setting::EnTTSRate))
        + voiceTag(m_settings.text(Setting::VOICE1));
}

QString SpeechMarkup::chinesePrefix() const
{
    return rateTag(m_settings.integer(Setting::ChTTSRate))
        + voiceTag(m_settings.text(Setting::VOICEC));
}

QString SpeechMarkup::silentSeparator()
{
    return u"<volume level=\"0\">p</volume>"_qs;
}

bool SpeechMarkup::hasChineseVoice() const
{
    return m_settings.text(Setting::VOICEC).trimmed() != NoChineseVoice;
}

QString SpeechMarkup::maketxt(const QString &text) const
{
    const QString english = englishPrefix();
    QString body;
    if (!hasChineseVoice()) {
        // Without a Chinese voice the text passes through unchanged and gets only the English
        // prefix.
        body = text;
    } else {
        const QString chinese = chinesePrefix();
        const QString separator = silentSeparator();
        const QList<uint> characters = text.toUcs4();
        const auto codeAt = [&](qsizetype i) { return code(char32_t(characters.at(i))); };
        // While inside "<...>" no switch is made, so markup already in the text is never split;
        // "<" is marked before the check and ">" is cleared after the character is appended.
        bool inTag = false;
        bool englishMode = true;
        bool chineseMode = false;
        for (qsizetype i = 0; i < characters.size(); ++i) {
            const char32_t c = char32_t(characters.at(i));
            const int cCode = codeAt(i);
            if (c == U'<')
                inTag = true;
            if ((isTwoByte(cCode) || cCode == 0) && englishMode && !inTag) {
                const int p = i >= 1 ? codeAt(i - 1) : 1;
                const int r = i >= 2 ? codeAt(i - 2) : 1;
                // No pause where Chinese follows a letter, a digit or a space after a letter.
                body += chinese;
                // A separator follows the Chinese prefix only when the switch comes after
                // something other than a letter, a digit or a letter plus space. After ", " a
                // pause is added; in "ab中" none is.
                if (!(i == 0 || isLatinLetter(p) || isDigit(p) || (p == 32 && isLatinLetter(r))))
                    body += separator;
                englishMode = false;
                chineseMode = true;
            } else if (isLatinLetter(cCode) && chineseMode && !inTag) {
                body += english;
                // Switching back to English adds a pause unless the letter directly follows a
                // two-byte character.
                if (!(i >= 1 && isTwoByte(codeAt(i - 1))))
                    body += separator;
                chineseMode = false;
                englishMode = true;
            }
            body += fromCodePoint(c);
            if (c == U'>')
                inTag = false;
        }
    }
    // A body that already opens with a voice tag is kept as is. Otherwise the English prefix
    // leads, even when a Chinese prefix follows at once.
    return body.startsWith(u"<voice"_qs) ? body : english + body;
}

QString SpeechMarkup::ApplyReplacements(const QString &text, bool withPartOfSpeech) const
{
    // The word table is applied first, and the part-of-speech table then works on its output.
    QString result = m_settings.wordTable().apply(text);
    // A list of one pair is left out: stored without a second item, its one pair carries the
    // list's closing ";" inside its replace text.
    if (withPartOfSpeech && m_settings.isOn(Setting::WLC)
        && m_settings.partOfSpeechTable().pairs().size() > 1)
        result = m_settings.partOfSpeechTable().apply(result);
    return result;
}

QString SpeechMarkup::MeaningChineseText(const QString &text)
{
    QString result;
    // "abc中文de文" becomes "中文。文": the run "de" after Chinese becomes one "。", the leading "abc" is
    // dropped, and nothing is added at the end.
    bool afterChinese = false;
    for (const char32_t c : text.toUcs4()) {
        if (isTwoByte(code(c))) {
            result += fromCodePoint(c);
            afterChinese = true;
        } else if (afterChinese) {
            result += u'。';
            afterChinese = false;
        }
    }
    return result;
}

QString SpeechMarkup::TranslationText(const QString &text)
{
    QString result;
    // A Latin letter ends a Chinese stretch. The characters that follow two-byte ones are kept
    // only until the next letter, so "say 你好 ok" keeps "你好 ".
    bool inChinese = false;
    for (const char32_t c : text.toUcs4()) {
        const int cCode = code(c);
        if (isLatinLetter(cCode)) {
            inChinese = false;
        } else if (isTwoByte(cCode)) {
            inChinese = true;
            result += fromCodePoint(c);
        } else if (cCode > 0 && inChinese) {
            result += fromCodePoint(c);
        }
    }
    return result;
}
