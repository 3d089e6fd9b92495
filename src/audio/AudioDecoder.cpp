/*
 * Decodes WAV files through libsndfile and MP3 files through libmpg123 into mono float samples
 * behind one interface. open() builds the source for the kind asked for and keeps it only if it
 * opens and its rate is at least LowestSampleRate. read() then hands each block to that source
 * together with the shared error string. Each source reads interleaved frames into its own buffer
 * and averages them to mono with mixDown. isMp3Throughout steps through an MP3's frames without
 * decoding them to tell whether the whole file is MPEG audio of one format.
 */
#include "audio/AudioDecoder.h"

#include <QFile>
#include <QScopeGuard>

#include <mpg123.h>
#include <sndfile.h>

#include <mutex>
#include <vector>

// A decoder behind the common interface: read writes up to capacity mono frames to samples and
// returns their count, 0 at the end, or -1 with error set.
class AudioDecoder::Source
{
public:
    virtual ~Source() = default;
    virtual int sampleRate() const = 0;
    virtual qsizetype read(float *samples, qsizetype capacity, QString *error) = 0;

protected:
    // Averages interleaved frames into `out`; `frames` frames of `channels` samples each.
    static void mixDown(const float *interleaved, qsizetype frames, int channels, float *out)
    {
        if (channels == 1) {
            // With one channel each frame is a single sample, so a copy is already the mix.
            std::copy(interleaved, interleaved + frames, out);
            return;
        }
        for (qsizetype f = 0; f < frames; ++f) {
            float sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += interleaved[f * channels + c];
            // Example: a stereo frame of 0.5 and -0.25 sums to 0.25 and averages to 0.125.
            out[f] = sum / float(channels);
        }
    }
};

class AudioDecoder::SndfileSource final : public Source
{
public:
    ~SndfileSource() override
    {
        if (m_file)
            sf_close(m_file);
    }

    bool open(const QString &path, QString *error)
    {
        SF_INFO info {};
        m_file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
        if (!m_file) {
            *error = QString::fromLocal8Bit(sf_strerror(nullptr));
            return false;
        }
        // A header with no channel or no rate is refused, because read sizes its buffer by the
        // channel count and mixDown divides by it.
        if (info.channels < 1 || info.samplerate < 1) {
            *error = u"no sound channels"_qs;
            return false;
        }
        m_rate = info.samplerate;
        m_channels = info.channels;
        // Integer samples are scaled so that full scale is exactly 1, and floats that overshoot
        // are clipped later, never wrapped.
        sf_command(m_file, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
        return true;
    }

    int sampleRate() const override { return m_rate; }

    qsizetype read(float *samples, qsizetype capacity, QString *error) override
    {
        // The buffer holds capacity frames of every channel, so 4096 stereo frames take 8192
        // floats; samples only needs room for capacity mono values.
        m_interleaved.resize(size_t(capacity * m_channels));
        const sf_count_t frames = sf_readf_float(m_file, m_interleaved.data(), capacity);
        // A count of 0 with no error marks the end; a negative count or any error set on the file
        // is a failure.
        if (frames < 0 || sf_error(m_file) != SF_ERR_NO_ERROR) {
            *error = QString::fromLocal8Bit(sf_strerror(m_file));
            return -1;
        }
        mixDown(m_interleaved.data(), frames, m_channels, samples);
        return frames;
    }

private:
    SNDFILE *m_file = nullptr;
    int m_rate = 0;
    int m_channels = 0;
    std::vector<float> m_interleaved;
};

class AudioDecoder::Mpg123Source final : public Source
{
public:
    ~Mpg123Source() override
    {
        if (m_handle) {
            mpg123_close(m_handle);
            mpg123_delete(m_handle);
        }
    }

