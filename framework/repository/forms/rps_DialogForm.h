#pragma once

#include "rps_Form.h"

#include <memory>

class QAbstractButton;
class QPushButton;

namespace Ui {
class TrpsDialogForm;
}

// A dialog: the client panel pnlClient above a bottom row with Button1 (OK, the default) and
// Button2 (cancel, also Esc). It frees itself when it closes, once the current event is done, so
// the caller still reads its parameters after ShowModal. Descendants fill pnlClient with their
// .ui's setupUi.
class TrpsDialogForm : public TrpsForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsDialogForm(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr);
    ~TrpsDialogForm() override;

    QWidget* pnlClient() const;
    QWidget* pnlBottom() const;
    QWidget* pnlAlignedPanel() const;
    QPushButton* Button1() const;
    QPushButton* Button2() const;

protected:
    void BuildUserInterface() override {}
    void DoClose(TCloseAction& action) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Enter in a field presses Button1.
    QAbstractButton* DefaultButton() const override;
    // The button shows the action's text and state and runs the action instead of its own result.
    void BindButton(QPushButton* button, QAction* action);

private:
    std::unique_ptr<Ui::TrpsDialogForm> m_ui;
};
