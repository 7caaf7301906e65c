/*
 * Checks a stack that layers handlers on an event: adding one replaces the event with a chain that
 * runs the new handler first and then what was there before. Each test builds such chains from
 * handlers that record their names, fires the event and compares the order of the names. Entries
 * are found by target object and name, and can be removed only from the newest inwards. The last
 * tests cover chains shared by two stacks and a chain that changes while it runs.
 */
#include "repository/forms/rps_EventsStack.h"

#include "QtPrinters.h"

#include "appframe/runtime/ac_NotifyEvent.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace {

using TCanClose = std::function<void(QObject*, bool&)>;

// Three layers of a window, each chaining its handler on one event.
class EventsStackTest : public ::testing::Test
{
protected:
    // The handler keeps its own copy of the name but writes to the fixture's list, so it must not
    // be called after the fixture is gone.
    TNotifyEvent Handler(const QString& name)
    {
        return [this, name](QObject*) { calls << name; };
    }
    // Clears the record before firing, so the result holds the calls of this run alone. An event
    // without a handler gives an empty list.
    QStringList Fire()
    {
        calls.clear();
        if (event)
            event(nullptr);
        return calls;
    }

    // Optional, so that a test can destroy the stack while the event still holds its chain.
    std::optional<TrpsEventsStack> stack{std::in_place};
    // These three objects serve merely as targets: entries are told apart by their addresses.
    QObject list;
    QObject extended;
    QObject module;
    TNotifyEvent event;
    QStringList calls;
};

TEST_F(EventsStackTest, NewestHandlerRunsFirstAndTheOriginalHandlerLast)
{
    event = Handler(QStringLiteral("původní"));
    stack->Add(event, &list, QStringLiteral("DataChange"), Handler(QStringLiteral("seznam")));
    stack->Add(event, &extended, QStringLiteral("DataChange"), Handler(QStringLiteral("rozšířený")));
    stack->Add(event, &module, QStringLiteral("DataChange"), Handler(QStringLiteral("modul")));
    EXPECT_EQ(Fire(), (QStringList{"modul", "rozšířený", "seznam", "původní"}));

    // An empty handler changes nothing.
    stack->Add(event, &module, QStringLiteral("Prázdný"), TNotifyEvent());
    EXPECT_EQ(Fire().size(), 4);
}

TEST_F(EventsStackTest, WithoutAnOldHandlerOnlyTheNewOneRunsAndItsRemovalLeavesNone)
{
    stack->Add(event, &list, QStringLiteral("DataChange"), Handler(QStringLiteral("seznam")));
    EXPECT_EQ(Fire(), QStringList{"seznam"});
    EXPECT_TRUE(stack->Remove(event, &list, QStringLiteral("DataChange")));
    // With no original handler to put back, the event must become empty again and not keep a chain
    // that calls nothing.
    EXPECT_FALSE(event);
}

TEST_F(EventsStackTest, HandlersAreTakenOutNewestFirstAndAnOlderOneFirstIsRefused)
{
    event = Handler(QStringLiteral("A"));
    stack->Add(event, &list, QStringLiteral("B"), Handler(QStringLiteral("B")));
    stack->Add(event, &module, QStringLiteral("C"), Handler(QStringLiteral("C")));
    // Compared with the count after the refused removal, to show that the exception left the
    // entries as they were.
    const int entries = stack->Count();

    try {
        // B lies under C in the chain, so taking it out first would break the link from C down to
        // A.
        stack->Remove(event, &list, QStringLiteral("B"));
        ADD_FAILURE() << "removed before the handler added after it";
    } catch (const EEventsStackRemoveOrder& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("EventsStack : incorect order of removed events !"));
    }
    EXPECT_EQ(stack->Count(), entries);
    EXPECT_EQ(Fire(), (QStringList{"C", "B", "A"}));

    EXPECT_TRUE(stack->Remove(event, &module, QStringLiteral("C")));
    EXPECT_EQ(Fire(), (QStringList{"B", "A"}));
    EXPECT_TRUE(stack->Remove(event, &list, QStringLiteral("B")));
    EXPECT_EQ(Fire(), QStringList{"A"});
    // Gone once: a second removal finds nothing.
    EXPECT_FALSE(stack->Remove(event, &list, QStringLiteral("B")));
}

