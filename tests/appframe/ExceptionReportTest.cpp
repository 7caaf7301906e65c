/*
 * Checks the texts made from an exception: the full report, its one-line form in the log and the
 * short title. The report tests raise an exception, format it while it is being handled, split the
 * result into lines and read the fields by their position in Labels. The log tests install a local
 * TacLogger as the default one, create exceptions, take the logger out again and save it before
 * they read the file. Source positions are compared with raiseLine, which RaiseTestError sets just
 * before it throws.
 */
#include "TestFolders.h"
#include "appframe/runtime/ac_Exception.h"
#include "appframe/runtime/ac_ExceptionInfo.h"
#include "appframe/runtime/ac_Logger.h"
#include "appframe/runtime/ac_SystemInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

int raiseLine = 0;

// Kept out of line so that it has a stack frame of its own; the tests look for its name in
// SourceProc and in the first stack line.
[[gnu::noinline]] void RaiseTestError()
{
    // The throw must stay on the very next line, or the expected line number no longer matches the
    // reported one.
    raiseLine = __LINE__ + 1;
    throw EacException(QStringLiteral("Chyba v testu"));
}

// Formats inside the handler, while the exception object still exists. The result is empty when
// raise throws nothing.
template <class F> QString ReportOfRaised(F raise, const QObject* sender)
{
    try {
        raise();
    } catch (const std::exception& e) {
        return FormatExceptionInfo(sender, &e);
    }
    return {};
}

// The order is that of the report's lines, and the tests address fields by index, for example 5
// for Address and 14 for SourceFile. Inserting a label shifts those indexes and the first stack
// line, now at 18.
const QStringList Labels = {
    QStringLiteral("Message"),
    QStringLiteral("SenderClass"),
    QStringLiteral("SenderName"),
    QStringLiteral("ClassName"),
    QStringLiteral("ParentClassName"),
    QStringLiteral("Address"),
    QStringLiteral("AppName"),
    QStringLiteral("AppPath"),
    QStringLiteral("AppVer"),
    QStringLiteral("Date"),
    QStringLiteral("User"),
    QStringLiteral("Computer"),
    QStringLiteral("OperatingSystem"),
    QStringLiteral("ModuleName"),
    QStringLiteral("SourceFile"),
    QStringLiteral("SourceLine"),
    QStringLiteral("SourceProc"),
    QStringLiteral("SourceModule"),
};

// The values of the eighteen labelled lines, checking that each is "label: value " in order.
QStringList LabelledValues(const QStringList& lines)
{
    QStringList values;
    for (int i = 0; i < Labels.size(); ++i) {
        const QString prefix = Labels[i] + QStringLiteral(": ");
        // value(i) gives an empty string for a line that is not there, so a short report fails the
        // check instead of reading past the list.
        EXPECT_TRUE(lines.value(i).startsWith(prefix)) << lines.value(i).toStdString();
        EXPECT_TRUE(lines.value(i).endsWith(u' ')) << lines.value(i).toStdString();
        // Drops the label in front and the one space behind: "SenderName: qMain " gives "qMain",
        // and an empty field, which has two spaces after the colon, gives an empty string.
        values << lines.value(i).mid(prefix.size()).chopped(1);
    }
    return values;
}

} // namespace

