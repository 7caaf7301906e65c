// Raw data files: what a port sends is in the file as soon as it is taken, without NUL bytes or
// room reserved ahead; a file due for rotation is moved aside whole, and the stream of all files
// reads as what the port sent.
#include "RawDataFile.h"
#include "RejectedLines.h"
#include "ServiceLog.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace isservice;

namespace {

// A pipe stands in for a serial port: its read end is the port.
class Port
{
public:
    Port()
    {
        if (::pipe2(m_ends, O_NONBLOCK | O_CLOEXEC) != 0)
            ADD_FAILURE() << "pipe";
    }
    ~Port()
    {
        ::close(m_ends[0]);
        CloseWriter();
    }
    int Fd() const { return m_ends[0]; }
    void Send(const QByteArray& data)
    {
        ASSERT_EQ(::write(m_ends[1], data.constData(), data.size()), data.size());
    }
    void CloseWriter()
    {
        if (m_ends[1] >= 0)
            ::close(m_ends[1]);
        m_ends[1] = -1;
    }

private:
    int m_ends[2] = {-1, -1};
};

QByteArray Content(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

class RawDataFileTest : public ::testing::Test
{
protected:
    // Takes everything the port has now.
    void TakeAll(TRawDataFile& file)
    {
        bool lineEnd = false;
        while (file.TakeFrom(port.Fd(), lineEnd) > 0) {
        }
    }
    QByteArray Stream(TRawDataFile& file)
    {
        TRawDataStream stream(file.Extent());
        return stream.Read(stream.Begin(), stream.End());
    }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("PBX_ttyS0.dat"));
    Port port;
};

} // namespace

TEST_F(RawDataFileTest, WhatThePortSendsIsInTheFileAtOnceWithoutNulBytesOrRoomAhead)
{
    {
        TRawDataFile file(path);
        file.Open();
        bool lineEnd = true;
        EXPECT_EQ(file.TakeFrom(port.Fd(), lineEnd), 0) << "nothing sent yet";

        port.Send(QByteArray("01.02.2024 10:00:00;21;1;0777\0001;00:01:00\n02.02.2024 11:", 55));
        EXPECT_EQ(file.TakeFrom(port.Fd(), lineEnd), 54) << "the port's NUL is dropped";
        EXPECT_TRUE(lineEnd);
        EXPECT_EQ(file.Extent().CompleteEnd, 40);
        // Another process reading the file now finds exactly what came, nothing after it.
        EXPECT_EQ(Content(path), "01.02.2024 10:00:00;21;1;07771;00:01:00\n02.02.2024 11:");

        port.Send("00:00;22;1;0603;00:02:00\r");
        EXPECT_EQ(file.TakeFrom(port.Fd(), lineEnd), 25);
        EXPECT_TRUE(lineEnd);
        EXPECT_EQ(file.Extent().CompleteEnd, 79);
        port.Send("\n03.02");
        file.TakeFrom(port.Fd(), lineEnd);
        EXPECT_TRUE(lineEnd);
        EXPECT_EQ(QFileInfo(path).size(), 85);

        port.CloseWriter();
        EXPECT_EQ(file.TakeFrom(port.Fd(), lineEnd), -1) << "the port went away";
    }
    EXPECT_EQ(Content(path).size(), 85);
    EXPECT_TRUE(Content(path).endsWith("\r\n03.02"));
}

TEST_F(RawDataFileTest, TheNulsAKilledProcessLeftAreCutAndTheFileGoesOnWhereTheDataEnds)
{
    QFile left(path);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("a;1\nb;2\nc");
    left.write(QByteArray(300000, '\0'));
    left.close();

    TRawDataFile file(path);
    file.Open();
    EXPECT_EQ(file.Extent().CompleteEnd, 8);
    EXPECT_EQ(Content(path), "a;1\nb;2\nc");

    port.Send(";3\n");
    TakeAll(file);
    EXPECT_EQ(Content(path), "a;1\nb;2\nc;3\n");
}

TEST_F(RawDataFileTest, DataLargerThanOneMappingArrivesWhole)
{
    QByteArray sent;
    {
        TRawDataFile file(path);
        file.Open();
        for (int i = 0; sent.size() < 3 * 1024 * 1024; ++i) {
            const QByteArray line = QByteArray::number(i).rightJustified(60, 'x') + '\n';
            sent += line;
            port.Send(line);
            if (i % 500 == 0)
                TakeAll(file);
        }
        TakeAll(file);
        EXPECT_EQ(file.Extent().CompleteEnd, sent.size());
    }
    EXPECT_EQ(Content(path), sent);
}

