/*
 * Reads JSON word lists into import entries. read parses the whole text, or else each line as its
 * own object; wordObjects then picks the array of word objects, and wordKeyOf picks the key that
 * holds the headwords. For each object, walk descends through nested objects and arrays and fills
 * one Found, sorting each string by the keys above it into meanings, other Chinese, phonetics,
 * sentence and translation. lineOf maps each word back to its line through a shared TextPlace that
 * only moves forward, so objects are visited in the order they stand in the text. Objects without
 * a headword or a meaning go to notUnderstood.
 */
#include "wordlists/JsonWordList.h"

#include "wordlists/EnglishText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace EnglishText;

namespace JsonWordList {

namespace {

// Each part is matched as written against the lowered key, so parts are given in lower case. Any
// substring counts: "tran" hits "tranCn".
bool keyHas(const QString &key, std::initializer_list<const char *> parts)
{
    const QString lower = key.toLower();
    for (const char *part : parts) {
        if (lower.contains(QLatin1String(part)))
            return true;
    }
    return false;
}

bool isSentenceKey(const QString &key)
{
    return keyHas(key, { "sentence", "example", "sample", "sen", "eg" }) || key.contains(u"例句");
}

// Parts of an entry that hold Chinese but are not its meaning.
bool isOtherKey(const QString &key)
{
    return keyHas(key,
               { "phrase", "syno", "rel", "rem", "exam", "question", "choice", "answer", "deriv",
                   "antonym", "note", "tip", "memory" })
        || key.contains(u"短语") || key.contains(u"同义") || key.contains(u"记忆");
}

bool isMeaningKey(const QString &key)
{
    return keyHas(key,
               { "tran", "mean", "def", "cn", "chinese", "zh", "explain", "paraphrase", "interpret",
                   "gloss", "definition" })
        || key.contains(u"释义") || key.contains(u"中文") || key.contains(u"词义")
        || key.contains(u"意思") || key.contains(u"翻译");
}

bool isPhoneticsKey(const QString &key)
{
    return keyHas(key, { "phon", "ipa", "symbol", "pron" }) || key.contains(u"音标");
}

// Short names must equal the whole lowered key, while the longer spellings may stand anywhere
// inside it.
bool isPartOfSpeechKey(const QString &key)
{
    const QString lower = key.toLower();
    return lower == u"pos" || lower == u"type" || lower.contains(u"partofspeech")
        || lower.contains(u"part_of_speech") || lower == u"wordtype" || lower == u"cixing"
        || key == u"词性";
}

// Collects one entry's parts over a whole walk. The first sentence and the first translation are
// kept, and a first phonetics can be replaced once by an American one.
struct Found
{
    QStringList meanings; // under a meaning's key
    QStringList otherChinese; // elsewhere, outside sentences and phrases
    QString phonetics;
    bool phoneticsAmerican = false;
    QString sentence;
    QString translation;
};

QString partOfSpeechText(const QString &pos)
{
    return simplified(pos);
}

// meaningPath and sentencePath stay true below a meaning or sentence key, so a string's role comes
// from any key above it. Phonetics are recognised only by the nearest key, which array items
// inherit. top is true just for the entry object, where the word key is skipped.
void walk(const QJsonValue &value, const QString &key, bool meaningPath, bool sentencePath,
    const QString &wordKey, bool top, Found *found)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        // A part of speech beside a meaning at one level: {"pos": "n", "tranCn": "苹果"}.
        QString pos;
        // The part of speech is read before the other keys because object iteration may reach it
        // after the meaning. The last string-valued one at this level wins.
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (isPartOfSpeechKey(it.key()) && it.value().isString())
                pos = partOfSpeechText(it.value().toString());
        }
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (top && it.key() == wordKey)
                continue;
            if (isPartOfSpeechKey(it.key()) && it.value().isString())
                continue;
            if (isOtherKey(it.key()) && !isMeaningKey(it.key()))
                continue;
            // Only the first meaning added under one child gets the part of speech, and then pos
            // is cleared: {"pos":"n","tranCn":["苹果","果"]} gives "n 苹果" and "果".
            const qsizetype before = found->meanings.size();
            walk(it.value(), it.key(), meaningPath || isMeaningKey(it.key()),
                sentencePath || isSentenceKey(it.key()), wordKey, false, found);
            if (!pos.isEmpty() && found->meanings.size() > before) {
                found->meanings[before] = pos + u' ' + found->meanings[before];
                pos.clear();
            }
        }
        return;
    }
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            walk(item, key, meaningPath, sentencePath, wordKey, false, found);
        return;
    }
    if (!value.isString())
        return;
    const QString text = simplified(value.toString());
    if (text.isEmpty())
        return;
    // Under a sentence key, the first string with Chinese becomes the translation. The first
    // English string that holds a blank becomes the sentence, and a one-word string is dropped.
    if (sentencePath) {
        if (holdsHan(text)) {
            if (found->translation.isEmpty())
                found->translation = text;
        } else if (found->sentence.isEmpty() && text.contains(u' ') && holdsEnglishLetter(text)) {
            found->sentence = text;
        }
        return;
    }
    if (isPhoneticsKey(key) && !holdsHan(text)) {
        // The American transcription before others, as the voices speak American English.
        const bool american = key.toLower().startsWith(u"us") || key.toLower().contains(u"am");
        if (found->phonetics.isEmpty() || (american && !found->phoneticsAmerican)) {
            found->phoneticsAmerican = american;
            QString inner = text;
            // When the text starts with [ or /, its first and last characters are dropped:
            // "[ˈæpl]" gives "ˈæpl".
            if (inner.size() >= 2 && (inner.front() == u'[' || inner.front() == u'/'))
                inner = inner.sliced(1, inner.size() - 2);
            found->phonetics = inner.trimmed();
        }
        return;
    }
    // Strings without Chinese under other keys are ignored. Chinese strings go to meanings on a
    // meaning path and to otherChinese elsewhere.
    if (!holdsHan(text))
        return;
    (meaningPath ? found->meanings : found->otherChinese) << text;
}

