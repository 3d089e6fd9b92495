// Speed of the audio layers for 100 typical words (word, meaning with part of speech, sentence
// with translation): synthesis per word, normalizing per clip, encoding per minute of audio, each
// beside the bare library doing the same work. Run by hand: bench_audio [WORK_FOLDER]

#include "ScriptedPrompt.h"
#include "audio/ClipNormalizer.h"
#include "audio/Mp3Encoder.h"
#include "audio/SpeechMarkup.h"
#include "audio/WavClips.h"
#include "base/WavHeader.h"
#include "platform/EspeakSpeechEngine.h"
#include "platform/SpeechEngineMarkup.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QtEndian>

#include <espeak-ng/speak_lib.h>
#include <lame.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// One demo entry held as UTF-16 literals: the headword, the Chinese meaning led by its part of
// speech, and an English sentence followed by its Chinese translation.
struct Word
{
    const char16_t *word;
    const char16_t *meaning;
    const char16_t *sentence;
};

// Only 20 entries. The loops reach WordCount by taking entry i % std::size(Words), so with 100
// words each entry is used five times.
const Word Words[] = {
    { u"abandon", u"vt. 放弃；抛弃",
        u"They had to abandon the car in the snow. 他们不得不把车丢弃在雪地里。" },
    { u"ability", u"n. 能力；才能", u"She has the ability to learn quickly. 她有快速学习的能力。" },
    { u"absorb", u"vt. 吸收；使专心",
        u"Plants absorb water through their roots. 植物通过根吸收水分。" },
    { u"accident", u"n. 事故；意外", u"He was injured in a car accident. 他在一次车祸中受伤。" },
    { u"achieve", u"vt. 实现；达到",
        u"You will achieve your goal if you work hard. 只要努力，你就会实现目标。" },
    { u"advice", u"n. 建议；忠告", u"Let me give you some advice. 让我给你一些建议。" },
    { u"ancient", u"adj. 古代的；古老的", u"Rome is an ancient city. 罗马是一座古城。" },
    { u"arrive", u"vi. 到达；来临", u"We arrived at the station at 9 o'clock. 我们九点到达车站。" },
    { u"balance", u"n. 平衡；余额 v. 使平衡",
        u"She lost her balance and fell. 她失去平衡摔倒了。" },
    { u"breathe", u"v. 呼吸", u"Breathe deeply and relax. 深呼吸，放松。" },
    { u"careful", u"adj. 小心的；仔细的", u"Be careful when you cross the road. 过马路时要小心。" },
    { u"century", u"n. 世纪；百年",
        u"The church was built in the 15th century. 这座教堂建于十五世纪。" },
    { u"delicious", u"adj. 美味的", u"The soup smells delicious. 这汤闻起来很香。" },
    { u"environment", u"n. 环境；周围状况",
        u"We must protect the environment. 我们必须保护环境。" },
    { u"familiar", u"adj. 熟悉的；常见的", u"Her face looks familiar to me. 她的脸我看着很熟。" },
    { u"generous", u"adj. 慷慨的；大方的",
        u"It was generous of you to help. 你能帮忙真是太慷慨了。" },
    { u"knowledge", u"n. 知识；学问", u"Knowledge is power. 知识就是力量。" },
    { u"necessary", u"adj. 必要的；必需的",
        u"Sleep is necessary for health. 睡眠对健康是必需的。" },
    { u"opportunity", u"n. 机会；时机",
        u"This is a great opportunity for you. 这对你是个好机会。" },
    { u"somebody", u"pron. 某人；重要人物", u"Somebody left the door open. 有人没关门。" },
};
// Each word gives three markups and so three clips: 100 words make 300 clips. The per-word figures
// printed at the end divide by this count.
constexpr int WordCount = 100;

