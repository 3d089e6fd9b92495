/*
 * Splits speech markup into runs of plain text, each carrying the voice, rate and volume in force.
 * parse() scans the text once: characters collect in a pending buffer, and each tag first flushes
 * that buffer as a run, then changes one of three stacks. Neighbouring runs with equal settings
 * are merged. attributesOf(), decodeEntities(), toRange() and voiceChoiceOf() turn tag bodies into
 * values, and holdsChinese() tells whether a text holds characters from CJK blocks.
 */
#include "platform/SpeechEngineMarkup.h"

#include <QHash>

#include <algorithm>

namespace {

QString decodeEntities(QStringView text)
{
    // Text without an '&' is returned as it is, without a scan.
    if (!text.contains(u'&'))
        return text.toString();
    static const QHash<QString, QChar> named = {
        { u"lt"_qs, u'<' },
        { u"gt"_qs, u'>' },
        { u"amp"_qs, u'&' },
        { u"quot"_qs, u'"' },
        { u"apos"_qs, u'\'' },
    };
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype end = text[i] == u'&' ? text.indexOf(u';', i + 1) : -1;
        // An '&' with no ';' within ten characters after it is kept as a plain character.
        if (end < 0 || end - i > 10) {
            out += text[i];
            continue;
        }
        const QStringView name = text.sliced(i + 1, end - i - 1);
        bool ok = false;
        char32_t code = 0;
        if (name.startsWith(u"#x") || name.startsWith(u"#X"))
            code = name.sliced(2).toUInt(&ok, 16);
        else if (name.startsWith(u'#'))
            code = name.sliced(1).toUInt(&ok, 10);
        // Numeric references are tried first: "&#60;" and "&#x3C;" both give '<'. A code of 0 or
        // above 0x10FFFF falls through to the named table.
        if (ok && code > 0 && code <= 0x10FFFF) {
            out += QString::fromUcs4(&code, 1);
        } else if (const auto it = named.constFind(name.toString()); it != named.cend()) {
            out += *it;
        } else {
            // An unknown name such as "&nbsp;" keeps its '&', and the characters after it are
            // copied one by one on later steps.
            out += text[i];
            continue;
        }
        i = end;
    }
    return out;
}

// name="value" or name='value' pairs; names in lower case.
QHash<QString, QString> attributesOf(QStringView body)
{
    QHash<QString, QString> attributes;
    qsizetype i = 0;
    while (i < body.size()) {
        // Anything up to the next letter is skipped, such as the trailing '/' of an empty tag. A
        // value without quotes is not taken, and scanning resumes at its next letter.
        while (i < body.size() && !body[i].isLetter())
            ++i;
        const qsizetype nameStart = i;
        while (
            i < body.size() && (body[i].isLetterOrNumber() || body[i] == u'-' || body[i] == u'_'))
            ++i;
        const QString name = body.sliced(nameStart, i - nameStart).toString().toLower();
        while (i < body.size() && body[i].isSpace())
            ++i;
        // A name with no '=' after it is dropped.
        if (i >= body.size() || body[i] != u'=')
            continue;
        ++i;
        while (i < body.size() && body[i].isSpace())
            ++i;
        if (i >= body.size())
            break;
        const QChar quote = body[i];
        if (quote != u'"' && quote != u'\'')
            continue;
        const qsizetype valueEnd = body.indexOf(quote, i + 1);
        if (valueEnd < 0)
            break;
        // A repeated name keeps its last value, and each value has its entities decoded.
        attributes.insert(name, decodeEntities(body.sliced(i + 1, valueEnd - i - 1)));
        i = valueEnd + 1;
    }
    return attributes;
}

int toRange(const QString &text, int low, int high, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Example: " 15 " with a range of -10..10 gives 10, and "fast" gives the fallback.
    return ok ? std::clamp(value, low, high) : fallback;
}

struct VoiceChoice
{
    QString name;
    QString language;
};

// "name=VW Kate;language=409": keys without regard to case, values trimmed.
VoiceChoice voiceChoiceOf(const QString &attribute, VoiceChoice current)
{
    VoiceChoice choice;
    for (const QString &item : attribute.split(u';')) {
        const qsizetype equals = item.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString key = item.left(equals).trimmed().toLower();
        const QString value = item.mid(equals + 1).trimmed();
        if (key == u"name")
            choice.name = value;
        else if (key == u"language")
            choice.language = value;
    }
    // A choice with neither key keeps the current voice; one with only a language clears the name.
    return choice.name.isEmpty() && choice.language.isEmpty() ? current : choice;
}

} // namespace

