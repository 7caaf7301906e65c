#pragma once

#include "Error.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QThread;

namespace kis::scan {

class Device;

struct ScanResult
{
    // How far the scan came.
    enum class Stage
    {
        Starting,
        Reading,
        Finishing
    };

    Status State = Status::Good;
    Stage Reached = Stage::Starting;
    QString Message; // what failed, when something did
    QImage Image;
    // Free for the work that Finish does on the reading thread (an encoded copy, say).
    QByteArray Encoded;
};

// One scan of an open device on a thread of its own: the frames are read and put together, the
// optional finishing step runs, and Finished comes on the thread that made the job. Progress
// reports whole percent (-1 while the size is not known). Cancel may come at any time; the
// job's end always ends the scan on the device, and the job never outlives its thread.
class ScanJob : public QObject
{
    Q_OBJECT
public:
    // The device must stay open and untouched by others until Finished.
    explicit ScanJob(Device& device, std::function<void(ScanResult&)> finish = {}, QObject* parent = nullptr);
    ~ScanJob() override;

    void Start();
    void Cancel();
    bool IsRunning() const;
    // Valid after Finished.
    ScanResult Result() const;

signals:
    void Progress(int percent);
    void Finished();

private:
    void Run();

    Device& m_device;
    std::function<void(ScanResult&)> m_finish;
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_cancelled{false};
    mutable std::mutex m_resultMutex;
    ScanResult m_result;
};

} // namespace kis::scan
