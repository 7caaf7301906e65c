#pragma once

#include "appframe/ui/ac_Form.h"

#include <QColor>
#include <QRect>

#include <memory>

class QAction;
class QPushButton;
class QTabWidget;
class TacUserSettings;
class TrpsSettingsStore;

namespace Ui {
class TrpsWizardForm;
}

enum TWizardState
{
    wsSettingUp,
    wsFinishing
};

// The base of the wizards: one page of pcMain at a time (tabs hidden), Back, Next (Finish on the
// last page) and Cancel, skipping the pages a descendant has disabled. Descendants add their
// pages (AdoptPages) and answer the hooks NextPageQuery, DoChangePage, FinishWizard and
// StornoWizard. It keeps its own window placement in the user settings "Forms." + class name
// and opens centred on its owner.
class TrpsWizardForm : public TacForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsWizardForm(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr);
    ~TrpsWizardForm() override;

    void FormThread() override;

    TWizardState WizardState() const { return m_wizardState; }
    QColor PageColor() const { return m_pageColor; }
    // None without a centre with a settings database.
    TacUserSettings* UserSettings() const;

    QTabWidget* pcMain() const;
    QWidget* pnlClient() const;
    QWidget* pnlBottom() const;
    QPushButton* btnNext() const;
    QPushButton* btnPrev() const;
    QPushButton* btnStorno() const;
    QAction* actNext() const { return m_actNext; }
    QAction* actPrev() const { return m_actPrev; }
    QAction* actStorno() const { return m_actStorno; }

    // The active page, none without pages.
    QWidget* GetCurrentPage() const;
    QString GetCurrentPageName() const;
    bool IsLastPage() const;
    // The Next step; the descendant's answer to NextPageQuery.
    bool NextPage();
    void PrevPage();
    int NextDisabledPagesFromCurrent() const;
    int PrevDisabledPagesFromCurrent() const;
    // A page skipped by Next and Back.
    void SetPageEnabled(QWidget* page, bool enabled);
    bool PageEnabled(QWidget* page) const;
    // Moves the pages of a designed page control into pcMain, in order; the empty control stays.
    void AdoptPages(QTabWidget* pages);
    // Shows the missing-parameter error and asks the wizard to close.
    void ExpectedParamNotExist(const QString& paramName);
    QString GetMessage(const QString& key) const;

    virtual void LoadFormSettings();
    virtual void SaveFormSettings();
    virtual void FinishWizard() {}
    virtual void StornoWizard() {}
    // `allow` comes in true; false keeps the user on the page.
    virtual void NextPageQuery(bool& allow);
    // After a page has become the current one.
    virtual void DoChangePage(QWidget* page);
    virtual void SetPageColor(const QColor& color);
    // No closing while the finish runs: what it builds would be left half done.
    bool CloseQuery() override;

protected:
    // Enabling and captions of Next and Back after every change; descendants add their rules.
    virtual void actNextUpdate();
    virtual void actPrevUpdate();
    void actStornoUpdate();
    void UpdateActions();
    void ActivatePage(int index);

private:
    void actStornoExecute();

    std::unique_ptr<Ui::TrpsWizardForm> m_ui;
    std::unique_ptr<TrpsSettingsStore> m_settings;
    QAction* m_actNext;
    QAction* m_actPrev;
    QAction* m_actStorno;
    TWizardState m_wizardState = wsSettingUp;
    bool m_finishRunning = false;
    QColor m_pageColor;
    QRect m_normalGeometry;
};