TEST_F(RawDataFileTest, AFileThatAnotherWriterHoldsIsRefused)
{
    TRawDataFile first(path);
    first.Open();
    TRawDataFile second(path);
    EXPECT_THROW(second.Open(), std::runtime_error);
}

TEST_F(RawDataFileTest, AFileIsRotatedBySizeOrDayAtALineEndAndTheStreamGoesOnAcrossTheFiles)
{
    const QDate today = QDate::currentDate();
    const TRawDataRotation bySize{20, false};
    TRawDataFile file(path);
    file.Open();
    port.Send("a;1\nb;2\nc;3\nd;4\ne;5\nf");
    TakeAll(file);
    EXPECT_FALSE(file.RotateIfDue(bySize, today)) << "a line still arriving stays in its file";
    port.Send(";6\n");
    TakeAll(file);
    ASSERT_TRUE(file.RotateIfDue(bySize, today));
    const QString first = RotatedPath(path, today, 0);
    EXPECT_EQ(Content(first), "a;1\nb;2\nc;3\nd;4\ne;5\nf;6\n");
    EXPECT_EQ(Content(path), "");
    EXPECT_EQ(file.Extent().Base, 24);
    EXPECT_EQ(file.Extent().CompleteEnd, 24);

    port.Send("g;7\n");
    TakeAll(file);
    EXPECT_FALSE(file.RotateIfDue(bySize, today));
    EXPECT_FALSE(file.RotateIfDue({0, true}, today)) << "written today";
    ASSERT_TRUE(file.RotateIfDue({0, true}, today.addDays(1))) << "a new day";
    EXPECT_EQ(Content(RotatedPath(path, today, 24)), "g;7\n");
    port.Send("h;8\n");
    TakeAll(file);
    EXPECT_EQ(Stream(file), "a;1\nb;2\nc;3\nd;4\ne;5\nf;6\ng;7\nh;8\n");
    EXPECT_EQ(file.Extent().CompleteEnd, 32);

    // A reader of positions finds the file of a position; an oldest file that is gone leaves the rest.
    TRawDataStream stream(file.Extent());
    EXPECT_EQ(stream.FileAt(25), std::make_pair(RotatedPath(path, today, 24), qint64(1)));
    EXPECT_EQ(stream.FileAt(30), std::make_pair(path, qint64(2)));
    ASSERT_TRUE(QFile::remove(first));
    TRawDataStream rest(file.Extent());
    EXPECT_EQ(rest.Begin(), 24);
    EXPECT_EQ(rest.Read(24, 32), "g;7\nh;8\n");
    // What is gone reads as line ends, so the positions of the rest hold.
    EXPECT_EQ(rest.Read(20, 30), "\n\n\n\ng;7\nh;");
}

TEST_F(RawDataFileTest, AServiceKilledWhileItRotatedGoesOnWithTheStreamWhole)
{
    // Killed after the file was moved aside and before the new one was begun.
    QFile rotated(RotatedPath(path, QDate(2024, 3, 1), 0));
    ASSERT_TRUE(rotated.open(QIODevice::WriteOnly));
    rotated.write("a;1\nb;2\n");
    rotated.close();

    TRawDataFile file(path);
    file.Open();
    EXPECT_EQ(file.Extent().Base, 8);
    port.Send("c;3\n");
    TakeAll(file);
    EXPECT_EQ(Stream(file), "a;1\nb;2\nc;3\n");
    EXPECT_EQ(file.Extent().CompleteEnd, 12);
}

// The lines set aside from a raw data file and the service's log hold the same calls as the raw
// data: none of them may be read more widely than the raw data file, whatever the process's mask.
TEST_F(RawDataFileTest, TheFilesBesideTheRawDataAreNoWiderThanIt)
{
    const mode_t mask = ::umask(0);
    {
        TRawDataFile file(path);
        file.Open();
    }
    SetLineAside(path, QStringLiteral("1"), QStringLiteral("bajt 0"), QStringLiteral("dlouhé číslo"),
                 "02.01.2024");
    TServiceLog log(dir.filePath(QStringLiteral("KestrovanISService.log")));
    log.Write(QStringLiteral("Začátek"));
    ::umask(mask);
    const QFileDevice::Permissions raw = QFileInfo(path).permissions();
    EXPECT_EQ(raw, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                       QFileDevice::WriteUser | QFileDevice::ReadGroup);
    for (const QString& other : {RejectedLinesPath(path), log.Path()}) {
        ASSERT_TRUE(QFileInfo::exists(other)) << other.toStdString();
        EXPECT_EQ(QFileInfo(other).permissions() & ~raw, QFileDevice::Permissions()) << other.toStdString();
    }
}
