#include "platform/widgets/SoundFilePlayer.h"

#include "platform/widgets/QtMediaPlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QDateTime>
#include <QFileInfo>
#include <QIODevice>
#include <QMediaDevices>

#include <algorithm>
#include <cmath>

namespace {

// Silence after the stretch: the sink reports the end of its source as soon as it has handed
// the last samples to the server, which then still plays what it holds.
constexpr qint64 TrailingSilenceMilliseconds = 300;
// What the server may hold beyond the sink's own buffer (its device's latency).
constexpr qint64 ServerLatencyMilliseconds = 50;

} // namespace

// The samples of one stretch of the reader's sound, from its current frame to `end`, then
// TrailingSilenceMilliseconds of silence; the sink pulls them as the server asks.
class StretchSource final : public QIODevice
{
public:
    StretchSource(SoundFileReader &reader, qint64 end, QObject *parent)
        : QIODevice(parent)
        , m_reader(reader)
        , m_end(end)
        , m_silenceLeft(qint64(reader.sampleRate()) * TrailingSilenceMilliseconds / 1000)
    { }

    void setEnd(qint64 end) { m_end = end; }
    bool exhausted() const { return m_reader.frame() >= m_end && m_silenceLeft == 0; }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return exhausted() ? 0 : 1 << 20; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 bytesPerFrame = 2 * qint64(m_reader.channels());
        const qint64 frames = maxSize / bytesPerFrame;
        if (frames <= 0)
            return 0;
        qint64 written = 0;
        const qint64 soundFrames = std::min(frames, m_end - m_reader.frame());
        if (soundFrames > 0) {
            const QByteArray samples = m_reader.read(soundFrames);
            std::copy(samples.cbegin(), samples.cend(), data);
            written = samples.size();
            // The file ended before `end` (or could not be read further): on to the silence.
            if (samples.size() < soundFrames * bytesPerFrame)
                m_end = m_reader.frame();
        }
        const qint64 silence = std::min(frames - written / bytesPerFrame, m_silenceLeft);
        if (m_reader.frame() >= m_end && silence > 0) {
            std::fill_n(data + written, silence * bytesPerFrame, '\0');
            written += silence * bytesPerFrame;
            m_silenceLeft -= silence;
        }
        return written;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    SoundFileReader &m_reader;
    qint64 m_end;
    qint64 m_silenceLeft;
};

SoundFilePlayer::SoundFilePlayer(QObject *parent)
    : QObject(parent)
{ }

SoundFilePlayer::~SoundFilePlayer()
{
    stop();
    // A sink's destructor runs the event loop for a while: the sinks go while this player is
    // still whole (a start it had queued then finds itself stale), not among its QObject children
    // once it is half destroyed.
    qDeleteAll(findChildren<QAudioSink *>(Qt::FindDirectChildrenOnly));
}

QtMediaPlayer &SoundFilePlayer::otherPlayer()
{
    if (!m_other)
        m_other = std::make_unique<QtMediaPlayer>();
    m_other->setVolume(m_volume);
    return *m_other;
}

void SoundFilePlayer::play(const QString &path)
{
    stop();
    m_startFrame = 0;
    m_endFrame.reset();
    m_usingOther = !SoundFileReader::handles(path) || !openReader(path)
        || QMediaDevices::defaultAudioOutput().isNull();
    if (m_usingOther) {
        otherPlayer().play(path);
        return;
    }
    queueStart();
}

bool SoundFilePlayer::openReader(const QString &path)
{
    // A lesson's recording is played stretch after stretch: it is scanned once while it stays
    // the same file.
    const QFileInfo file(path);
    const QString stamp = file.absoluteFilePath() + u'|' + QString::number(file.size()) + u'|'
        + QString::number(file.lastModified().toMSecsSinceEpoch());
    if (m_reader.isOpen() && stamp == m_openedStamp)
        return true;
    m_openedStamp.clear();
    if (!m_reader.open(path))
        return false;
    m_openedStamp = stamp;
    return true;
}

void SoundFilePlayer::queueStart()
{
    releaseSink();
    m_startQueued = true;
    const quint64 generation = ++m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (m_startQueued && generation == m_generation)
                startSink();
        },
        Qt::QueuedConnection);
}

