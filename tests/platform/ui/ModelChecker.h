#pragma once

#include <QAbstractItemModelTester>
#include <QStringList>

#include <memory>

// Qt's model tester over a model for the life of a test, collecting what it finds instead of
// aborting, so that a test can show every broken rule at once.
class ModelChecker
{
public:
    explicit ModelChecker(QAbstractItemModel* model)
    {
        s_failures.clear();
        m_previous = qInstallMessageHandler(&ModelChecker::Handle);
        m_tester = std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    ~ModelChecker()
    {
        m_tester.reset();
        qInstallMessageHandler(m_previous);
    }
    const QStringList& Failures() const { return s_failures; }

private:
    static void Handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (message.contains(QLatin1String("FAIL!")))
            s_failures << message;
    }

    inline static QStringList s_failures;
    QtMessageHandler m_previous = nullptr;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};
