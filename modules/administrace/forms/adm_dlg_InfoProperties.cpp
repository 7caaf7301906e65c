/*
 * Edits one dated record of company information together with its logo. acFormAfterInit loads the
 * record, or prepares an empty form for a new one, and the signals of the fields then keep
 * m_infoChanged and m_logoChanged up to date. SaveInfo and SaveLogo do the writing, called by the
 * save button, by a change of page and by OK. The information has to be stored first, since the
 * logos are reached through its record. m_loading marks the times when the code itself fills the
 * fields, so that this does not count as a user's change.
 */
#include "adm_dlg_InfoProperties.h"

#include "ui_adm_dlg_InfoProperties.h"

#include "administrace/adm_u_classes.h"
#include "administrace/objects/ao_Companies.h"
#include "administrace/objects/ao_Infos.h"

#include "repository/controls/rps_Utils.h"
#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_CompanyInfos.h"
#include "appframe/ui/ac_Dialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMouseEvent>

namespace {

// The name given to a logo record when SaveLogo adds one; an update leaves the name alone.
const QString LogoName = QStringLiteral("LOGO_1");

// Prefixes the key, so Error("InternalError") looks up "errors.InternalError".
QString Error(const char* key)
{
    return AdmMessage(QStringLiteral("errors.") + QLatin1String(key));
}

} // namespace

TAdmDlgInfoProperties::TAdmDlgInfoProperties(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TrpsPropertiesForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TAdmDlgInfoProperties>())
{
    // The designed pages are built in a temporary tab widget and moved into the form's own one,
    // replacing its first tab. The move must come before the delete, because a widget deletes the
    // children it still has.
    auto* pages = new QTabWidget(this);
    pages->hide();
    m_ui->setupUi(pages);
    pcMain()->removeTab(0);
    MoveTabPages(*pages, *pcMain());
    delete pages;
    setWindowTitle(QStringLiteral("Informace o společnosti"));
    SetHelpContext(8211);
    setMinimumWidth(329);
    resize(480, 486);
    setFixedHeight(486);
    AdmMarkRequired(m_ui->edBussinessName);
    AdmMarkRequired(m_ui->edValidFrom);
    m_ui->edPostCode->SetMask(TAdmMaskedEdit::PostCodeMask());
    m_ui->edICO->SetMask(TAdmMaskedEdit::ICOMask());
    m_ui->edDIC->SetMask(TAdmMaskedEdit::DICMask());
    connect(m_ui->edICO, &TAdmMaskedEdit::ValidationFailed, this,
            [] { acWarningMessage(Error("InfoICValidateError")); });
    connect(m_ui->edDIC, &TAdmMaskedEdit::ValidationFailed, this,
            [] { acWarningMessage(Error("InfoDICValidateError")); });
    // The casts give the list a single element type, which the loop needs to deduce it.
    // textChanged also fires for setText, unlike textEdited, so loading is kept apart by
    // m_loading.
    for (QLineEdit* edit :
         {m_ui->edBussinessName, m_ui->edBussinessName2, m_ui->edAddress,
          static_cast<QLineEdit*>(m_ui->edPostCode), m_ui->edCity, static_cast<QLineEdit*>(m_ui->edICO),
          static_cast<QLineEdit*>(m_ui->edDIC), m_ui->edWWW, m_ui->edComment, m_ui->edPrintText})
        connect(edit, &QLineEdit::textChanged, this, [this] { SetInfoChanged(true); });
    connect(m_ui->edValidFrom, &kis::ui::DateEdit::dateChanged, this, [this] { SetInfoChanged(true); });
    // SaveInfo has set m_info by the time it returns true, so the logo page has a record to work
    // with and can be opened.
    connect(m_ui->btnSaveInfo, &QPushButton::clicked, this, [this] {
        if (!SaveInfo())
            return;
        pcMain()->setTabEnabled(pcMain()->indexOf(m_ui->tabLogos), true);
        m_new = false;
        SetInfoChanged(false);
        m_logoChanged = false;
    });
    // SetPicture is also called by ShowLogo, which raises m_loading so that showing a stored logo
    // does not mark it as changed.
    connect(m_ui->edLogoImage, &kis::ui::DbImage::PictureChanged, this, [this] {
        if (!m_loading)
            m_logoChanged = true;
    });
    connect(m_ui->btnLoad, &QPushButton::clicked, this, &TAdmDlgInfoProperties::LoadLogo);
    connect(m_ui->btnClear, &QPushButton::clicked, this, [this] { m_ui->edLogoImage->SetPicture({}); });
    m_ui->edLogoImage->installEventFilter(this);
    connect(pcMain(), &QTabWidget::currentChanged, this, &TAdmDlgInfoProperties::PageChanged);
    OnAfterInit = [this](QObject*) { acFormAfterInit(); };
}

