/*
 * Turns one word entry into clip-format WAV files in scratch, ready to be joined. spokenMarkups
 * decides which of the word, meaning, sentence and translation must be spoken by the speech engine
 * because there is no usable recording. prepare speaks those parts, cuts the lesson sentence by
 * its times, converts every source with bringToClipFormat, checks that user recordings hold sound
 * and optionally matches loudness. ProgramState's TempSourceList and TempFileList act as parallel
 * lists caching converted lesson recordings across words. m_rememberMp3Choice keeps the user's
 * answer about non-WAV files, and m_stepLabel names the current step.
 */
#include "audio/ClipPreparation.h"

#include "audio/BatchRunDisplay.h"
#include "audio/ClipNormalizer.h"
#include "audio/GbkCharacterClass.h"
#include "audio/LoudnessMatch.h"
#include "audio/SpeechMarkup.h"
#include "audio/WavClips.h"
#include "base/DecimalText.h"
#include "base/FileError.h"
#include "base/Helpers.h"
#include "base/ProgramState.h"
#include "base/WorkFolders.h"
#include "platform/Prompt.h"
#include "platform/SpeechEngine.h"
#include "settings/SettingsStore.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString Program = QStringLiteral("Brisvane");

bool endsWithMp3(const QString &path)
{
    return path.endsWith(QStringLiteral(".mp3"), Qt::CaseInsensitive);
}

AudioDecoder::Kind kindByName(const QString &path)
{
    return endsWithMp3(path) ? AudioDecoder::Kind::Mp3 : AudioDecoder::Kind::Wav;
}

// Index of the first character the Chinese code page writes with two bytes; -1 when none.
qsizetype firstTwoByteCharacter(const QList<uint> &characters)
{
    // Returns the first position only, so everything before it counts as the sentence and
    // everything from it on as the translation.
    for (qsizetype i = 0; i < characters.size(); ++i) {
        if (GbkCharacterClass::isTwoByte(GbkCharacterClass::code(char32_t(characters.at(i)))))
            return i;
    }
    return -1;
}

QString fromUcs4(const QList<uint> &characters, qsizetype from, qsizetype count = -1)
{
    // A count of -1 takes everything from `from` to the end.
    const QList<uint> part = characters.mid(from, count);
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(part.constData()), part.size());
}

// Reports 0 both when the file cannot be opened and when no WAV data layout is found, so the
// caller treats either case as no sound.
qint64 clipDataBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const auto layout = WavDataLayout::scan(file);
    return layout ? layout->dataBytes : 0;
}

// A recording of the user's that decodes to nothing (a bare WAV header, say) would leave its
// item silent without a word; it is an error of the word instead.
void requireSound(const QString &recording, const QString &clip)
{
    if (clipDataBytes(clip) <= 0)
        throw AudioStepError { QStringLiteral("语音文件里没有声音：") + recording, Program };
}

