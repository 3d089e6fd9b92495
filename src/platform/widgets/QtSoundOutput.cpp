/*
 * Plays one buffer of 16-bit mono samples through the default audio output, one sound at a time:
 * play() puts the samples into the member buffer and starts a new sink reading from it, the sink
 * is stopped when it goes idle at their end, and stop() or the destructor drop it and close the
 * buffer.
 */
#include "platform/widgets/QtSoundOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

QtSoundOutput::QtSoundOutput(QObject *parent)
    : QObject(parent)
{ }

QtSoundOutput::~QtSoundOutput()
{
    stop();
}

void QtSoundOutput::play(const QByteArray &samples, int sampleRate)
{
    // Stopped before the checks, so a call with no device or no samples still ends the sound
    // already playing.
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || samples.isEmpty())
        return;
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    m_buffer.setData(samples);
    m_buffer.open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(device, format);
    connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        // The end of the samples: let the sink go so the device is free again.
        if (state == QAudio::IdleState && m_sink)
            m_sink->stop();
    });
    m_sink->start(&m_buffer);
}

void QtSoundOutput::stop()
{
    if (m_sink) {
        m_sink->stop();
        m_sink.reset();
    }
    m_buffer.close();
}

bool QtSoundOutput::isPlaying() const
{
    return m_sink && m_sink->state() == QAudio::ActiveState;
}
