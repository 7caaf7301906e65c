#pragma once

#include "rps_TemplateKinds.h"

#include "repository/forms/rps_DialogForm.h"

#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QListWidget;
class QPlainTextEdit;
class QTabBar;
class TacUserSetting;
class TacUserSettings;
class TrpsFilterControl;
class TrpsSettingsStore;

namespace kis::ui {
class Grid;
}

namespace Ui {
class TrpsTemplates;
}

// The content of a new template or view: the saved layout value of the grid view (with its
// filter for a view). The list window's layout unit provides it.
using TrpsTemplateLayoutWriter = std::function<QByteArray(kis::ui::Grid& view, bool withFilter)>;
void SetTemplateLayoutWriter(TrpsTemplateLayoutWriter writer);

// The saved templates, filters or views of one list window class: the user's private items on one
// tab, public ones (his own and other users') on the other, each with its description, and New,
// Edit, Duplicate and Delete. Opened modally by the list window with the internal parameters
// "TYP", "LAST_ITEM", "FORMCLASS", "CAPTION", "PACTIVEVIEW" and "PFILTERCONTROL" (references to
// the window's grid view and filter control). Only the owner of an item may change or delete it;
// the settings database refuses anyone else.
class TrpsTemplates : public TrpsDialogForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsTemplates(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                       const TVarList* internalParameters = nullptr);
    ~TrpsTemplates() override;

    void FormThread() override;
    void SetFormCaption(const QString& caption) override;

    TTypeFormTemplate Kind() const { return m_kind; }
    const QString& FormClass() const { return m_formClass; }
    const QString& LastItem() const { return m_lastItem; }
    // None while the settings database is not reachable.
    TacUserSettings* Settings() const;
    kis::ui::Grid* ActiveView() const { return m_activeView; }
    TrpsFilterControl* FilterControl() const { return m_filterControl; }

    QTabBar* TC() const;
    QListWidget* ListBox() const;
    QPlainTextEdit* Memo() const;
    QAction* actNew() const;
    QAction* actOpen() const;
    QAction* actDuplikate() const;
    QAction* actDelete() const;

    // Refills the list with the items of the selected tab.
    void LoadTemplates();
    // Stores what the edit dialog returned; EInsertTemplateError when that fails.
    void CloseModalEdit(const TVarList& internalParameters);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool PublicTab() const;
    QString SelectedName() const;
    TacUserSetting* SelectedSetting() const;
    QString ItemName(const QString& name) const;
    void ShowDescription();
    void UpdateActions();
    // The list after a change: refilled, focused, its first item selected.
    void TCChange();
    // Opens the edit dialog; stores its result when it comes back with OK.
    void Edit(TTemplatesState state, const QString& name, const QString& description, bool availability);
    // The content an item of this kind gets from the calling window; none when it cannot.
    std::optional<QByteArray> NewContent() const;
    void actNewExecute();
    void actOpenExecute();
    void actDuplikateExecute();
    void actDeleteExecute();
    void ShowFailure(const std::exception& error, const QString& text);

    std::unique_ptr<Ui::TrpsTemplates> m_ui;
    std::unique_ptr<TrpsSettingsStore> m_store;
    TTypeFormTemplate m_kind = tfTemplates;
    QString m_formClass;
    QString m_callCaption;
    QString m_lastItem;
    QPointer<kis::ui::Grid> m_activeView;
    QPointer<TrpsFilterControl> m_filterControl;
};
