/*
 * Holds the steps the work record entry forms share. The worker lookup is attached once with
 * callbacks that read the firm check box at the time of use, and its list is reopened when the
 * choice between own and all workers changes. With the list open, the user's own person can be
 * filled into a record that has no worker yet. The remaining functions report a failed opening and
 * build the text of the statement that saves a record.
 */
#include "vpr_u_entryform.h"

#include "../vpr_u_utils.h"

#include "globalni/forms/glo_u_lookuplist.h"

#include "repository/controls/rps_GridLookup.h"
#include "repository/forms/rps_Form.h"

#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_Dialogs.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"

#include <QAbstractItemModel>
#include <QCheckBox>

// The callbacks keep references to the form and the check box, so both must live as long as the
// lookup can call them.
void VprAttachWorkerLookup(TrpsForm& form, TGloLookupList& workers, TrpsDBGridLookup& lookup,
                           const QCheckBox& firmCheck)
{
    workers.Attach(lookup, QStringLiteral("ID"), QStringLiteral("PLNE_JMENO"), QStringLiteral("Pracovník"),
                   QStringLiteral("TGloGridOsoby"), QStringLiteral("TGloEditOsoby"));
    // PRACOVNIK and KMENOVY are requested for the check below; if they did not come back, that
    // check would pass silently.
    lookup.Properties()->SetReturnValues(QStringLiteral("ID;PRACOVNIK;KMENOVY"));
    lookup.Properties()->OnSetParameters = [&firmCheck](TVarList& internal, TVarList&,
                                                        TrpsGridLookupFormType) {
        // Read when the lookup sets its parameters, so ticking the box after attaching still
        // counts.
        internal.PutValue(QStringLiteral("PersonType"), firmCheck.isChecked() ? 1 : 2);
    };
    lookup.Properties()->OnReturnValues = [&form, &firmCheck](TVarList& returned) {
        const char* field = firmCheck.isChecked() ? "PRACOVNIK" : "KMENOVY";
        // With the box ticked PRACOVNIK must be 1, otherwise KMENOVY. A person who fails is only
        // announced: this callback does not undo the selection.
        if (returned.Exists(QLatin1String(field)) && returned.GetValue(QLatin1String(field)).AsInt() != 1)
            acShowMessage(form.GetMessage(
                firmCheck.isChecked()
                    ? QStringLiteral("messages.modules.globalni.errors.selected_person_is_not_worker")
                    : QStringLiteral("messages.modules.globalni.errors.selected_person_is_not_employee")));
    };
}

void VprReopenWorkers(TGloLookupList& workers, bool allWorkers)
{
    // The parameter is set before Open, which runs the query with it: NULL for all workers, 1 for
    // own ones.
    workers.Query()
        ->ParamByName(QStringLiteral("AVLASTNI"))
        .SetValue(allWorkers ? kis::Variant::Null() : kis::Variant(1));
    workers.Open();
}

// Fills in the user only when the record has no worker, the user has a person ID above zero, and
// the open list contains that person. A worker already chosen is therefore not overwritten, and a
// user whom the list leaves out is not entered.
void VprTakeUsersPerson(const TGloLookupList& workers, kis::data::DataSet& record)
{
    kis::data::Field& worker = record.FieldByName(QStringLiteral("ID_PRACOVNIKA"));
    const int person = VprUserPersonID();
    if (worker.IsNull() && person > 0 && workers.Query()->Active() &&
        !workers.FindKey(QStringLiteral("ID"), QString::number(person)).IsNull())
        worker.SetValue(person);
}

void VprShowOpenError(TrpsForm& form, const std::exception& error)
{
    const QString text = form.GetMessage(QStringLiteral("messages.errors.cannot_open_data"));
    // The general message appears only when HandleDatabaseError has not dealt with the error, so
    // the user does not get two.
    if (!HandleDatabaseError(error, text))
        acShowDatabaseException(error, text, &form);
}

// Builds one argument list for both procedures; they differ only in name and in the fourteenth
// argument.
QString VprWorkreportsWrite(bool insert)
{
    // Arguments are passed by position, so this order must match the parameters of both
    // procedures. A name moved here would send its value into another parameter.
    static const char* const fields[] = {"ID",
                                         "ID_PRACOVNIKA",
                                         "ID_FIRMY",
                                         "ID_OBDOBI",
                                         "DATUM",
                                         "CAS_OD",
                                         "CAS_DO",
                                         "POCET_HODIN",
                                         "ID_UTVARU",
                                         "ID_POLOZKY_UTVARU",
                                         "ID_MIMOPRAC_PRIZNAKU",
                                         "POPIS",
                                         "ID_ZADAVATEL",
                                         nullptr,
                                         "STAV_ZAZNAMU",
                                         "SCHVALENO",
                                         "DATUM_PORIZENO",
                                         "DATUM_ZARAZENO",
                                         "DATUM_KONTROLOVANO",
                                         "DATUM_AKTIVOVANO_B",
                                         "DATUM_UZAVRENO",
                                         "CHYBA",
                                         "ID_VPR_VYKAZ_D_P",
                                         "ID_VPR_VYKAZ_T_P",
                                         "ID_VPR_VYKAZ_M_P",
                                         "PORADI_ZAZNAMU"};
    QStringList parameters;
    // The null entry marks the record source. An insert gives ":ID_ZADAVATEL, 5, :STAV_ZAZNAMU",
    // an update ":ID_ZADAVATEL, :ID_ZDROJE, :STAV_ZAZNAMU", so only the update needs ID_ZDROJE
    // bound.
    for (const char* field : fields)
        parameters << (field ? u':' + QLatin1String(field)
                             : (insert ? QStringLiteral("5") : QStringLiteral(":ID_ZDROJE")));
    return QStringLiteral("execute procedure %1(%2)")
        .arg(insert ? QStringLiteral("P_VPR_WORKREPORTS_I") : QStringLiteral("P_VPR_WORKREPORTS_U"),
             parameters.join(QStringLiteral(", ")));
}