TAdmDlgInfoProperties::~TAdmDlgInfoProperties() = default;

void TAdmDlgInfoProperties::acFormAfterInit()
{
    m_loading = true;
    try {
        pcMain()->setCurrentIndex(0);
        m_page = 0;
        AdmSetWindowIcon(this, ParamValue(Parameters(), QStringLiteral("IconID")));
        m_new = AdmIsNew(Parameters());
        const QString internalError = Error("InternalError");
        if (m_new) {
            m_infos = AdmObjectParameter<TaoInfos>(ParamValue(Parameters(), QStringLiteral("Infos")));
            if (!m_infos || !m_infos->Infos())
                throw EAdmDlgInfoPropertiesError(internalError);
            // A new record has no logos to attach a picture to until it is stored, so the page
            // stays closed until then.
            pcMain()->setTabEnabled(pcMain()->indexOf(m_ui->tabLogos), false);
            m_ui->edValidFrom->clear();
        } else {
            m_info = AdmObjectParameter<TaoInfo>(ParamValue(Parameters(), QStringLiteral("Info")));
            // The parent node is needed in both modes: the company and database captions below are
            // reached through it.
            m_infos = m_info ? m_info->InfosNode() : nullptr;
            if (!m_info || !m_infos || !m_info->Info())
                throw EAdmDlgInfoPropertiesError(internalError);
            m_ui->edBussinessName->setText(m_info->BusinessName());
            m_ui->edBussinessName2->setText(m_info->BusinessName2());
            if (m_info->ValidFrom().isValid())
                m_ui->edValidFrom->setDate(m_info->ValidFrom().date());
            else
                m_ui->edValidFrom->clear();
            m_ui->edAddress->setText(m_info->Address());
            m_ui->edPostCode->setText(m_info->PostCode());
            m_ui->edCity->setText(m_info->City());
            m_ui->edICO->setText(m_info->ICO());
            m_ui->edDIC->setText(m_info->DIC());
            m_ui->edWWW->setText(m_info->WWW());
            m_ui->edComment->setText(m_info->Comment());
            m_ui->edPrintText->setText(m_info->PrintText());
            ShowLogo();
        }
        const TaoDatabase* database = m_infos->DatabaseNode();
        const TaoCompany* company = database ? database->CompanyNode() : nullptr;
        m_ui->edCompany->setText(company ? company->NodeCaption() : QString());
        m_ui->edDatabase->setText(database ? database->NodeCaption() : QString());
    } catch (const std::exception& error) {
        m_loading = false;
        acShowDatabaseException(error, QString(), this);
        SetCloseForm(true);
        return;
    }
    // The flag has to drop first, because SetInfoChanged does nothing while it is set; the call
    // then also disables the save button.
    m_loading = false;
    SetInfoChanged(false);
    m_logoChanged = false;
}

// Keeps the flag and the save button in step. Calls made during loading are ignored.
void TAdmDlgInfoProperties::SetInfoChanged(bool changed)
{
    if (m_loading)
        return;
    m_infoChanged = changed;
    m_ui->btnSaveInfo->setEnabled(changed);
}

