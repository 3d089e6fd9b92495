#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// Encodes finished batch files into MP3 files on worker threads while the run goes on with the
// next words. A job waits in a short queue until a worker is free; `hasRoom` is false while the
// queue is full, so the run never gets far ahead of the encoders (each waiting job is a WAV file
// in tmp/). Results come back in the order the jobs finish. Not itself shared between threads:
// one thread submits and takes the results.
class EncoderPool final
{
public:
    struct Job
    {
        int index = 0; // the caller's number for the job
        QString wav;
        QString mp3;
        int kilobitsPerSecond = 32;
        QByteArray leadingTag; // ID3 tag written before the first frame; may be empty
    };
    struct Result
    {
        int index = 0;
        bool encoded = false;
        QString error; // the encoder's message when not encoded
    };

    // `workers` threads (at least one) and a queue of at most `maxWaiting` jobs (at least one).
    explicit EncoderPool(int workers, int maxWaiting = 2);
    // Drops the jobs that are still waiting and waits for those being encoded.
    ~EncoderPool();
    EncoderPool(const EncoderPool &) = delete;
    EncoderPool &operator=(const EncoderPool &) = delete;

    // One worker per processor beyond the one that builds the words' audio; at least one.
    static int workersForThisMachine();

    bool hasRoom() const;
    // Queues the job even when there is no room: the caller checks `hasRoom` first.
    void submit(Job job);
    // Jobs submitted whose results have not been taken yet.
    int outstanding() const;
    // The results that came in since the last call, in the order their jobs finished.
    std::vector<Result> takeFinished();
    // Returns when a result is there to be taken, or after `timeout`.
    void waitForResult(std::chrono::milliseconds timeout);
    // Takes back the jobs no worker has started yet; they will give no result.
    std::vector<Job> dropWaiting();

private:
    void work();

    mutable std::mutex m_mutex;
    std::condition_variable m_jobReady;
    std::condition_variable m_resultReady;
    std::deque<Job> m_waiting;
    std::vector<Result> m_finished;
    int m_outstanding = 0;
    int m_maxWaiting;
    bool m_ending = false;
    std::vector<std::thread> m_threads;
};