TEST(ExceptionReportTest, ReportOfARaisedExceptionHasTheLabelledFactsThenTheStackAndTheModules)
{
    QTimer sender;
    sender.setObjectName(QStringLiteral("qMain"));
    const QString report = ReportOfRaised(RaiseTestError, &sender);

    ASSERT_TRUE(report.endsWith(QStringLiteral("\r\n")));
    const QStringList lines = report.split(QStringLiteral("\r\n"));
    const QStringList values = LabelledValues(lines);
    ASSERT_EQ(values.size(), 18);
    EXPECT_EQ(values[0], QStringLiteral("Chyba v testu"));
    EXPECT_EQ(values[1], QStringLiteral("QTimer"));
    EXPECT_EQ(values[2], QStringLiteral("qMain"));
    EXPECT_EQ(values[3], QStringLiteral("EacException"));
    // Describes the sender, not the exception: QObject is the base of QTimer, and without a sender
    // the field is empty for the same exception.
    EXPECT_EQ(values[4], QStringLiteral("QObject"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^0x[0-9A-F]{16}$")).match(values[5]).hasMatch())
        << values[5].toStdString();
    EXPECT_EQ(values[7], AppInfo().ExeName());
    EXPECT_EQ(values[10], WindowsInfo().UserName());
    EXPECT_EQ(values[11], WindowsInfo().ComputerName());
    EXPECT_EQ(values[12], WindowsInfo().VersionText());
    // The raise happens in the test program itself, so its module is the program's own file, the
    // same as AppPath above.
    EXPECT_EQ(values[13], AppInfo().ExeName());
    // With debug information the raise is located to its line; without it (a release build)
    // both fields stay empty.
    if (values[14].isEmpty()) {
        EXPECT_EQ(values[15], QString());
        EXPECT_FALSE(lines.value(18).contains(QStringLiteral(".cpp:"))) << "the stack knew the position";
    } else {
        EXPECT_TRUE(values[14].endsWith(QStringLiteral("ExceptionReportTest.cpp")))
            << values[14].toStdString();
        EXPECT_EQ(values[15], QString::number(raiseLine));
    }
    EXPECT_TRUE(values[16].contains(QStringLiteral("RaiseTestError"))) << values[16].toStdString();
    EXPECT_EQ(values[17], QString());

    // The call stack starts at the raise and runs out through the test; the module list follows.
    EXPECT_TRUE(lines.value(18).startsWith(values[5])) << lines.value(18).toStdString();
    EXPECT_TRUE(lines.value(18).contains(QStringLiteral("RaiseTestError")));
    // indexOf matches a regular expression against the whole line, hence the ".*" at both ends.
    // The name looked for is the start of the class that gtest builds from the suite and test
    // names.
    const qsizetype testFrame =
        lines.indexOf(QRegularExpression(QStringLiteral(".*ExceptionReportTest_Report.*")));
    EXPECT_GT(testFrame, 18);
    EXPECT_GT(lines.indexOf(QRegularExpression(QStringLiteral("^0x[0-9A-F]{16}  /.*libappframe\\.so$"))),
              testFrame);
}

// A program started through a link to it names the same file as its path and as the module of
// the raise.
TEST(ExceptionReportTest, ReportOfAProgramStartedThroughALinkNamesItsFileOnce)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("linked_test"));
    ASSERT_TRUE(QFile::link(QCoreApplication::applicationFilePath(), link));
    QProcess child;
    // Runs this same program through the link, limited to the first test. This test's own name
    // does not match the filter, so the child does not start another child.
    child.start(link, {QStringLiteral("--gtest_filter=ExceptionReportTest.ReportOfARaisedException*")});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    // The child exits with 0 when its test passed, which includes the comparison of AppPath and
    // ModuleName with ExeName; otherwise the end of its output is shown.
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().right(2000).toStdString();
}

TEST(ExceptionReportTest, WithoutSenderOrFrameworkExceptionThoseFieldsStayEmpty)
{
    const QString framework = ReportOfRaised(RaiseTestError, nullptr);
    QStringList values = LabelledValues(framework.split(QStringLiteral("\r\n")));
    EXPECT_EQ(values.mid(1, 2), QStringList({QString(), QString()}));
    EXPECT_EQ(values[4], QString());

    // A standard exception still has a message and a class name, but it carries no record of where
    // it was raised, so the address, module and source fields stay empty.
    const QString platform = ReportOfRaised([] { throw std::runtime_error("Disk je plný"); }, nullptr);
    values = LabelledValues(platform.split(QStringLiteral("\r\n")));
    EXPECT_EQ(values[0], QStringLiteral("Disk je plný"));
    EXPECT_EQ(values[3], QStringLiteral("std::runtime_error"));
    for (const int empty : {5, 13, 14, 15, 16})
        EXPECT_EQ(values[empty], QString()) << Labels[empty].toStdString();

    // With neither sender nor exception the labels remain with empty values: the join puts ":  "
    // and a line end after the first seventeen, the added text does so for the last, and two empty
    // lines follow.
    EXPECT_EQ(FormatExceptionInfo(nullptr, nullptr),
              QString(Labels.join(QStringLiteral(":  \r\n")) + QStringLiteral(":  \r\n\r\n\r\n")));
}

