/*
 * Provides the common editor for a person attached to a unit for a period. A derived class passes
 * in the names that differ, and the constructor hands them to the shared unit-detail setup, marks
 * the person as required and attaches the person lookup. The lookup's data is opened after the
 * form's initialisation.
 */
#include "glo_edit_OsobaUtvaru.h"

#include "ui_glo_edit_OsobaUtvaru.h"

#include "glo_CodeList.h"
#include "glo_UnitRegisters.h"
#include "glo_u_lookuplist.h"

TGloEditOsobaUtvaru::TGloEditOsobaUtvaru(QObject* owner, const TVarList* parameters,
                                         const TVarList* internalParameters, const QString& caption,
                                         const QString& securityTag, const QString& read,
                                         const QString& procedures, const QString& table,
                                         const QString& generator, const QString& personLabel)
    : TrpsEditForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TGloEditOsobaUtvaru>()),
      m_persons(new TGloLookupList(*this, GloPersonsLookupSql()))
{
    SetHelpContext(9405);
    m_ui->setupUi(tsMain());
    // The label gets its accelerator and colon here, so callers pass plain text: "Odpovědná osoba"
    // becomes "&Odpovědná osoba:". The required-field entry below uses the text without them.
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
    // ID is the stored key and JMENO the text shown for it.
    m_persons->Attach(*m_ui->lcOsoba, QStringLiteral("ID"), QStringLiteral("JMENO"), QStringLiteral("Jméno"),
                      QStringLiteral("TGloGridOsoby"), QStringLiteral("TGloEditOsoby"));
    OnAfterInit = [this](QObject*) { GloOpenLookupLists(*this, {m_persons}); };
}

TGloEditOsobaUtvaru::~TGloEditOsobaUtvaru() = default;
