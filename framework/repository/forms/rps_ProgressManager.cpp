/*
 * Shows running work in a small frameless window that stays on top, one block for each visible
 * root action with its children indented below. An added action gets a TrpsProgressAction, kept as
 * its Object, which holds its labels, bars and buttons. The handlers for changes update these
 * controls and, where the arrangement is affected, call ActionsRedraw, which sizes the container;
 * the event filter then makes the window follow. While the window is shown the main window is
 * locked, and work the user can stop makes it application-modal.
 */
#include "rps_ProgressManager.h"

#include "repository/controls/rps_ImageList.h"

#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/ui/ac_Form.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTime>
#include <QTimer>

namespace {

constexpr int ImageSize = 16;
// Windows with this tag are left alone by the centre's shutdown and its running-windows test.
constexpr int ProgressFormTag = 1000;

QLabel* NewLabel(QWidget* parent = nullptr)
{
    auto* label = new QLabel(parent);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

// The remainder keeps the value within one day and within an int, so the clock starts again after
// 24 hours: 90,061,000 ms (25:01:01) leaves 3,661,000 and reads "1:01:01".
QString ProcessingTimeText(const TacProgressAction* action)
{
    return QTime(0, 0)
        .addMSecs(static_cast<int>(action->ProcessingTimeMs() % 86400000))
        .toString(QStringLiteral("H:mm:ss"));
}

} // namespace

// --- TrpsProgressAction ---

TrpsProgressAction::TrpsProgressAction(TacProgressAction* action) : QObject(action), m_action(action)
{
    // The controls are made without a parent, and SetContainer moves them into the window later.
    // Until then only this object's destructor frees them.
    m_animation = new QProgressBar;
    // An equal minimum and maximum of 0 turn a QProgressBar into a busy indicator with no
    // percentage.
    m_animation->setRange(0, 0);
    m_animation->setTextVisible(false);
    m_animation->setFixedHeight(ImageSize);
    m_picture = NewLabel();
    m_picture->setFixedSize(ImageSize, ImageSize);
    m_stateMark = NewLabel();
    m_stateMark->setFixedSize(ImageSize, ImageSize);
    // Only root actions have a time label; for a child TimeLabel() is null, so callers have to
    // test it.
    if (action && action->IsRootAction()) {
        m_timeLabel = NewLabel();
        m_timeLabel->setFixedWidth(45);
        m_timeLabel->setText(ProcessingTimeText(action));
        m_timeLabel->hide();
    }
    m_progressBar = new QProgressBar;
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedHeight(ImageSize);
    m_nameLabel = NewLabel();
    QFont bold = m_nameLabel->font();
    bold.setBold(true);
    m_nameLabel->setFont(bold);
    m_nameLabel->setText(action ? action->Caption() : QString());
    m_textLabel = NewLabel();
    m_textLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_textLabel->setWordWrap(true);
    if (action) {
        m_textLabel->setText(action->ProgressText());
        // The range goes in before the position because QProgressBar ignores a value outside its
        // range. With a maximum of 500 and a position of 250, setting the position first would
        // fail against the default range of 0 to 100.
        m_progressBar->setRange(action->Min(), action->Max());
        m_progressBar->setValue(action->Position());
    }
}

// After SetContainer the controls belong to the container in Qt's tree, so they are deleted here
// explicitly when the action goes. Had the container gone first, the guarded pointers would be
// null and Controls() would leave them out.
TrpsProgressAction::~TrpsProgressAction()
{
    const QList<QWidget*> controls = Controls();
    for (QWidget* control : controls)
        delete control;
}

// Gives just the controls that exist now: the buttons are made on demand, the time label only for
// roots, and a control deleted elsewhere drops out by itself.
QList<QWidget*> TrpsProgressAction::Controls() const
{
    QList<QWidget*> controls;
    for (QWidget* control :
         {static_cast<QWidget*>(m_animation.data()), static_cast<QWidget*>(m_closeButton.data()),
          static_cast<QWidget*>(m_stopButton.data()), static_cast<QWidget*>(m_picture.data()),
          static_cast<QWidget*>(m_stateMark.data()), static_cast<QWidget*>(m_timeLabel.data()),
          static_cast<QWidget*>(m_progressBar.data()), static_cast<QWidget*>(m_nameLabel.data()),
          static_cast<QWidget*>(m_textLabel.data())}) {
        if (control)
            controls << control;
    }
    return controls;
}

// Moves the controls into the container, or takes them out when it is null. Out of a container
// they must stay hidden, since a shown widget without a parent would become a window of its own.
void TrpsProgressAction::SetContainer(QWidget* container)
{
    m_container = container;
    const QList<QWidget*> controls = Controls();
    for (QWidget* control : controls) {
        // The buttons are created inside the container and remain its children, so they are
        // destroyed together with it.
        if (control == m_closeButton || control == m_stopButton)
            continue;
        // setParent hides a widget, so its own hidden state is read beforehand and put back
        // afterwards.
        const bool hidden = control->isHidden();
        control->setParent(container);
        control->setHidden(hidden || !container);
    }
}

void TrpsProgressAction::Hide()
{
    const QList<QWidget*> controls = Controls();
    for (QWidget* control : controls)
        control->hide();
}

// Makes each button at most once and returns the existing one afterwards. A new button stays
// unseen until ActionsRedraw places and shows it.
QPushButton* TrpsProgressAction::CreateButton(QPointer<QPushButton>& button, const QString& text,
                                              const QString& objectName)
{
    if (!button) {
        button = new QPushButton(text, m_container);
        button->setObjectName(objectName);
        button->adjustSize();
    }
    return button;
}

QPushButton* TrpsProgressAction::CreateCloseButton()
{
    return CreateButton(m_closeButton, QStringLiteral("Zavřít"), QStringLiteral("btnClose"));
}

QPushButton* TrpsProgressAction::CreateStopButton()
{
    return CreateButton(m_stopButton, QStringLiteral("Přerušit"), QStringLiteral("btnStop"));
}

// --- TrpsProgressManager ---

TrpsProgressManager::TrpsProgressManager(QObject* owner)
    : TacProgressManager(owner), m_progressForm(std::make_unique<QWidget>(
                                     nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint))
{
    // The window is made once and kept hidden between pieces of work. The manager filters the
    // container's events to follow its size, and the window's own to catch Esc and closing.
    m_progressForm->setObjectName(QStringLiteral("frmProgress"));
    m_progressForm->setProperty("Tag", ProgressFormTag);
    m_progressForm->resize(FormWidth, 64);
    m_container = new QFrame(m_progressForm.get());
    m_container->setObjectName(QStringLiteral("pnlContainer"));
    m_container->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_container->setLineWidth(2);
    m_container->setGeometry(0, 0, FormWidth, 64);
    m_container->installEventFilter(this);
    m_progressForm->installEventFilter(this);
}

// The order matters: time updates stop first, and the flag then keeps the handlers from laying out
// or showing a window that is being taken down.
TrpsProgressManager::~TrpsProgressManager()
{
    SuspendProcessingTimeUpdates();
    m_destroyingDisplay = true;
    for (int i = 0; i < GetCount(); ++i) {
        // Takes the labels and bars out of the container before the window is destroyed, leaving
        // them to the displays that delete them.
        if (TrpsProgressAction* display = DisplayOf(GetActionByIndex(i)))
            display->SetContainer(nullptr);
    }
    if (m_mainWindowLocked)
        UnLockForm(acMainWindow());
    // Cleared before the window goes, because the handlers take a null container as the sign that
    // there is nothing left to draw on. Only then are the actions removed.
    m_container = nullptr;
    m_progressForm.reset();
    RemoveAllActions();
}

// Null when the action is null, has no object yet, or carries an object of another class; callers
// must allow for that.
TrpsProgressAction* TrpsProgressManager::DisplayOf(const TacProgressAction* action)
{
    return action ? qobject_cast<TrpsProgressAction*>(action->Object()) : nullptr;
}

bool TrpsProgressManager::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_container && event->type() == QEvent::Resize)
        ContainerResized();
    // Esc, or closing the window, asks the work that can stop to stop, as "Přerušit" does.
    if (watched == m_progressForm.get() && HasStoppableAction()) {
        const bool escape =
            event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        // Ignoring the close event and returning true keep the window open: it goes only when the
        // actions are done, not at the user's request. With nothing to stop, the event takes its
        // usual way.
        if (escape || event->type() == QEvent::Close) {
            event->ignore();
            StopActions();
            return true;
        }
    }
    return TacProgressManager::eventFilter(watched, event);
}

