/*
 * Turns a register's description into the pages, controls and statements of its editor, and keeps
 * dependent lookups in step with the record. Build() comes first: while the controls are made,
 * CreateControl() notes which lists have to be read and which of them hang on a master field.
 * OpenLookups() and LockCallersFields() work on what was noted, so they have nothing to do before
 * Build(). Each opening of the main query puts the change handlers on the master fields again, and
 * a changed master reads its dependent list anew. PresetNewRecord() needs no controls, only the
 * description and the form's parameters.
 */
#include "agd_EditorPages.h"

#include "globalni/forms/glo_CodeList.h"
#include "globalni/forms/glo_u_lookuplist.h"

#include "repository/controls/rps_GridLookup.h"
#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"
#include "repository/editors/rps_EditForm.h"

#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_Dialogs.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "fb/Statement.h"
#include "ui/DateEdit.h"
#include "ui/HoursEdit.h"
#include "ui/LookupCombo.h"
#include "ui/NumberSpinBoxes.h"
#include "ui/TimeEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

// Above this many fields a page lays its fields out in two columns.
constexpr int FieldsInOneColumn = 9;

// A number that may stay empty would show its smallest value (a year, a zero) for an empty field:
// its spin box goes one step lower, where it shows nothing and means empty. A number a new record
// starts with a value of is kept as shown.
bool ShowsEmptyBelowMinimum(const TAgdField& field)
{
    // An optional Integer with Minimum 1900 gets a range from 1899, and 1899 is shown as blank;
    // one with Minimum 0 and NewValue 0 keeps its range, so its 0 stays visible. CreateControl()
    // asks this both for the range and for the blank text, and the two must agree, or the real
    // minimum would be shown as empty.
    return !field.Required && (field.Minimum > 0 || field.NewValue.IsEmptyOrNull()) &&
           (field.FieldKind == TAgdField::Integer || field.FieldKind == TAgdField::Decimal);
}

} // namespace

// Only binds the two references, which must outlive this object; no control exists until Build()
// has run.
TAgdEditorPages::TAgdEditorPages(TrpsEditForm& form, const TAgdRegister& description)
    : m_form(form), m_description(description)
{}

void TAgdEditorPages::Build()
{
    const TAgdRegister& description = m_description;
    m_form.setWindowTitle(description.EditCaption);
    if (description.HelpContext > 0)
        m_form.SetHelpContext(description.HelpContext);
    if (!description.SecurityTag.isEmpty())
        m_form.SecurityTags().SecurityTags().Add().SecurityTag = description.SecurityTag;
    m_form.qMain()->SetSQL(description.ReadSql);
    TacUpdateSQL& statements = *m_form.usMain();
    statements.InsertSQL = description.WriteStatement(description.InsertProcedure);
    statements.ModifySQL = description.WriteStatement(description.UpdateProcedure);
    statements.DeleteSQL = QStringLiteral("execute procedure %1(:ID)").arg(description.DeleteProcedure);
    statements.RefreshSQL = description.ReadSql;
    TrpsEditProperties& properties = *m_form.EditProperties();
    properties.TableName = description.Table;
    properties.GeneratorName = description.Generator;
    properties.IdentificationField = description.IdentificationField;
    // The record is named by two fields: "12" and "Praha" give "12 - Praha". Without a second text
    // the first stands alone; without a first the result is empty, even if there is a second. The
    // fields are looked up at each call, and a closed query or an unknown field name counts as
    // empty text.
    if (description.IdentificationPair.size() == 2)
        properties.OnGetIdentificationField = [this](QString& identification) {
            const kis::data::DataSet& record = *m_form.qMain();
            const kis::data::Field* first =
                record.Active() ? record.FindField(m_description.IdentificationPair[0]) : nullptr;
            const kis::data::Field* second =
                record.Active() ? record.FindField(m_description.IdentificationPair[1]) : nullptr;
            const QString head = first ? first->AsString() : QString();
            const QString tail = second ? second->AsString() : QString();
            identification =
                head.isEmpty() || tail.isEmpty() ? head : QStringLiteral("%1 - %2").arg(head, tail);
        };
    properties.AllowBooks = description.Documents;
    properties.AllowConfiguration = false;
    properties.AllowDocuments = false;
    properties.AllowNotations = false;
    properties.AllowRelations = false;
    properties.InfoPanelVisible = false;
    // Has to come before the test of m_lookupMasters below, because that table is filled while the
    // controls are made.
    BuildPages();
    std::vector<std::pair<QString, QString>> required;
    for (const TAgdField& field : description.Fields)
        if (field.Required)
            required.emplace_back(field.Name, QString(field.Caption).remove(u'&').remove(u':'));
    GloSetRequiredFields(m_form, std::move(required));
    // A handler already set on AfterOpen is kept and runs first; plain replacement would silently
    // drop it.
    if (!m_lookupMasters.isEmpty()) {
        // The record's fields are made anew each time it is read.
        m_form.qMain()->AfterOpen = [this, before = m_form.qMain()->AfterOpen](kis::data::DataSet& dataSet) {
            if (before)
                before(dataSet);
            WatchLookupMasters(dataSet);
        };
    }
    m_form.resize(description.EditorSize);
}

