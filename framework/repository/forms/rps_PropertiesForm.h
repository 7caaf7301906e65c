#pragma once

#include "rps_DialogForm.h"

namespace Ui {
class TrpsPropertiesForm;
}

class QTabWidget;

// A properties dialog: the pages of pcMain (tabs shown only from two pages on) 8 pixels from the
// form's edges and from the bottom row, OK (actOK) and cancel (actCancel). Descendants
// check their pages in actOKExecute before calling the inherited one.
class TrpsPropertiesForm : public TrpsDialogForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsPropertiesForm(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                            const TVarList* internalParameters = nullptr);
    ~TrpsPropertiesForm() override;

    QTabWidget* pcMain() const;
    QWidget* tabMain() const;
    QAction* actOK() const { return m_actOK; }
    QAction* actCancel() const { return m_actCancel; }

    void FormThread() override;
    // Tabs and focus of the page control by its number of pages.
    void acFormResize();

protected:
    virtual void actOKExecute();
    virtual void actCancelExecute();
    void resizeEvent(QResizeEvent* event) override;

private:
    // The page's controls come before OK and cancel in the tab order, and the first of them has the
    // focus when the dialog opens: typing goes into it and Enter confirms.
    void OrderFocus();

    std::unique_ptr<Ui::TrpsPropertiesForm> m_ui;
    QAction* m_actOK;
    QAction* m_actCancel;
};
