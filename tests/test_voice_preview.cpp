// The editor's "T" buttons and voice-file choosers over a started core: what the engine is
// asked to say for each field and for the memory aids, when a recording is played instead,
// where a sentence stretch stops, and what a chooser puts into its box.

#include "AudioFixture.h"
#include "FakePlayer.h"
#include "SessionFixture.h"

#include "voice/VoicePreview.h"

#include <QFile>
#include <QTest>

#include <optional>

namespace {

// Drives the editor's preview buttons and voice-file choosers through a started core. It checks
// three records: what the speech engine was asked to say, what the player was asked to play, and
// what ends up in the editor boxes. StartedPreview builds the fixture, attaches headless parts
// with the engine and player, starts the core, and then sets both voices, their rates and three
// options. As a result, every expected engine text begins with a voice-and-rate prefix such as
// KateRate3, the English voice at rate 3. Each test fills boxes, presses one preview or chooser,
// and compares the records.
const QString KateRate3 = u"<rate absspeed=\"3\"><voice required=\"name=VW Kate\">"_qs;
// Prefix expected before every Chinese text: the Chinese voice set in VOICEC, at the rate 0 set in
// ChTTSRate.
const QString ChineseRate0 = u"<rate absspeed=\"0\"><voice required=\"name=VW Wang\">"_qs;

// Declared so that fixture, speech, player and steps exist before parts is built from them; parts
// is destroyed first, being the last member.
struct StartedPreview
{
    // stores is a bit mask of the fixture's stores; the memory-aid test ors MemoryAids into the
    // word store.
    explicit StartedPreview(int stores = SessionFixture::WordStore)
        : fixture(stores)
    {
        // parts is emplaced in the body, so it is built only after the fixture's folders and the
        // speech engine exist.
        parts.emplace(fixture.folders, speech);
        parts->attachHeadless(steps, &player);
        // Records whether the core came up; every test checks it before going on.
        started = parts->core.start();
        SettingsStore &settings = parts->core.settings();
        // These four values are what the prefixes encode: VOICE1 and EnTTSRate give KateRate3,
        // VOICEC and ChTTSRate give ChineseRate0.
        settings.setText(Setting::VOICE1, u"VW Kate"_qs);
        settings.setText(Setting::EnTTSRate, u"3"_qs);
        settings.setText(Setting::VOICEC, u"VW Wang"_qs);
        settings.setText(Setting::ChTTSRate, u"0"_qs);
        // With ECTTS, MeanAll and WLC off, the meaning preview says only its Chinese part; rows
        // turn WLC or MeanAll on where they need more.
        settings.setOn(Setting::ECTTS, false);
        settings.setOn(Setting::MeanAll, false);
        settings.setOn(Setting::WLC, false);
    }

    VoicePreview &preview() { return parts->core.preview(); }
    SettingsStore &settings() { return parts->core.settings(); }
    PlainEditorBoxes &editor() { return parts->editor; }
    // Creates an empty file in the app folder and returns its full path, so a voice box can name a
    // recording that exists.
    QString file(const QString &name)
    {
        const QString path = fixture.folders.app() + u'/' + name;
        QFile(path).open(QIODevice::WriteOnly);
        return path;
    }

    SessionFixture fixture;
    FakeSpeechEngine speech;
    FakePlayer player;
    SessionSteps steps;
    std::optional<SessionFixture::Parts> parts;
    bool started = false;
};

// The preview button a data row presses; rows carry it as an int and the test casts it back.
enum class Field { Word, Meaning, Sentence, Translation };

// Each case returns the void call it makes, so no case falls through to the next.
void preview(VoicePreview &preview, Field field)
{
    switch (field) {
    case Field::Word:
        return preview.previewWord();
    case Field::Meaning:
        return preview.previewMeaning();
    case Field::Sentence:
        return preview.previewSentence();
    case Field::Translation:
        return preview.previewTranslation();
    }
}

} // namespace

class VoicePreviewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void speechOfEachField_data();
    void speechOfEachField();
    void recordingPlayedInsteadOfSpeech_data();
    void recordingPlayedInsteadOfSpeech();
    void meaningWithMemoryAids_data();
    void meaningWithMemoryAids();
    void sentenceStretchStopsAtItsEnd();
    void chooserTakesOnlySoundFiles_data();
    void chooserTakesOnlySoundFiles();
};

