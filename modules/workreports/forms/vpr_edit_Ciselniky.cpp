#include "vpr_edit_Ciselniky.h"

#include "ui_vpr_edit_CinnostiOblibene.h"
#include "ui_vpr_edit_MimopracovniPriznaky.h"
#include "ui_vpr_edit_PracovniDoba.h"
#include "ui_vpr_edit_PracovniDobaPracovniku.h"
#include "ui_vpr_edit_PrislusnostPracovniku.h"
#include "ui_vpr_edit_SazbyPracovniku.h"

#include "vpr_u_columneditors.h"

#include "../vpr_u_utils.h"

#include "globalni/forms/glo_u_detail.h"
#include "globalni/forms/glo_u_lookuplist.h"

#include "repository/controls/rps_GridLookup.h"
#include "repository/controls/rps_Properties.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QTabWidget>

const std::vector<std::pair<int, QString>>& VprWeekDayTexts()
{
    static const std::vector<std::pair<int, QString>> texts{
        {2, QStringLiteral("pondělí")}, {3, QStringLiteral("úterý")}, {4, QStringLiteral("středa")},
        {5, QStringLiteral("čtvrtek")}, {6, QStringLiteral("pátek")}, {7, QStringLiteral("sobota")},
        {1, QStringLiteral("neděle")}};
    return texts;
}

// ---- non-working flags ----

TVprEditMimopracovniPriznaky::TVprEditMimopracovniPriznaky(QObject* owner, const TVarList* parameters,
                                                           const TVarList* internalParameters)
    : TVprEditRegister(owner, parameters, internalParameters, VprRegisters::MimopracovniPriznaky()),
      m_ui(std::make_unique<Ui::TVprEditMimopracovniPriznaky>())
{
    m_ui->setupUi(tsMain());
    VprFillCodeCombo(*m_ui->cbTyp, VprFlagTypeTexts());
    SetUpRegister(m_ui->edPriznak);
}

TVprEditMimopracovniPriznaky::~TVprEditMimopracovniPriznaky() = default;

void TVprEditMimopracovniPriznaky::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TVprEditRegister::DoMainQueryAfterInsert(dataSet);
    dataSet.FieldByName(QStringLiteral("TYP")).SetValue(0);
}

// ---- rates ----

TVprEditSazbyPracovniku::TVprEditSazbyPracovniku(QObject* owner, const TVarList* parameters,
                                                 const TVarList* internalParameters)
    : TVprEditRegister(owner, parameters, internalParameters, VprRegisters::SazbyPracovniku()),
      m_ui(std::make_unique<Ui::TVprEditSazbyPracovniku>())
{
    m_ui->setupUi(tsMain());
    AttachWorker(*m_ui->lcPracovnik);
    SetUpRegister(m_ui->lcPracovnik);
}

TVprEditSazbyPracovniku::~TVprEditSazbyPracovniku() = default;

void TVprEditSazbyPracovniku::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TVprEditRegister::DoMainQueryAfterInsert(dataSet);
    dataSet.FieldByName(QStringLiteral("SAZBA_OD")).SetValue(QDate::currentDate());
}

// ---- memberships ----

TVprEditPrislusnostPracovniku::TVprEditPrislusnostPracovniku(QObject* owner, const TVarList* parameters,
                                                             const TVarList* internalParameters)
    : TVprEditRegister(owner, parameters, internalParameters, VprRegisters::PrislusnostPracovniku()),
      m_ui(std::make_unique<Ui::TVprEditPrislusnostPracovniku>())
{
    m_ui->setupUi(tsMain());
    AttachWorker(*m_ui->lcPracovnik);
    VprAttachUnits(*m_ui->cbUtvar, *m_ui->cbPolozka);
    SetUpRegister(m_ui->lcPracovnik);
}

TVprEditPrislusnostPracovniku::~TVprEditPrislusnostPracovniku() = default;

// ---- the workers' patterns ----

TVprEditPracovniDobaPracovniku::TVprEditPracovniDobaPracovniku(QObject* owner, const TVarList* parameters,
                                                               const TVarList* internalParameters)
    : TVprEditRegister(owner, parameters, internalParameters, VprRegisters::PracovniDobaPracovniku()),
      m_ui(std::make_unique<Ui::TVprEditPracovniDobaPracovniku>()),
      m_patterns(new TGloLookupList(*this, QStringLiteral("select * from P_VPR_PRACOVNI_DOBA_R(NULL)")))
{
    m_ui->setupUi(tsMain());
    AttachWorker(*m_ui->lcPracovnik);
    m_patterns->Attach(*m_ui->lcPracDoba, QStringLiteral("ID"), QStringLiteral("NAZEV"),
                       QStringLiteral("Pracovní doba"), QStringLiteral("TVprGridPracovniDoba"),
                       QStringLiteral("TVprEditPracovniDoba"));
    SetUpRegister(m_ui->lcPracovnik);
}

TVprEditPracovniDobaPracovniku::~TVprEditPracovniDobaPracovniku() = default;

void TVprEditPracovniDobaPracovniku::OpenLookups()
{
    TVprEditRegister::OpenLookups();
    m_patterns->Open();
}

// ---- favourite activities ----

