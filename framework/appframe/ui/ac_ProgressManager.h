#pragma once

#include "appframe/runtime/ac_NotifyEvent.h"

#include <QElapsedTimer>
#include <QFlags>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

enum TacProgressModes
{
    pmText = 0x1,
    pmProgress = 0x2,
    pmAnimate = 0x4,
    pmImage = 0x8
};
// Which parts of an action are shown.
Q_DECLARE_FLAGS(TacProgressMode, TacProgressModes)
Q_DECLARE_OPERATORS_FOR_FLAGS(TacProgressMode)

// The standard shell animations an action can show.
enum TAnimate
{
    aviNone,
    aviFindFolder,
    aviFindFile,
    aviFindComputer,
    aviCopyFiles,
    aviCopyFile,
    aviRecycleFile,
    aviEmptyRecycle,
    aviDeleteFile
};

class TacProgressAction;
class TacProgressManager;

using TacProgressActionEvent = std::function<void(TacProgressAction* action)>;

// One entry of the progress tree. Its manager owns it; freeing it frees its sub-actions first.
class TacProgressAction : public QObject
{
    Q_OBJECT

public:
    ~TacProgressAction() override;

    TacProgressManager* Manager() const { return m_manager; }
    TacProgressAction* ParentAction() const { return m_parent; }
    TacProgressAction* RootAction();
    bool IsRootAction() const { return m_parent == nullptr; }
    bool HasSubActions() const;
    bool Removing() const { return m_removing; }

    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& value);
    const QString& ProgressName() const { return m_progressName; }
    void SetProgressName(const QString& value);
    const QString& ProgressText() const { return m_progressText; }
    void SetProgressText(const QString& value);
    TAnimate Animate() const { return m_animate; }
    void SetAnimate(TAnimate value);
    // A picture the display shows; shared, not copied.
    const QPixmap& Image() const { return m_image; }
    void SetImage(const QPixmap& value);
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int value);
    TacProgressMode ProgressMode() const { return m_progressMode; }
    void SetProgressMode(TacProgressMode value);
    // Only announces that the display should show or hide the processing time.
    void SetProcessingTimeVisible(bool value);

    int Max() const { return m_max; }
    void SetMax(int value);
    int Min() const { return m_min; }
    void SetMin(int value);
    int Position() const { return m_position; }
    void SetPosition(int value);
    void StepIt() { SetPosition(m_position + 1); }
    bool Completed() const { return m_position >= m_max; }
    void SetCompleted(bool value);

    bool Error() const { return m_error; }
    void SetError(bool value);
    bool PropagateError() const { return m_propagateError; }
    void SetPropagateError(bool value);

    // Work that looks at Cancelled() now and then, or hears OnCancel, offers the user a stop; the
    // stop is asked for once.
    bool Cancellable() const { return m_cancellable; }
    void SetCancellable(bool value);
    bool Cancelled() const { return m_cancelled; }
    void Cancel();

    bool Visible() const { return m_visible; }
    void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    // An object of the display, freed with the action (replacing it frees nothing).
    QObject* Object() const { return m_object; }
    void SetObject(QObject* value) { m_object = value; }

    // Time since the action was added: in days, and in milliseconds. Never negative.
    double ProcessingTime() const;
    qint64 ProcessingTimeMs() const { return m_started.elapsed(); }

    // Called with the action when it is destroyed.
    TacProgressActionEvent OnDestroy;
    // Called with the action when the user asks its work to stop.
    TacProgressActionEvent OnCancel;

    // Frees the sub-actions, announces the removal and leaves the manager's list.
    void Remove();

