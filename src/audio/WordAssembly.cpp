/*
 * Builds one word's WAV file by appending clips and stretches of silence onto it in place through
 * WavClips, in the reading order the settings choose, and records where its items begin for the
 * LRC lines. assemble resets the entry, deletes any older file and calls build. build prepares the
 * clips, folds the translation into the sentence, swaps the word and meaning clips for order 5,
 * and then joins the word, spelling, sentence and meaning blocks. The steps here report failure by
 * throwing AudioStepError, which only assemble catches; a helper that has already shown its own
 * message sets the shown flag.
 */
#include "audio/WordAssembly.h"

#include "audio/BatchRunDisplay.h"
#include "audio/GbkCharacterClass.h"
#include "audio/LetterClips.h"
#include "audio/WavClips.h"
#include "base/FileError.h"
#include "base/WorkFolders.h"
#include "platform/Prompt.h"
#include "settings/SettingsStore.h"

#include <QFile>

#include <cmath>

namespace {

const QString Program = QStringLiteral("Brisvane");

// Repeat counts from the settings are clamped to 1..9, so every repeated block is joined at least
// once.
int count(const SettingsStore &settings, Setting setting)
{
    return qBound(1, settings.integer(setting), 9);
}

void moveFile(const QString &from, const QString &to)
{
    // rename does not overwrite an existing file, so the target is removed first.
    QFile::remove(to);
    QFile file(from);
    if (!file.rename(to))
        throw AudioStepError {
            QStringLiteral("无法移动文件 %1 到 %2（%3）").arg(from, to, describeFileError(file)),
            Program
        };
}

} // namespace

int WordAssembly::pauseSeconds(double value)
{
    constexpr double MaxPause = 3600;
    const double rounded = std::nearbyint(value); // the default rounding: a half to even
    // Written as a negated comparison so that NaN also gives 1. Examples: 2.5 gives 2, 0.4 gives
    // 1, and 7200 is capped at 3600.
    if (!(rounded >= 1))
        return 1;
    return int(qMin(rounded, MaxPause));
}

// The clip helpers report their own failures; the word's assembly ends there without a second
// message.
qint64 WordAssembly::dataSize(const QString &path)
{
    const WavHeader header = m_context.wavClips.ReadWavHeader(path);
    // A zero byte rate is the all-zero header that ReadWavHeader returns after it has already
    // reported the failure.
    if (header.byteRate == 0)
        throw AudioStepError { QString(), QString(), true };
    return header.dataSize;
}

void WordAssembly::join(const QString &w, const QString &clip)
{
    if (!m_context.wavClips.LinkWav(w, clip))
        throw AudioStepError { QString(), QString(), true };
}

void WordAssembly::joinSilence(const QString &w, double pause)
{
    // The gap length is shared state in WavClips, so it is set immediately before each silence
    // join.
    m_context.wavClips.setGapSeconds(pauseSeconds(pause));
    if (!m_context.wavClips.LinkWav(w, QString()))
        throw AudioStepError { QString(), QString(), true };
}

void WordAssembly::spell(const QString &w, const QString &word)
{
    m_stepLabel = QStringLiteral("merge letter");
    const SettingsStore &settings = m_context.settings;
    const QString letters = m_context.folders.letter();
    const QString trimmed = word.trimmed();
    const auto isLetter = [](QChar c) {
        return GbkCharacterClass::isLatinLetter(GbkCharacterClass::code(c.unicode()));
    };
    for (int round = count(settings, Setting::LetterTimes); round > 0; --round) {
        // Every letter except the last uses the non-final clip. Non-letters are skipped, so with
        // "a-b" only "a" and "b" are joined.
        for (qsizetype i = 0; i + 1 < trimmed.size(); ++i) {
            if (isLetter(trimmed.at(i)))
                join(w, LetterClips::clipPath(letters, trimmed.at(i), false));
        }
        if (!trimmed.isEmpty() && isLetter(trimmed.back()))
            join(w, LetterClips::clipPath(letters, trimmed.back(), true));
        // The pause follows every round, even when the word holds no letters at all.
        joinSilence(w, settings.number(Setting::LetterSpaceTime));
    }
}