// A row is one field, its box text, setting changes and the exact list of engine calls expected.
void VoicePreviewTest::speechOfEachField_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    // Settings changed from the defaults of StartedPreview, as "name=value".
    QTest::addColumn<QStringList>("options");
    // What reaches the engine; an absent entry means nothing was spoken at all.
    QTest::addColumn<QStringList>("aloud");

    // The word preview runs the replacement list, so "sb." is spoken expanded; the sentence row
    // below keeps it as typed.
    QTest::newRow("word through the replacement list") << int(
        Field::Word) << u"sb."_qs << QStringList() << QStringList { KateRate3 + u"somebody"_qs };
    // With WLC off the part of speech "n. " is dropped and only the Chinese is spoken.
    QTest::newRow("meaning: its Chinese only")
        << int(Field::Meaning) << u"n. 苹果；苹果树"_qs << QStringList()
        << QStringList { ChineseRate0 + u"苹果；苹果树"_qs };
    // With WLC on, the part of speech is spoken as its Chinese entry ahead of the meaning.
    QTest::newRow("meaning with parts of speech read")
        << int(Field::Meaning) << u"n. 苹果；苹果树"_qs << QStringList { u"WLC=1"_qs }
        << QStringList { ChineseRate0 + u"。名词。。苹果；苹果树"_qs };
    // Without a Chinese voice the engine still gets one call, with an empty text, so any speech
    // stops but nothing is said.
    QTest::newRow("meaning without a Chinese voice only silences")
        << int(Field::Meaning) << u"n. 苹果"_qs << QStringList { u"VOICEC=(No Chinese Voice)"_qs }
        << QStringList { QString() };
    QTest::newRow("sentence in English, no replacement list")
        << int(Field::Sentence) << u"Ask sb. now"_qs << QStringList()
        << QStringList { KateRate3 + u"Ask sb. now"_qs };
    QTest::newRow("translation of the sentence")
        << int(Field::Translation) << u"I like apples. 我喜欢苹果。"_qs << QStringList()
        << QStringList { ChineseRate0 + u"我喜欢苹果。"_qs };
    // Unlike the meaning, the translation makes no engine call at all when there is no Chinese
    // voice.
    QTest::newRow("translation without a Chinese voice says nothing")
        << int(Field::Translation) << u"I like apples. 我喜欢苹果。"_qs
        << QStringList { u"VOICEC=(No Chinese Voice)"_qs } << QStringList();
    // A sentence with no Chinese part has no translation, so the engine is never called.
    QTest::newRow("sentence without a translation says nothing")
        << int(Field::Translation) << u"I like apples."_qs << QStringList() << QStringList();
}

void VoicePreviewTest::speechOfEachField()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QStringList, options);
    QFETCH(QStringList, aloud);

    StartedPreview started;
    QVERIFY(started.started);
    // Options are "name=value"; the rows use only WLC and VOICEC, so any other name is treated as
    // VOICEC.
    for (const QString &option : options) {
        const QString name = option.section(u'=', 0, 0);
        const QString value = option.section(u'=', 1);
        const Setting setting = name == u"WLC"_qs ? Setting::WLC : Setting::VOICEC;
        started.settings().setText(setting, value);
    }
    // Sentence and Translation both read the Sentence box, which holds the English and Chinese
    // together.
    const EditorBox box = Field(field) == Field::Word ? EditorBox::Word
        : Field(field) == Field::Meaning              ? EditorBox::Meaning
                                                      : EditorBox::Sentence;
    started.editor().setText(box, text);

    preview(started.preview(), Field(field));
    // The whole list is compared, so both the prefix and the number of engine calls must match.
    QCOMPARE(started.speech.aloud, aloud);
    // No voice box is filled, so playback must not happen.
    QVERIFY(started.player.played.isEmpty());
}

// Pairs each preview with the voice box whose recording replaces its speech.
void VoicePreviewTest::recordingPlayedInsteadOfSpeech_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("voiceBox");
    QTest::newRow("word") << int(Field::Word) << int(EditorBox::WordVoice);
    QTest::newRow("meaning") << int(Field::Meaning) << int(EditorBox::MeaningVoice);
    QTest::newRow("sentence") << int(Field::Sentence) << int(EditorBox::SentenceVoice);
    QTest::newRow("translation") << int(Field::Translation) << int(EditorBox::SentenceMeaningVoice);
}

