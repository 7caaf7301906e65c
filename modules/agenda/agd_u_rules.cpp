/*
 * Rules that editors apply to their current record when its subject, such as a vehicle or a
 * machine, matters. One decides whether the user may choose a person or is fixed as that person,
 * the other makes fields required by flags read for the subject. Both query the database through
 * the record's own connection and transaction. AgdEditing guards the changes of the person's
 * value, and AgdSetRequired carries out the result of the flags.
 */
#include "agd_u_rules.h"

#include "repository/editors/rps_EditForm.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "fb/Statement.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

bool AgdEditing(const TrpsEditForm& form)
{
    const kis::data::DataSetState state = form.qMain()->State();
    return state == kis::data::DataSetState::Edit || state == kis::data::DataSetState::Insert;
}

void AgdApplyOwnPersonRule(TrpsEditForm& form, QWidget& personControl, const TAgdOwnPersonRule& rule)
{
    // Unlocked first, because an earlier call may have locked the control for another subject; the
    // early returns below rely on this.
    personControl.setEnabled(true);
    const TacModuleCentre* module = AppCentre ? AppCentre->GetModuleByName(rule.Module) : nullptr;
    // The 1 is widened to 64 bits before the shift, since bit 32 lies outside a 32-bit integer. A
    // module that is not found grants no right, so the checks below still apply.
    if (!AppCentre || (module && (quint64(module->Rights()) & (quint64(1) << 32))))
        return;
    TacQuery& record = *form.qMain();
    kis::data::Field& chosen = record.FieldByName(rule.PersonField);
    const kis::Variant subject = record.FieldByName(rule.SubjectField).Value();
    if (subject.IsEmptyOrNull()) {
        // Without a subject nobody can be checked against it, so the chosen person is cleared, but
        // only in a record being edited or inserted. The control stays unlocked.
        if (AgdEditing(form))
            chosen.SetValue(kis::Variant::Null());
        return;
    }
    const int person = AppCentre->UserPersonID();
    try {
        // Running in the record's transaction lets the query see changes made there and not yet
        // committed.
        kis::fb::Statement responsible(*record.Database(), *record.Transaction());
        responsible.Prepare(rule.ResponsibleSql);
        // The query must name both parameters: the subject under its field's name and the person
        // as :ID_OSOBY.
        responsible.SetParam(rule.SubjectField, subject);
        responsible.SetParam(QStringLiteral("ID_OSOBY"), person);
        responsible.Execute();
        // One row is enough to leave the choice open; its contents are not read.
        if (responsible.Fetch())
            return;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), &form);
        return;
    }
    // While the record is only being viewed its value stays as it is, and just the control is
    // locked.
    if (AgdEditing(form))
        chosen.SetValue(person);
    personControl.setEnabled(false);
}

void AgdRequireByFlags(TrpsEditForm& form, const QString& subjectField, const QString& flagsSql,
                       const std::vector<TAgdFlagRequirement>& requirements)
{
    TacQuery& record = *form.qMain();
    // Every requirement starts as off, so an empty subject or a query without a row makes the
    // fields optional again.
    std::vector<bool> on(requirements.size(), false);
    const kis::Variant subject = record.FieldByName(subjectField).Value();
    if (!subject.IsEmptyOrNull()) {
        try {
            kis::fb::Statement flags(*record.Database(), *record.Transaction());
            flags.Prepare(flagsSql);
            flags.SetParam(QStringLiteral("ID"), subject);
            flags.Execute();
            if (flags.Fetch())
                for (std::size_t i = 0; i < requirements.size(); ++i) {
                    // Flags are matched by position, not by the Flag name: column i of the query
                    // belongs to requirement i. A row (1, 0) makes the first requirement's fields
                    // required and the second's optional; NULL counts as off.
                    const kis::Variant value = flags.Value(int(i));
                    on[i] = !value.IsNull() && value.AsInt() == 1;
                }
        } catch (const std::exception& error) {
            acShowDatabaseException(error, QString(), &form);
        }
    }
    // Requirements that are off are applied as well, which clears marks left by the previous
    // subject. A field named in two requirements ends up with the state of the later one.
    for (std::size_t i = 0; i < requirements.size(); ++i)
        AgdSetRequired(form, requirements[i].Fields, on[i]);
}

void AgdSetRequired(TrpsEditForm& form, const std::vector<std::pair<QString, QString>>& fields, bool required)
{
    TacQuery& record = *form.qMain();
    for (const auto& [name, caption] : fields) {
        // A field the record does not have is skipped.
        if (kis::data::Field* field = record.FindField(name)) {
            field->SetRequired(required);
            field->SetDisplayLabel(caption);
        }
        // A control no longer required gets the normal edit colour back.
        if (!required)
            for (QWidget* control : form.findChildren<QWidget*>())
                if (control->property("dataField").toString() == name) {
                    // Only the Base colour is reset, to the application's palette for this kind of
                    // control; the rest of the control's palette is kept.
                    QPalette palette = control->palette();
                    palette.setColor(QPalette::Base, QApplication::palette(control).color(QPalette::Base));
                    control->setPalette(palette);
                }
    }
    // Has to come last, after the fields' flags are set and the old colours removed.
    form.ColourRequiredControls();
}