// Null until a record exists, which for a new one means until SaveInfo has found its node.
TacCompanyInfoLogos* TAdmDlgInfoProperties::Logos() const
{
    TacCompanyInfo* info = m_info ? m_info->Info() : nullptr;
    return info ? &info->Logos() : nullptr;
}

// Shows the first logo of the record and notes in m_newLogo and m_logoID whether SaveLogo has to
// add one or update that one.
void TAdmDlgInfoProperties::ShowLogo()
{
    TacCompanyInfoLogos* logos = Logos();
    if (!logos)
        return;
    // The earlier value is put back at the end instead of false: acFormAfterInit calls this with
    // the flag already set and still needs it, while SaveInfo calls it with the flag clear.
    const bool loading = std::exchange(m_loading, true);
    m_newLogo = logos->GetCount() == 0;
    if (m_newLogo) {
        m_logoID = -1;
        m_ui->edLogoImage->SetPicture({});
    } else {
        const TacCompanyInfoLogo* logo = logos->GetLogo(0);
        m_logoID = logo->ID();
        // A picture of no known format leaves the image as it was.
        if (!QImage::fromData(logo->Picture()).isNull())
            m_ui->edLogoImage->SetPicture(logo->Picture());
    }
    m_loading = loading;
}

void TAdmDlgInfoProperties::LoadLogo()
{
    if (const QByteArray data = AdmLoadPictureFile(this); !data.isEmpty())
        m_ui->edLogoImage->SetPicture(data);
}

// Free text is trimmed, while the three masked fields are taken as their controls give them.
TacCompanyInfoRec TAdmDlgInfoProperties::Record() const
{
    TacCompanyInfoRec record;
    record.BusinessName = m_ui->edBussinessName->text().trimmed();
    record.BusinessName2 = m_ui->edBussinessName2->text().trimmed();
    record.Address = m_ui->edAddress->text().trimmed();
    record.PostCode = m_ui->edPostCode->text();
    record.City = m_ui->edCity->text().trimmed();
    record.ICO = m_ui->edICO->text();
    record.DIC = m_ui->edDIC->text();
    record.WWW = m_ui->edWWW->text().trimmed();
    record.Comment = m_ui->edComment->text().trimmed();
    record.PrintText = m_ui->edPrintText->text().trimmed();
    // An invalid time with a valid date gives midnight, so 1 January 1990 is stored as 1990-01-01
    // 00:00.
    record.ValidFrom = QDateTime(m_ui->edValidFrom->date(), QTime());
    return record;
}

// Checks in turn the name, the date, the two numbers and the post code, and stops at the first
// failure with the focus on that field. Only then does it add or update the record, and a database
// error also gives false.
bool TAdmDlgInfoProperties::SaveInfo()
{
    if (m_ui->edBussinessName->text().trimmed().isEmpty()) {
        Focus(m_ui->edBussinessName);
        acWarningMessage(Error("InfoBussinessNameEmpty"));
        return false;
    }
    // Commit is called before the null test, and a false result from it is enough to refuse the
    // date.
    if (!m_ui->edValidFrom->Commit() || m_ui->edValidFrom->isNull()) {
        Focus(m_ui->edValidFrom);
        acWarningMessage(Error("InfoValidFromEmpty"));
        return false;
    }
    // A number left incomplete is never stored.
    for (auto [edit, key] :
         {std::pair{m_ui->edICO, "InfoICValidateError"}, {m_ui->edDIC, "InfoDICValidateError"}})
        if (!edit->IsValid()) {
            Focus(edit);
            acWarningMessage(Error(key));
            return false;
        }
    if (!m_ui->edPostCode->IsValid()) {
        Focus(m_ui->edPostCode);
        acWarningMessage(Error("InfoPostCodeValidateError"));
        return false;
    }
    try {
        const TacCompanyInfoRec record = Record();
        if (m_new) {
            TacCompanyInfos* infos = m_infos ? m_infos->Infos() : nullptr;
            const TacCompanyInfo* created = infos ? infos->NewInfo(record) : nullptr;
            if (!created)
                throw EAdmDlgInfoPropertiesError(Error("AddInfoError"));
            // The ID is taken before Refresh, and the new record's node is then looked up by it;
            // the pointer in created is not used again.
            const int id = created->ID();
            m_infos->Refresh();
            m_info = qobject_cast<TaoInfo*>(m_infos->InfoNode(id));
            if (!m_info)
                throw EAdmDlgInfoPropertiesError(Error("AddInfoError"));
            // From here on the dialog edits an existing record, so another save updates it instead
            // of adding a second one. ShowLogo follows because m_info now leads to the logos.
            m_new = false;
            ShowLogo();
        } else {
            TacCompanyInfo* info = m_info ? m_info->Info() : nullptr;
            if (!info || !info->Update(record))
                throw EAdmDlgInfoPropertiesError(Error("UpdateInfoError"));
        }
        return true;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
        return false;
    }
}