// Only a root counts, and only while it is visible and not being removed. ShowProgressForm chooses
// the modality by this, and the event filter decides by it whether Esc means stop.
bool TrpsProgressManager::HasStoppableAction() const
{
    for (int i = 0; i < GetCount(); ++i) {
        const TacProgressAction* action = GetActionByIndex(i);
        if (action->IsRootAction() && action->Cancellable() && action->Visible() && !action->Removing())
            return true;
    }
    return false;
}

void TrpsProgressManager::StopActions()
{
    for (int i = 0; i < GetCount(); ++i) {
        TacProgressAction* action = GetActionByIndex(i);
        if (action->IsRootAction() && action->Cancellable() && action->Visible() && !action->Removing())
            StopAction(action);
    }
}

// The button is disabled before Cancel, so that further clicks do not repeat the request while the
// work is winding down. The action itself is only asked to stop; removing it is not done here.
void TrpsProgressManager::StopAction(TacProgressAction* action)
{
    if (TrpsProgressAction* display = DisplayOf(action); display && display->StopButton())
        display->StopButton()->setEnabled(false);
    action->Cancel();
}

// Reached from the event filter after ActionsRedraw has resized the container. The window takes
// the same size and is centred again, as its height has changed.
void TrpsProgressManager::ContainerResized()
{
    m_progressForm->resize(m_container->size());
    PlaceProgressForm();
}

