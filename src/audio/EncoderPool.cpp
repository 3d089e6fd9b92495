/*
 * Runs MP3 encoding jobs on a fixed set of worker threads. One mutex guards the waiting queue, the
 * finished results, the outstanding count and the ending flag. Workers take jobs from the front of
 * the queue and push their results. The caller submits jobs, polls or waits for results and takes
 * them in batches.
 */
#include "audio/EncoderPool.h"

#include "audio/Mp3Encoder.h"

#include <algorithm>

// The threads start here and block on m_jobReady until a job or the end arrives.
EncoderPool::EncoderPool(int workers, int maxWaiting)
    : m_maxWaiting(std::max(1, maxWaiting))
{
    for (int i = 0; i < std::max(1, workers); ++i)
        m_threads.emplace_back([this] { work(); });
}

// m_ending is checked before the queue, so once it is set every worker leaves at its next wake,
// even with jobs still queued. A worker in the middle of encoding finishes first.
EncoderPool::~EncoderPool()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
        m_waiting.clear();
    }
    m_jobReady.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

int EncoderPool::workersForThisMachine()
{
    // hardware_concurrency may report 0; then the result is still 1. With 8 processors it is 7.
    return std::max(1, int(std::thread::hardware_concurrency()) - 1);
}

bool EncoderPool::hasRoom() const
{
    const std::lock_guard lock(m_mutex);
    return int(m_waiting.size()) < m_maxWaiting;
}

void EncoderPool::submit(Job job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_waiting.push_back(std::move(job));
        ++m_outstanding;
    }
    m_jobReady.notify_one();
}

int EncoderPool::outstanding() const
{
    const std::lock_guard lock(m_mutex);
    return m_outstanding;
}

std::vector<EncoderPool::Result> EncoderPool::takeFinished()
{
    const std::lock_guard lock(m_mutex);
    std::vector<Result> results;
    results.swap(m_finished);
    // The count falls only when results are taken, so it covers jobs that are queued, being
    // encoded and finished but not yet taken.
    m_outstanding -= int(results.size());
    return results;
}

void EncoderPool::waitForResult(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    // Returns at once when results are already waiting; the predicate also absorbs spurious
    // wakeups.
    m_resultReady.wait_for(lock, timeout, [this] { return !m_finished.empty(); });
}

std::vector<EncoderPool::Job> EncoderPool::dropWaiting()
{
    const std::lock_guard lock(m_mutex);
    std::vector<Job> dropped(
        std::make_move_iterator(m_waiting.begin()), std::make_move_iterator(m_waiting.end()));
    m_waiting.clear();
    m_outstanding -= int(dropped.size());
    return dropped;
}

void EncoderPool::work()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_jobReady.wait(lock, [this] { return m_ending || !m_waiting.empty(); });
            if (m_ending)
                return;
            job = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        Result result { job.index, false, {} };
        result.encoded = Mp3Encoder::encode(job.wav, job.mp3, job.kilobitsPerSecond,
            AudioDecoder::Kind::Wav, &result.error, job.leadingTag);
        {
            const std::lock_guard lock(m_mutex);
            m_finished.push_back(std::move(result));
        }
        m_resultReady.notify_all();
    }
}
