#pragma once

#include "../../appframe/CentreFixture.h"

#include "repository/controls/rps_ImageList.h"
#include "repository/forms/rps_ProgressManager.h"

#include <QPointer>

#include <memory>

class QLineEdit;
class QWidget;
class TacForm;
class TAdmDlgAdministration;
class TAdmDlgConfigurationWizard;

namespace kis::test {

// The administration on the embedded engine: the centre connected to the settings database of the
// data folder as SYSDBA, with the shared pictures and the progress window the program has.
class AdmFixture : public CentreFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The configuration wizard as its callers open it, shown without waiting for it.
    TAdmDlgConfigurationWizard* OpenWizard(int mode, int companyID = -1);
    // The administration window over the server's tree.
    TAdmDlgAdministration* OpenAdministration(const QString& rootObject = QStringLiteral("TaoServer"));
    // The first value of a select on the settings database.
    Variant SettingsValue(const QString& sql) { return Query(sql); }

    std::unique_ptr<TrpsImageList> images;
    std::unique_ptr<TrpsProgressManager> progress;
    QList<QPointer<QWidget>> windows;
};

// Clicks the administration grid's row that shows the text, as the user picks an object that has
// no node.
void ClickGridRow(TAdmDlgAdministration& window, const QString& text);
// The administration grid's texts of a column, row by row.
QStringList GridTexts(TAdmDlgAdministration& window, int column);
// Clicks the link of the administration's navigation bar with the caption.
void ClickLink(TAdmDlgAdministration& window, const QString& caption);
// Presses the wizard's Next (Finish on the last page) as a user does.
void PressNext(TAdmDlgConfigurationWizard& wizard);
// Replaces an edit's text key by key, as a user types it (Czech letters too).
void Type(QLineEdit* edit, const QString& text);
// A small PNG picture.
QByteArray LogoPicture();

} // namespace kis::test