// Over the window the user waits in: the modal one (a wizard building a database before the main
// window exists), else the main window, else the middle of the screen.
void TrpsProgressManager::PlaceProgressForm()
{
    const QWidget* over = QApplication::activeModalWidget();
    // The progress window can itself be the active modal widget while work can be stopped; without
    // this test it would be centred over itself.
    if (!over || !over->isVisible() || over == m_progressForm.get())
        over = acMainWindow();
    QRect area;
    if (over && over->isVisible())
        area = over->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    QRect frame(QPoint(), m_progressForm->size());
    frame.moveCenter(area.center());
    m_progressForm->move(frame.topLeft());
}

// Takes the marks for completed, failed and close from the list, each only if the list reaches
// that index. A null list clears all three, and marks already set on labels are not touched.
void TrpsProgressManager::SetImageList(TrpsImageList* list)
{
    if (list == m_imageList)
        return;
    m_imageList = list;
    if (!list) {
        m_checkImage = {};
        m_errorImage = {};
        m_removeImage = {};
        return;
    }
    if (list->Count() > iiCompleted)
        m_checkImage = list->Pixmap(iiCompleted);
    if (list->Count() > iiFailed)
        m_errorImage = list->Pixmap(iiFailed);
    if (list->Count() > iiClose)
        m_removeImage = list->Pixmap(iiClose);
}

// May be called again while the window is already showing, and is, whenever the modality may have
// changed. The flag makes sure the main window is locked once, so that one unlock in
// HideProgressForm is enough.
void TrpsProgressManager::ShowProgressForm()
{
    if (!m_mainWindowLocked) {
        if (QMainWindow* main = acMainWindow()) {
            LockForm(main);
            m_mainWindowLocked = true;
        }
    }
    // Work the user can stop keeps every other window away meanwhile (the program's events run
    // while it waits), and takes the keys, so that Esc reaches it.
    const Qt::WindowModality modality = HasStoppableAction() ? Qt::ApplicationModal : Qt::NonModal;
    // Qt does not apply a new modality to a visible window, so it is hidden first and shown again
    // below.
    if (m_progressForm->windowModality() != modality) {
        m_progressForm->hide();
        m_progressForm->setWindowModality(modality);
    }
    PlaceProgressForm();
    m_progressForm->show();
    m_progressForm->raise();
    if (modality != Qt::NonModal)
        m_progressForm->activateWindow();
    Redraw();
    if (!ProcessingTimeUpdatesActive())
        ResumeProcessingTimeUpdates();
}

// Undoes ShowProgressForm. The main window is unlocked only if it was locked there, for work may
// begin before a main window exists.
void TrpsProgressManager::HideProgressForm()
{
    if (ProcessingTimeUpdatesActive())
        SuspendProcessingTimeUpdates();
    m_progressForm->hide();
    if (m_mainWindowLocked) {
        UnLockForm(acMainWindow());
        m_mainWindowLocked = false;
    }
}

// One visible action that is not being removed, root or child, is enough to keep the window open;
// otherwise it is hidden.
void TrpsProgressManager::UpdateProgressFormVisibility()
{
    if (Destroying() || m_destroyingDisplay)
        return;
    for (int i = 0; i < GetCount(); ++i) {
        const TacProgressAction* action = GetActionByIndex(i);
        if (action->Visible() && !action->Removing()) {
            ShowProgressForm();
            return;
        }
    }
    HideProgressForm();
}

