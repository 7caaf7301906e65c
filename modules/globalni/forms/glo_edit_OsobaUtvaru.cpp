#include "glo_edit_OsobaUtvaru.h"

#include "ui_glo_edit_OsobaUtvaru.h"

#include "glo_CodeList.h"
#include "glo_UnitRegisters.h"
#include "glo_u_lookuplist.h"

namespace {

// Surname, second and first name, then the titles before and after the name, each part with its
// separator only when it is there.
const QString PersonsSql =
    QStringLiteral("SELECT O.ID, COALESCE(O.PRIJMENI, '') "
                   "|| IIF(COALESCE(O.DRUHE_JMENO, '') = '', '', ' ' || O.DRUHE_JMENO) "
                   "|| IIF(COALESCE(O.JMENO, '') = '', '', ' ' || O.JMENO) "
                   "|| IIF(COALESCE(TP.TITUL, '') = '', '', ', ' || TP.TITUL) "
                   "|| IIF(COALESCE(TZ.TITUL, '') = '', '', ', ' || TZ.TITUL) AS JMENO "
                   "FROM GLO_OSOBY O LEFT JOIN GLO_TITULY TP ON TP.ID = O.TITUL_PRED "
                   "LEFT JOIN GLO_TITULY TZ ON TZ.ID = O.TITUL_ZA ORDER BY 2");

} // namespace

TGloEditOsobaUtvaru::TGloEditOsobaUtvaru(QObject* owner, const TVarList* parameters,
                                         const TVarList* internalParameters, const QString& caption,
                                         const QString& securityTag, const QString& read,
                                         const QString& procedures, const QString& table,
                                         const QString& generator, const QString& personLabel)
    : TrpsEditForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TGloEditOsobaUtvaru>()),
      m_persons(new TGloLookupList(*this, PersonsSql))
{
    m_ui->setupUi(tsMain());
    m_ui->lblOsoba->setText(u'&' + personLabel + u':');
    GloSetUpUnitDetailEditor(*this,
                             {caption,
                              securityTag,
                              read,
                              procedures,
                              {QStringLiteral("ID_GLO_UTVARY"), QStringLiteral("ID_GLO_OSOBY"),
                               QStringLiteral("DATUM_OD"), QStringLiteral("DATUM_DO")},
                              table,
                              generator,
                              QStringLiteral("UTV_KOD_NAZEV")},
                             m_ui->deDatumOd);
    GloSetRequiredFields(*this, {{QStringLiteral("ID_GLO_OSOBY"), personLabel}});
    m_persons->Attach(*m_ui->lcOsoba, QStringLiteral("ID"), QStringLiteral("JMENO"), QStringLiteral("Jméno"),
                      QStringLiteral("TGloGridOsoby"), QStringLiteral("TGloEditOsoby"));
    OnAfterInit = [this](QObject*) { GloOpenLookupLists(*this, {m_persons}); };
}

TGloEditOsobaUtvaru::~TGloEditOsobaUtvaru() = default;