bool sameFile(const QString &a, const QString &b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

bool ClipPreparation::isUsable(const QString &path)
{
    // A path ending in a slash names a folder, which is never used as a recording.
    return !path.isEmpty() && !path.endsWith(u'\\') && !path.endsWith(u'/') && FileExists(path);
}

bool ClipPreparation::isClip(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const auto layout = WavDataLayout::scan(file);
    // Only a plain layout with the clip header passes, since such a file can be copied byte for
    // byte.
    return layout && layout->isPlain() && layout->header.isClipFormat();
}

QString ClipPreparation::tmpClip(const QString &name) const
{
    return m_context.folders.inScratch(name + QStringLiteral(".wav"));
}

QString ClipPreparation::wordClipPath(const WordWork &entry) const
{
    // The id and slot are part of the name, e.g. "_42_3" for id 42 in slot 3, so equal words in
    // one batch and different words in one slot get separate files.
    return tmpClip(WordWork::fileNameStem(
        { entry.word }, u'_' + QString::number(entry.id) + u'_' + QString::number(entry.slot)));
}

void ClipPreparation::SpeakToWav(const QString &name, const QString &markup)
{
    // An empty markup means the part is not spoken; any old file under that name is left as it is.
    if (markup.isEmpty())
        return;
    // Replacing a file by renaming over it costs a flush to disk on many file systems; the
    // clips of the previous word are not needed any more.
    QFile::remove(tmpClip(name));
    QString error;
    if (!m_context.speech.speakToFile(markup, tmpClip(name), &error))
        throw AudioStepError { error, QStringLiteral("SpeechEngine") };
}

void ClipPreparation::bringToClipFormat(
    const QString &source, const QString &target, AudioDecoder::Kind kind)
{
    // A WAV already in clip format is copied, or kept when source and target are the same file.
    // Anything else goes through ClipNormalizer.
    if (kind == AudioDecoder::Kind::Wav && isClip(source)) {
        if (sameFile(source, target))
            return;
        QFile::remove(target);
        QFile in(source);
        if (!in.copy(target))
            throw AudioStepError { QStringLiteral("无法复制文件 %1 到 %2（%3）")
                                       .arg(source, target, describeFileError(in)),
                Program };
        return;
    }
    // The target is not removed when it is the source itself, because the normalizer still has to
    // read it.
    if (!sameFile(source, target))
        QFile::remove(target);
    QString error;
    if (!ClipNormalizer::normalize(source, target, kind, &error))
        throw AudioStepError { error, QStringLiteral("ClipNormalizer") };
}

AudioDecoder::Kind ClipPreparation::wordRecordingKind(const QString &path)
{
    // A .mp3 name decides without opening the file. Otherwise the header's form tag decides; an
    // unreadable file yields an empty header.
    if (endsWithMp3(path))
        return AudioDecoder::Kind::Mp3;
    QFile file(path);
    const QByteArray head
        = file.open(QIODevice::ReadOnly) ? file.read(WavHeader::Size) : QByteArray();
    const WavHeader header = WavHeader::fromBytes(head);
    if (QByteArray(header.formTag.data(), 4) == "WAVE")
        return AudioDecoder::Kind::Wav;
    // Once the user has asked for the same handling next time, later files are treated as MP3
    // without a prompt.
    if (m_rememberMp3Choice)
        return AudioDecoder::Kind::Mp3;
    const PromptAnswer asMp3 = m_context.prompt.ask(
        path + QStringLiteral(" 文件格式不是标准Wav格式，请问是否强制按MP3文件格式进行处理？\n"),
        QStringLiteral("语音文件格式错误"), PromptButtons::YesNo);
    // Declining the prompt treats the file as WAV. The second question is asked only after a yes.
    if (asMp3 != PromptAnswer::Yes)
        return AudioDecoder::Kind::Wav;
    if (m_context.prompt.ask(
            QStringLiteral("下次均采用相同处理方式？"), QString(), PromptButtons::YesNo)
        == PromptAnswer::Yes)
        m_rememberMp3Choice = true;
    return AudioDecoder::Kind::Mp3;
}

QString ClipPreparation::lessonCopy(const QString &recording)
{
    ProgramState &state = m_context.state;
    // Index i of TempSourceList is the recording and index i of TempFileList its converted copy. A
    // copy whose file still exists is reused without converting again.
    const qsizetype known = state.TempSourceList.indexOf(recording);
    if (known >= 0 && known < state.TempFileList.size() && FileExists(state.TempFileList.at(known)))
        return state.TempFileList.at(known);
    m_context.display.setWordProgress(15);
    // A copy that has gone is made again in its old place.
    const bool again = known >= 0 && known < state.TempFileList.size();
    // A new copy is named after the list's size, e.g. the third distinct recording becomes ~stmp2.
    const QString copy = again ? state.TempFileList.at(known)
                               : m_context.folders.inScratch(QStringLiteral("~stmp")
                                   + QString::number(state.TempFileList.size()));
    QFile::remove(copy);
    bringToClipFormat(recording, copy, kindByName(recording));
    if (!again) {
        state.TempSourceList.append(recording);
        state.TempFileList.append(copy);
    }
    return copy;
}

SpokenMarkups ClipPreparation::spokenMarkups(const WordWork &entry) const
{
    const SettingsStore &settings = m_context.settings;
    const SpeechMarkup markup(settings);
    const bool mixedReading = settings.isOn(Setting::ECTTS);
    SpokenMarkups spoken;
    // Each part is spoken only when there is no usable recording for it, and the word only when
    // its text is not blank.
    if (!entry.word.trimmed().isEmpty() && !isUsable(entry.wordsound)) {
        const QString text = markup.ApplyReplacements(entry.word, false);
        spoken.word = mixedReading ? markup.maketxt(text) : markup.englishMarkup(text);
    }
    if (!isUsable(entry.meansound)) {
        const QString text = markup.ApplyReplacements(entry.mean.trimmed(), true);
        const QString chinese = SpeechMarkup::MeaningChineseText(text);
        // Without MeanAll, only the Chinese text of the meaning is spoken, and only when a Chinese
        // voice exists. MeanAll replaces it with the whole text in mixed markup.
        if (!chinese.isEmpty() && markup.hasChineseVoice())
            spoken.meaning = markup.chinesePrefix() + chinese;
        if (settings.isOn(Setting::MeanAll) && !text.isEmpty())
            spoken.meaning = markup.maketxt(text);
    }
    if (!isUsable(entry.samplesound) && !entry.sample.trimmed().isEmpty()) {
        spoken.sentenceSpoken = true;
        spoken.translationInSentence = mixedReading;
        if (mixedReading) {
            const QList<uint> characters = entry.sample.toUcs4();
            const qsizetype chinese = firstTwoByteCharacter(characters);
            // The split needs chinese > 0: a sample that starts with a two-byte character, or has
            // none, is spoken whole as the sentence.
            if (chinese > 0) {
                spoken.sentence = markup.maketxt(fromUcs4(characters, 0, chinese));
                spoken.translation = markup.maketxt(fromUcs4(characters, chinese));
            } else {
                spoken.sentence = markup.maketxt(entry.sample);
            }
        } else {
            spoken.sentence = markup.englishMarkup(entry.sample);
        }
    }
    // The translation is spoken on its own only when the mixed reading has not already taken it
    // into the sentence.
    if (settings.isOn(Setting::ReadSampleCN) && !spoken.translationInSentence
        && !isUsable(entry.samplesoundcn) && markup.hasChineseVoice()) {
        const QString text = SpeechMarkup::TranslationText(entry.sample);
        if (!text.isEmpty())
            spoken.translation = markup.chinesePrefix() + text;
    }
    return spoken;
}

QStringList SpokenMarkups::all() const
{
    QStringList markups;
    // The order is word, meaning, sentence, translation, with empty markups skipped; BatchRun
    // feeds this list to the speech engine ahead of time.
    for (const QString *markup : { &word, &meaning, &sentence, &translation })
        if (!markup->isEmpty())
            markups << *markup;
    return markups;
}

PreparedClips ClipPreparation::prepare(const WordWork &entry)
{
    const SettingsStore &settings = m_context.settings;
    const SpokenMarkups spoken = spokenMarkups(entry);
    PreparedClips clips;
    clips.word = wordClipPath(entry);
    const QString wordName = QFileInfo(clips.word).completeBaseName();

    // The user's recording is the source unless the word is spoken, in which case the spoken file
    // at the clip path is used.
    QString wordSource = entry.wordsound;
    if (!spoken.word.isEmpty()) {
        SpeakToWav(wordName, spoken.word);
        wordSource = clips.word;
    }
    m_context.display.setWordProgress(5);

    QString meaningSource;
    if (isUsable(entry.meansound)) {
        meaningSource = entry.meansound;
    } else {
        SpeakToWav(QStringLiteral("~meantmp"), spoken.meaning);
        if (!spoken.meaning.isEmpty())
            meaningSource = tmpClip(QStringLiteral("~meantmp"));
    }
    m_context.display.setWordProgress(10);

    const QString sentenceClip = tmpClip(QStringLiteral("~sampletmp"));
    const QString translationClip = tmpClip(QStringLiteral("~samplecn"));
    QString sentenceSource;
    if (spoken.sentenceSpoken) {
        SpeakToWav(QStringLiteral("~sampletmp"), spoken.sentence);
        if (spoken.translationInSentence && !spoken.translation.isEmpty()) {
            SpeakToWav(QStringLiteral("~samplecn"), spoken.translation);
            // The spoken translation is converted in place, as source and target are the same
            // file.
            bringToClipFormat(translationClip, translationClip, AudioDecoder::Kind::Wav);
            clips.translation = translationClip;
        }
        sentenceSource = sentenceClip;
        m_context.display.setWordProgress(12);
    } else if (isUsable(entry.samplesound) && (entry.starttime != 0 || entry.endtime != 0)) {
        const QString copy = lessonCopy(entry.samplesound);
        QFile::remove(sentenceClip);
        if (m_context.wavClips.CutWavRange(copy, sentenceClip, entry.starttime, entry.endtime)) {
            sentenceSource = sentenceClip;
        } else {
            m_context.prompt.ask(entry.word + QStringLiteral("的时间选区不正确")
                    + QStringLiteral("：%1，%2 秒到 %3 秒")
                          .arg(entry.samplesound, decimalText(entry.starttime),
                              decimalText(entry.endtime)),
                QString(), PromptButtons::Ok, PromptIcon::Warning);
            clips.incomplete = true;
        }
    } else if (isUsable(entry.samplesound)) {
        sentenceSource = entry.samplesound;
    }
    m_context.display.setWordProgress(15);

    // The separate translation is used only with ReadSampleCN on and when it was not already
    // spoken with the sentence; a user recording takes precedence over speech.
    if (settings.isOn(Setting::ReadSampleCN) && !spoken.translationInSentence) {
        if (isUsable(entry.samplesoundcn)) {
            bringToClipFormat(
                entry.samplesoundcn, translationClip, kindByName(entry.samplesoundcn));
            m_context.display.setWordProgress(20);
            clips.translation = translationClip;
        } else if (!spoken.translation.isEmpty()) {
            SpeakToWav(QStringLiteral("~samplecn"), spoken.translation);
            bringToClipFormat(translationClip, translationClip, AudioDecoder::Kind::Wav);
            clips.translation = translationClip;
        }
    }

    m_stepLabel = QStringLiteral("wordsound to wav");
    // The word is the one part every entry needs, so a missing source is an error rather than a
    // skipped part.
    if (!FileExists(wordSource))
        throw AudioStepError { wordSource.isEmpty()
                ? QStringLiteral("单词为空，也没有单词的语音文件")
                : QStringLiteral("找不到单词的语音文件：") + wordSource,
            Program };
    // Each conversion is one step here (the encoder's convert and decode in one): the bar shows
    // the first value as it starts and the second when the clip is done.
    const AudioDecoder::Kind wordKind = wordRecordingKind(wordSource);
    m_context.display.setWordProgress(25);
    bringToClipFormat(wordSource, clips.word, wordKind);
    // The sound check applies only to the user's own recordings; clips spoken here skip it.
    if (wordSource != clips.word)
        requireSound(wordSource, clips.word);
    m_context.display.setWordProgress(30);

    if (!meaningSource.isEmpty()) {
        m_stepLabel = QStringLiteral("meansound to wav");
        clips.meaning = tmpClip(QStringLiteral("~meantmp"));
        m_context.display.setWordProgress(35);
        bringToClipFormat(meaningSource, clips.meaning, kindByName(meaningSource));
        // The meaning is checked only when it came from the user's recording, not from the spoken
        // ~meantmp.
        if (meaningSource == entry.meansound)
            requireSound(meaningSource, clips.meaning);
        m_context.display.setWordProgress(40);
    }

    if (!sentenceSource.isEmpty()) {
        m_stepLabel = QStringLiteral("samplesound to wav");
        clips.sentence = sentenceClip;
        m_context.display.setWordProgress(45);
        bringToClipFormat(sentenceSource, clips.sentence, kindByName(sentenceSource));
        if (sentenceSource == entry.samplesound)
            requireSound(sentenceSource, clips.sentence);
        m_context.display.setWordProgress(50);
    }

    if (settings.isOn(Setting::MatchLoudness)) {
        m_stepLabel = QStringLiteral("match loudness");
        const QStringList recordings
            = { entry.wordsound, entry.meansound, entry.samplesound, entry.samplesoundcn };
        // All four clips are tried; matchLoudness skips empty or missing paths and the user's own
        // files.
        for (const QString &clip : { clips.word, clips.meaning, clips.sentence, clips.translation })
            matchLoudness(clip, recordings);
    }
    return clips;
}

void ClipPreparation::matchLoudness(const QString &clip, const QStringList &recordings)
{
    if (clip.isEmpty() || !FileExists(clip))
        return;
    // A recording that already was a clip in this very place is the user's file, not our copy.
    for (const QString &recording : recordings) {
        // A clip at the same path as one of the user's recordings is left untouched, so the user's
        // file is never rewritten.
        if (!recording.isEmpty() && sameFile(recording, clip))
            return;
    }
    QString error;
    if (!LoudnessMatch::matchClip(clip, &error))
        throw AudioStepError { error, QStringLiteral("LoudnessMatch") };
}