    bool open(const QString &path, QString *error)
    {
        // mpg123_init runs at most once through this flag, even when decoders are opened from
        // several threads.
        static std::once_flag initialised;
        std::call_once(initialised, [] { mpg123_init(); });
        int result = MPG123_OK;
        m_handle = mpg123_new(nullptr, &result);
        if (!m_handle) {
            *error = QString::fromLocal8Bit(mpg123_plain_strerror(result));
            return false;
        }
        // MPG123_QUIET keeps the library from printing to stderr; its errors are taken through
        // mpg123_strerror instead.
        mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        // Any rate, mono or stereo, always as 32-bit float.
        mpg123_format_none(m_handle);
        const long *rates = nullptr;
        size_t rateCount = 0;
        mpg123_rates(&rates, &rateCount);
        // Clearing all formats and then allowing each supported rate with float output makes the
        // decoder deliver only 32-bit floats, which read() passes straight to mixDown.
        for (size_t i = 0; i < rateCount; ++i)
            mpg123_format(m_handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
        if (mpg123_open(m_handle, QFile::encodeName(path).constData()) != MPG123_OK
            || !readFormat(error)) {
            // readFormat sets its own message; the decoder's message is used only when nothing was
            // set.
            if (error->isEmpty())
                *error = QString::fromLocal8Bit(mpg123_strerror(m_handle));
            return false;
        }
        return true;
    }

    int sampleRate() const override { return int(m_rate); }

    qsizetype read(float *samples, qsizetype capacity, QString *error) override
    {
        m_interleaved.resize(size_t(capacity * m_channels));
        // mpg123_read may hand back nothing while it steps over tags or a format notice; the
        // count of empty reads in a row is bounded all the same.
        for (int emptyReads = 0; emptyReads < 100000; ++emptyReads) {
            size_t bytes = 0;
            const int result = mpg123_read(
                m_handle, m_interleaved.data(), m_interleaved.size() * sizeof(float), &bytes);
            // A format notice that keeps the rate and channel count is passed over, and any bytes
            // it came with still count below.
            if (result == MPG123_NEW_FORMAT) {
                // A stream that changes its format part-way cannot go on as one clip.
                long rate = 0;
                int channels = 0, encoding = 0;
                mpg123_getformat(m_handle, &rate, &channels, &encoding);
                if (rate != m_rate || channels != m_channels) {
                    *error = u"the MP3 stream changes its format"_qs;
                    return -1;
                }
            } else if (result != MPG123_OK && result != MPG123_DONE) {
                *error = QString::fromLocal8Bit(mpg123_strerror(m_handle));
                return -1;
            }
            // The byte count is split into floats and then into frames: 8192 bytes of stereo give
            // 2048 floats, which make 1024 frames.
            const qsizetype frames = qsizetype(bytes / sizeof(float)) / m_channels;
            // An empty read before the end loops again; at MPG123_DONE the count, possibly 0, is
            // returned and marks the end.
            if (frames > 0 || result == MPG123_DONE) {
                mixDown(m_interleaved.data(), frames, m_channels, samples);
                return frames;
            }
        }
        *error = u"the MP3 decoder makes no progress"_qs;
        return -1;
    }

private:
    bool readFormat(QString *error)
    {
        int encoding = 0;
        const int result = mpg123_getformat(m_handle, &m_rate, &m_channels, &encoding);
        // A zero rate or no channel would leave read dividing by zero, so such a stream is refused
        // as holding no audio.
        if (result != MPG123_OK || m_rate <= 0 || m_channels < 1) {
            *error = u"no MPEG audio frames found"_qs;
            return false;
        }
        return true;
    }

    mpg123_handle *m_handle = nullptr;
    long m_rate = 0;
    int m_channels = 0;
    std::vector<float> m_interleaved;
};

bool AudioDecoder::isMp3Throughout(const QString &path, QString *error)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    int result = MPG123_OK;
    mpg123_handle *handle = mpg123_new(nullptr, &result);
    if (!handle)
        return fail(QString::fromLocal8Bit(mpg123_plain_strerror(result)));
    // The guard closes and deletes the handle on every return below, failures included.
    const auto closing = qScopeGuard([handle] {
        mpg123_close(handle);
        mpg123_delete(handle);
    });
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    if (mpg123_open(handle, QFile::encodeName(path).constData()) != MPG123_OK)
        return fail(QString::fromLocal8Bit(mpg123_strerror(handle)));
    qint64 frames = 0;
    long firstRate = 0;
    int firstChannels = 0;
    // mpg123_framebyframe_next moves from frame to frame without decoding the samples, and each
    // step counts one frame.
    while (
        (result = mpg123_framebyframe_next(handle)) == MPG123_OK || result == MPG123_NEW_FORMAT) {
        if (result == MPG123_NEW_FORMAT) {
            // As in read(): a stream that changes its format cannot be decoded as one.
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(handle, &rate, &channels, &encoding);
            // The first format notice sets the rate and channel count that every later notice must
            // match.
            if (firstRate == 0) {
                firstRate = rate;
                firstChannels = channels;
            } else if (rate != firstRate || channels != firstChannels) {
                return fail(u"the MP3 stream changes its format"_qs);
            }
        }
        ++frames;
    }
    // The loop ends on a result other than OK or a format notice, and anything but MPG123_DONE
    // means the stream stopped being MPEG audio part-way.
    if (result != MPG123_DONE)
        return fail(QString::fromLocal8Bit(mpg123_strerror(handle)));
    if (frames == 0)
        return fail(u"no MPEG audio frames found"_qs);
    return true;
}

AudioDecoder::AudioDecoder() = default;
AudioDecoder::~AudioDecoder() = default;

bool AudioDecoder::open(const QString &path, Kind kind)
{
    // Clearing both first means a failed open leaves no source from an earlier file and only an
    // error from this call.
    m_error.clear();
    m_source.reset();
    if (kind == Kind::Wav) {
        auto source = std::make_unique<SndfileSource>();
        if (source->open(path, &m_error))
            m_source = std::move(source);
    } else {
        auto source = std::make_unique<Mpg123Source>();
        if (source->open(path, &m_error))
            m_source = std::move(source);
    }
    // A rate under the floor is refused after the source opens, and the message names the rate,
    // for example 1000 Hz from a broken header.
    if (m_source && m_source->sampleRate() < LowestSampleRate) {
        m_error = QStringLiteral("采样率不正常：%1 Hz").arg(m_source->sampleRate());
        m_source.reset();
    }
    return m_source != nullptr;
}

int AudioDecoder::sampleRate() const
{
    return m_source ? m_source->sampleRate() : 0;
}

qsizetype AudioDecoder::read(float *samples, qsizetype capacity)
{
    // Without an open source, read returns -1, as for a decoding error, and the error string stays
    // as the failed open left it.
    if (!m_source)
        return -1;
    return m_source->read(samples, capacity, &m_error);
}