QList<SpeechEngineMarkup::Run> SpeechEngineMarkup::parse(const QString &markup)
{
    // One stack per kind of tag, so that a closing tag undoes only its own kind.
    QList<int> rates { 0 };
    // The last entry of each stack is what is in force, and the base entries (rate 0, volume 100,
    // no voice named) are never popped.
    QList<int> volumes { 100 };
    QList<VoiceChoice> voices { VoiceChoice() };

    QList<Run> runs;
    QString pending;
    const auto flush = [&] {
        if (pending.isEmpty())
            return;
        Run run { voices.last().name, voices.last().language, rates.last(), volumes.last(),
            decodeEntities(pending) };
        pending.clear();
        // Merging keeps tags that change nothing from splitting the text: "a<rate absspeed="0"/>b"
        // gives the single run "ab".
        if (!runs.isEmpty()) {
            Run &last = runs.last();
            if (last.voiceName == run.voiceName && last.voiceLanguage == run.voiceLanguage
                && last.rate == run.rate && last.volume == run.volume) {
                last.text += run.text;
                return;
            }
        }
        runs << run;
    };
    // An empty tag changes the value for the rest of the text, an opening tag until it closes.
    const auto apply = [](auto &stack, auto value, bool empty) {
        if (empty)
            stack.last() = value;
        else
            stack << value;
    };

    const qsizetype n = markup.size();
    qsizetype i = 0;
    while (i < n) {
        if (markup[i] != u'<') {
            pending += markup[i++];
            continue;
        }
        // A comment is skipped up to its "-->", or to the end of the text when it is never closed.
        if (QStringView(markup).sliced(i).startsWith(u"<!--")) {
            const qsizetype end = markup.indexOf(u"-->", i + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        const qsizetype close = markup.indexOf(u'>', i + 1);
        const QStringView body = close < 0
            ? QStringView()
            : QStringView(markup).sliced(i + 1, close - i - 1).trimmed();
        // A '<' with no '>' after it, or whose body starts with something like a digit, stays as
        // text: "1 <2> 3" is spoken whole.
        const bool looksLikeTag = !body.isEmpty()
            && (body[0].isLetter() || body[0] == u'/' || body[0] == u'?' || body[0] == u'!');
        if (!looksLikeTag) {
            pending += markup[i++];
            continue;
        }
        flush();
        i = close + 1;

        const bool closing = body.startsWith(u'/');
        // Closing is tested first, so "</rate/>" counts as a closing tag.
        const bool empty = body.endsWith(u'/');
        const QStringView inner = body.sliced(closing ? 1 : 0);
        qsizetype nameEnd = 0;
        while (
            nameEnd < inner.size() && (inner[nameEnd].isLetterOrNumber() || inner[nameEnd] == u':'))
            ++nameEnd;
        const QString name = inner.first(nameEnd).toString().toLower();

        if (closing) {
            // A closing tag pops only when more than the base is on its stack, so a stray
            // "</rate>" changes nothing; unknown closing tags are ignored.
            if (name == u"rate" && rates.size() > 1)
                rates.removeLast();
            else if (name == u"volume" && volumes.size() > 1)
                volumes.removeLast();
            else if (name == u"voice" && voices.size() > 1)
                voices.removeLast();
            continue;
        }
        const QHash<QString, QString> attributes = attributesOf(inner.sliced(nameEnd));
        if (name == u"rate") {
            int rate = rates.last();
            if (attributes.contains(u"absspeed"_qs))
                rate = toRange(attributes.value(u"absspeed"_qs), -10, 10, rate);
            else if (attributes.contains(u"speed"_qs))
                rate = std::clamp(
                    rate + toRange(attributes.value(u"speed"_qs), -20, 20, 0), -10, 10);
            apply(rates, rate, empty);
        } else if (name == u"volume") {
            // A missing or non-numeric level keeps the current volume but still pushes it, so the
            // matching close pops the right entry.
            apply(volumes, toRange(attributes.value(u"level"_qs), 0, 100, volumes.last()), empty);
        } else if (name == u"voice") {
            VoiceChoice choice = voices.last();
            if (attributes.contains(u"optional"_qs))
                choice = voiceChoiceOf(attributes.value(u"optional"_qs), choice);
            // required is applied after optional, so it wins when both name a voice.
            if (attributes.contains(u"required"_qs))
                choice = voiceChoiceOf(attributes.value(u"required"_qs), choice);
            apply(voices, choice, empty);
        }
    }
    // Text after the last tag becomes the final run.
    flush();
    return runs;
}

bool SpeechEngineMarkup::holdsChinese(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        // The ranges cover the CJK ideographs (0x3400 to 0x9FFF and 0xF900 to 0xFAFF), CJK symbols
        // and punctuation, and the halfwidth and fullwidth forms, so a text whose only such
        // character is a fullwidth comma counts as Chinese.
        return (c >= u'\x3400' && c <= u'\x9FFF') || (c >= u'\xF900' && c <= u'\xFAFF')
            || (c >= u'\x3000' && c <= u'\x303F') || (c >= u'\xFF00' && c <= u'\xFFEF');
    });
}
