#include "SaneTestBackend.h"
#include "TestEnvironment.h"

#include "scan/Device.h"
#include "scan/ScanJob.h"
#include "scan/Session.h"

#include <gtest/gtest.h>

using namespace kis::scan;

// The test backend's devices are listed; a scan of a small area runs on its own thread and
// brings the picture the device described, reporting progress up to 100.
TEST(ScanJobTest, ScansTheTestDevice)
{
    kis::test::SaneTestBackend backend;
    Session session;
    ASSERT_TRUE(session.IsValid());
    const std::vector<DeviceInfo> devices = session.Devices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].Name, QStringLiteral("test:0"));

    Device device(devices[0].Name);
    const auto resolution = device.FindOption(QStringLiteral("resolution"));
    ASSERT_TRUE(resolution && resolution->Settable);
    // 254 dots an inch are 10 a millimetre; the device takes whole millimetres.
    EXPECT_DOUBLE_EQ(device.SetNumber(*resolution, 254), 254);
    EXPECT_DOUBLE_EQ(device.SetNumber(*device.FindOption(QStringLiteral("br-x")), 25.4), 25);
    device.SetNumber(*device.FindOption(QStringLiteral("br-y")), 12);
    device.SetText(*device.FindOption(QStringLiteral("mode")), QStringLiteral("Color"));
    EXPECT_EQ(device.Text(*device.FindOption(QStringLiteral("mode"))), QStringLiteral("Color"));
    EXPECT_FALSE(device.FindOption(QStringLiteral("no-such-option")));

    ScanJob job(device, [](ScanResult& result) { result.Encoded = "done"; });
    std::vector<int> progress;
    QObject::connect(&job, &ScanJob::Progress, [&](int percent) { progress.push_back(percent); });
    bool finished = false;
    QObject::connect(&job, &ScanJob::Finished, [&] { finished = true; });
    job.Start();
    ASSERT_TRUE(kis::test::WaitFor([&] { return finished; }));
    const ScanResult result = job.Result();
    EXPECT_EQ(result.State, Status::Good) << result.Message.toStdString();
    EXPECT_EQ(result.Image.size(), QSize(250, 120));
    EXPECT_EQ(result.Encoded, QByteArray("done"));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    // A device that is not there.
    try {
        Device missing(QStringLiteral("test:7"));
        ADD_FAILURE() << "opened a device that is not there";
    } catch (const Error& error) {
        EXPECT_EQ(error.GetStatus(), Status::Invalid);
    }
}