// Name and state mark follow the action's visibility alone, while text, picture, animation and bar
// also need their flag in the progress mode. It moves nothing, so callers run ActionsRedraw
// afterwards to close or open the gaps.
void TrpsProgressManager::UpdateControlsVisibility(TacProgressAction* action)
{
    TrpsProgressAction* display = DisplayOf(action);
    if (!m_container || !display)
        return;
    const bool visible = action->Visible();
    const TacProgressMode mode = action->ProgressMode();
    display->NameLabel()->setVisible(visible);
    display->StateMark()->setVisible(visible);
    display->TextLabel()->setVisible(visible && mode.testFlag(pmText));
    display->Picture()->setVisible(visible && mode.testFlag(pmImage));
    display->Animation()->setVisible(visible && mode.testFlag(pmAnimate));
    display->ProgressBar()->setVisible(visible && mode.testFlag(pmProgress));
}

// Stacks the visible roots from top to bottom, with y carrying the height used so far. A root with
// only a name and a progress bar runs from 16 to 32, 48 and, with the gap, 53, so the container
// becomes 53 + 16 = 69 high.
void TrpsProgressManager::ActionsRedraw()
{
    if (!m_container || Destroying() || m_destroyingDisplay)
        return;
    int y = 16;
    for (int i = 0; i < GetCount(); ++i) {
        TacProgressAction* action = GetActionByIndex(i);
        if (!action->IsRootAction() || !action->Visible() || action->Removing())
            continue;
        ActionRedraw(8, y, action);
        TrpsProgressAction* display = DisplayOf(action);
        // A failed tree is closed, no longer stopped.
        QPushButton* button = display ? display->CloseButton() : nullptr;
        // The stop button is offered only while there is no close button and the action can still
        // be cancelled.
        if (!button && display && action->Cancellable())
            button = display->StopButton();
        if (button) {
            y += 10;
            button->move(m_container->width() - button->width() - 16, y);
            button->show();
            y += button->height() + 16;
        }
        // Hides a stop button that was shown earlier but no longer applies, after a failure or
        // once the action stops being cancellable.
        if (display && display->StopButton() && display->StopButton() != button)
            display->StopButton()->hide();
    }
    // The new size reaches the event filter as a resize event, which brings the window along.
    m_container->resize(FormWidth, y + 16);
    Redraw();
}

// Places one action and then its children, depth first. y is a reference and so runs on through
// the whole tree, while x is a copy: a root called with 8 has its name at 28, its children at 48.
// An action that is not visible takes no room, and its children are not visited.
void TrpsProgressManager::ActionRedraw(int x, int& y, TacProgressAction* action)
{
    TrpsProgressAction* display = DisplayOf(action);
    if (!m_container || !action || !display || !action->Visible())
        return;
    const int width = m_container->width();
    // isHidden reads the control's own state. isVisible would also be false while the progress
    // window is closed, and the layout made then would leave everything out.
    if (!display->Picture()->isHidden())
        display->Picture()->setGeometry(x, y, ImageSize, ImageSize);
    x += 20;
    int right = width - 16;
    // The name ends where the mark begins: in a container 400 wide the 16-pixel mark stands at 370
    // and the name may reach 366.
    if (!display->StateMark()->isHidden()) {
        display->StateMark()->move(width - display->StateMark()->width() - 14, y);
        right = display->StateMark()->x() - 4;
    }
    if (QLabel* time = display->TimeLabel()) {
        time->setText(ProcessingTimeText(action));
        int left = width - time->width() - 16;
        if (!display->StateMark()->isHidden())
            left -= display->StateMark()->width();
        time->move(left, y);
        if (!time->isHidden())
            right = left - 4;
    }
    display->NameLabel()->setGeometry(x, y, std::max(0, right - x), ImageSize);
    y += ImageSize;
    if (QLabel* text = display->TextLabel(); !text->isHidden()) {
        // The text wraps, so its height depends on the width left at this indent; sizeHint serves
        // when the label gives no height for that width.
        const int textWidth = width - x - 16;
        text->setGeometry(x, y + 2, textWidth,
                          text->heightForWidth(textWidth) > 0 ? text->heightForWidth(textWidth)
                                                              : text->sizeHint().height());
        y += text->height() + 2;
    }
    if (QProgressBar* animation = display->Animation(); !animation->isHidden()) {
        animation->setGeometry(x, y, width - x - 16, animation->height());
        y += animation->height();
    }
    if (QProgressBar* bar = display->ProgressBar(); !bar->isHidden()) {
        bar->setGeometry(x, y, width - x - 16, bar->height());
        y += bar->height();
    }
    y += 5;
    // Children are found by going through the whole list, so siblings appear in the order of their
    // index in the manager.
    for (int i = 0; i < GetCount(); ++i) {
        TacProgressAction* child = GetActionByIndex(i);
        if (child->ParentAction() == action && !child->Removing())
            ActionRedraw(x, y, child);
    }
}