// The array of word objects: the top value, or the largest array of objects inside it.
QJsonArray wordObjects(const QJsonValue &value)
{
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        int objects = 0;
        for (const QJsonValue &item : array)
            objects += item.isObject();
        // An array counts when at least half its items are objects: 3 objects of 5 gives 6 >= 5.
        // Otherwise every nested value is searched, and the largest qualifying array wins; the
        // first one found wins on equal size.
        if (objects > 0 && objects * 2 >= array.size())
            return array;
    }
    QJsonArray best;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QJsonArray inner = wordObjects(it.value());
            if (inner.size() > best.size())
                best = inner;
        }
    } else if (value.isArray()) {
        for (const QJsonValue &item : value.toArray()) {
            const QJsonArray inner = wordObjects(item);
            if (inner.size() > best.size())
                best = inner;
        }
    }
    return best;
}

// The key whose string values are English headwords most often; named keys win a tie.
QString wordKeyOf(const QJsonArray &objects)
{
    // Each plausible headword value adds 2 to its key, leaving out phonetics and part-of-speech
    // keys. A named key adds 1 once, so it wins only on equal counts: 11 against 10 for another
    // key found in five objects each. Other ties keep whichever key the hash yields first.
    QHash<QString, int> counts;
    for (const QJsonValue &item : objects) {
        const QJsonObject object = item.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.value().isString() && isPlausibleHeadword(simplified(it.value().toString()))
                && !isPhoneticsKey(it.key()) && !isPartOfSpeechKey(it.key()))
                counts[it.key()] += 2;
        }
    }
    QString best;
    int bestCount = 0;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        const bool named = keyHas(it.key(), { "word", "head", "english", "term", "en", "name" });
        const int count = it.value() + (named ? 1 : 0);
        if (count > bestCount) {
            best = it.key();
            bestCount = count;
        }
    }
    return best;
}

// Where in the text entries were last looked for, and the line there.
struct TextPlace
{
    // Searching resumes here, so a word that also occurs earlier in the text is not matched again.
    qsizetype at = 0;
    qsizetype counted = 0; // newlines are counted up to here
    int line = 1; // the line at `counted`
};