private:
    friend class TacProgressManager;
    TacProgressAction(TacProgressManager* manager, TacProgressAction* parent);

    void SetVisibleTree(bool value);

    TacProgressManager* m_manager;
    TacProgressAction* m_parent;
    bool m_removing = false;
    TAnimate m_animate = aviNone;
    QString m_caption;
    bool m_error = false;
    QPixmap m_image;
    int m_imageIndex = -1;
    int m_max = 100;
    int m_min = 0;
    QPointer<QObject> m_object;
    int m_position = 0;
    TacProgressMode m_progressMode;
    QString m_progressName;
    QString m_progressText;
    QElapsedTimer m_started;
    bool m_visible = true;
    bool m_propagateError = false;
    bool m_cancellable = false;
    bool m_cancelled = false;
};

// Keeps the tree of progress actions of long-running work and announces every change through
// its overridable notifications and the matching events; it shows nothing itself. While resumed,
// a timer on the main thread calls UpdateProcessingTimes every 100 ms.
class TacProgressManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int ProcessingTimeIntervalMs = 100;

    explicit TacProgressManager(QObject* owner = nullptr);
    ~TacProgressManager() override;

    TacProgressAction* AddAction(TacProgressAction* parent);
    void RemoveAction(TacProgressAction* action);
    // Frees every action. Descendants that show actions call it in their own destructor, so that
    // their notifications still run.
    void RemoveAllActions();
    int GetCount() const { return static_cast<int>(m_actions.size()); }
    // nullptr outside 0 .. count-1.
    TacProgressAction* GetActionByIndex(int index) const;
    bool Destroying() const { return m_destroying; }

    void ResumeProcessingTimeUpdates();
    void SuspendProcessingTimeUpdates();
    bool ProcessingTimeUpdatesActive() const { return m_processingTimeTimer.isActive(); }

    TNotifyEvent OnActionProcessingTimeVisibleChanged;
    TNotifyEvent OnUpdateProcessingTimes;
    TNotifyEvent OnActionAnimateChange;
    TNotifyEvent OnActionCaptionChange;
    TNotifyEvent OnActionComplete;
    TNotifyEvent OnActionFail;
    TNotifyEvent OnActionImageChange;
    TNotifyEvent OnActionImageIndexChange;
    TNotifyEvent OnActionMaxChange;
    TNotifyEvent OnActionMinChange;
    TNotifyEvent OnActionPositionChange;
    TNotifyEvent OnActionProgressNameChange;
    TNotifyEvent OnActionProgressTextChange;
    TNotifyEvent OnActionRemove;
    TNotifyEvent OnActionVisibleChange;
    TNotifyEvent OnProgressModeChanged;

    // nullptr from the timer; fires OnUpdateProcessingTimes.
    virtual void UpdateProcessingTimes(TacProgressAction* action);

protected:
    virtual void ActionAdded(TacProgressAction*) {}
    virtual void ActionAnimateChanged(TacProgressAction* action);
    virtual void ActionCaptionChanged(TacProgressAction* action);
    virtual void ActionCompleted(TacProgressAction* action);
    virtual void ActionFailed(TacProgressAction* action);
    virtual void ActionImageChanged(TacProgressAction* action);
    virtual void ActionImageIndexChanged(TacProgressAction* action);
    virtual void ActionMaxChanged(TacProgressAction* action);
    virtual void ActionMinChanged(TacProgressAction* action);
    virtual void ActionPositionChanged(TacProgressAction* action);
    virtual void ActionProgressModeChanged(TacProgressAction* action);
    virtual void ActionProgressNameChanged(TacProgressAction* action);
    virtual void ActionProgressTextChanged(TacProgressAction* action);
    virtual void ActionRemoved(TacProgressAction* action);
    virtual void ActionVisibleChanged(TacProgressAction* action);
    virtual void ActionProcessingTimeVisibleChanged(TacProgressAction* action);
    virtual void ActionCancellableChanged(TacProgressAction*) {}

private:
    friend class TacProgressAction;

    void Forget(TacProgressAction* action);
    std::vector<TacProgressAction*> Children(const TacProgressAction* parent) const;

    std::vector<TacProgressAction*> m_actions; // every level, in order of addition; owned as children
    QTimer m_processingTimeTimer;
    bool m_destroying = false;
};
