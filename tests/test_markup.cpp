/*
 * Checks the speech markup helpers against an in-memory SettingsStore: GbkCharacterClass::code
 * classifies a character by its code-page-936 value, and SpeechMarkup wraps runs of English and
 * Chinese in rate and voice tags from the settings, applies the replacement lists and pulls the
 * Chinese parts out of meanings and example sentences. makeSettings gives every test the same
 * voices, rates and lists, and E, C and S spell the English prefix, Chinese prefix and silent
 * separator those settings yield, so expected markup is written by joining them with text.
 */
#include "audio/GbkCharacterClass.h"
#include "audio/SpeechMarkup.h"
#include "settings/SettingsStore.h"

#include <QHash>
#include <QTest>

namespace {

// Settings kept in memory.
class MemoryKey final : public SettingsBackend
{
public:
    // Starts from the given name-value pairs; write never fails and isOpen is always true.
    explicit MemoryKey(QHash<QString, QString> values = {})
        : m_values(std::move(values))
    { }
    std::optional<QString> read(const QString &name) const override
    {
        // Names match regardless of case, found by a linear scan over the pairs.
        for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return it.value();
        return std::nullopt;
    }
    bool write(const QString &name, const QString &text) override
    {
        m_values.insert(name, text);
        return true;
    }
    bool isOpen() const override { return true; }

private:
    QHash<QString, QString> m_values;
};

std::unique_ptr<SettingsStore> makeSettings(const QString &partOfSpeechList)
{
    // The main key carries the replacement lists, SLCtext for words and WLCtext for the
    // part-of-speech list under test; the second backend starts empty.
    auto mainKey = std::make_unique<MemoryKey>(QHash<QString, QString> {
        { u"SLCtext"_qs, u"sb.=somebody;sth.=something;"_qs },
        { u"WLCtext"_qs, partOfSpeechList },
    });
    auto settings
        = std::make_unique<SettingsStore>(std::move(mainKey), std::make_unique<MemoryKey>());
    // Reads both lists from the main key before any replacement is asked for.
    settings->readReplacementLists();
    // The spaces around the name do not reach the markup: E names the voice without them.
    settings->setText(Setting::VOICE1, u" English (America) "_qs);
    settings->setText(Setting::VOICEC, u"VW Wang"_qs);
    settings->setText(Setting::EnTTSRate, u"3"_qs);
    settings->setText(Setting::ChTTSRate, u"-2"_qs);
    settings->setOn(Setting::WLC, true);
    return settings;
}

// The English prefix these settings produce: rate 3, voice English (America).
const QString E = u"<rate absspeed=\"3\"><voice required=\"name=English (America)\">"_qs;
const QString C = u"<rate absspeed=\"-2\"><voice required=\"name=VW Wang\">"_qs;
// The silent separator, a volume-0 "p", which maketxt puts after some language switches.
const QString S = u"<volume level=\"0\">p</volume>"_qs;

} // namespace

class MarkupTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SettingsStore> m_settings
        = makeSettings(u"adv.=副词;v.=动词;pron.=代词;n.=名词;"_qs);

