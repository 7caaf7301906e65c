#pragma once

#include "rps_DialogForm.h"

#include <memory>

class QLabel;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TrpsSettingsStore;

namespace Ui {
class TrpsConfigForm;
}

// The configuration window of another form (its columns, views, filters, ...): sections in the
// navigation bar on the left, one page of PC for each, and a settings store on the domain of the
// configured form ("Forms." + CALLFORMCLASSNAME). An MDI child, shown when created. Descendants
// add their sections (AddNavBarGroup, AddNavBarLink with an action that shows the page), read
// and write their keys in LoadConfiguration and SaveConfiguration and call SetModified(true)
// from the change events of their editors.
class TrpsConfigForm : public TrpsDialogForm
{
    Q_OBJECT
public:
    explicit TrpsConfigForm(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                            const TVarList* internalParameters = nullptr);
    ~TrpsConfigForm() override;

    const QString& CallFormCaption() const { return m_callFormCaption; }
    void SetCallFormCaption(const QString& caption);
    const QString& CallFormClassName() const { return m_callFormClassName; }
    void SetCallFormClassName(const QString& name) { m_callFormClassName = name; }
    // None until the initialisation opened it.
    TacUserSettings* ConfigSettings() const;
    TacTransaction* ConfigTransaction() const;
    bool Modified() const { return m_modified; }
    // Ignored while the form initialises, so that loading never marks it changed.
    void SetModified(bool value);

    QTreeWidget* NavBar() const;
    QLabel* pnlTitle() const;
    QTabWidget* PC() const;
    QWidget* pnlLeft() const;
    QAction* actOK() const { return m_actOK; }
    QAction* actCancel() const { return m_actCancel; }

    QTreeWidgetItem* AddNavBarGroup(const QString& caption);
    // A link of the group; choosing it shows its caption in the title and runs the action.
    QTreeWidgetItem* AddNavBarLink(QTreeWidgetItem* group, QAction* action);

    void FormThread() override;

protected:
    virtual void LoadConfiguration() = 0;
    virtual void SaveConfiguration() = 0;
    virtual void actOKExecute();
    virtual void actCancelExecute();
    void DoCloseQuery(QObject* sender, bool& canClose);

private:
    void NavBarLinkClick(QTreeWidgetItem* item);
    void UpdateOK();

    std::unique_ptr<Ui::TrpsConfigForm> m_ui;
    std::unique_ptr<TrpsSettingsStore> m_config;
    QAction* m_actOK;
    QAction* m_actCancel;
    QString m_callFormCaption;
    QString m_callFormClassName;
    bool m_modified = false;
};
