#pragma once

#include "repository/forms/rps_ConfigForm.h"

#include <memory>

class QCheckBox;

namespace Ui {
class TrpsGridConfigForm;
}

// The options of a list window the user sets for himself: "AutoAlignColumns" (columns fitted to
// their content when the list is shown) and "CopyFieldCaptions" (copied rows carry the column
// captions). Derived dialogs add their pages after tsDesign.
class TrpsGridConfigForm : public TrpsConfigForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsGridConfigForm(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                            const TVarList* internalParameters = nullptr);
    ~TrpsGridConfigForm() override;

    static QString AutoAlignColumnsKey() { return QStringLiteral("AutoAlignColumns"); }
    static QString CopyFieldCaptionsKey() { return QStringLiteral("CopyFieldCaptions"); }
    // A stored Boolean; missing or empty is false.
    static bool ReadOption(const TacUserSettings* settings, const QString& key);

    bool AutoAlignColumns() const { return m_autoAlignColumns; }
    bool CopyFieldCaptions() const { return m_copyFieldCaptions; }
    void SetAutoAlignColumns(bool value);
    void SetCopyFieldCaptions(bool value);

    QWidget* tsFunctions() const;
    QWidget* tsDesign() const;
    QCheckBox* cbAutoAlignColumns() const;
    QCheckBox* cbCopyFieldCaptions() const;
    QAction* actFunkce() const { return m_actFunkce; }
    QAction* actDesign() const { return m_actDesign; }

protected:
    void LoadConfiguration() override;
    void SaveConfiguration() override;
    // Shows the page when the dialog has it.
    void ShowPage(QWidget* page);

private:
    void SetOption(bool& option, bool value, QCheckBox* box);

    std::unique_ptr<Ui::TrpsGridConfigForm> m_ui;
    QAction* m_actFunkce;
    QAction* m_actDesign;
    bool m_autoAlignColumns = false;
    bool m_copyFieldCaptions = false;
};