void WordAssembly::joinTranslation(WordWork &entry, PreparedClips &clips)
{
    const bool translationFirst = m_context.settings.isOn(Setting::CNSample);
    const QString first = translationFirst ? clips.translation : clips.sentence;
    const QString second = translationFirst ? clips.sentence : clips.translation;
    // The pause goes after the first clip, so the offset read below includes it and marks where
    // the second clip begins.
    joinSilence(first, m_context.settings.number(Setting::MeancnSpaceTime));

    const QList<uint> characters = entry.sample.toUcs4();
    qsizetype chinese = -1;
    // Finds the index of the first two-byte GBK character. For "Hi 你好" this gives 3, splitting the
    // text into "Hi " and "你好".
    for (qsizetype i = 0; i < characters.size() && chinese < 0; ++i) {
        if (GbkCharacterClass::isTwoByte(GbkCharacterClass::code(char32_t(characters.at(i)))))
            chinese = i;
    }
    // A sample that has no Chinese, or that starts with it, keeps its text and a translation
    // offset of 0.
    if (chinese > 0) {
        const auto text = [&](qsizetype from, qsizetype length) {
            const QList<uint> part = characters.mid(from, length);
            return QString::fromUcs4(
                reinterpret_cast<const char32_t *>(part.constData()), part.size());
        };
        const QString english = text(0, chinese);
        const QString chineseText = text(chinese, -1);
        entry.sample = translationFirst ? chineseText + WordWork::TranslationMarker + english
                                        : english + WordWork::TranslationMarker + chineseText;
        const WavHeader header = m_context.wavClips.ReadWavHeader(first);
        if (header.byteRate > 0)
            entry.translationOffset = double(header.dataSize) / double(header.byteRate);
    }

    // If this join fails, the exception leaves both clips in place. On success the merged clip
    // stands as the sentence and the translation is cleared, so build does not remove it a second
    // time.
    join(first, second);
    QFile::remove(second);
    clips.sentence = first;
    clips.translation.clear();
}

