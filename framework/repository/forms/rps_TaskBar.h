#pragma once

#include <QList>
#include <QMdiArea>
#include <QPointer>
#include <QToolBar>

class QActionGroup;
class QMdiArea;
class QMdiSubWindow;
class TacModuleCentre;

// The main window's task bar: a check button for every MDI child that shows a button (the
// active window's pressed, a locked window's disabled), or one drop-down item per agenda module
// holding its windows' buttons. Button texts are cut to 20 characters and "..."; windows of one
// caption are numbered "%s [%d]" from the second on. A right click on a button opens its
// window's system menu. The bar follows its MDI area by itself: a window gets its button as
// soon as it opens.
class TrpsTaskBar : public QToolBar
{
    Q_OBJECT
public:
    explicit TrpsTaskBar(QWidget* parent = nullptr);
    ~TrpsTaskBar() override;

    bool GroupedByModules() const { return m_groupedByModules; }
    // Takes effect at the next rebuild.
    void SetGroupedByModules(bool value) { m_groupedByModules = value; }
    QMdiArea* MdiArea() const { return m_mdiArea; }
    void SetMdiArea(QMdiArea* area);

    // Rebuilds the buttons when the windows or their captions changed, else updates the pressed
    // and enabled states.
    void Refresh();
    void ActiveFormChange();
    void CreateTasks();
    void DeleteTasks();
    // The window of a task button; none for other items.
    QWidget* FormOfButton(const QAction* button) const;

    // The caption cut to its first 20 characters and "..." when longer.
    static QString ButtonCaption(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Task
    {
        QPointer<QWidget> Form;
        QString Text;
        // The window's place among the open windows of the same text: 1 for the first.
        int Number = 1;
    };

    QList<Task> CollectTasks() const;
    void CreateFormsButtons(const QList<Task>& tasks);
    QAction* CreateButton(const Task& task);
    void CreateModuleGroup(TacModuleCentre* module);
    void OnFormButtonClick(QAction* button);
    void ScheduleRefresh();

    bool m_groupedByModules = false;
    QPointer<QMdiArea> m_mdiArea;
    QList<Task> m_tasks;
    QList<QPointer<TacModuleCentre>> m_modules;
    QList<QAction*> m_groups;
    QActionGroup* m_buttons;
    bool m_refreshPending = false;
};