// A failure anywhere in a tree puts the button on its root, since the tree is closed as a whole.
// An existing button ends the call, so several failures in one tree give one button and one
// connection.
void TrpsProgressManager::ShowCloseButton(TacProgressAction* action)
{
    if (!m_container || !action)
        return;
    TacProgressAction* root = action->RootAction();
    TrpsProgressAction* display = DisplayOf(root);
    if (!display || display->CloseButton())
        return;
    QPushButton* button = display->CreateCloseButton();
    if (!m_removeImage.isNull())
        button->setIcon(QIcon(m_removeImage));
    button->adjustSize();
    // The click comes later, when the action may already be gone; the guarded pointer is then null
    // and nothing happens.
    const QPointer<TacProgressAction> guarded(root);
    connect(button, &QPushButton::clicked, this, [this, guarded] {
        if (guarded)
            CloseButtonPressed(guarded);
    });
    ActionsRedraw();
}

// Only roots get a stop button. It is made and connected the first time the action becomes
// cancellable, then merely shown or hidden by ActionsRedraw.
void TrpsProgressManager::ActionCancellableChanged(TacProgressAction* action)
{
    TrpsProgressAction* display = action->IsRootAction() ? DisplayOf(action) : nullptr;
    if (!m_container || !display)
        return;
    if (action->Cancellable() && !display->StopButton()) {
        QPushButton* button = display->CreateStopButton();
        const QPointer<TacProgressAction> guarded(action);
        connect(button, &QPushButton::clicked, this, [this, guarded] {
            if (guarded)
                StopAction(guarded);
        });
    }
    ActionsRedraw();
    // Goes through ShowProgressForm again so that the modality fits the new state, but only if the
    // window is already open: this change alone does not open it.
    if (m_progressForm->isVisible())
        UpdateProgressFormVisibility();
}

void TrpsProgressManager::CloseButtonPressed(TacProgressAction* root)
{
    if (OnCloseButton)
        OnCloseButton(root);
    // The button belongs to the tree it removes: the tree goes once its click is over.
    const QPointer<TacProgressAction> guarded(root);
    QTimer::singleShot(0, this, [guarded] { delete guarded.data(); });
}

void TrpsProgressManager::Redraw()
{
    if (m_progressForm && m_progressForm->isVisible())
        m_progressForm->update();
}

// SetObject must come before the last two calls, because they find the display through the action.
// The display is a child of the action and is deleted with it. The window is not opened here.
void TrpsProgressManager::ActionAdded(TacProgressAction* action)
{
    if (!m_container)
        return;
    auto* display = new TrpsProgressAction(action);
    action->SetObject(display);
    display->SetContainer(m_container);
    UpdateControlsVisibility(action);
    ActionsRedraw();
}

void TrpsProgressManager::ActionAnimateChanged(TacProgressAction* action)
{
    TacProgressManager::ActionAnimateChanged(action);
    ActionsRedraw();
}

void TrpsProgressManager::ActionCaptionChanged(TacProgressAction* action)
{
    // The name label keeps the caption it was made with.
    TacProgressManager::ActionCaptionChanged(action);
}

// The mark's label has had its place since the action was added, so setting the picture needs no
// new layout.
void TrpsProgressManager::ActionCompleted(TacProgressAction* action)
{
    TacProgressManager::ActionCompleted(action);
    if (TrpsProgressAction* display = DisplayOf(action)) {
        display->StateMark()->setPixmap(m_checkImage);
        display->StateMark()->setVisible(action->Visible());
    }
}

// The failed mark stays until the user closes the tree with the button added here, which takes the
// place of the stop button.
void TrpsProgressManager::ActionFailed(TacProgressAction* action)
{
    TacProgressManager::ActionFailed(action);
    if (TrpsProgressAction* display = DisplayOf(action)) {
        display->StateMark()->setPixmap(m_errorImage);
        display->StateMark()->setVisible(action->Visible());
    }
    ShowCloseButton(action);
}