// Settings backend kept in memory only, so the bench neither reads nor changes any saved settings.
// Names are lowercased on both write and read, so names that differ only in case share one value.
// write always reports success and isOpen is always true.
class MemoryKey final : public SettingsBackend
{
public:
    std::optional<QString> read(const QString &name) const override
    {
        const auto it = m_values.constFind(name.toLower());
        return it == m_values.cend() ? std::nullopt : std::optional<QString>(*it);
    }
    bool write(const QString &name, const QString &text) override
    {
        m_values.insert(name.toLower(), text);
        return true;
    }
    bool isOpen() const override { return true; }

private:
    QHash<QString, QString> m_values;
};

// espeak-ng synthesis callback. user_data carries the vector passed as the last argument of
// espeak_Synth, and each chunk of samples is appended to it. Calls with no sample buffer or no
// vector add nothing. Returning 0 lets synthesis go on.
int collect(short *wav, int count, espeak_EVENT *events)
{
    auto *samples = static_cast<std::vector<short> *>(events->user_data);
    if (wav && samples)
        samples->insert(samples->end(), wav, wav + count);
    return 0;
}

// Elapsed nanoseconds divided by 1e6, kept as a double so that sub-millisecond times are not lost.
double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The temporary folder is deleted when main returns. It is used only when no folder is given;
    // a folder given on the command line keeps its clips.
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(folder);

    // Two in-memory backends, so every setting starts from its default apart from those set below.
    SettingsStore settings(std::make_unique<MemoryKey>(), std::make_unique<MemoryKey>());
    settings.readReplacementLists();
    EspeakSpeechEngine &engine = EspeakSpeechEngine::instance();
    // The Chinese voice is set to the engine's default Chinese voice. The run split below
    // recognises Chinese runs by comparing against that same default, so the bare runs get the
    // right espeak-ng voice.
    settings.setText(Setting::VOICE1, engine.defaultEnglishVoice());
    settings.setText(Setting::VOICEC, engine.defaultChineseVoice());
    settings.setOn(Setting::WLC, true);
    // Built only after the voices and WLC are set.
    const SpeechMarkup markup(settings);

    // The three markups of each word, as the clip preparation makes them.
    QStringList markups;
    for (int i = 0; i < WordCount; ++i) {
        const Word &w = Words[i % std::size(Words)];
        const QString word = QString::fromUtf16(w.word);
        // The meaning goes through ApplyReplacements before MeaningChineseText. The word and the
        // sentence are passed as they are, to englishMarkup and maketxt.
        const QString meaning = markup.ApplyReplacements(QString::fromUtf16(w.meaning), true);
        const QString sentence = QString::fromUtf16(w.sentence);
        markups << markup.englishMarkup(word)
                << markup.chinesePrefix() + SpeechMarkup::MeaningChineseText(meaning)
                << markup.maketxt(sentence);
    }
    // The same runs of text and voice, for espeak-ng alone.
    struct BareRun
    {
        QByteArray voice;
        QByteArray text;
        int volume;
    };
    // Every markup is split into its voice runs, and each run's text is turned into UTF-8. A run
    // is sent to the pinyin voice only when its voice name equals the default Chinese voice. Any
    // other voice goes to the US English voice.
    std::vector<BareRun> bareRuns;
    for (const QString &m : std::as_const(markups)) {
        for (const auto &run : SpeechEngineMarkup::parse(m)) {
            const bool chinese = run.voiceName == engine.defaultChineseVoice();
            bareRuns.push_back(
                { chinese ? "sit/cmn-Latn-pinyin" : "gmw/en-US", run.text.toUtf8(), run.volume });
        }
    }
    QElapsedTimer timer;
    timer.start();
    // 50 passes over the 100 sentences make 5000 maketxt calls, and their results are thrown away.
    // The time per call is the total divided by 5000.
    for (int i = 0; i < 50; ++i)
        for (int w = 0; w < WordCount; ++w)
            markup.maketxt(QString::fromUtf16(Words[w % std::size(Words)].sentence));
    const double maketxtMs = milliseconds(timer) / (50.0 * WordCount);

    // espeak-ng alone: the same runs with the same voice changes, samples kept in memory.
    espeak_SetSynthCallback(collect);
    timer.restart();
    std::vector<short> bare;
    QByteArray currentVoice;
    for (const BareRun &run : bareRuns) {
        // The voice is changed only when the next run needs a different one. The bare loop
        // therefore pays for the same voice switches as the markups contain, not one switch per
        // run.
        if (run.voice != currentVoice) {
            espeak_SetVoiceByName(run.voice.constData());
            currentVoice = run.voice;
        }
        // The size + 1 takes in the terminating NUL, which QByteArray keeps after its data. The
        // text is read as UTF-8 from character position 0. &bare arrives at collect as user_data.
        espeak_Synth(run.text.constData(), size_t(run.text.size()) + 1, 0, POS_CHARACTER, 0,
            espeakCHARS_UTF8, nullptr, &bare);
    }
    // Total time for all runs. It is divided by WordCount only when printed.
    const double bareMs = milliseconds(timer);

    QStringList clips;
    double audioSeconds = 0;
    timer.restart();
    for (qsizetype i = 0; i < markups.size(); ++i) {
        // One file per markup, from clip0.wav up to clip299.wav for 100 words.
        const QString path = folder + u"/clip%1.wav"_qs.arg(i);
        // The first failure ends the bench with exit code 1, before any timing is printed.
        if (!engine.speakToFile(markups.at(i), path)) {
            std::fprintf(stderr, "speaking failed\n");
            return 1;
        }
        clips << path;
    }
    const double speakMs = milliseconds(timer);
    // The audio length is summed after the timer has been read, so it adds nothing to the speaking
    // time. Each clip gives (file size − WavHeader::Size) / ClipBytesPerSecond seconds.
    for (const QString &clip : std::as_const(clips))
        audioSeconds
            += double(QFile(clip).size() - WavHeader::Size) / WavHeader::ClipBytesPerSecond;

    // Normalizing: clips already in the clip format, and the same clips as 44.1 kHz stereo.
    timer.restart();
    // Each result is written next to its clip as clipN.wav.n.wav. The return value is not checked.
    for (const QString &clip : std::as_const(clips))
        ClipNormalizer::normalize(clip, clip + u".n.wav"_qs, AudioDecoder::Kind::Wav);
    const double normalizeMs = milliseconds(timer) / double(clips.size());
    QStringList stereo;
    // Each clip is resampled to 44.1 kHz stereo by nearest lower sample. For example, frame 3
    // takes mono sample 3·16000/44100 = 1, and both channels get the same bytes.
    for (const QString &clip : std::as_const(clips)) {
        QFile in(clip);
        in.open(QIODevice::ReadOnly);
        const QByteArray mono = in.readAll().mid(WavHeader::Size);
        // Each sample repeated into two channels at 44.1 kHz: a crude but honest upsampled input.
        QByteArray data;
        const qsizetype samples = mono.size() / 2;
        // This assumes the clip is at 16000 Hz: 16000 samples (one second) become 44100 frames.
        // Because frames ≤ samples·44100/16000, the source index (frames−1)·16000/44100 always
        // stays below samples.
        const qsizetype frames = samples * 44100 / 16000;
        // Four bytes per frame, two 16-bit channels.
        data.resize(frames * 4);
        for (qsizetype f = 0; f < frames; ++f) {
            const char *s = mono.constData() + 2 * (f * 16000 / 44100);
            std::memcpy(data.data() + 4 * f, s, 2);
            std::memcpy(data.data() + 4 * f + 2, s, 2);
        }
        QFile out(clip + u".s.wav"_qs);
        out.open(QIODevice::WriteOnly);
        // The header states 44100 Hz, 2 channels, 16 bits and the data length. The file is written
        // as clipN.wav.s.wav.
        out.write(WavHeader::pcm(44100, 2, 16, quint32(data.size())).toBytes() + data);
        stereo << out.fileName();
    }
    timer.restart();
    for (const QString &clip : std::as_const(stereo))
        ClipNormalizer::normalize(clip, clip + u".n.wav"_qs, AudioDecoder::Kind::Wav);
    const double normalizeStereoMs = milliseconds(timer) / double(stereo.size());

    // Encoding: all clips joined into one batch file, as the batch run does.
    ScriptedPrompt prompt;
    WavClips wav(prompt);
    const QString batch = folder + u"/batch.wav"_qs;
    QFile::remove(batch);
    // An old batch.wav is removed first because QFile::copy does not overwrite an existing file.
    // The first clip then becomes the start of the batch.
    QFile::copy(clips.first(), batch);
    for (qsizetype i = 1; i < clips.size(); ++i) {
        // Each later clip is appended, then LinkWav is called again with an empty second path.
        // bench_batch_run makes that same call after setGapSeconds.
        wav.LinkWav(batch, clips.at(i));
        wav.LinkWav(batch, QString());
    }
    QFile batchFile(batch);
    batchFile.open(QIODevice::ReadOnly);
    // The header is dropped, so pcm holds only sample bytes. Dividing by ClipBytesPerSecond and 60
    // gives the batch length in minutes, which the encode times are then divided by.
    const QByteArray pcm = batchFile.readAll().mid(WavHeader::Size);
    const double batchMinutes = double(pcm.size()) / WavHeader::ClipBytesPerSecond / 60.0;
    timer.restart();
    // Timed from reading the WAV file to writing the 32 kbit/s MP3, so file input and output are
    // included.
    Mp3Encoder::encode(batch, folder + u"/batch.mp3"_qs, 32);
    const double encodeMs = milliseconds(timer);

    // libmp3lame alone on the same samples, in memory.
    timer.restart();
    // The timer covers the LAME setup as well. The settings match the encoder call above: 16 kHz
    // mono in and out, constant bit rate, 32 kbit/s.
    lame_global_flags *lame = lame_init();
    lame_set_in_samplerate(lame, 16000);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_out_samplerate(lame, 16000);
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, 32);
    lame_init_params(lame);
    std::vector<short> samples(size_t(pcm.size() / 2));
    qFromLittleEndian<qint16>(pcm.constData(), qsizetype(samples.size()), samples.data());
    // 1.25 × samples + 7200 bytes is the worst-case MP3 buffer size given in lame.h for one encode
    // call.
    std::vector<unsigned char> mp3(samples.size() * 5 / 4 + 7200);
    lame_encode_buffer(
        lame, samples.data(), nullptr, int(samples.size()), mp3.data(), int(mp3.size()));
    // The flush writes from the start of the same buffer. The MP3 bytes are never kept; only the
    // elapsed time is used.
    lame_encode_flush(lame, mp3.data(), int(mp3.size()));
    lame_close(lame);
    const double bareEncodeMs = milliseconds(timer);

    std::printf("%d words, %lld clips, %.1f s of speech\n", WordCount, qlonglong(clips.size()),
        audioSeconds);
    std::printf("synthesis per word (3 clips to 16 kHz files): %.2f ms\n", speakMs / WordCount);
    std::printf("  espeak-ng alone, same runs, in memory:      %.2f ms\n", bareMs / WordCount);
    std::printf("  maketxt of one sentence:                    %.4f ms\n", maketxtMs);
    std::printf("normalizer per clip, 16 kHz mono input:       %.3f ms\n", normalizeMs);
    std::printf("normalizer per clip, 44.1 kHz stereo input:   %.3f ms\n", normalizeStereoMs);
    std::printf("encoder, 32 kbps, per minute of audio:        %.1f ms (%.2f min batch)\n",
        encodeMs / batchMinutes, batchMinutes);
    std::printf(
        "  libmp3lame alone, in memory, per minute:    %.1f ms\n", bareEncodeMs / batchMinutes);
    return 0;
}