bool TAdmDlgInfoProperties::SaveLogo()
{
    try {
        TacCompanyInfoLogos* logos = Logos();
        if (!logos)
            throw EAdmDlgInfoPropertiesError(Error("UpdateInfoError"));
        const QByteArray picture = m_ui->edLogoImage->Picture();
        if (m_newLogo) {
            // Nothing to keep without a picture.
            if (picture.isEmpty())
                return true;
            const TacCompanyInfoLogo* logo = logos->NewLogo(LogoName, picture);
            if (!logo)
                throw EAdmDlgInfoPropertiesError(QString());
            m_logoID = logo->ID();
        } else {
            // The logo is found again by the ID noted when it was shown or added, not by its
            // position.
            TacCompanyInfoLogo* logo = logos->LogoByID(m_logoID);
            if (!logo || !logo->Update(picture))
                throw EAdmDlgInfoPropertiesError(QString());
        }
        // The count is read again after the write, so the next save adds or updates according to
        // what the collection now holds.
        m_newLogo = logos->GetCount() == 0;
        m_logoChanged = false;
        return true;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
        return false;
    }
}

// Saves the page being left. The signal arrives after the switch and carries only the new index,
// so m_page remembers the old one. With a failed save on the way from page 0 to 1, m_page becomes
// 1 and is then set back to 0 together with the tab.
void TAdmDlgInfoProperties::PageChanged(int index)
{
    const int previous = std::exchange(m_page, index);
    if (previous == index || m_loading)
        return;
    // A new record is saved on leaving even if no field was touched, so its required fields are
    // checked.
    const bool leavingInfo = pcMain()->widget(previous) == m_ui->tsInfo && (m_new || m_infoChanged);
    const bool leavingLogo = pcMain()->widget(previous) == m_ui->tabLogos && m_logoChanged;
    if (leavingInfo) {
        if (SaveInfo()) {
            SetInfoChanged(false);
            return;
        }
    } else if (!leavingLogo || SaveLogo()) {
        return;
    }
    // A failed save keeps the page.
    const QSignalBlocker block(pcMain());
    pcMain()->setCurrentIndex(previous);
    m_page = previous;
}

void TAdmDlgInfoProperties::actOKExecute()
{
    // Information goes before the logo, because a new record has no logos until it is stored. Each
    // failure brings up the page concerned and keeps the dialog open.
    if ((m_new || m_infoChanged) && !SaveInfo()) {
        pcMain()->setCurrentWidget(m_ui->tsInfo);
        return;
    }
    // Cleared before the logo is tried, so that a failed logo does not make the next OK write the
    // information again.
    SetInfoChanged(false);
    if (m_logoChanged && !SaveLogo()) {
        pcMain()->setCurrentWidget(m_ui->tabLogos);
        return;
    }
    TrpsPropertiesForm::actOKExecute();
}

bool TAdmDlgInfoProperties::eventFilter(QObject* watched, QEvent* event)
{
    // Double-clicking the picture works like the load button; returning true keeps the event from
    // the image control itself.
    if (watched == m_ui->edLogoImage && event->type() == QEvent::MouseButtonDblClick) {
        LoadLogo();
        return true;
    }
    return TrpsPropertiesForm::eventFilter(watched, event);
}