TEST_F(EventsStackTest, IndexOfFindsTheNewestEntryOfAHandlerWhateverItsTarget)
{
    stack->Add(event, &list, QStringLiteral("DataChange"), Handler(QStringLiteral("seznam")));
    stack->Add(event, &module, QStringLiteral("DataChange"), Handler(QStringLiteral("modul")));
    // Entries are appended, so the newest has the highest index.
    const int newest = stack->Count() - 1;
    EXPECT_EQ(stack->IndexOf(QStringLiteral("DataChange")), newest);
    const TrpsEventsStackEvent* found = stack->FindEvent(QStringLiteral("DataChange"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Target(), &module);
    // An entry counts as used when a newer one calls it. The newest has nothing above it, so it is
    // not used.
    EXPECT_FALSE(stack->IsUsed(found));
    // The older entry is called after the newer one.
    ASSERT_NE(found->Child(), nullptr);
    EXPECT_EQ(found->Child()->Target(), &list);
    EXPECT_TRUE(stack->IsUsed(found->Child()));
    EXPECT_FALSE(stack->IsUsed(nullptr));
    for (const QString& unknown : {QString(), QStringLiteral("CloseQuery")}) {
        EXPECT_EQ(stack->IndexOf(unknown), -1);
        EXPECT_EQ(stack->FindEvent(unknown), nullptr);
    }
}

TEST_F(EventsStackTest, RemovalComparesTheTargetObjectAndTheName)
{
    stack->Add(event, &list, QStringLiteral("DataChange"), Handler(QStringLiteral("seznam")));
    stack->Add(event, &module, QStringLiteral("DataChange"), Handler(QStringLiteral("modul")));
    // The same name of another object, and another name of the same object, are not touched.
    EXPECT_FALSE(stack->Remove(event, &extended, QStringLiteral("DataChange")));
    EXPECT_FALSE(stack->Remove(event, &module, QStringLiteral("Jiný")));
    EXPECT_EQ(Fire(), (QStringList{"modul", "seznam"}));
    EXPECT_TRUE(stack->Remove(event, &module, QStringLiteral("DataChange")));
    EXPECT_EQ(Fire(), QStringList{"seznam"});
    EXPECT_TRUE(stack->Remove(event, &list, QStringLiteral("DataChange")));
    EXPECT_FALSE(event);
}

TEST_F(EventsStackTest, HandlersOfOneTargetOnTwoEventsAreRemovedFromTheirOwnEvent)
{
    TNotifyEvent other = Handler(QStringLiteral("druhá původní"));
    stack->Add(event, &list, QStringLiteral("DataChange"), Handler(QStringLiteral("první")));
    stack->Add(other, &list, QStringLiteral("DataChange"), Handler(QStringLiteral("druhá")));
    // Target and name match in both chains, so the event passed in has to decide which entry goes.
    EXPECT_TRUE(stack->Remove(other, &list, QStringLiteral("DataChange")));
    EXPECT_EQ(Fire(), QStringList{"první"});
    calls.clear();
    // Called directly, because Fire runs the fixture's event and not this one.
    other(nullptr);
    EXPECT_EQ(calls, QStringList{"druhá původní"});
}

// Every handler writes to the same flag and the last write counts. The new handler runs first and
// sets false, then the original sets true, so the form may close.
TEST_F(EventsStackTest, TheOldestHandlerDecidesWhetherTheFormCloses)
{
    TCanClose closeQuery = [](QObject*, bool& canClose) { canClose = true; };
    stack->Add(closeQuery, &module, QStringLiteral("CloseQuery"),
               TCanClose([](QObject*, bool& canClose) { canClose = false; }));
    bool canClose = false;
    closeQuery(nullptr, canClose);
    EXPECT_TRUE(canClose);
}

TEST_F(EventsStackTest, TwoStacksLayerOnOneEventAndADestroyedStackCallsNothing)
{
    TrpsEventsStack other;
    event = Handler(QStringLiteral("původní"));
    stack->Add(event, &list, QStringLiteral("DataChange"), Handler(QStringLiteral("seznam")));
    other.Add(event, &module, QStringLiteral("DataChange"), Handler(QStringLiteral("modul")));
    EXPECT_EQ(Fire(), (QStringList{"modul", "seznam", "původní"}));
    // Another stack's chain is no chain of this one.
    EXPECT_FALSE(stack->Remove(event, &module, QStringLiteral("DataChange")));

    // The event still holds the chain of the other stack, so "modul" runs. Below it lies the
    // destroyed stack's part, which calls neither "seznam" nor the original handler.
    stack.reset();
    EXPECT_EQ(Fire(), QStringList{"modul"});
}

// The running handler removes its own entry. The current run must still reach "seznam", and the
// next one starts there.
TEST_F(EventsStackTest, AHandlerMayTakeItselfOutWhileTheChainRuns)
{
    stack->Add(event, &list, QStringLiteral("DataChange"), Handler(QStringLiteral("seznam")));
    stack->Add(event, &module, QStringLiteral("DataChange"), TNotifyEvent([this](QObject*) {
                   calls << QStringLiteral("modul");
                   stack->Remove(event, &module, QStringLiteral("DataChange"));
               }));
    EXPECT_EQ(Fire(), (QStringList{"modul", "seznam"}));
    EXPECT_EQ(Fire(), QStringList{"seznam"});
}

} // namespace
