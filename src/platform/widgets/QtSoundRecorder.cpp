/*
 * Records into and plays an in-memory RecordedSound loaded from the file set by setFileName():
 * open() loads it, record() appends bytes from the default input to its data, play() feeds that
 * data to the default output, and save() writes it back. record() and play() each call stop()
 * first, so a source and a sink never exist together, and stop() takes the last pending input
 * before dropping the source. Failures store a message for errorText() and return false; a
 * successful open() or save() clears it.
 */
#include "platform/widgets/QtSoundRecorder.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QMediaDevices>

namespace {

// The float format code wins over the bit count; 8 bits map to unsigned, 16 to signed, and any
// other width is taken as 32-bit signed integers.
QAudioFormat audioFormat(const RecordedSound &sound)
{
    QAudioFormat format;
    format.setSampleRate(int(sound.sampleRate));
    format.setChannelCount(sound.channels);
    if (sound.formatCode == RecordedSound::FloatFormat)
        format.setSampleFormat(QAudioFormat::Float);
    else if (sound.bitsPerSample == 8)
        format.setSampleFormat(QAudioFormat::UInt8);
    else if (sound.bitsPerSample == 16)
        format.setSampleFormat(QAudioFormat::Int16);
    else
        format.setSampleFormat(QAudioFormat::Int32);
    return format;
}

// The level shown while playing: the peak of the 50 ms just played.
constexpr qint64 LevelWindowMilliseconds = 50;

} // namespace

QtSoundRecorder::QtSoundRecorder(QObject *parent)
    : QObject(parent)
{ }

QtSoundRecorder::~QtSoundRecorder()
{
    stop();
}

bool QtSoundRecorder::fail(const QString &text)
{
    m_error = text;
    return false;
}

void QtSoundRecorder::close()
{
    stop();
    m_sound.reset();
    m_inputLevel = 0;
}

bool QtSoundRecorder::open()
{
    close();
    QString error;
    m_sound = RecordedSound::load(m_fileName, &error);
    if (!m_sound)
        return fail(m_fileName + u": "_qs + error);
    m_error.clear();
    return true;
}

bool QtSoundRecorder::canRecord() const
{
    return !QMediaDevices::defaultAudioInput().isNull();
}

bool QtSoundRecorder::record()
{
    if (!m_sound)
        return fail(QStringLiteral("no sound is open"));
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        return fail(QStringLiteral("no audio input"));
    m_source = std::make_unique<QAudioSource>(device, audioFormat(*m_sound));
    // Push mode: start() without a device returns the device the source writes into, and
    // takeInput() reads it on each readyRead.
    m_input = m_source->start();
    if (!m_input || m_source->error() != QAudio::NoError) {
        m_source.reset();
        m_input = nullptr;
        return fail(QStringLiteral("the audio input cannot record"));
    }
    connect(m_input, &QIODevice::readyRead, this, &QtSoundRecorder::takeInput);
    return true;
}

void QtSoundRecorder::takeInput()
{
    if (!m_input || !m_sound)
        return;
    const QByteArray bytes = m_input->readAll();
    if (bytes.isEmpty())
        return;
    // The level while recording is the peak of the latest chunk only, not of the whole recording.
    m_sound->data += bytes;
    m_inputLevel = m_sound->peakLevel(bytes);
}

bool QtSoundRecorder::play()
{
    if (!m_sound)
        return fail(QStringLiteral("no sound is open"));
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return fail(QStringLiteral("no audio output"));
    m_playing.setData(m_sound->data);
    m_playing.open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(device, audioFormat(*m_sound));
    connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        // The end of the sound: the device is let go, the position stays at the end.
        if (state == QAudio::IdleState && m_sink)
            m_sink->stop();
    });
    m_sink->start(&m_playing);
    if (m_sink->error() != QAudio::NoError) {
        m_sink.reset();
        m_playing.close();
        return fail(QStringLiteral("the audio output cannot play"));
    }
    return true;
}

void QtSoundRecorder::stop()
{
    if (m_source) {
        // Reads what arrived since the last readyRead, so it is not lost along with the source.
        takeInput();
        m_source->stop();
        m_source.reset();
        m_input = nullptr;
    }
    if (m_sink) {
        m_sink->stop();
        m_sink.reset();
    }
    m_playing.close();
    m_inputLevel = 0;
}

bool QtSoundRecorder::save()
{
    if (!m_sound)
        return fail(QStringLiteral("no sound is open"));
    stop();
    QString error;
    if (!m_sound->save(m_fileName, &error))
        return fail(m_fileName + u": "_qs + error);
    m_error.clear();
    return true;
}

SoundRecorder::State QtSoundRecorder::state() const
{
    if (!m_sound)
        return State::Closed;
    if (m_source)
        return State::Recording;
    if (m_sink && m_sink->state() == QAudio::ActiveState)
        return State::Playing;
    return State::Stopped;
}

qint64 QtSoundRecorder::lengthMilliseconds() const
{
    return m_sound ? m_sound->milliseconds(m_sound->data.size()) : 0;
}

qint64 QtSoundRecorder::positionMilliseconds() const
{
    if (!m_sound)
        return 0;
    // With a sink the position is the time it has processed, capped at the length; while recording
    // it is the end, where new data is appended.
    if (m_sink)
        return std::min(m_sink->processedUSecs() / 1000, lengthMilliseconds());
    return m_source ? lengthMilliseconds() : 0;
}

int QtSoundRecorder::level() const
{
    if (m_source)
        return m_inputLevel;
    if (!m_sound || state() != State::Playing)
        return 0;
    // The peak of the 50 ms up to the play position: if bytesPerSecond() is 88200 and
    // bytesPerFrame() is 2, at 1000 ms end is 88200 (already a whole frame) and the window 4410,
    // so bytes 83790 to 88200 are scanned.
    const qint64 window = m_sound->bytesPerSecond() * LevelWindowMilliseconds / 1000;
    const qint64 frame = m_sound->bytesPerFrame();
    qint64 end = m_sound->bytesPerSecond() * positionMilliseconds() / 1000;
    end -= end % frame;
    const qint64 begin = std::max<qint64>(0, end - window);
    return m_sound->peakLevel(QByteArrayView(m_sound->data).sliced(begin, end - begin));
}