void TrpsProgressManager::ActionImageChanged(TacProgressAction* action)
{
    TacProgressManager::ActionImageChanged(action);
    // Scales to the square without keeping the proportions, so a picture of 32 by 16 is squeezed
    // to 16 by 16.
    if (TrpsProgressAction* display = DisplayOf(action))
        display->Picture()->setPixmap(action->Image().scaled(ImageSize, ImageSize));
    Redraw();
}

// Without an image list the picture stays as it is; a list set later does not bring it in until
// the index changes again.
void TrpsProgressManager::ActionImageIndexChanged(TacProgressAction* action)
{
    TacProgressManager::ActionImageIndexChanged(action);
    TrpsProgressAction* display = DisplayOf(action);
    if (m_imageList && display)
        display->Picture()->setPixmap(m_imageList->Pixmap(action->ImageIndex()));
    Redraw();
}

void TrpsProgressManager::ActionMaxChanged(TacProgressAction* action)
{
    TacProgressManager::ActionMaxChanged(action);
    if (TrpsProgressAction* display = DisplayOf(action))
        display->ProgressBar()->setMaximum(action->Max());
}

void TrpsProgressManager::ActionMinChanged(TacProgressAction* action)
{
    TacProgressManager::ActionMinChanged(action);
    if (TrpsProgressAction* display = DisplayOf(action))
        display->ProgressBar()->setMinimum(action->Min());
    Redraw();
}

// The bar ignores a position outside its current range, so a larger maximum has to be set before a
// position that needs it.
void TrpsProgressManager::ActionPositionChanged(TacProgressAction* action)
{
    TacProgressManager::ActionPositionChanged(action);
    if (TrpsProgressAction* display = DisplayOf(action))
        display->ProgressBar()->setValue(action->Position());
    Redraw();
}

void TrpsProgressManager::ActionProgressModeChanged(TacProgressAction* action)
{
    TacProgressManager::ActionProgressModeChanged(action);
    UpdateControlsVisibility(action);
    ActionsRedraw();
}

// Replaces the caption that the label was given when the display was made.
void TrpsProgressManager::ActionProgressNameChanged(TacProgressAction* action)
{
    TacProgressManager::ActionProgressNameChanged(action);
    if (TrpsProgressAction* display = DisplayOf(action))
        display->NameLabel()->setText(action->ProgressName());
}

void TrpsProgressManager::ActionProgressTextChanged(TacProgressAction* action)
{
    TacProgressManager::ActionProgressTextChanged(action);
    if (TrpsProgressAction* display = DisplayOf(action))
        display->TextLabel()->setText(action->ProgressText());
}

// Hides the controls at once, as the action's display may live a little longer. The loops that
// follow pass over an action that reports Removing, so the window closes if this was the last one
// and otherwise closes the gap.
void TrpsProgressManager::ActionRemoved(TacProgressAction* action)
{
    TacProgressManager::ActionRemoved(action);
    if (!m_container || !action || Destroying() || m_destroyingDisplay)
        return;
    if (TrpsProgressAction* display = DisplayOf(action))
        display->Hide();
    UpdateProgressFormVisibility();
    ActionsRedraw();
}

// The layout comes before the window's visibility, so that the container already has its new
// height when the window is shown.
void TrpsProgressManager::ActionVisibleChanged(TacProgressAction* action)
{
    TacProgressManager::ActionVisibleChanged(action);
    UpdateControlsVisibility(action);
    ActionsRedraw();
    UpdateProgressFormVisibility();
}

// The action passed in goes only to the inherited method; here the times of all roots not yet
// completed are refreshed.
void TrpsProgressManager::UpdateProcessingTimes(TacProgressAction* action)
{
    TacProgressManager::UpdateProcessingTimes(action);
    for (int i = 0; i < GetCount(); ++i) {
        TacProgressAction* root = GetActionByIndex(i);
        TrpsProgressAction* display = DisplayOf(root);
        if (root->IsRootAction() && !root->Completed() && display && display->TimeLabel())
            display->TimeLabel()->setText(ProcessingTimeText(root));
    }
}

void TrpsProgressManager::ActionProcessingTimeVisibleChanged(TacProgressAction* action)
{
    TacProgressManager::ActionProcessingTimeVisibleChanged(action);
    if (TrpsProgressAction* display = DisplayOf(action); display && display->TimeLabel())
        display->TimeLabel()->hide();
    Redraw();
}
