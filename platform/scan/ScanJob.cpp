/*
 * Runs one scan on a thread of its own and keeps its outcome for Result. Run reads the frames into
 * an ImageBuilder, reports progress, builds the picture and passes it to the finish function,
 * still on that thread. Failures are caught there and become the state, stage and message of the
 * ScanResult.
 */
#include "ScanJob.h"

#include "Device.h"
#include "ImageBuilder.h"

#include <QThread>

#include <vector>

namespace kis::scan {

namespace {

constexpr int ReadSize = 64 * 1024;

} // namespace

ScanJob::ScanJob(Device& device, std::function<void(ScanResult&)> finish, QObject* parent)
    : QObject(parent), m_device(device), m_finish(std::move(finish))
{}

ScanJob::~ScanJob()
{
    // The thread uses this object, so it must end before the members go; cancelling first shortens
    // the wait.
    if (m_thread) {
        Cancel();
        m_thread->wait();
    }
}

void ScanJob::Start()
{
    // The thread object is kept after the scan, so a job runs once and a second Start does
    // nothing.
    if (m_thread)
        return;
    m_thread.reset(QThread::create([this] { Run(); }));
    connect(m_thread.get(), &QThread::finished, this, &ScanJob::Finished);
    m_thread->start();
}

void ScanJob::Cancel()
{
    // The flag is set before the device is stopped, so Run already sees it when the read fails.
    // Only the first call goes on to the device.
    if (!IsRunning() || m_cancelled.exchange(true))
        return;
    m_device.Cancel();
}

bool ScanJob::IsRunning() const
{
    return m_thread && m_thread->isRunning();
}

ScanResult ScanJob::Result() const
{
    const std::lock_guard lock(m_resultMutex);
    return m_result;
}

void ScanJob::Run()
{
    ScanResult result;
    auto stage = ScanResult::Stage::Starting;
    try {
        ImageBuilder builder;
        std::vector<unsigned char> buffer(ReadSize);
        // Differs from -1 (length unknown) and from any percentage, so the first read always
        // reports.
        int reported = -2;
        for (bool last = false; !last;) {
            // Starting the next frame after a cancel would set the device going again.
            if (m_cancelled)
                throw Error(QStringLiteral("Čtení obrazu"), Status::Cancelled);
            stage = ScanResult::Stage::Starting;
            m_device.Start();
            stage = ScanResult::Stage::Reading;
            const FrameFormat format = m_device.Format();
            last = format.LastFrame;
            builder.BeginFrame(format);
            for (int read = 0; (read = m_device.Read(buffer.data(), ReadSize)) >= 0;) {
                builder.Append(buffer.data(), read);
                const qint64 expected = builder.ExpectedBytes();
                // Capped at 100, since a device may send more than it announced.
                const int percent =
                    expected > 0
                        ? static_cast<int>(std::min<qint64>(100, builder.ReceivedBytes() * 100 / expected))
                        : -1;
                if (percent != reported)
                    emit Progress(reported = percent);
            }
        }
        // A cancel that came between two frames.
        if (m_cancelled)
            throw Error(QStringLiteral("Čtení obrazu"), Status::Cancelled);
        stage = ScanResult::Stage::Finishing;
        result.Image = builder.Build();
        if (result.Image.isNull())
            throw Error(QStringLiteral("Sestavení obrazu"), Status::NoMemory);
        // The function may change the result; an exception from it is handled below as a failure
        // of the Finishing stage.
        if (m_finish)
            m_finish(result);
    } catch (const Error& error) {
        // A cancelled read may come back as any failure of the device.
        result = {};
        result.State = m_cancelled ? Status::Cancelled : error.GetStatus();
        result.Reached = stage;
        result.Message = QString::fromStdString(error.what());
    } catch (const std::exception& error) {
        // Covers failures such as running out of memory; the half-made result is dropped.
        result = {};
        result.State = Status::NoMemory;
        result.Reached = stage;
        result.Message = QString::fromStdString(error.what());
    }
    if (result.State == Status::Good)
        result.Reached = ScanResult::Stage::Finishing;
    // The scan ends on the device also when it went well.
    m_device.Cancel();
    // Stored as the last step, so the result is in place once the thread has finished.
    const std::lock_guard lock(m_resultMutex);
    m_result = std::move(result);
}

} // namespace kis::scan
