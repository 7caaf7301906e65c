/*
 * Checks how a data module runs its loading step on a second thread and reports back to the main
 * thread. A test creates a module through CreateComponent, pumps events until the loading ends or
 * the module frees itself, and then reads what was recorded. Results are kept in a Record owned by
 * the test, since an auto-closing module is gone by then.
 */
#include "FakeCentre.h"
#include "TestEnvironment.h"
#include "appframe/runtime/ac_Component.h"
#include "appframe/ui/ac_DataModule.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

using kis::test::FakeCentre;
using kis::test::WaitFor;

namespace {

// The loading thread sets workDone while the test may read it, so it is atomic. The steps need no
// lock because they are added on the main thread only. The two settings are filled in before the
// module is created.
struct Record
{
    QStringList steps;
    std::atomic<bool> workDone{false};
    bool failWork = false;
    int workMs = 0;
};

class LoadingModule : public TacDataModule
{
public:
    // Without listen both init handlers stay unset.
    LoadingModule(QObject* owner, Record* record, bool autoClose, bool listen)
        : TacDataModule(owner), m_record(record)
    {
        SetAutoClose(autoClose);
        if (listen) {
            OnBeforeInit = [this](QObject*) { Note(QStringLiteral("BeforeInit")); };
            OnAfterInit = [this](QObject*) { Note(QStringLiteral("AfterInit")); };
        }
    }

    // Runs on the loading thread. A requested failure is thrown after the step is noted but before
    // workDone is set.
    void DataModuleThread() override
    {
        QThread::msleep(static_cast<unsigned long>(m_record->workMs));
        Synchronize([this] { Note(QStringLiteral("Loaded")); });
        if (m_record->failWork)
            throw std::runtime_error("Data nelze načíst");
        m_record->workDone = true;
    }

private:
    // Every step is noted on the main thread.
    void Note(const QString& step)
    {
        // A step noted on a thread other than the module's gets a "!", which makes the comparison
        // of the lists fail.
        m_record->steps << step + (QThread::currentThread() == thread() ? QString() : QStringLiteral("!"));
    }

    Record* m_record;
};

} // namespace

TEST(DataModuleTest, LoadingThreadRunsBetweenTheInitEventsAndAutoCloseFreesTheModule)
{
    for (const bool autoClose : {true, false}) {
        SCOPED_TRACE(autoClose ? "AutoClose" : "kept");
        Record record;
        const QPointer<TacDataModule> module =
            CreateComponent<LoadingModule>(nullptr, &record, autoClose, true);
        EXPECT_TRUE(module->Executing());
        ASSERT_TRUE(WaitFor([&] {
            // A deleteLater can wait for an outer event loop that a test does not run, so such
            // deletions are carried out here.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return autoClose ? module.isNull() : !module->Executing();
        }));
        EXPECT_TRUE(record.workDone);
        if (!autoClose) {
            // Gives a module that should stay some time to delete itself by mistake.
            QTest::qWait(20);
            ASSERT_FALSE(module.isNull());
            delete module.data();
        }
        EXPECT_EQ(record.steps, QStringList({QStringLiteral("BeforeInit"), QStringLiteral("Loaded"),
                                             QStringLiteral("AfterInit")}));
    }
}

TEST(DataModuleTest, DestroyingTheModuleWaitsForItsLoadingThread)
{
    Record record;
    // Keeps the loading thread busy when the delete comes. "Loaded" is still expected, so the
    // waiting main thread has to serve Synchronize calls or both threads would block.
    record.workMs = 200;
    TacDataModule* module = CreateComponent<LoadingModule>(nullptr, &record, false, true);
    delete module;
    EXPECT_TRUE(record.workDone);
    EXPECT_EQ(record.steps, QStringList({QStringLiteral("BeforeInit"), QStringLiteral("Loaded"),
                                         QStringLiteral("AfterInit")}));
}

TEST(DataModuleTest, AnErrorOfTheLoadingStepIsShownOnTheMainThread)
{
    FakeCentre centre;
    Record record;
    record.failWork = true;
    const QPointer<TacDataModule> module = CreateComponent<LoadingModule>(nullptr, &record, true, false);
    // The module must free itself after a failed loading too.
    ASSERT_TRUE(WaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return module.isNull();
    }));
    EXPECT_EQ(centre.ErrorMessages, QStringList{QStringLiteral("Data nelze načíst")});
}

TEST(DataModuleTest, SynchronizedErrorsComeBackToTheLoadingThread)
{
    struct Failing : TacDataModule
    {
        QString caught;
        void DataModuleThread() override
        {
            try {
                Synchronize([] { throw std::runtime_error("Na hlavním vlákně"); });
            } catch (const std::exception& e) {
                caught = QString::fromUtf8(e.what());
            }
        }
    };
    std::unique_ptr<Failing> module(CreateComponent<Failing>());
    // The loading thread writes caught, so it is read only after that thread has finished.
    ASSERT_TRUE(WaitFor([&] { return !module->Executing(); }));
    EXPECT_EQ(module->caught, QStringLiteral("Na hlavním vlákně"));
}

TEST(DataModuleTest, ComponentsOfAModuleLogToTheLoggerOfItsModuleCentre)
{
    struct ModuleCentre : QObject, TacModuleCentreLink
    {
        TacLogger logger;
        TacLogger* Logger() const override { return const_cast<TacLogger*>(&logger); }
    } centre;
    TacDataModule* module = CreateComponent<TacDataModule>(&centre);
    EXPECT_EQ(module->Logger(), &centre.logger);
    // The plain child object has no logger itself; the centre's is found through its parents.
    EXPECT_EQ(FindLogger(new QObject(module)), &centre.logger);
    module->WaitForLoading();
}
