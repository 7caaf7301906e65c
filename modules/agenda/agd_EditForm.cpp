#include "agd_EditForm.h"

#include "globalni/forms/glo_CodeList.h"
#include "globalni/forms/glo_u_lookuplist.h"

#include "repository/controls/rps_GridLookup.h"
#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/ac_Query.h"
#include "appframe/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/DateEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>

namespace {

// Above this many fields a page lays its fields out in two columns.
constexpr int FieldsInOneColumn = 9;

} // namespace

TAgdEditForm::TAgdEditForm(const TAgdRegister& description, QObject* owner, const TVarList* parameters,
                           const TVarList* internalParameters)
    : TrpsEditForm(owner, parameters, internalParameters), m_description(description)
{
    setWindowTitle(description.EditCaption);
    if (!description.SecurityTag.isEmpty())
        SecurityTags().SecurityTags().Add().SecurityTag = description.SecurityTag;
    qMain()->SetSQL(description.ReadSql);
    TacUpdateSQL& statements = *usMain();
    statements.InsertSQL = description.WriteStatement(description.InsertProcedure);
    statements.ModifySQL = description.WriteStatement(description.UpdateProcedure);
    statements.DeleteSQL = QStringLiteral("execute procedure %1(:ID)").arg(description.DeleteProcedure);
    statements.RefreshSQL = description.ReadSql;
    TrpsEditProperties& properties = *EditProperties();
    properties.TableName = description.Table;
    properties.GeneratorName = description.Generator;
    properties.IdentificationField = description.IdentificationField;
    properties.AllowBooks = false;
    properties.AllowConfiguration = false;
    properties.AllowDocuments = false;
    properties.AllowNotations = false;
    properties.AllowRelations = false;
    properties.InfoPanelVisible = false;
    BuildPages();
    std::vector<std::pair<QString, QString>> required;
    for (const TAgdField& field : description.Fields)
        if (field.Required)
            required.emplace_back(field.Name, QString(field.Caption).remove(u'&').remove(u':'));
    GloSetRequiredFields(*this, std::move(required));
    resize(description.EditorSize);
    OnAfterInit = [this](QObject*) { AfterInit(); };
}

TAgdEditForm::~TAgdEditForm() = default;

void TAgdEditForm::BuildPages()
{
    QStringList pageNames;
    for (const TAgdField& field : m_description.Fields)
        if (!field.Hidden && !pageNames.contains(field.Page))
            pageNames << field.Page;
    QWidget* firstControl = nullptr;
    for (const QString& pageName : pageNames) {
        QWidget* page = tsMain();
        if (pageName.isEmpty() || pageName == pageNames.front()) {
            if (!pageName.isEmpty())
                pcEdit()->setTabText(pcEdit()->indexOf(tsMain()), pageName);
        } else {
            page = new QWidget(pcEdit());
            page->setObjectName(QStringLiteral("ts") + QString(pageName).remove(u'&').remove(u' '));
            pcEdit()->addTab(page, pageName);
        }
        if (pageName.isEmpty())
            pcEdit()->setTabText(pcEdit()->indexOf(tsMain()), QStringLiteral("&Obecné"));
        m_pages.insert(pageName, page);
        std::vector<const TAgdField*> fields;
        for (const TAgdField& field : m_description.Fields)
            if (!field.Hidden && field.Page == pageName)
                fields.push_back(&field);
        auto* layout = new QGridLayout(page);
        layout->setContentsMargins(8, 8, 8, 8);
        layout->setHorizontalSpacing(8);
        const int columns = int(fields.size()) > FieldsInOneColumn ? 2 : 1;
        const int rows = (int(fields.size()) + columns - 1) / columns;
        for (int i = 0; i < int(fields.size()); ++i) {
            const TAgdField& field = *fields[i];
            const int row = columns == 1 ? i : i % rows;
            const int column = columns == 1 ? 0 : (i / rows) * 2;
            QWidget* control = CreateControl(field, page);
            if (!firstControl)
                firstControl = control;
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
        layout->setRowStretch(rows, 1);
    }
    QWidget* start =
        m_description.StartField.isEmpty() ? nullptr : m_controls.value(m_description.StartField);
    EditProperties()->SetStartControl(start ? start : firstControl);
}

QWidget* TAgdEditForm::CreateControl(const TAgdField& field, QWidget* parent)
{
    QWidget* control = nullptr;
    switch (field.FieldKind) {
    case TAgdField::Text: {
        auto* edit = new QLineEdit(parent);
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
        auto* edit = new QSpinBox(parent);
        edit->setRange(int(field.Minimum), int(field.Maximum));
        edit->setAlignment(Qt::AlignRight);
        control = edit;
        break;
    }
    case TAgdField::Decimal: {
        auto* edit = new QDoubleSpinBox(parent);
        edit->setDecimals(2);
        edit->setRange(field.Minimum, field.Maximum);
        edit->setAlignment(Qt::AlignRight);
        control = edit;
        break;
    }
    case TAgdField::Date:
        control = new kis::ui::DateEdit(parent);
        break;
    case TAgdField::Time: {
        auto* edit = new QTimeEdit(parent);
        edit->setDisplayFormat(QStringLiteral("HH:mm"));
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
        for (int i = 0; i < field.Choices.size(); ++i)
            combo->addItem(field.Choices[i], i);
        control = combo;
        break;
    }
    case TAgdField::Lookup: {
        auto* lookup = new TrpsDBGridLookup(parent);
        auto* list = new TGloLookupList(*this, field.LookupSql);
        list->Attach(*lookup, QStringLiteral("ID"), field.LookupShown,
                     QString(field.Caption).remove(u'&').remove(u':'), field.LookupGrid, field.LookupEdit);
        m_lookups.push_back(list);
        control = lookup;
        break;
    }
    }
    control->setObjectName(QStringLiteral("ed") + field.Name);
    control->setProperty("dataField", field.Name);
    m_controls.insert(field.Name, control);
    return control;
}

void TAgdEditForm::AfterInit()
{
    const TacSQLWaitCursor cursor;
    try {
        for (TGloLookupList* list : m_lookups)
            list->Open();
    } catch (const std::exception& error) {
        ShowDataError(error, QStringLiteral("messages.errors.cannot_open_data"));
        SetCloseForm(true);
        Later([this] { close(); });
    }
}

void TAgdEditForm::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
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
        // What the list chose in its filter.
        if (Parameters().Exists(field.Name) && !Parameters().GetValue(field.Name).IsEmptyOrNull())
            target->SetValue(Parameters().GetValue(field.Name));
    }
    TrpsEditForm::DoMainQueryAfterInsert(dataSet);
}
