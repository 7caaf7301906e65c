// What the editor checks and reconciles before it writes a record: the captions by which it names
// fields to the user, values that do not fill their mask, and changes another user saved while
// the record was open.
#include "rps_EditForm.h"

#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_Dialogs.h"

#include "data/DataError.h"
#include "data/Field.h"
#include "ui/DataBinder.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QValidator>

namespace {

// "&IČ:" -> "IČ".
QString CaptionText(QString text)
{
    text.remove(u'&');
    text = text.trimmed();
    while (text.endsWith(u':'))
        text.chop(1);
    return text.trimmed();
}

// Equal as the user sees them: an empty text is no value, a date is the same date-time's day.
bool SameValue(const kis::Variant& a, const kis::Variant& b)
{
    if (a.IsEmptyOrNull() || b.IsEmptyOrNull())
        return a.IsEmptyOrNull() == b.IsEmptyOrNull();
    return a == b || (a.Type() != b.Type() && a.AsString() == b.AsString());
}

// A value as the conflict question shows it.
QString ShownValue(const kis::Variant& value)
{
    if (value.IsEmptyOrNull())
        return QStringLiteral("(prázdné)");
    QString text = value.AsString().simplified();
    if (text.size() > 60)
        text = text.left(57) + QStringLiteral("...");
    return QStringLiteral("„%1“").arg(text);
}

} // namespace

QString TrpsEditForm::ControlCaption(const QWidget* control) const
{
    if (!control)
        return {};
    for (const QLabel* label : findChildren<QLabel*>()) {
        const QWidget* buddy = label->buddy();
        if (buddy && (buddy == control || control->isAncestorOf(buddy) || buddy->focusProxy() == control))
            return CaptionText(label->text());
    }
    for (const QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget())
        if (auto* form = qobject_cast<QFormLayout*>(parent->layout()))
            if (auto* label = qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(control))))
                return CaptionText(label->text());
    return {};
}

QString TrpsEditForm::FieldCaption(const kis::data::Field& field) const
{
    // A label given with the field wins; otherwise the caption the user sees beside its control.
    if (field.DisplayLabel() != field.FieldName())
        return field.DisplayLabel();
    for (QWidget* control : Binder().Controls())
        if (Binder().FieldOf(control) == &field)
            if (const QString caption = ControlCaption(control); !caption.isEmpty())
                return caption;
    return field.DisplayLabel();
}

bool TrpsEditForm::CheckMaskedControls()
{
    for (QLineEdit* edit : pcEdit()->findChildren<QLineEdit*>()) {
        const QValidator* validator = edit->validator();
        if (!validator || edit->text().isEmpty() || edit->isReadOnly() || !edit->isEnabled())
            continue;
        QString text = edit->text();
        int position = 0;
        if (validator->validate(text, position) == QValidator::Acceptable)
            continue;
        const int page = FindPageByControl(edit);
        if (page >= 0)
            SetActivePageIndex(page);
        edit->setFocus();
        const kis::data::Field* field = Binder().FieldOf(edit);
        const QString caption = field ? FieldCaption(*field) : ControlCaption(edit);
        acErrorMessage(GetMessage(QStringLiteral("messages.errors.field_value_invalid")).arg(caption));
        return false;
    }
    return true;
}

void TrpsEditForm::ShowRefusal(QWidget* control, const QString& reason)
{
    // Told once the focus has gone on: a window closed meanwhile asks nothing.
    if (!control || !control->isVisible())
        return;
    const kis::data::Field* field = Binder().FieldOf(control);
    const QString caption = field ? FieldCaption(*field) : ControlCaption(control);
    acErrorMessage(GetMessage(QStringLiteral("messages.errors.field_value_invalid")).arg(caption) +
                   QLatin1Char('\n') + reason);
    const int page = FindPageByControl(control);
    if (page >= 0)
        SetActivePageIndex(page);
    control->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(control->focusProxy() ? control->focusProxy() : control))
        edit->selectAll();
}

bool TrpsEditForm::ShowRequiredFieldError(const std::exception& error)
{
    const auto* missing = dynamic_cast<const kis::data::RequiredFieldError*>(&error);
    if (!missing)
        return false;
    QString caption = missing->DisplayLabel();
    for (QWidget* control : Binder().Controls()) {
        const kis::data::Field* field = Binder().FieldOf(control);
        if (!field || field->FieldName().compare(missing->FieldName(), Qt::CaseInsensitive) != 0 ||
            !field->IsNull() || !control->isVisible())
            continue;
        caption = FieldCaption(*field);
        const int page = FindPageByControl(control);
        if (page >= 0)
            SetActivePageIndex(page);
        Focus(control);
        break;
    }
    acErrorMessage(GetMessage(QStringLiteral("messages.errors.field_value_is_empty")).arg(caption));
    return true;
}

bool TrpsEditForm::ReconcileStoredRecord(TacQuery& query)
{
    // Fields the user left alone take what is stored now; a field both changed is the user's
    // choice. So saving writes only what the user changed.
    const std::optional<std::vector<kis::Variant>> stored = query.StoredValues();
    if (!stored)
        return true;
    std::vector<kis::data::Field*> conflicts;
    QStringList lines;
    for (int i = 0; i < query.FieldCount(); ++i) {
        kis::data::Field& field = query.Fields(i);
        const kis::Variant& theirs = (*stored)[static_cast<std::size_t>(i)];
        const kis::Variant original = field.OldValue();
        if (field.ReadOnly() || SameValue(theirs, original))
            continue;
        if (SameValue(field.Value(), original)) {
            field.SetValue(theirs);
        } else if (!SameValue(field.Value(), theirs)) {
            conflicts.push_back(&field);
            lines << QStringLiteral("%1: uloženo %2, vaše hodnota %3")
                         .arg(FieldCaption(field), ShownValue(theirs), ShownValue(field.Value()));
        }
    }
    Binder().Refresh();
    if (conflicts.empty())
        return true;
    const int answer =
        acMessageDlg(GetMessage(QStringLiteral("messages.confirmations.post_record_changed_by_other")) +
                         QStringLiteral("\n\n") + lines.join(u'\n') + QStringLiteral("\n\n") +
                         GetMessage(QStringLiteral("messages.confirmations.post_record_keep_own_values")),
                     mtConfirmation, {mbYes, mbNo, mbCancel}, 0);
    if (answer == mrCancel)
        return false;
    if (answer == mrNo) {
        for (kis::data::Field* field : conflicts)
            field->SetValue((*stored)[static_cast<std::size_t>(field->FieldNo())]);
        Binder().Refresh();
    }
    return true;
}
