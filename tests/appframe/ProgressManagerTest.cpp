/*
 * Runs short scripts of calls against a progress manager and compares what it announced with an
 * expected list. The recording subclass overrides the notification hooks and appends each notice
 * to one log, so a missing, extra or reordered notice fails a case as surely as a wrong value
 * does. The scripts also check the actions' state directly, since some changes are expected to be
 * silent. The second test uses the plain manager and real waiting time to check the periodic time
 * updates.
 */
#include "appframe/ui/ac_ProgressManager.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Notes every notification as "Name:caption".
class RecordingManager : public TacProgressManager
{
public:
    // Notices in the order they came; a case clears the list after its setup when only the later
    // ones matter.
    QStringList notes;

protected:
    void ActionCompleted(TacProgressAction* a) override { Note("Completed", a); }
    void ActionFailed(TacProgressAction* a) override { Note("Failed", a); }
    void ActionMaxChanged(TacProgressAction* a) override { Note("Max", a); }
    void ActionMinChanged(TacProgressAction* a) override { Note("Min", a); }
    void ActionPositionChanged(TacProgressAction* a) override { Note("Position", a); }
    void ActionProgressModeChanged(TacProgressAction* a) override { Note("Mode", a); }
    void ActionProgressTextChanged(TacProgressAction* a) override { Note("Text", a); }
    void ActionRemoved(TacProgressAction* a) override { Note("Removed", a); }
    void ActionVisibleChanged(TacProgressAction* a) override { Note("Visible", a); }

private:
    // Reads the action's name at the moment of the notice, so even for "Removed" the action must
    // still be a live object.
    void Note(const char* what, TacProgressAction* action)
    {
        notes << QLatin1String(what) + u':' + action->objectName();
    }
};

// The name is set only after AddAction returns, so a notice sent during creation would be logged
// with nothing after the colon.
TacProgressAction* Add(TacProgressManager& manager, const QString& name, TacProgressAction* parent = nullptr)
{
    TacProgressAction* action = manager.AddAction(parent);
    action->setObjectName(name);
    return action;
}

} // namespace