void VoicePreviewTest::recordingPlayedInsteadOfSpeech()
{
    QFETCH(int, field);
    QFETCH(int, voiceBox);
    StartedPreview started;
    QVERIFY(started.started);
    // All three text boxes are filled, so every field has something to speak when it falls back to
    // speech.
    started.editor().setText(EditorBox::Word, u"apple"_qs);
    started.editor().setText(EditorBox::Meaning, u"苹果"_qs);
    started.editor().setText(EditorBox::Sentence, u"An apple. 一个苹果。"_qs);

    // A box naming a missing file falls back to speech without a word.
    started.editor().setText(EditorBox(voiceBox), started.fixture.folders.app() + u"/gone.mp3"_qs);
    preview(started.preview(), Field(field));
    // Exactly one engine call shows that the missing file led to speech.
    QCOMPARE(started.speech.aloud.size(), 1);
    QVERIFY(started.player.played.isEmpty());

    const QString recording = started.file(u"voice.mp3"_qs);
    // Blanks around the path show that it is trimmed before the file is looked up.
    started.editor().setText(EditorBox(voiceBox), u"  "_qs + recording + u' ');
    preview(started.preview(), Field(field));
    // played holds the trimmed path of the existing file.
    QCOMPARE(started.player.played, recording);
    // Still one call in total: the second preview played and spoke nothing.
    QCOMPARE(started.speech.aloud.size(), 1);
    // Neither the missing file nor the playback raised a prompt.
    QVERIFY(started.parts->prompt.records().isEmpty());
}

// Rows cover the hint and root options alone, together, and together with MeanAll.
void VoicePreviewTest::meaningWithMemoryAids_data()
{
    QTest::addColumn<bool>("hint");
    QTest::addColumn<bool>("root");
    QTest::addColumn<bool>("meanAll");
    QTest::addColumn<QString>("aloud");

    // The hint is the Memorization text of the word's MemWord row, heard after the meaning.
    QTest::newRow("hint") << true << false << false
                          << ChineseRate0 + u"生物学。。助记：生命的学问。"_qs;
    // The root aid is found through RootNo 7 in MemRoot; with MeanAll off only its Chinese is
    // spoken, not the root itself.
    QTest::newRow("root") << false << true << false
                          << ChineseRate0 + u"生物学。。词根：。，生命"_qs;
    // With both aids on, the hint comes before the root.
    QTest::newRow("both") << true << true << false
                          << ChineseRate0 + u"生物学。。助记：生命的学问。。。词根：。，生命"_qs;
    // The whole text in both voices: the root in English.
    QTest::newRow("both, all of the meaning") << true << true << true
                                              << KateRate3 + u"n. "_qs + ChineseRate0
            + u"<volume level=\"0\">p</volume>生物学。\r\n助记：生命的学问。。\r\n词根："_qs
            + KateRate3 + u"bio"_qs + ChineseRate0 + u"，生命"_qs;
    // With neither aid on, only the Chinese meaning is spoken.
    QTest::newRow("neither") << false << false << false << ChineseRate0 + u"生物学"_qs;
}

// The memory aids chosen in the main window are heard after the meaning, as the run adds them.
void VoicePreviewTest::meaningWithMemoryAids()
{
    QFETCH(bool, hint);
    QFETCH(bool, root);
    QFETCH(bool, meanAll);
    // MemoryAids adds the memory-aid store, which the test needs for memoryAidStore to return one.
    StartedPreview started(SessionFixture::WordStore | SessionFixture::MemoryAids);
    QVERIFY(started.started);
    RecordStore *aids = started.parts->core.memoryAidStore();
    QVERIFY(aids);
    // RootNo 7 links this word to the MemRoot row whose Rootno is 7.
    QVERIFY(aids->execute(
        u"INSERT INTO MemWord (word, Memorization, RootNo) VALUES ('biology', '生命的学问', 7)"_qs));
    QVERIFY(aids->execute(
        u"INSERT INTO MemRoot (Rootno, Root, RootChinese) VALUES (7, 'bio', '生命')"_qs));
    started.settings().setOn(Setting::MemAid, hint);
    started.settings().setOn(Setting::MemRoot, root);
    started.settings().setOn(Setting::MeanAll, meanAll);
    // Blanks around the word show it is trimmed before the MemWord lookup.
    started.editor().setText(EditorBox::Word, u" biology "_qs);
    started.editor().setText(EditorBox::Meaning, u"n. 生物学"_qs);

    started.preview().previewMeaning();
    // value(0) gives an empty string when nothing was spoken, so a silent preview fails the
    // compare rather than reading past the list.
    QTEST(started.speech.aloud.value(0), "aloud");
    // Looking up the aids raises no prompt.
    QVERIFY(started.parts->prompt.records().isEmpty());
}

