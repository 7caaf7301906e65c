/*
 * Adapts an inherited form that links phone numbers to subjects so that it works on one person's
 * own numbers and contacts. The base class supplies the lists and controls; the constructor
 * replaces both queries, attaches the lists to the lookups again and changes the texts.
 */
#include "tel_edit_PrirazeniTelefonMojeOsoba.h"

#include "globalni/forms/glo_u_lookuplist.h"
#include "globalni/forms/glo_u_phonelists.h"

#include "repository/controls/rps_GridLookup.h"

#include "appframe/db/ac_Query.h"
#include "appframe/runtime/ac_VarList.h"

#include <QLabel>

TTelEditPrirazeniTelefonMojeOsoba::TTelEditPrirazeniTelefonMojeOsoba(QObject* owner,
                                                                     const TVarList* parameters,
                                                                     const TVarList* internalParameters)
    : TGloEditCustomPrirazeniTelefonSubjekt(owner, parameters, internalParameters)
{
    setWindowTitle(QStringLiteral("Přiřazení moje kontakty - moje tel. čísla"));
    const QString ownerParameter = QStringLiteral("ID_OSOBY");
    // Both lists are limited to the person in this parameter. If the caller leaves it out, null is
    // bound explicitly to both queries.
    const kis::Variant bookOwner =
        Parameters().Exists(ownerParameter) ? Parameters().GetValue(ownerParameter) : kis::Variant::Null();
    TGloLookupList& numbers = Lists().Numbers();
    // The statement has to be set before its parameter is bound, as :ID_OSOBY exists only in the
    // new SQL.
    numbers.Query()->SetSQL(QStringLiteral("select * from P_GLO_TELEFONY_VLASTNI_READ(NULL, :ID_OSOBY)"));
    numbers.Query()->ParamByName(ownerParameter).SetValue(bookOwner);
    TGloLookupList& contacts = Lists().Subjects();
    contacts.Query()->SetSQL(QStringLiteral("select * from P_TEL_MOJE_SUBJEKTY_R(NULL, :ID_OSOBY)"));
    contacts.Query()->ParamByName(ownerParameter).SetValue(bookOwner);
    // The control is found by object name, because the base class creates it. If the name or type
    // does not match, findChild returns null and the attachment is skipped.
    if (auto* number = findChild<TrpsCustomGridLookup*>(QStringLiteral("lcTelefon")))
        numbers.Attach(*number, QStringLiteral("ID_TELEFONU"), QStringLiteral("PREDVOLBA_TELEFON"),
                       QStringLiteral("Tel.číslo"), QStringLiteral("TTelGridMojeTelefony"),
                       QStringLiteral("TTelEditMojeTelefony"));
    // Contacts are keyed by ID, whereas the numbers above use ID_TELEFONU, so the two key names
    // cannot be swapped.
    if (auto* subject = findChild<TrpsCustomGridLookup*>(QStringLiteral("lcSubjekt")))
        contacts.Attach(*subject, QStringLiteral("ID"), QStringLiteral("SUBJEKT"),
                        QStringLiteral("Moje osoba"), QStringLiteral("TTelGridMojeOsoby"),
                        QStringLiteral("TTelEditMojeOsoby"));
    if (auto* label = findChild<QLabel*>(QStringLiteral("lblSubjekt")))
        label->setText(QStringLiteral("Moje osoba:"));
}
