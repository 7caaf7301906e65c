// Raw data files: what a port sends is in the file as soon as it is taken, and a reader sees only
// complete lines.
#include "RawDataFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

#include <fcntl.h>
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
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("PBX_ttyS0.dat"));
};

} // namespace

TEST_F(RawDataFileTest, WhatThePortSendsIsInTheFileAtOnceAndOnlyCompleteLinesAreRead)
{
    Port port;
    {
        TRawDataFile file(path);
        file.Open();
        bool lineEnd = true;
        EXPECT_EQ(file.TakeFrom(port.Fd(), lineEnd), 0) << "nothing sent yet";

        port.Send(QByteArray("01.02.2024 10:00:00;21;1;0777\0001;00:01:00\n02.02.2024 11:", 55));
        EXPECT_EQ(file.TakeFrom(port.Fd(), lineEnd), 55);
        EXPECT_TRUE(lineEnd);
        EXPECT_EQ(file.Length(), 55);
        EXPECT_EQ(file.CompleteLength(), 41);
        // Another process reading the file now finds the bytes; the line still arriving and the
        // port's NUL are not read.
        EXPECT_TRUE(Content(path).startsWith(
            QByteArray("01.02.2024 10:00:00;21;1;0777\0001;00:01:00\n02.02.2024 11:", 55)));
        EXPECT_EQ(ReadCompleteLines(path), "01.02.2024 10:00:00;21;1;07771;00:01:00\n");

        port.Send("00:00;22;1;0603;00:02:00\r");
        EXPECT_EQ(file.TakeFrom(port.Fd(), lineEnd), 25);
        EXPECT_TRUE(lineEnd);
        EXPECT_EQ(ReadCompleteLines(path, file.CompleteLength()),
                  "01.02.2024 10:00:00;21;1;07771;00:01:00\n02.02.2024 11:00:00;22;1;0603;00:02:00\r");
        port.Send("\n03.02");
        file.TakeFrom(port.Fd(), lineEnd);
        EXPECT_TRUE(lineEnd);

        port.CloseWriter();
        EXPECT_EQ(file.TakeFrom(port.Fd(), lineEnd), -1) << "the port went away";
    }
    // A clean close leaves exactly what came.
    EXPECT_EQ(Content(path).size(), 86);
    EXPECT_TRUE(Content(path).endsWith("\r\n03.02"));
}

TEST_F(RawDataFileTest, TheReserveAKilledProcessLeftIsCutAndTheFileGoesOnWhereTheDataEnds)
{
    QFile left(path);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("a;1\nb;2\nc");
    left.write(QByteArray(300000, '\0'));
    left.close();

    TRawDataFile file(path);
    file.Open();
    EXPECT_EQ(file.Length(), 9);
    EXPECT_EQ(file.CompleteLength(), 8);
    EXPECT_EQ(Content(path), "a;1\nb;2\nc");

    Port port;
    port.Send(";3\n");
    bool lineEnd = false;
    file.TakeFrom(port.Fd(), lineEnd);
    EXPECT_EQ(ReadCompleteLines(path), "a;1\nb;2\nc;3\n");
}

TEST_F(RawDataFileTest, DataLargerThanOneMappingArrivesWhole)
{
    QByteArray sent;
    {
        TRawDataFile file(path);
        file.Open();
        Port port;
        for (int i = 0; sent.size() < 3 * 1024 * 1024; ++i) {
            const QByteArray line = QByteArray::number(i).rightJustified(60, 'x') + '\n';
            sent += line;
            port.Send(line);
            if (i % 500 == 0) {
                bool lineEnd = false;
                while (file.TakeFrom(port.Fd(), lineEnd) > 0) {
                }
            }
        }
        bool lineEnd = false;
        while (file.TakeFrom(port.Fd(), lineEnd) > 0) {
        }
        EXPECT_EQ(file.Length(), sent.size());
    }
    EXPECT_EQ(Content(path), sent);
}

TEST_F(RawDataFileTest, AFileThatAnotherWriterHoldsIsRefused)
{
    TRawDataFile first(path);
    first.Open();
    TRawDataFile second(path);
    EXPECT_THROW(second.Open(), std::runtime_error);
    EXPECT_THROW(ReadCompleteLines(dir.filePath(QStringLiteral("missing.dat"))), std::runtime_error);
}