// Tabs follow the order in which the visible fields first name their pages, so moving a field in
// the register can reorder them. Fields of one page need not stand together, and a page whose
// fields are all hidden is not made.
void TAgdEditorPages::BuildPages()
{
    QStringList pageNames;
    for (const TAgdField& field : m_description.Fields)
        if (!field.Hidden && !pageNames.contains(field.Page))
            pageNames << field.Page;
    QWidget* firstControl = nullptr;
    for (const QString& pageName : pageNames) {
        QWidget* page = m_form.tsMain();
        if (pageName.isEmpty() || pageName == pageNames.front()) {
            if (!pageName.isEmpty())
                m_form.pcEdit()->setTabText(m_form.pcEdit()->indexOf(m_form.tsMain()), pageName);
        } else {
            page = new QWidget(m_form.pcEdit());
            page->setObjectName(QStringLiteral("ts") + QString(pageName).remove(u'&').remove(u' '));
            m_form.pcEdit()->addTab(page, pageName);
        }
        if (pageName.isEmpty())
            m_form.pcEdit()->setTabText(m_form.pcEdit()->indexOf(m_form.tsMain()), QStringLiteral("&Obecné"));
        m_pages.insert(pageName, page);
        std::vector<const TAgdField*> fields;
        for (const TAgdField& field : m_description.Fields)
            if (!field.Hidden && field.Page == pageName)
                fields.push_back(&field);
        auto* layout = new QGridLayout(page);
        layout->setContentsMargins(8, 8, 8, 8);
        layout->setHorizontalSpacing(8);
        // Rows are rounded up and the columns are filled downwards. Eleven fields make 2 columns
        // of (11 + 1) / 2 = 6 rows; the field with index 7 goes to row 7 % 6 = 1 and grid column
        // (7 / 6) * 2 = 2, its control beside it in column 3. Nine fields still fit in one column.
        const int columns = int(fields.size()) > FieldsInOneColumn ? 2 : 1;
        const int rows = (int(fields.size()) + columns - 1) / columns;
        for (int i = 0; i < int(fields.size()); ++i) {
            const TAgdField& field = *fields[i];
            const int row = columns == 1 ? i : i % rows;
            const int column = columns == 1 ? 0 : (i / rows) * 2;
            QWidget* control = CreateControl(field, page);
            if (!firstControl)
                firstControl = control;
            // A check box carries its caption itself and gets no label; column + 1 keeps it in
            // line with the other controls.
            if (field.FieldKind == TAgdField::Check) {
                layout->addWidget(control, row, column + 1);
            } else {
                auto* label = new QLabel(field.Caption, page);
                label->setObjectName(QStringLiteral("lbl") + field.Name);
                label->setBuddy(control);
                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                layout->addWidget(label, row, column,
                                  field.FieldKind == TAgdField::Memo ? Qt::AlignTop | Qt::AlignRight
                                                                     : Qt::Alignment());
                layout->addWidget(control, row, column + 1);
            }
        }
        for (int c = 0; c < columns; ++c)
            layout->setColumnStretch(c * 2 + 1, 1);
        // The empty row after the last one takes the spare height; without it the controls would
        // spread over the page.
        layout->setRowStretch(rows, 1);
    }
    // A start field that is hidden or not among the fields has no control, and the first control
    // made takes its place.
    QWidget* start =
        m_description.StartField.isEmpty() ? nullptr : m_controls.value(m_description.StartField);
    m_form.EditProperties()->SetStartControl(start ? start : firstControl);
}

