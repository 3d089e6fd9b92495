/*
 * Decodes sound files into 16-bit native-endian PCM behind a small seekable Source interface.
 * open() picks a WavSource for a .wav suffix and an Mp3Source for anything else. WavSource
 * converts the whole file into memory when it opens; Mp3Source decodes through libmpg123 on each
 * read. Both keep rate, channels, length and the current frame `at` in the shared base, which the
 * public getters return and read() advances.
 */
#include "platform/SoundFileReader.h"

#include "platform/RecordedSound.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <mpg123.h>

#include <algorithm>
#include <cmath>

struct SoundFileReader::Source
{
    virtual ~Source() = default;
    virtual bool seek(qint64 frame) = 0;
    virtual QByteArray read(qint64 frames) = 0;

    int rate = 0;
    int channels = 0;
    // Length and position are counted in frames, not bytes or samples.
    qint64 length = 0;
    qint64 at = 0;
};

struct SoundFileReader::Mp3Source final : Source
{
    ~Mp3Source() override
    {
        if (handle) {
            mpg123_close(handle);
            mpg123_delete(handle);
        }
    }

    bool open(const QString &path)
    {
        // A no-op in current libmpg123, required by older ones.
        mpg123_init();
        int status = MPG123_OK;
        handle = mpg123_new(nullptr, &status);
        if (!handle)
            return false;
        // Quiet stops libmpg123 from printing its own messages; gapless trims encoder delay and
        // padding, so length and seeks follow the sound itself.
        mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
        if (mpg123_open(handle, QFile::encodeName(path).constData()) != MPG123_OK)
            return false;
        long fileRate = 0;
        int fileChannels = 0;
        int encoding = 0;
        if (mpg123_getformat(handle, &fileRate, &fileChannels, &encoding) != MPG123_OK
            || fileRate <= 0 || fileChannels <= 0)
            return false;
        // The same rate and channels throughout, always as 16-bit samples.
        mpg123_format_none(handle);
        if (mpg123_format(handle, fileRate, fileChannels, MPG123_ENC_SIGNED_16) != MPG123_OK)
            return false;
        // Every frame's place is known after a scan, so seeks land on the sample.
        if (mpg123_scan(handle) != MPG123_OK)
            return false;
        // mpg123_length() gives the decoded length in samples per channel, which are frames here;
        // a zero or negative (error) result rejects the file.
        const off_t frames = mpg123_length(handle);
        if (frames <= 0)
            return false;
        rate = int(fileRate);
        channels = fileChannels;
        length = frames;
        return seek(0);
    }

    bool seek(qint64 frame) override
    {
        // mpg123_seek() returns the frame actually reached, and that becomes the position; on a
        // negative result `at` is left as it was.
        const off_t reached = mpg123_seek(handle, off_t(frame), SEEK_SET);
        if (reached < 0)
            return false;
        at = reached;
        return true;
    }

    QByteArray read(qint64 frames) override
    {
        // Two bytes a sample, because open() fixed the output to signed 16-bit.
        const qint64 bytesPerFrame = 2 * qint64(channels);
        QByteArray samples(frames * bytesPerFrame, Qt::Uninitialized);
        qsizetype filled = 0;
        while (filled < samples.size()) {
            size_t done = 0;
            const int status
                = mpg123_read(handle, reinterpret_cast<unsigned char *>(samples.data()) + filled,
                    size_t(samples.size() - filled), &done);
            filled += qsizetype(done);
            // MPG123_NEW_FORMAT does not end the sound, so reading goes on; MPG123_OK with nothing
            // decoded, the end of the stream or an error stops the loop.
            if (status == MPG123_NEW_FORMAT || (status == MPG123_OK && done > 0))
                continue;
            break; // the end, or a file that cannot be read further
        }
        // A partial frame at the end is dropped, and `at` grows only by the frames returned:
        // asking for 1000 frames with 600 left returns 600.
        samples.truncate(filled - filled % bytesPerFrame);
        at += samples.size() / bytesPerFrame;
        return samples;
    }

    mpg123_handle *handle = nullptr;
};

