#pragma once

#include "repository/forms/rps_DialogForm.h"

#include <memory>

class QAction;

namespace Ui {
class TadmReportFolders;
}

enum TReportFoldersMode
{
    rpNew = 0,
    rpEdit = 1
};

// The name, caption and icon of a report folder: given and handed back in the internal parameters
// ("MODE", "FOLDER_NAME", "FOLDER_CAPTION", "FOLDER_ID", "FOLDER_ID_ICON"); the caller saves them.
class TadmReportFolders : public TrpsDialogForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TadmReportFolders(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                           const TVarList* internalParameters = nullptr);
    ~TadmReportFolders() override;

    QAction* actOk() const { return m_actOk; }
    QAction* actCancel() const { return m_actCancel; }

protected:
    void FormThread() override;
    void showEvent(QShowEvent* event) override;

private:
    void SetChanged();
    void UpdateCaption();
    void UpdateOk();
    void actOkExecute();

    std::unique_ptr<Ui::TadmReportFolders> m_ui;
    QAction* m_actOk;
    QAction* m_actCancel;
    int m_mode = rpNew;
    bool m_loading = true;
    bool m_changed = false;
};