void WordAssembly::build(WordWork &entry, const QString &w)
{
    const SettingsStore &settings = m_context.settings;
    PreparedClips clips = m_preparation.prepare(entry);
    entry.failed = clips.incomplete;

    if (!clips.sentence.isEmpty() && !clips.translation.isEmpty())
        joinTranslation(entry, clips);
    if (!clips.translation.isEmpty())
        QFile::remove(clips.translation);

    // Order 5 reads the meaning first, so the meaning clip takes the word clip's place. A word
    // without a meaning clip keeps its own audio and is read as order 2 (word, letters, sentence).
    int order = entry.sequence;
    if (order == 5 && clips.meaning.isEmpty())
        order = entry.sequence = 2;
    if (order == 5) {
        const QString exchange = m_context.folders.inScratch(QStringLiteral("~chang~"));
        // Three renames through a scratch file swap the contents of the word file and the meaning
        // clip.
        moveFile(w, exchange);
        moveFile(clips.meaning, w);
        moveFile(exchange, clips.meaning);
    }

    m_stepLabel = QStringLiteral("Merge word");
    const QString oneUtterance = m_context.folders.wordClipCopy();
    joinSilence(w, settings.number(order == 5 ? Setting::MeanSpaceTime : Setting::WordSpaceTime));
    QFile::remove(oneUtterance);
    // The copy is made after the pause is joined, so it holds one utterance plus its pause. With
    // WordTimes 3, the two joins below leave three of each.
    if (QFile source(w); !source.copy(oneUtterance))
        throw AudioStepError { QStringLiteral("无法复制文件 %1 到 %2（%3）")
                                   .arg(w, oneUtterance, describeFileError(source)),
            Program };
    for (int n = count(settings, order == 5 ? Setting::MeanTimes : Setting::WordTimes); n > 1; --n)
        join(w, oneUtterance);
    m_context.display.setWordProgress(55);

    const bool spelling = settings.isOn(Setting::Spell);
    // In order 5 the spelling comes after the real word, which is in the meaning block.
    if (spelling && order != 5)
        spell(w, entry.word);
    m_context.display.setWordProgress(60);

    if (order == 3 || order == 4) {
        m_stepLabel = QStringLiteral("merge word2");
        join(w, oneUtterance);
    }

    // At this point the word block is complete, and the second item starts here.
    entry.secondOffset = dataSize(w);

    const bool sentence = settings.isOn(Setting::Sample) && !clips.sentence.isEmpty();
    const auto sentenceBlock = [&] {
        for (int n = count(settings, Setting::SampleTimes); n > 0; --n) {
            join(w, clips.sentence);
            joinSilence(w, settings.number(Setting::SampleSpaceTime));
        }
    };
    // Orders 1 and 3 put the sentence second and the meaning third.
    if (order == 1 || order == 3) {
        m_stepLabel = QStringLiteral("merge sample");
        if (sentence) {
            sentenceBlock();
            m_context.display.setWordProgress(65);
            entry.thirdOffset = dataSize(w);
        }
    }

    if (!clips.meaning.isEmpty() && (settings.isOn(Setting::Mean) || order == 5)) {
        m_stepLabel = QStringLiteral("merge mean");
        if (order == 1 || order == 3)
            entry.thirdOffset = dataSize(w);
        // In order 5 this block holds the word.
        const Setting times = order == 5 ? Setting::WordTimes : Setting::MeanTimes;
        const Setting pause = order == 5 ? Setting::WordSpaceTime : Setting::MeanSpaceTime;
        for (int n = count(settings, times); n > 0; --n) {
            join(w, clips.meaning);
            joinSilence(w, settings.number(pause));
        }
        if (order == 5 && spelling)
            spell(w, entry.word);
        // In orders 2, 4 and 5 the third item begins after this block.
        if (order == 2 || order == 4 || order == 5)
            entry.thirdOffset = dataSize(w);
        m_context.display.setWordProgress(75);
    }
    m_context.display.setWordProgress(80);

    if (order == 2 || order == 4 || order == 5) {
        m_stepLabel = QStringLiteral("merge sample2");
        if (sentence) {
            // This covers the case where the meaning block was skipped, so the sentence becomes
            // the third item.
            entry.thirdOffset = dataSize(w);
            sentenceBlock();
            m_context.display.setWordProgress(85);
        }
    }

    entry.totalLength = dataSize(w);
}

void WordAssembly::assemble(WordWork &entry)
{
    m_stepLabel.clear();
    // The gap is reset to 1 second, so state left from the previous word does not carry over.
    m_context.wavClips.setGapSeconds(1);
    entry.secondOffset = 0;
    entry.thirdOffset = 0;
    entry.totalLength = 0;
    entry.translationOffset = 0;
    entry.failed = false;
    // The clamped order is stored on the entry, and build may lower 5 to 2.
    entry.sequence = qBound(1, m_context.settings.integer(Setting::Sequence), 5);
    const QString w = wordClipPath(entry);
    // A file left by an earlier run must not stand in for this word's audio.
    QFile::remove(w);
    try {
        build(entry, w);
    } catch (const AudioStepError &error) {
        if (!error.shown)
            m_context.prompt.ask(error.message(), QStringLiteral("Error in ") + m_stepLabel,
                PromptButtons::Ok, PromptIcon::Critical);
        entry.failed = true;
        // The sentence may not have been joined: its translation line keeps the sentence's tag
        // rather than pointing past the word's end.
        entry.translationOffset = 0;
        // The file is measured again, so the offsets never point past the data that a failed join
        // actually left in the file; a missing or unreadable file counts as 0 bytes.
        qint64 held = 0;
        QFile file(w);
        if (file.open(QIODevice::ReadOnly)) {
            if (const auto layout = WavDataLayout::scan(file))
                held = layout->dataBytes;
        }
        entry.totalLength = held;
        entry.secondOffset = qMin(entry.secondOffset, held);
        entry.thirdOffset = qMin(entry.thirdOffset, held);
    }
}