// Makes the control of one field and registers it under the field's name, by which the other
// methods find it. Offered, State and Lookup do more than make a widget: they note a query, switch
// on the form's states or set up a list. A new kind needs a case here, or control stays null and
// the calls after the switch fail.
QWidget* TAgdEditorPages::CreateControl(const TAgdField& field, QWidget* parent)
{
    QWidget* control = nullptr;
    switch (field.FieldKind) {
    case TAgdField::Text: {
        auto* edit = new QLineEdit(parent);
        // QLineEdit takes a maximum of 0 literally and would accept no text, so 0 here means that
        // no limit is set.
        if (field.MaxLength > 0)
            edit->setMaxLength(field.MaxLength);
        control = edit;
        break;
    }
    case TAgdField::Memo: {
        auto* edit = new QPlainTextEdit(parent);
        edit->setTabChangesFocus(true);
        edit->setFixedHeight(60);
        control = edit;
        break;
    }
    case TAgdField::Integer: {
        auto* edit = new kis::ui::IntegerSpinBox(parent);
        edit->setRange(int(field.Minimum) - (ShowsEmptyBelowMinimum(field) ? 1 : 0), int(field.Maximum));
        edit->setAlignment(Qt::AlignRight);
        control = edit;
        break;
    }
    case TAgdField::Decimal: {
        auto* edit = new kis::ui::DecimalSpinBox(parent);
        edit->setDecimals(field.Decimals);
        edit->setRange(field.Minimum - (ShowsEmptyBelowMinimum(field) ? 1 : 0), field.Maximum);
        edit->setAlignment(Qt::AlignRight);
        control = edit;
        break;
    }
    case TAgdField::Date:
        control = new kis::ui::DateEdit(parent);
        break;
    case TAgdField::Moment: {
        // Shown as the lists show a moment; the blank before the earliest one stands for none.
        auto* edit = new QDateTimeEdit(parent);
        edit->setDisplayFormat(QStringLiteral("d.M.yyyy H:mm:ss"));
        edit->setMinimumDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
        edit->setSpecialValueText(QStringLiteral(" "));
        edit->setCalendarPopup(true);
        edit->setMaximumWidth(edit->sizeHint().width());
        control = edit;
        break;
    }
    case TAgdField::Time: {
        auto* edit = new kis::ui::TimeEdit(parent);
        edit->setMaximumWidth(edit->sizeHint().width());
        control = edit;
        break;
    }
    case TAgdField::Hours: {
        auto* edit = new kis::ui::HoursEdit(parent);
        edit->setClock(false);
        edit->setMaximum(field.Maximum);
        edit->setMaximumWidth(edit->sizeHint().width());
        control = edit;
        break;
    }
    case TAgdField::Check: {
        auto* box = new QCheckBox(field.Caption, parent);
        control = box;
        break;
    }
    case TAgdField::Choice: {
        auto* combo = new QComboBox(parent);
        // Each item's data is its position, so the order of Choices carries meaning: a text put in
        // the middle shifts the numbers of all that follow it.
        for (int i = 0; i < field.Choices.size(); ++i)
            combo->addItem(field.Choices[i], i);
        control = combo;
        break;
    }
    case TAgdField::Offered: {
        auto* combo = new QComboBox(parent);
        // The line edit exists only once the combo is editable, so this must precede the length
        // limit. NoInsert keeps typed text out of the offered list, which OfferValues() fills
        // later.
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->lineEdit()->setMaxLength(field.MaxLength);
        m_offered.insert(field.Name, field.OfferedSql);
        control = combo;
        break;
    }
    case TAgdField::State: {
        auto* combo = new QComboBox(parent);
        combo->setMaximumWidth(200);
        m_form.EditProperties()->AllowStates = true;
        m_form.EditProperties()->SetStateComboBox(combo);
        control = combo;
        break;
    }
    case TAgdField::Lookup: {
        auto* lookup = new TrpsDBGridLookup(parent);
        auto* list = new TGloLookupList(m_form, field.LookupSql);
        list->Attach(*lookup, QStringLiteral("ID"), field.LookupShown,
                     QString(field.Caption).remove(u'&').remove(u':'), field.LookupGrid, field.LookupEdit);
        if (!field.LookupColumns.empty()) {
            QList<kis::ui::LookupColumn> columns;
            for (const auto& [name, caption] : field.LookupColumns)
                columns.append({name, caption, 40, columns.isEmpty() ? 200 : 90, columns.isEmpty()});
            lookup->SetListColumns(columns);
        }
        if (field.WorkerOnly) {
            // The chosen row has to return PRACOVNIK beside its ID, since the check below reads
            // it; a missing or null value, or one other than 1, brings up the message.
            TrpsGridLookupProperties& properties = *lookup->Properties();
            properties.SetReturnValues(QStringLiteral("ID;PRACOVNIK"));
            properties.OnSetParameters = [](TVarList& internal, TVarList&, TrpsGridLookupFormType) {
                internal.PutValue(QStringLiteral("PersonType"), 1);
            };
            properties.OnReturnValues = [this](TVarList& returned) {
                const kis::Variant worker = returned.Exists(QStringLiteral("PRACOVNIK"))
                                                ? returned.GetValue(QStringLiteral("PRACOVNIK"))
                                                : kis::Variant();
                if (worker.IsEmptyOrNull() || worker.AsInt() != 1)
                    acShowMessage(m_form.GetMessage(
                        QStringLiteral("messages.modules.globalni.errors.selected_person_is_not_worker")));
            };
        }
        // The order of m_lookups is the order in which OpenLookups() reads the independent lists.
        // A list with a master is also entered in m_lookupMasters, which makes OpenLookups() hold
        // it back until the others are open.
        m_lookups.push_back(list);
        m_lookupsByField.insert(field.Name, list);
        if (!field.LookupMaster.isEmpty())
            m_lookupMasters.insert(list, field);
        control = lookup;
        break;
    }
    }
    // Qt shows this text while the value equals the minimum. An empty string would switch that
    // off, hence the single blank.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control); spin && ShowsEmptyBelowMinimum(field))
        spin->setSpecialValueText(QStringLiteral(" "));
    control->setObjectName(QStringLiteral("ed") + field.Name);
    control->setProperty("dataField", field.Name);
    m_controls.insert(field.Name, control);
    return control;
}