struct SoundFileReader::WavSource final : Source
{
    bool open(const QString &path)
    {
        const std::optional<RecordedSound> sound = RecordedSound::load(path);
        if (!sound || sound->bytesPerFrame() <= 0)
            return false;
        const int width = sound->bitsPerSample / 8;
        const qsizetype count = sound->data.size() / width;
        samples.resize(count);
        const char *p = sound->data.constData();
        for (qsizetype i = 0; i < count; ++i, p += width) {
            double value = 0; // -1 to 1
            if (sound->formatCode == RecordedSound::FloatFormat)
                value = double(qFromLittleEndian<float>(p));
            else if (width == 1)
                value = (double(quint8(*p)) - 128.0) / 128.0;
            else if (width == 2)
                value = double(qFromLittleEndian<qint16>(p)) / 32768.0;
            else
                value = double(qFromLittleEndian<qint32>(p)) / 2147483648.0;
            // The upper clamp keeps full-scale positive input at 32767, since 1.0 would round to
            // 32768, which qint16 cannot hold. Example: a 16-bit sample of 16384 becomes 0.5 and
            // then 16384 again.
            samples[i] = qint16(std::lround(std::clamp(value, -1.0, 32767.0 / 32768.0) * 32768.0));
        }
        rate = int(sound->sampleRate);
        channels = sound->channels;
        // Samples that do not fill a last frame are left out of the length; a file with no whole
        // frame fails to open.
        length = count / channels;
        return length > 0;
    }

    bool seek(qint64 frame) override
    {
        // The whole sound is in memory, so any frame can be reached and seeking never fails.
        at = std::clamp<qint64>(frame, 0, length);
        return true;
    }

    QByteArray read(qint64 frames) override
    {
        const qint64 taken = std::clamp<qint64>(frames, 0, length - at);
        // Copies native-endian samples from frame `at` on; at the end `taken` is 0 and the result
        // is empty.
        QByteArray bytes(reinterpret_cast<const char *>(samples.constData() + at * channels),
            taken * channels * 2);
        at += taken;
        return bytes;
    }

    QList<qint16> samples;
};

SoundFileReader::SoundFileReader() = default;
SoundFileReader::~SoundFileReader() = default;

bool SoundFileReader::handles(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"mp3" || suffix == u"mp2" || suffix == u"mpga" || suffix == u"wav";
}

bool SoundFileReader::open(const QString &path)
{
    // The old source is dropped first, so a failed open leaves the reader closed rather than on
    // the previous file.
    m_source.reset();
    std::unique_ptr<Source> source;
    // Only the suffix decides: a .wav name that holds MPEG data fails, and every other suffix,
    // including those handles() rejects, goes to libmpg123.
    if (QFileInfo(path).suffix().compare(u"wav", Qt::CaseInsensitive) == 0) {
        auto wav = std::make_unique<WavSource>();
        if (!wav->open(path))
            return false;
        source = std::move(wav);
    } else {
        auto mp3 = std::make_unique<Mp3Source>();
        if (!mp3->open(path))
            return false;
        source = std::move(mp3);
    }
    m_source = std::move(source);
    return true;
}

bool SoundFileReader::isOpen() const
{
    return m_source != nullptr;
}

int SoundFileReader::sampleRate() const
{
    return m_source ? m_source->rate : 0;
}

int SoundFileReader::channels() const
{
    return m_source ? m_source->channels : 0;
}

qint64 SoundFileReader::lengthFrames() const
{
    return m_source ? m_source->length : 0;
}

double SoundFileReader::lengthSeconds() const
{
    return m_source && m_source->rate > 0 ? double(m_source->length) / m_source->rate : 0.0;
}

bool SoundFileReader::seek(qint64 frame)
{
    // The frame is clamped to 0..length before the source sees it, so seeking past the end lands
    // on the end.
    return m_source && m_source->seek(std::clamp<qint64>(frame, 0, m_source->length));
}

qint64 SoundFileReader::frame() const
{
    return m_source ? m_source->at : 0;
}

QByteArray SoundFileReader::read(qint64 frames)
{
    // A zero or negative count returns nothing and leaves the position alone.
    return m_source && frames > 0 ? m_source->read(frames) : QByteArray();
}
