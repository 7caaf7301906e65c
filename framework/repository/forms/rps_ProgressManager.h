#pragma once

#include "appframe/ui/ac_ProgressManager.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

class QFrame;
class TrpsImageList;

// The controls that show one progress action on the progress window's container: a bold name,
// a text, a progress bar, a busy indicator, a picture, the completed or failed mark, for a root
// action its processing time and, once something in its tree failed, a "Zavřít" button. The
// action owns its display.
class TrpsProgressAction : public QObject
{
    Q_OBJECT
public:
    explicit TrpsProgressAction(TacProgressAction* action);
    ~TrpsProgressAction() override;

    TacProgressAction* Action() const { return m_action; }
    // Places every control on the container; none takes them off.
    void SetContainer(QWidget* container);
    QWidget* Container() const { return m_container; }

    QProgressBar* Animation() const { return m_animation; }
    QPushButton* CloseButton() const { return m_closeButton; }
    // "Přerušit" of a root action whose work can be stopped; none before it is made.
    QPushButton* StopButton() const { return m_stopButton; }
    QLabel* Picture() const { return m_picture; }
    QLabel* StateMark() const { return m_stateMark; }
    // None for a sub-action.
    QLabel* TimeLabel() const { return m_timeLabel; }
    QProgressBar* ProgressBar() const { return m_progressBar; }
    QLabel* NameLabel() const { return m_nameLabel; }
    QLabel* TextLabel() const { return m_textLabel; }
    QPushButton* CreateCloseButton();
    QPushButton* CreateStopButton();
    void Hide();

private:
    QList<QWidget*> Controls() const;
    QPushButton* CreateButton(QPointer<QPushButton>& button, const QString& text, const QString& objectName);

    QPointer<TacProgressAction> m_action;
    QPointer<QWidget> m_container;
    QPointer<QProgressBar> m_animation;
    QPointer<QPushButton> m_closeButton;
    QPointer<QPushButton> m_stopButton;
    QPointer<QLabel> m_picture;
    QPointer<QLabel> m_stateMark;
    QPointer<QLabel> m_timeLabel;
    QPointer<QProgressBar> m_progressBar;
    QPointer<QLabel> m_nameLabel;
    QPointer<QLabel> m_textLabel;
};

// The visible progress manager: every action of its tree is drawn in a small borderless window
// on top of all windows, centred on the main window. While an action is visible the window shows
// and the main window is locked; a failed tree keeps its root's "Zavřít" button until pressed, and
// a cancellable root action shows "Přerušit", which asks its work to stop, as Esc does; while such
// an action shows, the window is modal to the whole application.
class TrpsProgressManager : public TacProgressManager
{
    Q_OBJECT
public:
    static constexpr int FormWidth = 324;

    explicit TrpsProgressManager(QObject* owner = nullptr);
    ~TrpsProgressManager() override;

    QWidget* ProgressForm() const { return m_progressForm.get(); }
    QFrame* Container() const { return m_container; }
    // The completed, failed and close marks come from the list (images 121, 122 and 123).
    void SetImageList(TrpsImageList* list);
    void SetCheckImage(const QPixmap& picture) { m_checkImage = picture; }
    void SetErrorImage(const QPixmap& picture) { m_errorImage = picture; }
    void SetRemoveImage(const QPixmap& picture) { m_removeImage = picture; }
    const QPixmap& CheckImage() const { return m_checkImage; }
    const QPixmap& ErrorImage() const { return m_errorImage; }
    const QPixmap& RemoveImage() const { return m_removeImage; }

    void ShowProgressForm();
    void HideProgressForm();
    void UpdateProgressFormVisibility();
    void ActionsRedraw();
    // Lays out the action and its visible sub-actions from x, y; y comes back below them.
    void ActionRedraw(int x, int& y, TacProgressAction* action);
    void UpdateControlsVisibility(TacProgressAction* action);
    void ShowCloseButton(TacProgressAction* action);
    void Redraw();

    // Called with the root action whose "Zavřít" button was pressed, before it is removed.
    TacProgressActionEvent OnCloseButton;

    void UpdateProcessingTimes(TacProgressAction* action) override;

protected:
    void ActionAdded(TacProgressAction* action) override;
    void ActionAnimateChanged(TacProgressAction* action) override;
    void ActionCaptionChanged(TacProgressAction* action) override;
    void ActionCompleted(TacProgressAction* action) override;
    void ActionFailed(TacProgressAction* action) override;
    void ActionImageChanged(TacProgressAction* action) override;
    void ActionImageIndexChanged(TacProgressAction* action) override;
    void ActionMaxChanged(TacProgressAction* action) override;
    void ActionMinChanged(TacProgressAction* action) override;
    void ActionPositionChanged(TacProgressAction* action) override;
    void ActionProgressModeChanged(TacProgressAction* action) override;
    void ActionProgressNameChanged(TacProgressAction* action) override;
    void ActionProgressTextChanged(TacProgressAction* action) override;
    void ActionRemoved(TacProgressAction* action) override;
    void ActionVisibleChanged(TacProgressAction* action) override;
    void ActionProcessingTimeVisibleChanged(TacProgressAction* action) override;
    void ActionCancellableChanged(TacProgressAction* action) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static TrpsProgressAction* DisplayOf(const TacProgressAction* action);
    // A visible root action whose work can be stopped.
    bool HasStoppableAction() const;
    void StopActions();
    void StopAction(TacProgressAction* action);
    void ContainerResized();
    void PlaceProgressForm();
    void CloseButtonPressed(TacProgressAction* root);

    std::unique_ptr<QWidget> m_progressForm;
    QFrame* m_container = nullptr;
    QPixmap m_checkImage;
    QPixmap m_errorImage;
    QPixmap m_removeImage;
    QPointer<TrpsImageList> m_imageList;
    bool m_mainWindowLocked = false;
    bool m_destroyingDisplay = false;
};