void VoicePreviewTest::sentenceStretchStopsAtItsEnd()
{
    StartedPreview started;
    QVERIFY(started.started);
    FakePlayer &player = started.player;
    VoicePreview &preview = started.preview();
    // A sentence voice file plus start and end times make the sentence preview play part of that
    // file instead of speaking.
    started.editor().setText(EditorBox::SentenceVoice, started.file(u"lesson.mp3"_qs));
    started.editor().setText(EditorBox::StartTime, u"12.3"_qs);
    started.editor().setText(EditorBox::EndTime, u"15.75"_qs);

    preview.previewSentence();
    QVERIFY(player.playing);
    // at is the position the player was sent to, the start time.
    QCOMPARE(player.at, 12.3);
    // A nonzero end arms the end watch, which keeps the end time and also hands it to the player.
    QVERIFY(preview.endWatchActive());
    QCOMPARE(preview.endTime(), 15.75);
    QCOMPARE(player.end, 15.75);

    // 15.7 is still before 15.75, so this tick leaves playback running.
    player.at = 15.7;
    preview.endWatchTick();
    QVERIFY(player.playing);
    // A tick that finds the player right on the end stops it.
    player.at = 15.75;
    preview.endWatchTick();
    QVERIFY(!player.playing);
    QVERIFY(!preview.endWatchActive());

    // An end of "0" plays from the start time to the end of the file.
    started.editor().setText(EditorBox::EndTime, u"0"_qs);
    preview.previewSentence();
    QVERIFY(player.playing);
    QCOMPARE(player.at, 12.3);
    // With an end of 0 no watch is armed, so nothing stops the file early.
    QVERIFY(!preview.endWatchActive());
}

// Each row starts from the box text "/old.mp3" with times 5 and 9, queues the chooser's answer,
// and gives the box text and "start|end" expected afterwards.
void VoicePreviewTest::chooserTakesOnlySoundFiles_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("times");

    // The extension check ignores case.
    QTest::newRow("MP3 in capitals for the word")
        << int(EditorBox::WordVoice) << u"/v/APPLE.MP3"_qs << u"/v/APPLE.MP3"_qs << u"5|9"_qs;
    QTest::newRow("WAV for the translation")
        << int(EditorBox::SentenceMeaningVoice) << u"/v/cn.wav"_qs << u"/v/cn.wav"_qs << u"5|9"_qs;
    // Only the sentence voice box resets the times; the word and translation rows keep 5 and 9.
    QTest::newRow("sentence: the times go back to 0")
        << int(EditorBox::SentenceVoice) << u"/v/s.mp3"_qs << u"/v/s.mp3"_qs << u"0|0"_qs;
    // The refused file keeps the old box text, yet the times are reset anyway.
    QTest::newRow("WMA refused, the times still go back to 0")
        << int(EditorBox::SentenceVoice) << u"/v/song.wma"_qs << u"/old.mp3"_qs << u"0|0"_qs;
    // An empty choice means the chooser was cancelled: the box and the times stay as they were.
    QTest::newRow("cancelled") << int(EditorBox::SentenceVoice) << QString() << u"/old.mp3"_qs
                               << u"5|9"_qs;
}

void VoicePreviewTest::chooserTakesOnlySoundFiles()
{
    QFETCH(int, box);
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    QFETCH(QString, times);
    StartedPreview started;
    QVERIFY(started.started);
    PlainEditorBoxes &editor = started.editor();
    editor.setText(EditorBox(box), u"/old.mp3"_qs);
    editor.setText(EditorBox::StartTime, u"5"_qs);
    editor.setText(EditorBox::EndTime, u"9"_qs);
    // The scripted prompt answers the next question with chosen.
    started.parts->prompt.queueChoice(chosen);

    started.preview().chooseVoiceFile(EditorBox(box));
    QCOMPARE(editor.text(EditorBox(box)), expected);
    QCOMPARE(editor.text(EditorBox::StartTime) + u'|' + editor.text(EditorBox::EndTime), times);
    // last() is the most recent question; the file filter it carried must offer both mp3 and wav.
    const auto *asked = started.parts->prompt.last();
    QVERIFY(asked);
    QCOMPARE(asked->kind, ScriptedPrompt::Kind::OpenFile);
    QVERIFY2(asked->text.contains(u"*.mp3 *.wav"_qs), qPrintable(asked->text));
}

QTEST_GUILESS_MAIN(VoicePreviewTest)
#include "test_voice_preview.moc"