TVprEditCinnostiOblibene::TVprEditCinnostiOblibene(QObject* owner, const TVarList* parameters,
                                                   const TVarList* internalParameters)
    : TVprEditRegister(owner, parameters, internalParameters, VprRegisters::CinnostiOblibene()),
      m_ui(std::make_unique<Ui::TVprEditCinnostiOblibene>())
{
    m_ui->setupUi(tsMain());
    VprAttachUnits(*m_ui->cbUtvar, *m_ui->cbPolozka);
    SetUpRegister(m_ui->edPopis);
}

TVprEditCinnostiOblibene::~TVprEditCinnostiOblibene() = default;

void TVprEditCinnostiOblibene::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TVprEditRegister::DoMainQueryAfterInsert(dataSet);
    dataSet.FieldByName(QStringLiteral("KAZDY_DEN")).SetValue(0);
}

// ---- working-time patterns ----

namespace {

std::optional<QVariant> ReadWeekDay(const QString& typed)
{
    const QString text = typed.trimmed().toLower();
    if (text.isEmpty())
        return std::nullopt;
    for (const auto& [day, name] : VprWeekDayTexts())
        if (name.startsWith(text) || QString::number(day) == text)
            return QVariant(day);
    return std::nullopt;
}

QString ShowWeekDay(const QVariant& value)
{
    for (const auto& [day, name] : VprWeekDayTexts())
        if (!value.isNull() && value.toInt() == day)
            return name;
    return {};
}

} // namespace

TVprEditPracovniDoba::TVprEditPracovniDoba(QObject* owner, const TVarList* parameters,
                                           const TVarList* internalParameters)
    : TrpsMDEditForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TVprEditPracovniDoba>())
{
    m_ui->setupUi(tsMain());
    VprSetUpRegisterEditor(*this, VprRegisters::PracovniDoba());
    pcEdit()->setTabText(pcEdit()->indexOf(tsMain()), QStringLiteral("Obecné"));
    EditProperties()->SetStartControl(m_ui->edNazev);
    EditProperties()->AllowDocuments = false;
    EditProperties()->AllowNotations = false;

    const auto textColumn = [](const QString& field, const QString& caption, int width,
                               TVprTextColumnEditor::TConvert read, TVprTextColumnEditor::TShow show) {
        kis::ui::GridColumn column(field, caption, width);
        auto editor = std::make_shared<TVprTextColumnEditor>(TVprTextColumnEditor::EditorKind(), 10,
                                                             std::move(read), show);
        column.Editor = editor;
        return std::pair{column, editor};
    };
    const auto time = [](const QString& typed, int) { return VprReadTime(typed); };
    const auto timeColumn = [&textColumn, &time](const QString& field, const QString& caption) {
        auto [column, editor] = textColumn(field, caption, 90, time, VprShowTime);
        editor->Refusal = VprTimeRefusal;
        return column;
    };
    const QStringList fields{QStringLiteral("DEN_V_TYDNU"), QStringLiteral("PRICHOD_OD"),
                             QStringLiteral("PRICHOD_DO"),  QStringLiteral("ODCHOD_OD"),
                             QStringLiteral("ODCHOD_DO"),   QStringLiteral("ID_VPR_PRACOVNI_DOBA")};
    const TGloDetailParts days =
        GloAddDetail(*this,
                     {QStringLiteral("Detail"),
                      QStringLiteral("&Dny v týdnu"),
                      QStringLiteral("select * from P_VPR_PRACOVNI_DOBA_DET_R(:ID)"),
                      GloProcedureCall(QStringLiteral("P_VPR_PRACOVNI_DOBA_DET_I"), fields),
                      GloProcedureCall(QStringLiteral("P_VPR_PRACOVNI_DOBA_DET_U"), fields),
                      QStringLiteral("execute procedure P_VPR_PRACOVNI_DOBA_DET_D(:ID)"),
                      QString(),
                      QStringLiteral("G_VPR_PRACOVNI_DOBA_DET"),
                      QStringLiteral("VPR_PRACOVNI_DOBA_DET"),
                      QStringLiteral("ID_VPR_PRACOVNI_DOBA"),
                      QString(),
                      {textColumn(
                           QStringLiteral("DEN_V_TYDNU"), QStringLiteral("Den"), 110,
                           [](const QString& typed, int) { return ReadWeekDay(typed); }, ShowWeekDay)
                           .first,
                       timeColumn(QStringLiteral("PRICHOD_OD"), QStringLiteral("Příchod od")),
                       timeColumn(QStringLiteral("PRICHOD_DO"), QStringLiteral("Příchod do")),
                       timeColumn(QStringLiteral("ODCHOD_OD"), QStringLiteral("Odchod od")),
                       timeColumn(QStringLiteral("ODCHOD_DO"), QStringLiteral("Odchod do"))},
                      {QStringLiteral("DEN_V_TYDNU")},
                      {},
                      {{QStringLiteral("DEN_V_TYDNU"), QStringLiteral("Den")},
                       {QStringLiteral("PRICHOD_OD"), QStringLiteral("Příchod od")},
                       {QStringLiteral("PRICHOD_DO"), QStringLiteral("Příchod do")},
                       {QStringLiteral("ODCHOD_OD"), QStringLiteral("Odchod od")},
                       {QStringLiteral("ODCHOD_DO"), QStringLiteral("Odchod do")}}},
                     nullptr);
    m_days = days.Grid;
    m_days->View()->setEditTriggers(m_days->View()->editTriggers() | QAbstractItemView::AnyKeyPressed);
}

TVprEditPracovniDoba::~TVprEditPracovniDoba() = default;
