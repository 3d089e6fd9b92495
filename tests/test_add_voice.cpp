// The add-voice window's logic: speaking the key, the voice-file chooser, the recorder's commands
// and adding entries to the index files, driven without a screen.

#include "AudioFixture.h"
#include "FakeRecorder.h"

#include "audio/SpeechMarkup.h"
#include "voice/AddVoice.h"
#include "voice/VoiceIndex.h"

#include <QSignalSpy>

#include <unistd.h>

// Lets RealVoice and Setting serve as data-driven columns in addColumn and QFETCH.
Q_DECLARE_METATYPE(RealVoice)
Q_DECLARE_METATYPE(Setting)

namespace {

// What the engine should receive for English: the rate and voice name come from the EnTTSRate=3
// and VOICE1 values the fixture's constructor sets.
const QString EnglishPrefix = u"<rate absspeed=\"3\"><voice required=\"name=Test English\">"_qs;
// The Chinese counterpart, built from ChTTSRate=-2 and VOICEC.
const QString ChinesePrefix = u"<rate absspeed=\"-2\"><voice required=\"name=Test Mandarin\">"_qs;

struct AddVoiceFixture : AudioFixture
{
    // The prefixes are passed as lambdas, so they are read from the markup each time AddVoice
    // speaks. That is why the set() call in the body below, and later setText calls in tests,
    // still take effect after addVoice is built.
    AddVoiceFixture()
        : markup(*settings)
        , addVoice(folders, *settings, prompt, speech, recorder,
              SpeechPrefixes { [this] { return markup.englishPrefix(); },
                  [this] { return markup.chinesePrefix(); } })
    {
        set(u"VOICE1=Test English;VOICEC=Test Mandarin;EnTTSRate=3;ChTTSRate=-2"_qs);
        // A template whose data part is empty, so startRecording finds one by default; the "no
        // template" row deletes it.
        writeFile(folders.recorderTemplate(), WavHeader::clip(0).toBytes());
    }

    QString recorderTemplate() const { return folders.recorderTemplate(); }
    // The commands expected whenever the recorder loads the template: close whatever is open, name
    // the template, then open it.
    QStringList templateCommands() const
    {
        return { u"close"_qs, u"filename "_qs + recorderTemplate(), u"open"_qs };
    }

    // Members are built in declaration order, so markup and recorder exist before addVoice's
    // initializer takes references to them; moving addVoice above them would hand it unbuilt
    // objects.
    SpeechMarkup markup;
    FakeRecorder recorder;
    AddVoice addVoice;
};

// The last question or message: its text and title.
QString lastMessage(const ScriptedPrompt &prompt)
{
    // Only Ask records count, so a chooser opened after a message does not hide it; this yields
    // empty when nothing was asked.
    const QList<ScriptedPrompt::Record> asked = prompt.questions();
    return asked.isEmpty() ? QString() : asked.last().title + u": "_qs + asked.last().text;
}

const QString Added = u"好了: 新语音文件添加成功！"_qs;
// Expected for every index file that cannot be written, whether its folder is missing, its path is
// a folder, or it is read-only.
const QString AddFailed
    = u"未能添加语音库: 索引文件格式不符合要求，添加失败。\r\n请重新设置索引文件"_qs;

} // namespace

class AddVoiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modeSetsCaption_data()
    {
        QTest::addColumn<RealVoice>("mode");
        QTest::addColumn<QString>("caption");
        QTest::newRow("word") << RealVoice::Word << u"单词英语发音录音"_qs;
        QTest::newRow("meaning") << RealVoice::Meaning << u"单词中文词意录音"_qs;
        QTest::newRow("sentence") << RealVoice::Sentence << u"例句录音"_qs;
    }
    void modeSetsCaption()
    {
        QFETCH(RealVoice, mode);
        QFETCH(QString, caption);
        AddVoiceFixture f;
        // Before any mode is set the window shows the generic caption.
        QCOMPARE(f.addVoice.caption(), u"添加真人语音"_qs);
        f.addVoice.setMode(mode);
        QCOMPARE(f.addVoice.caption(), caption);
    }

    // "T" first silences the window's speech, then speaks the key with the mode's voice prefix.
    void speakKey_data()
    {
        QTest::addColumn<RealVoice>("mode");
        QTest::addColumn<QString>("chineseVoice");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("aloud");
        // The first expected entry, an empty string, is the silencing call; the key follows with
        // the English prefix.
        QTest::newRow("word") << RealVoice::Word << u"Test Mandarin"_qs << u"apple"_qs
                              << QStringList { QString(), EnglishPrefix + u"apple"_qs };
        // A sentence is spoken with the English prefix even when its second line is Chinese.
        QTest::newRow("sentence") << RealVoice::Sentence << u"Test Mandarin"_qs
                                  << u"I ate an apple.\n我吃了一个苹果。"_qs
                                  << QStringList { QString(),
                                         EnglishPrefix + u"I ate an apple.\n我吃了一个苹果。"_qs };
        QTest::newRow("meaning") << RealVoice::Meaning << u"Test Mandarin"_qs << u"苹果"_qs
                                 << QStringList { QString(), ChinesePrefix + u"苹果"_qs };
        // With VOICEC set to this text, meaning mode only silences and speaks nothing.
        QTest::newRow("meaning without a Chinese voice")
            << RealVoice::Meaning << u" (No Chinese Voice) "_qs << u"苹果"_qs
            << QStringList { QString() };
        // An empty key is never spoken; only the silencing call remains.
        QTest::newRow("empty key")
            << RealVoice::Word << u"Test Mandarin"_qs << QString() << QStringList { QString() };
    }
    void speakKey()
    {
        QFETCH(RealVoice, mode);
        QFETCH(QString, chineseVoice);
        QFETCH(QString, key);
        QFETCH(QStringList, aloud);
        AddVoiceFixture f;
        // This changes VOICEC after construction; the lambda prefixes still pick it up when
        // speaking.
        f.settings->setText(Setting::VOICEC, chineseVoice);
        f.addVoice.setMode(mode);
        f.addVoice.setKeyText(key);
        f.addVoice.speakKey();
        QCOMPARE(f.speech.aloud, aloud);
    }

    void pickedTextReplacesTheKey()
    {
        AddVoiceFixture f;
        f.addVoice.setKeyText(u"old"_qs);
        // A picked text replaces the key instead of being added to it, and is cut to 499
        // characters: 600 x's become 499.
        f.addVoice.takePickedText(QString(600, u'x'));
        QCOMPARE(f.addVoice.keyText(), QString(499, u'x'));
        f.addVoice.takePickedText(u"pear"_qs);
        QCOMPARE(f.addVoice.keyText(), u"pear"_qs);
    }

    void chooserPutsThePathIntoTheBox()
    {
        AddVoiceFixture f;
        f.addVoice.setVoiceFile(u"/v/old.mp3"_qs);
        // No choice is queued, so the scripted chooser returns empty, which counts as cancel, and
        // the old path stays.
        f.addVoice.chooseVoiceFile(); // cancelled
        QCOMPARE(f.addVoice.voiceFile(), u"/v/old.mp3"_qs);
        f.prompt.queueChoice(u"/v/apple.wav"_qs);
        f.addVoice.chooseVoiceFile();
        QCOMPARE(f.addVoice.voiceFile(), u"/v/apple.wav"_qs);
        QCOMPARE(f.prompt.last()->kind, ScriptedPrompt::Kind::OpenFile);
        // The chooser's filter is held in the record's text.
        QCOMPARE(f.prompt.last()->text, u"Voice file(*.mp3 *.wav *.wma);;All Files (*)"_qs);
    }

    // "添　加" writes into the index file the settings name at this moment, in the mode's section;
    // a second entry of the key replaces the first.
    void addWritesTheModesIndex_data()
    {
        QTest::addColumn<RealVoice>("mode");
        QTest::addColumn<Setting>("indexSetting");
        QTest::addColumn<QString>("section");
        QTest::newRow("word") << RealVoice::Word << Setting::IDX << u"word"_qs;
        QTest::newRow("meaning") << RealVoice::Meaning << Setting::IDXCN << u"mean"_qs;
        QTest::newRow("sentence") << RealVoice::Sentence << Setting::IDXSample << u"sample"_qs;
    }
    void addWritesTheModesIndex()
    {
        QFETCH(RealVoice, mode);
        QFETCH(Setting, indexSetting);
        QFETCH(QString, section);
        AddVoiceFixture f;
        const QString index = f.path(u"voices.idx"_qs);
        // The index setting points elsewhere before setMode and is changed after it, so add must
        // read the setting when it runs; earlier.idx must never be created.
        f.settings->setText(indexSetting, f.path(u"earlier.idx"_qs));
        f.addVoice.setMode(mode);
        f.settings->setText(indexSetting, index);
        f.addVoice.setKeyText(u"apple"_qs);
        f.addVoice.setVoiceFile(u"d:/v/apple.wav"_qs);
        QVERIFY(f.addVoice.add());
        QCOMPARE(lastMessage(f.prompt), Added);
        QVERIFY(!QFileInfo::exists(f.path(u"earlier.idx"_qs)));
        QCOMPARE(VoiceIndex::lookup(index, section, u"apple"_qs), u"d:/v/apple.wav"_qs);
        // The key must appear only in the current mode's section, never in the other two.
        for (const QString &other : { u"word"_qs, u"mean"_qs, u"sample"_qs }) {
            if (other != section)
                QVERIFY(!VoiceIndex::lookup(index, other, u"apple"_qs));
        }

        f.addVoice.setVoiceFile(u"d:/v/apple2.wav"_qs);
        QVERIFY(f.addVoice.add());
        QCOMPARE(lastMessage(f.prompt), Added);
        QCOMPARE(VoiceIndex::lookup(index, section, u"apple"_qs), u"d:/v/apple2.wav"_qs);
        // Exactly one "apple=" line after two adds: the second entry replaced the first rather
        // than adding a duplicate.
        QCOMPARE(readFile(index).count("apple="), 1);
        // The window stays ready for the next entry.
        QCOMPARE(f.addVoice.keyText(), u"apple"_qs);
        QCOMPARE(f.addVoice.voiceFile(), u"d:/v/apple2.wav"_qs);
    }

    void addRefuses_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("voiceFile");
        QTest::addColumn<QString>("indexName");
        QTest::addColumn<QString>("message");
        const QString empty = u"错误: 单词和语音文件不能为空！"_qs;
        QTest::newRow("no key") << QString() << u"/v/a.wav"_qs << u"v.idx"_qs << empty;
        QTest::newRow("no voice file") << u"apple"_qs << QString() << u"v.idx"_qs << empty;
        QTest::newRow("both empty") << QString() << QString() << u"v.idx"_qs << empty;
        QTest::newRow("line break in the key") << u"apple\npie"_qs << u"/v/a.wav"_qs << u"v.idx"_qs
                                               << u"错误: 单词或句子不能包含换行。"_qs;
        // The missing folder is not created on the way.
        QTest::newRow("index in a missing folder")
            << u"apple"_qs << u"/v/a.wav"_qs << u"missing/v.idx"_qs << AddFailed;
        QTest::newRow("index is a folder")
            << u"apple"_qs << u"/v/a.wav"_qs << u"tmp"_qs << AddFailed;
    }
    void addRefuses()
    {
        QFETCH(QString, key);
        QFETCH(QString, voiceFile);
        QFETCH(QString, indexName);
        QFETCH(QString, message);
        AddVoiceFixture f;
        const QString index = f.path(indexName);
        // Records whether the path is already a folder, so that after the refusal the folder row
        // can check that the folder survives, while every other row checks that no file appeared.
        const bool folderBefore = QFileInfo(index).isDir();
        f.settings->setText(Setting::IDX, index);
        f.addVoice.setMode(RealVoice::Word);
        f.addVoice.setKeyText(key);
        f.addVoice.setVoiceFile(voiceFile);
        QVERIFY(!f.addVoice.add());
        QCOMPARE(lastMessage(f.prompt), message);
        // Each refusal shows exactly one message.
        QCOMPARE(f.prompt.questions().size(), 1);
        QCOMPARE(QFileInfo(index).isDir(), folderBefore);
        if (!folderBefore)
            QVERIFY(!QFileInfo::exists(index));
    }

    void addLeavesAnUnwritableIndexUnchanged()
    {
        // Root ignores file permissions, so the read-only file would be written and the case would
        // prove nothing.
        if (geteuid() == 0)
            QSKIP("root writes into a read-only file");
        AddVoiceFixture f;
        const QString index = f.path(u"v.idx"_qs);
        writeFile(index, "[word]\r\npear=/v/pear.wav\r\n");
        // Owner-read only, so opening the file for writing fails.
        QFile::setPermissions(index, QFile::ReadOwner);
        f.settings->setText(Setting::IDX, index);
        f.addVoice.setKeyText(u"apple"_qs);
        f.addVoice.setVoiceFile(u"/v/a.wav"_qs);
        QVERIFY(!f.addVoice.add());
        QCOMPARE(lastMessage(f.prompt), AddFailed);
        // The content must be byte for byte unchanged, with no truncation and no partial entry.
        QCOMPARE(readFile(index), QByteArray("[word]\r\npear=/v/pear.wav\r\n"));
    }

    // "录音 ●" closes whatever was open and opens the template; the panel shows only when the
    // recorder is ready.
    void startRecording_data()
    {
        QTest::addColumn<bool>("templatePresent");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("hasInput");
        QTest::addColumn<QString>("message");
        // An empty message marks the row where recording is expected to start.
        QTest::newRow("ready") << true << true << true << QString();
        QTest::newRow("no template")
            << false << false << true << u"不能录音: 未找到录音模板文件：%1\r\n无法录音！"_qs;
        // The template file exists, but with opens off the recorder cannot load it, and this is
        // reported as an unusable WAV.
        QTest::newRow("template unreadable")
            << true << false << true
            << u"不能录音: 录音模板文件不是可用的WAV文件：%1\r\n无法录音！"_qs;
        // The template opens, but with hasInput off there is no device to record from.
        QTest::newRow("no input") << true << true << false
                                  << u"不能录音: 系统中没有可用的录音设备，无法录音！"_qs;
    }
    void startRecording()
    {
        QFETCH(bool, templatePresent);
        QFETCH(bool, opens);
        QFETCH(bool, hasInput);
        QFETCH(QString, message);
        AddVoiceFixture f;
        if (!templatePresent)
            QFile::remove(f.recorderTemplate());
        f.recorder.opens = opens;
        f.recorder.hasInput = hasInput;
        const bool ready = message.isEmpty();
        QCOMPARE(f.addVoice.startRecording(), ready);
        QCOMPARE(f.addVoice.recorderShown(), ready);
        if (ready) {
            QCOMPARE(f.recorder.commands, f.templateCommands());
            QVERIFY(f.prompt.records().isEmpty());
            // "重录" starts again from the template; the panel stays.
            f.recorder.commands.clear();
            QVERIFY(f.addVoice.recordAgain());
            QCOMPARE(f.recorder.commands, f.templateCommands());
            QVERIFY(f.addVoice.recorderShown());
        } else {
            // Messages that contain %1 name the template path.
            QCOMPARE(lastMessage(f.prompt),
                message.contains(u"%1"_qs) ? message.arg(f.recorderTemplate()) : message);
            // Even on failure, close and the template's filename have already been sent; only the
            // first two commands are checked, since what follows depends on the case.
            QCOMPARE(f.recorder.commands.mid(0, 2), f.templateCommands().mid(0, 2));
        }
    }

    void openPutsTheFileIntoTheRecorder()
    {
        AddVoiceFixture f;
        QVERIFY(f.addVoice.startRecording());
        f.recorder.commands.clear();
        // Cancelled: no choice is queued, so no command reaches the recorder, yet the chooser is
        // still recorded.
        f.addVoice.openSound(); // cancelled
        QVERIFY(f.recorder.commands.isEmpty());
        QCOMPARE(f.prompt.last()->title, u"打开声音文件"_qs);
        QCOMPARE(f.prompt.last()->text, u"声音(*.wav);;所有文件 (*)"_qs);

        f.prompt.queueChoice(u"/v/pear.wav"_qs);
        // With opens off the open fails, yet no question is recorded and the panel stays.
        f.recorder.opens = false; // a failure here is not reported
        f.addVoice.openSound();
        QCOMPARE(f.recorder.commands,
            (QStringList { u"close"_qs, u"filename /v/pear.wav"_qs, u"open"_qs }));
        QVERIFY(f.prompt.questions().isEmpty());
        QVERIFY(f.addVoice.recorderShown());

        // "确定": the file last opened in the panel becomes the voice file.
        f.addVoice.confirmRecording();
        QVERIFY(!f.addVoice.recorderShown());
        QCOMPARE(f.addVoice.voiceFile(), u"/v/pear.wav"_qs);
    }

    void saveSuggestsTheKeyAndTakesThePath()
    {
        AddVoiceFixture f;
        f.addVoice.setKeyText(u"apple"_qs);
        f.addVoice.setVoiceFile(u"/v/old.mp3"_qs);
        QVERIFY(f.addVoice.startRecording());
        f.recorder.commands.clear();
        // A cancelled save returns false and changes neither the panel nor the voice file.
        QVERIFY(!f.addVoice.saveSound()); // cancelled
        QVERIFY(f.recorder.commands.isEmpty());
        QVERIFY(f.addVoice.recorderShown());
        QCOMPARE(f.addVoice.voiceFile(), u"/v/old.mp3"_qs);
        const ScriptedPrompt::Record asked = *f.prompt.last();
        QCOMPARE(asked.kind, ScriptedPrompt::Kind::SaveFile);
        QCOMPARE(asked.title, u"保存声音文件"_qs);
        // The save chooser suggests the key text as the file name, kept in the record's start.
        QCOMPARE(asked.start, u"apple"_qs);
        QCOMPARE(asked.text, u"声音(*.wav);;所有文件 (*)"_qs);

        f.prompt.queueChoice(u"/v/apple.wav"_qs);
        QVERIFY(f.addVoice.saveSound());
        // Saving names the file and saves without closing or reopening, then hides the panel.
        QCOMPARE(f.recorder.commands, (QStringList { u"filename /v/apple.wav"_qs, u"save"_qs }));
        QVERIFY(!f.addVoice.recorderShown());
        QCOMPARE(f.addVoice.voiceFile(), u"/v/apple.wav"_qs);
        QVERIFY(f.prompt.questions().isEmpty());
    }

    // A recording that was not written does not become the voice file, not even by "确定"
    // after it, which also no longer offers the file opened before; "添　加" then has nothing.
    void failedSaveKeepsThePanel()
    {
        AddVoiceFixture f;
        f.addVoice.setKeyText(u"apple"_qs);
        QVERIFY(f.addVoice.startRecording());
        f.prompt.queueChoice(u"/v/pear.wav"_qs);
        f.addVoice.openSound();
        // With the recorder's saves flag off, the save that follows fails.
        f.recorder.saves = false;
        f.prompt.queueChoice(u"/nowhere/apple.wav"_qs);
        QVERIFY(!f.addVoice.saveSound());
        QCOMPARE(lastMessage(f.prompt), u"错误: 声音文件保存失败：\r\n/nowhere/apple.wav"_qs);
        QVERIFY(f.addVoice.recorderShown());
        QCOMPARE(f.addVoice.voiceFile(), QString());

        // "确定" after the failed save does not bring back pear.wav, which was opened earlier but
        // never confirmed.
        f.addVoice.confirmRecording();
        QCOMPARE(f.addVoice.voiceFile(), QString());
        QVERIFY(!f.addVoice.add());
        QCOMPARE(lastMessage(f.prompt), u"错误: 单词和语音文件不能为空！"_qs);
    }

    void leaveClosesTheRecorder()
    {
        AddVoiceFixture f;
        f.addVoice.setVoiceFile(u"/v/old.mp3"_qs);
        QVERIFY(f.addVoice.startRecording());
        f.recorder.commands.clear();
        // Leaving sends only close and keeps the voice file chosen before recording.
        f.addVoice.leaveRecording();
        QVERIFY(!f.addVoice.recorderShown());
        QCOMPARE(f.recorder.commands, QStringList { u"close"_qs });
        QCOMPARE(f.addVoice.voiceFile(), u"/v/old.mp3"_qs);
    }

    // "退　出" goes back to the settings window and keeps the boxes; the close box goes back to
    // the main window and the next opening starts empty. Both close the recorder and silence.
    void exitAndCloseBox_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("退　出") << false;
        QTest::newRow("close box") << true;
    }
    void exitAndCloseBox()
    {
        QFETCH(bool, closeBox);
        AddVoiceFixture f;
        // The spies count emissions, so each way out must emit exactly one of the two signals.
        QSignalSpy toSettings(&f.addVoice, &AddVoice::returnToSettings);
        QSignalSpy toMain(&f.addVoice, &AddVoice::returnToMain);
        f.addVoice.setMode(RealVoice::Meaning);
        f.addVoice.setKeyText(u"apple"_qs);
        f.addVoice.setVoiceFile(u"/v/apple.wav"_qs);
        QVERIFY(f.addVoice.startRecording());
        f.recorder.commands.clear();
        f.speech.aloud.clear();
        if (closeBox)
            f.addVoice.closeWindow();
        else
            f.addVoice.exit();
        QCOMPARE(toSettings.size(), closeBox ? 0 : 1);
        QCOMPARE(toMain.size(), closeBox ? 1 : 0);
        // Both ways close the recorder once, and the single empty string in aloud is the silencing
        // call.
        QCOMPARE(f.recorder.commands, QStringList { u"close"_qs });
        QCOMPARE(f.speech.aloud, QStringList { QString() });
        QVERIFY(!f.addVoice.recorderShown());
        QCOMPARE(f.addVoice.keyText(), closeBox ? QString() : u"apple"_qs);
        QCOMPARE(f.addVoice.voiceFile(), closeBox ? QString() : u"/v/apple.wav"_qs);
    }
};

// Runs the tests with a core application and no GUI; the moc include is needed because
// AddVoiceTest is a Q_OBJECT declared in this .cpp file.
QTEST_GUILESS_MAIN(AddVoiceTest)
#include "test_add_voice.moc"