TEST(ProgressManagerTest, ActionsFollowTheRangeErrorVisibilityAndRemovalRules)
{
    // The notes are what must remain in the log when the run ends; an empty list means that the
    // calls were silent or their notices were cleared.
    struct Case
    {
        const char* name;
        std::function<void(RecordingManager&)> run;
        QStringList notes;
    };
    const Case cases[] = {
        {"new root action",
         [](RecordingManager& m) {
             TacProgressAction* a = Add(m, "a");
             EXPECT_TRUE(a->Visible());
             EXPECT_EQ(a->Max(), 100);
             EXPECT_EQ(a->Min(), 0);
             EXPECT_EQ(a->Position(), 0);
             EXPECT_EQ(a->ProgressMode(), TacProgressMode());
             EXPECT_TRUE(a->IsRootAction());
             a->Hide();
             m.notes.clear();
             EXPECT_FALSE(Add(m, "b", a)->Visible());
             // The index covers sub-actions too: "a" is at 0 and its child "b" at 1.
             EXPECT_EQ(m.GetActionByIndex(1)->RootAction(), a);
         },
         {}},
        {"hundred steps complete once",
         [](RecordingManager& m) {
             TacProgressAction* a = Add(m, "a");
             m.notes.clear();
             // One step more than the range 0 to 100 holds: the 101st finds the position at the
             // maximum and must give no notice.
             for (int i = 0; i < 101; ++i)
                 a->StepIt();
             EXPECT_EQ(m.notes.count(QStringLiteral("Position:a")), 100);
             m.notes.removeAll(QStringLiteral("Position:a"));
         },
         {"Completed:a"}},
        {"position beyond the maximum",
         [](RecordingManager& m) {
             TacProgressAction* a = Add(m, "a");
             a->SetPosition(150);
             EXPECT_EQ(a->Position(), 100);
             // The action is already completed at 100, so this call is ignored and adds no second
             // "Position".
             a->SetPosition(-5);
         },
         {"Position:a", "Completed:a"}},
        {"position below the minimum stays",
         [](RecordingManager& m) {
             TacProgressAction* a = Add(m, "a");
             // Unlike the maximum, the minimum does not clamp the position.
             a->SetPosition(-5);
             EXPECT_EQ(a->Position(), -5);
         },
         {"Position:a"}},
        {"action with sub-actions keeps its position",
         [](RecordingManager& m) {
             TacProgressAction* a = Add(m, "a");
             Add(m, "b", a);
             a->SetPosition(50);
             a->StepIt();
             EXPECT_EQ(a->Position(), 0);
         },
         {}},
        {"range changes that would invert the range are ignored",
         [](RecordingManager& m) {
             TacProgressAction* a = Add(m, "a");
             // With the range 0 to 100, a maximum of 0 or a minimum of 100 would leave it empty,
             // which is refused too. Setting the maximum to its present 100 is silent, so only the
             // minimum of 10 is noted.
             a->SetMax(0);
             a->SetMin(100);
             a->SetMax(100);
             a->SetMin(10);
         },
         {"Min:a"}},
        {"a maximum lowered below the position completes the action",
         [](RecordingManager& m) {
             TacProgressAction* a = Add(m, "a");
             a->SetPosition(60);
             // The position follows from 60 to 50 and completes the action. Lowering the maximum
             // to 40 moves it again, but completion is not announced twice.
             a->SetMax(50);
             EXPECT_EQ(a->Position(), 50);
             a->SetMax(40);
         },
         {"Position:a", "Max:a", "Position:a", "Completed:a", "Max:a", "Position:a"}},
        {"completed set once",
         [](RecordingManager& m) {
             TacProgressAction* a = Add(m, "a");
             a->SetCompleted(false);
             // Completing moves the position to the maximum without a "Position" notice.
             a->SetCompleted(true);
             a->SetCompleted(true);
             EXPECT_EQ(a->Position(), 100);
         },
         {"Completed:a"}},
        {"text adds its mode bit without a mode notice",
         [](RecordingManager& m) {
             TacProgressAction* a = Add(m, "a");
             a->SetProgressText(QStringLiteral("Načítám"));
             EXPECT_EQ(a->ProgressMode(), TacProgressMode(pmText));
             a->SetProgressMode(pmText | pmProgress);
         },
         {"Text:a", "Mode:a"}},
        {"errors propagate leaf first",
         [](RecordingManager& m) {
             TacProgressAction* a = Add(m, "a");
             TacProgressAction* b = Add(m, "b", a);
             // Switching propagation on for the child switches it on for the parent as well.
             b->SetPropagateError(true);
             EXPECT_TRUE(a->PropagateError());
             m.notes.clear();
             b->SetError(true);
             EXPECT_TRUE(a->Error());
             // Clearing an error is silent and does not climb: the parent keeps the error it
             // received.
             b->SetError(false);
             EXPECT_TRUE(a->Error());
         },
         {"Failed:b", "Failed:a"}},
        {"propagating an existing error marks the parent",
         [](RecordingManager& m) {
             TacProgressAction* a = Add(m, "a");
             TacProgressAction* b = Add(m, "b", a);
             b->SetError(true);
             EXPECT_FALSE(a->Error());
             // An error set before propagation was on is not lost; it reaches the parent now.
             b->SetPropagateError(true);
             EXPECT_TRUE(a->Error());
         },
         {"Failed:b", "Failed:a"}},
        {"hiding a root hides its children first",
         [](RecordingManager& m) {
             TacProgressAction* a = Add(m, "a");
             TacProgressAction* b = Add(m, "b", a);
             Add(m, "c", a);
             m.notes.clear();
             a->Hide();
             b->Show(); // ignored under a hidden parent
             EXPECT_FALSE(b->Visible());
         },
         {"Visible:b", "Visible:c", "Visible:a"}},
        {"freeing a root removes its subtree bottom up",
         [](RecordingManager& m) {
             TacProgressAction* a = Add(m, "a");
             TacProgressAction* b = Add(m, "b", a);
             Add(m, "c", b);
             Add(m, "d");
             auto* object = new QObject;
             const QPointer<QObject> watched(object);
             // The action owns the attached object: removing "a" frees "b" and the object with it,
             // which the QPointer shows by turning null.
             b->SetObject(object);
             QStringList destroyed;
             a->OnDestroy = [&destroyed](TacProgressAction* action) { destroyed << action->objectName(); };
             m.notes.clear();
             m.RemoveAction(a);
             EXPECT_EQ(m.GetCount(), 1);
             EXPECT_EQ(m.GetActionByIndex(0)->objectName(), QStringLiteral("d"));
             // An index past the end gives null.
             EXPECT_EQ(m.GetActionByIndex(1), nullptr);
             EXPECT_EQ(destroyed, QStringList{QStringLiteral("a")});
             EXPECT_TRUE(watched.isNull());
         },
         {"Removed:c", "Removed:b", "Removed:a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for each case, compared while it still exists, so notices from its
        // destruction cannot enter the log.
        RecordingManager manager;
        c.run(manager);
        EXPECT_EQ(manager.notes, c.notes);
    }
}

TEST(ProgressManagerTest, ProcessingTimesTickOnlyWhileResumed)
{
    TacProgressManager manager;
    int ticks = 0;
    manager.OnUpdateProcessingTimes = [&ticks](QObject* sender) {
        EXPECT_EQ(sender, nullptr);
        ++ticks;
    };
    TacProgressAction* action = manager.AddAction(nullptr);
    // qWait keeps the event loop running, so a timer that was wrongly active would tick here.
    QTest::qWait(250);
    EXPECT_EQ(ticks, 0);
    manager.ResumeProcessingTimeUpdates();
    QTest::qWait(350);
    manager.SuspendProcessingTimeUpdates();
    EXPECT_GE(ticks, 2);
    // The time counts from the action's creation, also while updates are suspended: the waits add
    // up to 250 + 350 = 600 ms, whereas the resumed part alone is 350.
    EXPECT_GE(action->ProcessingTimeMs(), 500);
    // ProcessingTime is a fraction of a day, so 600 ms is about 0.0000069. The tolerance of 1e-6
    // is some 86 ms, room for the time passing between the two reads.
    EXPECT_NEAR(action->ProcessingTime(), action->ProcessingTimeMs() / 86400000.0, 1e-6);
    const int afterSuspend = ticks;
    QTest::qWait(250);
    EXPECT_EQ(ticks, afterSuspend);
}