// A field is locked when its LockedByCaller equals the class name of the calling form. Hidden
// fields have no control and are passed over. Nothing is unlocked here again.
void TAgdEditorPages::LockCallersFields()
{
    for (const TAgdField& field : m_description.Fields)
        if (!field.LockedByCaller.isEmpty() && field.LockedByCaller == m_form.CallClassName())
            if (QWidget* control = Control(field.Name))
                control->setEnabled(false);
}

// Dependent lists come last and are opened with masterChanged false, so opening the editor does
// not drop a choice stored in the record. The cast holds because only the Offered case of
// CreateControl() fills m_offered, with a QComboBox registered under the same name.
void TAgdEditorPages::OpenLookups()
{
    for (auto it = m_offered.cbegin(); it != m_offered.cend(); ++it)
        OfferValues(*static_cast<QComboBox*>(Control(it.key())), it.value());
    for (TGloLookupList* list : m_lookups)
        if (!m_lookupMasters.contains(list))
            list->Open();
    for (auto it = m_lookupMasters.cbegin(); it != m_lookupMasters.cend(); ++it)
        OpenDependentLookup(*it.key(), it.value(), false);
}

void TAgdEditorPages::OfferValues(QComboBox& combo, const QString& sql)
{
    TacQuery& record = *m_form.qMain();
    kis::fb::Statement values(*record.Database(), *record.Transaction());
    values.Prepare(sql);
    values.Execute();
    QStringList offered;
    while (values.Fetch())
        offered << values.Value(0).AsString();
    // Filling the list must not overwrite the record's text.
    const QSignalBlocker quiet(combo);
    // Clearing the combo empties its edit line, and adding items to an empty combo selects the
    // first one. So the text is saved beforehand, the selection removed and the text put back, in
    // this order; a text that is not among the offered values survives.
    const QString typed = combo.currentText();
    combo.clear();
    combo.addItems(offered);
    combo.setCurrentIndex(-1);
    combo.setEditText(typed);
}

