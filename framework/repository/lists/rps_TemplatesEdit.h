#pragma once

#include "rps_TemplateKinds.h"

#include "repository/forms/rps_DialogForm.h"

#include <memory>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;

namespace Ui {
class TrpsTemplatesEdit;
}

// Name, description and scope (private or public) of one saved template, filter or view. It
// stores nothing: the values come in and go back through the internal parameters "TYP", "STATE",
// "TEMPLATE", "DESCRIPTION", "AVAILABILITY", "PATHLENGTH" and "RESULT" (true after OK).
class TrpsTemplatesEdit : public TrpsDialogForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsTemplatesEdit(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                           const TVarList* internalParameters = nullptr);
    ~TrpsTemplatesEdit() override;

    void FormThread() override;
    void SetFormCaption(const QString& caption) override;

    TTemplatesState State() const { return m_state; }
    TTypeFormTemplate Kind() const { return m_kind; }
    const QString& TemplateName() const { return m_name; }
    const QString& Description() const { return m_description; }
    bool Availability() const { return m_public; }
    bool Changed() const { return m_changed; }

    QTabWidget* pcMain() const;
    QLineEdit* edName() const;
    QPlainTextEdit* Memo() const;
    QRadioButton* rbPrivate() const;
    QRadioButton* rbPublic() const;
    QAction* actOk() const;

protected:
    void AfterLoadFormSettings() override;
    void DoClose(TCloseAction& action) override;
    void showEvent(QShowEvent* event) override;

private:
    // The kind's caption ("new" unless an item is edited) and the name.
    void UpdateCaption();
    void UpdateOk();
    void SetChanged();
    void actOkExecute();
    void actExitExecute();

    std::unique_ptr<Ui::TrpsTemplatesEdit> m_ui;
    TTemplatesState m_state = tsNew;
    TTypeFormTemplate m_kind = tfTemplates;
    QString m_name;
    QString m_description;
    bool m_public = false;
    bool m_changed = false;
    bool m_loading = false;
};