private Q_SLOTS:
    // GBK double-byte characters yield their two bytes read as a signed 16-bit number, hence
    // negative; single-byte ones yield their byte; characters code page 936 cannot write yield 63,
    // the code of '?'.
    void characterClasses_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("code");
        QTest::newRow("Chinese") << u"中"_qs << int(qint16(0xD6D0));
        QTest::newRow("full-width comma") << u"，"_qs << int(qint16(0xA3AC));
        QTest::newRow("ideographic full stop") << u"。"_qs << int(qint16(0xA1A3));
        QTest::newRow("letter") << u"a"_qs << 97;
        QTest::newRow("space") << u" "_qs << 32;
        QTest::newRow("euro, one byte in code page 936") << u"€"_qs << 128;
        QTest::newRow("trade mark, not in GBK") << u"™"_qs << 63;
        QTest::newRow("emoji") << u"😀"_qs << 63;
    }
    void characterClasses()
    {
        QFETCH(QString, character);
        QFETCH(int, code);
        // Only the first code point is classified, so the emoji is passed whole, not as a
        // surrogate half.
        QCOMPARE(GbkCharacterClass::code(character.toUcs4().first()), code);
    }

    void maketxt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("markup");
        // The output always opens with E; a Chinese character switches to C and a following
        // English letter switches back.
        QTest::newRow("apple 苹果") << u"apple 苹果"_qs << E + u"apple "_qs + C + u"苹果"_qs;
        QTest::newRow("苹果, apple")
            << u"苹果, apple"_qs << E + C + u"苹果, "_qs + E + S + u"apple"_qs;
        QTest::newRow("no Chinese") << u"hello world, 42!"_qs << E + u"hello world, 42!"_qs;
        // Even empty text gets the English prefix.
        QTest::newRow("empty") << QString() << E;
        QTest::newRow("after a digit") << u"2个"_qs << E + u"2"_qs + C + u"个"_qs;
        // S follows a switch after a full stop, a parenthesis or a digit and a space, but not
        // straight after a digit or after a letter and a space.
        QTest::newRow("after a full stop") << u"n.苹果"_qs << E + u"n."_qs + C + S + u"苹果"_qs;
        QTest::newRow("after a parenthesis") << u"(苹果)"_qs << E + u"("_qs + C + S + u"苹果)"_qs;
        QTest::newRow("after a space after a digit")
            << u"apple 3 苹果"_qs << E + u"apple 3 "_qs + C + S + u"苹果"_qs;
        QTest::newRow("letter right after Chinese")
            << u"苹果apple"_qs << E + C + u"苹果"_qs + E + u"apple"_qs;
        QTest::newRow("full-width punctuation is Chinese")
            << u"apple，good"_qs << E + u"apple"_qs + C + u"，"_qs + E + u"good"_qs;
        QTest::newRow("markup in the text is copied, letters inside tags never switch")
            << u"苹果<volume level=\"0\">p</volume>"_qs
            << E + C + u"苹果<volume level=\"0\">"_qs + E + S + u"p</volume>"_qs;
        QTest::newRow("Chinese inside a tag never switches")
            << u"a<voice required=\"name=中文\">b"_qs << E + u"a<voice required=\"name=中文\">b"_qs;
        // ™ and 😀 count as '?', which belongs to neither language, so they switch nothing and stay
        // in the run around them.
        QTest::newRow("characters GBK cannot write count as ?")
            << u"apple™苹果😀apple"_qs
            << E + u"apple™"_qs + C + S + u"苹果😀"_qs + E + S + u"apple"_qs;
    }
    void maketxt()
    {
        QFETCH(QString, text);
        QFETCH(QString, markup);
        QCOMPARE(SpeechMarkup(*m_settings).maketxt(text), markup);
    }

    void withoutChineseVoiceEverythingIsEnglish()
    {
        // An empty part-of-speech list, since only the voices matter here.
        auto settings = makeSettings({});
        settings->setText(Setting::VOICEC, u"(No Chinese Voice)"_qs);
        const SpeechMarkup markup(*settings);
        QVERIFY(!markup.hasChineseVoice());
        // With no Chinese voice nothing switches: the whole text follows E.
        QCOMPARE(markup.maketxt(u"苹果, apple"_qs), E + u"苹果, apple"_qs);
        const QString tagged = u"<voice required=\"name=X\">苹果"_qs;
        // Text that already carries a voice tag comes back untouched, without even the English
        // prefix.
        QCOMPARE(markup.maketxt(tagged), tagged);
    }

    void prefixesFollowTheLiveSettings()
    {
        auto settings = makeSettings({});
        // The markup is built before the settings change, so it has to read them at each call.
        const SpeechMarkup markup(*settings);
        settings->setText(Setting::EnTTSRate, u"-7"_qs);
        settings->setText(Setting::VOICE1, u"English (Great Britain)"_qs);
        QCOMPARE(markup.englishMarkup(u"somebody"_qs),
            u"<rate absspeed=\"-7\"><voice required=\"name=English (Great Britain)\">somebody"_qs);
        settings->setText(Setting::ChTTSRate, u"10"_qs);
        QCOMPARE(
            markup.chinesePrefix(), u"<rate absspeed=\"10\"><voice required=\"name=VW Wang\">"_qs);
        QCOMPARE(SpeechMarkup::silentSeparator(), S);
    }

    void replacements_data()
    {
        QTest::addColumn<QString>("partOfSpeechList");
        QTest::addColumn<bool>("wlc");
        QTest::addColumn<bool>("withPartOfSpeech");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString list = u"adv.=副词;v.=动词;pron.=代词;n.=名词;"_qs;
        // The SLC pairs apply on every call; the part-of-speech pairs apply only when WLC is on
        // and withPartOfSpeech is asked for, turning a key into its value between 。 marks.
        QTest::newRow("words only")
            << list << true << false << u"give sb. sth."_qs << u"give somebody something"_qs;
        QTest::newRow("words and parts of speech")
            << list << true << true << u"v. 给 sb."_qs << u"。动词。 给 somebody"_qs;
        // adv. is replaced whole, not its tail by v.
        QTest::newRow("longer key first")
            << list << true << true << u"adv. 很; pron. 他"_qs << u"。副词。 很; 。代词。 他"_qs;
        QTest::newRow("case-sensitive") << list << true << true << u"SB. V."_qs << u"SB. V."_qs;
        QTest::newRow("WLC off") << list << false << true << u"v. 给 sb."_qs
                                 << u"v. 给 somebody"_qs;
        // A list of a single pair is ignored, while the two pairs of the next row are applied.
        QTest::newRow("a list of a single pair is not applied")
            << u"n.=名词;"_qs << true << true << u"n. sb."_qs << u"n. somebody"_qs;
        QTest::newRow("two pairs are")
            << u"n.=名词;v.=动词;"_qs << true << true << u"n. sb."_qs << u"。名词。 somebody"_qs;
    }
    void replacements()
    {
        QFETCH(QString, partOfSpeechList);
        QFETCH(bool, wlc);
        QFETCH(bool, withPartOfSpeech);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        auto settings = makeSettings(partOfSpeechList);
        settings->setOn(Setting::WLC, wlc);
        QCOMPARE(SpeechMarkup(*settings).ApplyReplacements(text, withPartOfSpeech), expected);
    }

    void meaningChineseText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Chinese runs are kept; each later stretch of other text becomes one 。, while text before
        // the first Chinese character is dropped.
        QTest::newRow("example") << u"n. 苹果；苹果树 (fruit)"_qs << u"苹果；苹果树。"_qs;
        QTest::newRow("Chinese only at the end") << u"v. 跑"_qs << u"跑"_qs;
        QTest::newRow("runs between Chinese")
            << u"adj.好的,坏的 a 美的"_qs << u"好的。坏的。美的"_qs;
        QTest::newRow("no Chinese") << u"n. apple"_qs << QString();
        // The emoji counts as a single-byte character and so splits the runs.
        QTest::newRow("unwritable character is single-byte") << u"苹果😀树"_qs << u"苹果。树"_qs;
        QTest::newRow("empty") << QString() << QString();
    }
    void meaningChineseText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(SpeechMarkup::MeaningChineseText(text), expected);
    }

    void translationText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The result starts at the first Chinese character and keeps digits, spaces and
        // punctuation after Chinese.
        QTest::newRow("sentence and translation")
            << u"I like apples. 我喜欢苹果。"_qs << u"我喜欢苹果。"_qs;
        QTest::newRow("digits and spaces after Chinese")
            << u"There are 3 apples. 有 3 个苹果!"_qs << u"有 3 个苹果!"_qs;
        // A letter stops the copy until the next Chinese character, so "apples, " is left out.
        QTest::newRow("a letter ends the stretch")
            << u"我有 2 个 apples, 你呢?"_qs << u"我有 2 个 你呢?"_qs;
        QTest::newRow("no Chinese") << u"Hello, world."_qs << QString();
    }
    void translationText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(SpeechMarkup::TranslationText(text), expected);
    }
};

// No GUI is needed, so only a core application is created.
QTEST_GUILESS_MAIN(MarkupTest)
#include "test_markup.moc"
