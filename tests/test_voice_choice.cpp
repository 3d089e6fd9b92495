// Which voices the English and the Chinese voice settings stand for.

#include "settings/VoiceChoice.h"

#include <QTest>

namespace {

// These are the voice names the settings are compared with. The second value of each SpeechVoice
// pairs 809 with British, 804 with both Chinese voices and 409 with American English.
const QString English = u"English (America)"_qs;
const QString British = u"English (Great Britain)"_qs;
const QString Pinyin = u"Chinese (Mandarin, latin as Pinyin)"_qs;
const QString Mandarin = u"Chinese (Mandarin)"_qs;

// Listed in this order: a Mandarin voice that is not the default first, then the defaults.
const QList<SpeechVoice> Voices = { { British, u"809"_qs }, { Mandarin, u"804"_qs },
    { English, u"409"_qs }, { Pinyin, u"804"_qs } };

} // namespace

class VoiceChoiceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void englishVoice_data()
    {
        QTest::addColumn<QList<SpeechVoice>>("voices");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("platformDefault");
        QTest::addColumn<QString>("chosen");
        // Each row is the listed voices, the stored setting, the platform's default name and the
        // expected choice.
        QTest::newRow("stored and listed") << Voices << British << English << British;
        // Blanks around the stored name are trimmed before it is matched.
        QTest::newRow("stored with blanks")
            << Voices << u" %1 "_qs.arg(British) << English << British;
        // A stored Chinese voice is kept for English, while the Chinese setting rejects a stored
        // English voice.
        QTest::newRow("a Chinese voice may read English") << Voices << Pinyin << English << Pinyin;
        // Nothing stored, or a stored name not listed, falls back to the platform default when
        // that one is listed.
        QTest::newRow("nothing stored") << Voices << QString() << English << English;
        QTest::newRow("stored voice gone") << Voices << u"VW Kate"_qs << English << English;
        // When neither is listed, British is chosen, the first entry of Voices.
        QTest::newRow("no default either") << Voices << QString() << u"VW Paul"_qs << British;
        // With no voices, the result is an empty string.
        QTest::newRow("no voices at all")
            << QList<SpeechVoice>() << QString() << English << QString();
    }
    void englishVoice()
    {
        QFETCH(QList<SpeechVoice>, voices);
        QFETCH(QString, stored);
        QFETCH(QString, platformDefault);
        QFETCH(QString, chosen);
        QCOMPARE(VoiceChoice::englishVoice(voices, stored, platformDefault), chosen);
    }

    void chineseVoice_data()
    {
        const QList<SpeechVoice> englishOnly = { { British, u"809"_qs }, { English, u"409"_qs } };
        QTest::addColumn<QList<SpeechVoice>>("voices");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("platformDefault");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("stored and listed") << Voices << Mandarin << Pinyin << Mandarin;
        QTest::newRow("stored: none wanted")
            << Voices << VoiceChoice::NoChineseVoice << Pinyin << VoiceChoice::NoChineseVoice;
        QTest::newRow("nothing stored") << Voices << QString() << Pinyin << Pinyin;
        QTest::newRow("stored voice gone") << Voices << u"VW Wang"_qs << Pinyin << Pinyin;
        QTest::newRow("stored voice is not Chinese") << Voices << English << Pinyin << Pinyin;
        // The default is not Chinese, so Mandarin is chosen. It comes before Pinyin in Voices.
        QTest::newRow("default is not Chinese") << Voices << QString() << English << Mandarin;
        // When no Chinese voice is listed at all, the result is NoChineseVoice rather than an
        // English voice.
        QTest::newRow("no Chinese voice")
            << englishOnly << QString() << English << VoiceChoice::NoChineseVoice;
    }
    void chineseVoice()
    {
        QFETCH(QList<SpeechVoice>, voices);
        QFETCH(QString, stored);
        QFETCH(QString, platformDefault);
        QFETCH(QString, chosen);
        QCOMPARE(VoiceChoice::chineseVoice(voices, stored, platformDefault), chosen);
    }
};

QTEST_GUILESS_MAIN(VoiceChoiceTest)
#include "test_voice_choice.moc"