// The list's query must have a parameter named like the master field. A closed record, a missing
// master and an empty value all set it to null, and the query decides what it lists for that.
void TAgdEditorPages::OpenDependentLookup(TGloLookupList& list, const TAgdField& field, bool masterChanged)
{
    kis::data::DataSet& record = *m_form.qMain();
    const kis::data::Field* master = record.Active() ? record.FindField(field.LookupMaster) : nullptr;
    const kis::Variant key = master ? master->Value() : kis::Variant();
    list.Query()->ParamByName(field.LookupMaster).SetValue(key.IsEmptyOrNull() ? kis::Variant::Null() : key);
    list.Open();
    // A choice that does not belong to the newly chosen master is dropped.
    kis::data::Field* chosen = record.Active() ? record.FindField(field.Name) : nullptr;
    // Say item 12 of unit 3 is chosen and the unit changes to 5: the list, now read for 5, has no
    // ID 12, so the item becomes null. A record that is not being edited or inserted is left
    // untouched.
    const bool editing =
        record.State() == kis::data::DataSetState::Edit || record.State() == kis::data::DataSetState::Insert;
    if (masterChanged && editing && chosen && !chosen->Value().IsEmptyOrNull() &&
        !list.Query()->Locate(QStringLiteral("ID"), chosen->Value()))
        chosen->SetValue(kis::Variant::Null());
}

// A master that the query does not deliver is skipped: its list is still opened by OpenLookups(),
// with a null key, but follows no changes.
void TAgdEditorPages::WatchLookupMasters(kis::data::DataSet& dataSet)
{
    for (auto it = m_lookupMasters.cbegin(); it != m_lookupMasters.cend(); ++it) {
        kis::data::Field* master = dataSet.FindField(it.value().LookupMaster);
        if (!master)
            continue;
        TGloLookupList* list = it.key();
        // The handler keeps its own copy of the field, independent of the iterator. A database
        // error is shown here instead of passing through the code that changed the master.
        master->OnChange = [this, list, field = it.value()](kis::data::Field&) {
            try {
                OpenDependentLookup(*list, field, true);
            } catch (const std::exception& error) {
                acShowDatabaseException(error, QString(), &m_form);
            }
        };
    }
}

// Hidden fields are preset too, since no control could fill them. Today and Now win over NewValue.
// A filled form parameter named like the field wins over all three: NewValue 0 and a parameter 7
// leave 7, while an empty parameter leaves the 0.
void TAgdEditorPages::PresetNewRecord(kis::data::DataSet& dataSet) const
{
    for (const TAgdField& field : m_description.Fields) {
        kis::data::Field* target = dataSet.FindField(field.Name);
        if (!target)
            continue;
        if (field.NewPreset == TAgdField::Today)
            target->SetValue(QDate::currentDate());
        else if (field.NewPreset == TAgdField::Now)
            target->SetValue(QDateTime::currentDateTime());
        else if (!field.NewValue.IsEmpty())
            target->SetValue(field.NewValue);
    }
    // What the list chose in its filter, once every field has its start value: what the choice
    // fills in (a vehicle's last odometer reading) is not overwritten by a start value.
    for (const TAgdField& field : m_description.Fields)
        if (kis::data::Field* target = dataSet.FindField(field.Name);
            target && m_form.Parameters().Exists(field.Name) &&
            !m_form.Parameters().GetValue(field.Name).IsEmptyOrNull())
            target->SetValue(m_form.Parameters().GetValue(field.Name));
}