TEST(ExceptionReportTest, CreatingAnExceptionWritesTheReportOnOneLogLine)
{
    QTemporaryDir dir;
    TacLogger logger;
    logger.SetFileName(dir.filePath(QStringLiteral("KestrovanIS.log")));
    // In manual mode the file is written by the explicit SaveLog below.
    logger.SetLoggingInterval(TacLoggerInterval::Manual);
    logger.SetEnabled(true);
    SetDefaultLogger(&logger);
    try {
        RaiseTestError();
    } catch (const EacException&) {
    }
    // The logger is a local object, so the default must be reset before it goes out of scope.
    SetDefaultLogger(nullptr);
    logger.SaveLog();

    const QString text = QString::fromUtf8(kis::test::ReadFile(logger.FileName()));
    ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 1);
    // Apart from the final line end there is no line feed, although the report itself is made of
    // many lines.
    EXPECT_FALSE(text.chopped(2).contains(u'\n'));
    const QRegularExpression line(QStringLiteral("^\\d{1,2}\\.\\d{1,2}\\.\\d{4}  \\d{1,2}:\\d\\d:\\d\\d   "
                                                 "Nastala výjimka!: Chyba v testu \\(Message: Chyba v testu "
                                                 "SenderClass: .* SourceProc: .*RaiseTestError.*\\)\r\n$"));
    EXPECT_TRUE(line.match(text).hasMatch()) << text.left(300).toStdString();
}

namespace {

// Exceptions of the system as its units declare them: with the base's constructors, and with a
// constructor of their own.
class ETestInherited : public EacException
{
public:
    using EacException::EacException;
};

class ETestOwnConstructor : public EacException
{
public:
    // While the base constructor runs, the object's dynamic type is still EacException, so the
    // name of this class cannot be found at that point; the log line has to name it all the same.
    explicit ETestOwnConstructor(const QString& message) : EacException(message) {}
};

} // namespace

// The log line of a derived exception names the class that was raised, not its base.
TEST(ExceptionReportTest, TheLogLineNamesTheRaisedClass)
{
    QTemporaryDir dir;
    TacLogger logger;
    logger.SetFileName(dir.filePath(QStringLiteral("KestrovanIS.log")));
    logger.SetLoggingInterval(TacLoggerInterval::Manual);
    logger.SetEnabled(true);
    SetDefaultLogger(&logger);
    // Takes the exception by value with its own type, so the throw raises the derived class; the
    // handler then reads the name through the base reference.
    const auto raise = [](auto exception) {
        try {
            throw exception;
        } catch (const EacException& e) {
            return e.ClassName();
        }
    };
    const QString inherited = raise(ETestInherited(QStringLiteral("Zděděný")));
    const QString own = raise(ETestOwnConstructor(QStringLiteral("Vlastní")));
    SetDefaultLogger(nullptr);
    logger.SaveLog();
    EXPECT_TRUE(inherited.endsWith(QStringLiteral("ETestInherited"))) << inherited.toStdString();
    EXPECT_TRUE(own.endsWith(QStringLiteral("ETestOwnConstructor"))) << own.toStdString();

    // One line is expected for each exception, in the order they were raised; the copies made on
    // the way to the handler must not add lines, or lines[1] would name the wrong class.
    const QStringList lines =
        QString::fromUtf8(kis::test::ReadFile(logger.FileName())).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 2);
    const QRegularExpression className(QStringLiteral("ClassName: (\\S+) "));
    // Compares the end of the name, since the classes live in an unnamed namespace and the
    // reported name may carry a prefix for it.
    EXPECT_TRUE(className.match(lines[0]).captured(1).endsWith(QStringLiteral("ETestInherited")))
        << lines[0].left(400).toStdString();
    EXPECT_TRUE(className.match(lines[1]).captured(1).endsWith(QStringLiteral("ETestOwnConstructor")))
        << lines[1].left(400).toStdString();
}

TEST(ExceptionReportTest, TitleNamesApplicationVersionComputerAndUser)
{
    const EacException e(QStringLiteral("X"));
    const TacExceptionInfo info = GetExceptionInfo(nullptr, &e);
    EXPECT_EQ(FormatExceptionTitle(nullptr, &e),
              QStringLiteral("AppName: %1;  AppVer: %2;  Computer: %3;  User: %4")
                  .arg(info.AppName, info.AppVer, info.Computer, info.User));
    // These checks keep the comparison above from passing on empty fields, as both of its sides
    // come from the same information.
    EXPECT_EQ(info.AppVer, QStringLiteral(KIS_TEST_PROGRAM_VERSION));
    EXPECT_FALSE(info.Computer.isEmpty());
    EXPECT_FALSE(info.User.isEmpty());
}