void SoundFilePlayer::startSink()
{
    m_startQueued = false;
    if (m_startFrame >= endFrame() || !m_reader.seek(m_startFrame))
        return;
    QAudioFormat format;
    format.setSampleRate(m_reader.sampleRate());
    format.setChannelCount(m_reader.channels());
    format.setSampleFormat(QAudioFormat::Int16);
    m_sink = new QAudioSink(QMediaDevices::defaultAudioOutput(), format, this);
    m_source = new StretchSource(m_reader, endFrame(), m_sink);
    m_source->open(QIODevice::ReadOnly);
    m_sink->setVolume(float(m_volume) / 100.0f);
    QAudioSink *sink = m_sink;
    connect(sink, &QAudioSink::stateChanged, this, [this, sink](QAudio::State state) {
        if (sink != m_sink)
            return;
        // Idle is also a server that has taken everything so far; only the source's end ends
        // playback.
        if ((state == QAudio::IdleState && m_source->exhausted())
            || (state == QAudio::StoppedState && sink->error() != QAudio::NoError))
            releaseSink();
    });
    m_sink->start(m_source);
}

void SoundFilePlayer::releaseSink()
{
    if (!m_sink)
        return;
    QAudioSink *sink = m_sink;
    m_sink = nullptr;
    m_source = nullptr;
    sink->disconnect(this);
    sink->stop();
    // It may be in the middle of telling of its state.
    sink->deleteLater();
}

void SoundFilePlayer::stop()
{
    ++m_generation;
    m_startQueued = false;
    releaseSink();
    if (m_usingOther && m_other)
        m_other->stop();
}

bool SoundFilePlayer::isPlaying() const
{
    if (m_usingOther)
        return m_other && m_other->isPlaying();
    return m_startQueued || m_sink != nullptr;
}

qint64 SoundFilePlayer::endFrame() const
{
    return std::min(m_endFrame.value_or(m_reader.lengthFrames()), m_reader.lengthFrames());
}

qint64 SoundFilePlayer::frameOf(double seconds) const
{
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    return std::min<qint64>(std::llround(seconds * m_reader.sampleRate()), m_reader.lengthFrames());
}

double SoundFilePlayer::position() const
{
    if (m_usingOther)
        return m_other ? m_other->position() : 0.0;
    const int rate = m_reader.sampleRate();
    if (rate <= 0)
        return 0.0;
    qint64 frame = m_startFrame;
    if (m_sink) {
        // Handed to the server, less what the sink's buffer and the server's device may still
        // hold.
        const qint64 bytesPerSecond = qint64(rate) * 2 * m_reader.channels();
        const qint64 held = qint64(m_sink->bufferSize()) * 1000000 / bytesPerSecond
            + ServerLatencyMilliseconds * 1000;
        const qint64 played = std::max<qint64>(0, m_sink->processedUSecs() - held);
        frame += played * rate / 1000000;
        frame = std::min(frame, endFrame());
    }
    return double(frame) / rate;
}

void SoundFilePlayer::setPosition(double seconds)
{
    if (m_usingOther) {
        if (m_other)
            m_other->setPosition(seconds);
        return;
    }
    m_startFrame = frameOf(seconds);
    if (m_sink)
        queueStart();
}

void SoundFilePlayer::setEndPosition(double seconds)
{
    if (m_usingOther) {
        if (m_other)
            m_other->setEndPosition(seconds);
        return;
    }
    if (seconds > 0)
        m_endFrame = frameOf(seconds);
    else
        m_endFrame.reset();
    if (m_source)
        m_source->setEnd(std::max(endFrame(), m_reader.frame()));
}

int SoundFilePlayer::volume() const
{
    return m_volume;
}

void SoundFilePlayer::setVolume(int volume)
{
    m_volume = std::clamp(volume, 0, 100);
    if (m_sink)
        m_sink->setVolume(float(m_volume) / 100.0f);
    if (m_other)
        m_other->setVolume(m_volume);
}

double SoundFilePlayer::duration() const
{
    if (m_usingOther)
        return m_other ? m_other->duration() : 0.0;
    return m_reader.lengthSeconds();
}

MediaPlayer::OpenState SoundFilePlayer::openState() const
{
    if (m_usingOther)
        return m_other ? m_other->openState() : OpenState::Closed;
    return m_reader.isOpen() ? OpenState::Open : OpenState::Closed;
}