// The line an entry starts on: where its word first stands as a JSON string after the place of
// the last one, or its object's opening brace when that is on a line before it. 0 when the word
// is not found. Newlines are counted once over the whole text.
int lineOf(const QString &text, const QString &word, TextPlace *place)
{
    // The word is serialised as a one-element JSON array with the brackets cut off. This gives the
    // word quoted and escaped the way compact JSON writes it, e.g. "apple" with its quotes.
    const QString quoted
        = QString::fromUtf8(QJsonDocument(QJsonArray { word }).toJson(QJsonDocument::Compact))
              .mid(1)
              .chopped(1);
    const qsizetype at = text.indexOf(quoted, place->at);
    if (at < 0)
        return 0;
    place->at = at + quoted.size();
    const qsizetype brace = text.lastIndexOf(u'{', at);
    const qsizetype start
        = brace >= place->counted && QStringView(text).sliced(brace, at - brace).count(u'"') <= 2
        ? brace
        : at;
    // Only the new stretch from counted to start is scanned. start never falls before counted,
    // because the word is found at or after the last place, which lies past counted.
    place->line
        += int(QStringView(text).sliced(place->counted, start - place->counted).count(u'\n'));
    place->counted = start;
    return place->line;
}

} // namespace

WordListReading read(const QStringList &lines)
{
    WordListReading reading;
    reading.format = WordListFormat::Json;
    // The lines are joined with newlines so that the newlines lineOf counts match the input's line
    // numbers.
    const QString text = lines.join(u'\n');
    QJsonArray objects;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError) {
        objects = wordObjects(
            document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
        // {"apple": "苹果", "pear": "梨"}
        if (objects.isEmpty() && document.isObject()) {
            const QJsonObject map = document.object();
            for (auto it = map.begin(); it != map.end(); ++it) {
                if (it.value().isString())
                    objects.append(QJsonObject { { QStringLiteral("word"), it.key() },
                        { QStringLiteral("meaning"), it.value() } });
            }
        }
    } else {
        // One object a line.
        for (const QString &line : lines) {
            const QString trimmed = line.trimmed();
            if (trimmed.isEmpty())
                continue;
            // As JSON Lines, any non-empty line that is not an object ends the reading with no
            // entries at all.
            const QJsonDocument one = QJsonDocument::fromJson(trimmed.toUtf8(), &error);
            if (error.error != QJsonParseError::NoError || !one.isObject())
                return reading;
            objects.append(one.object());
        }
    }
    if (objects.isEmpty())
        return reading;

    const QString wordKey = wordKeyOf(objects);
    TextPlace place;
    for (const QJsonValue &item : std::as_const(objects)) {
        const QJsonObject object = item.toObject();
        const QString word = simplified(object.value(wordKey).toString());
        const int line
            = word.isEmpty() ? 0 : lineOf(text, object.value(wordKey).toString(), &place);
        Found found;
        walk(object, QString(), false, false, wordKey, true, &found);
        // Chinese under a meaning key is preferred. Without any, all other Chinese found outside
        // sentence and other keys is joined instead.
        const QStringList meanings = found.meanings.isEmpty() ? found.otherChinese : found.meanings;
        ImportEntry entry { word, meanings.join(u' ').simplified(),
            found.sentence + found.translation, found.phonetics, line };
        const QString shown
            = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)).left(80);
        const QString fault = headwordFault(word);
        // The word is checked before the meaning, so an object lacking both is reported as having
        // no English word.
        if (word.isEmpty() || !fault.isEmpty()) {
            reading.notUnderstood.append(
                { line, word.isEmpty() ? QStringLiteral("没有英文单词") : fault, shown });
            continue;
        }
        if (entry.meaning.isEmpty()) {
            reading.notUnderstood.append({ line, QStringLiteral("没有中文词意"), shown });
            continue;
        }
        reading.entries << entry;
    }
    return reading;
}

} // namespace JsonWordList
