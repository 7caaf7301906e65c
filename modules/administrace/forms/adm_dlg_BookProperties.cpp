/*
 * Runs a dialog that creates a book of a given type or edits the code and description of an
 * existing one. Initialisation resolves the book-types object, the type and, when editing, the
 * book; a missing piece shows an error and asks the form to close. On OK, Save validates and
 * writes the fields, and the base class's OK runs only if nothing had to be saved or the save
 * succeeded.
 */
#include "adm_dlg_BookProperties.h"

#include "ui_adm_dlg_BookProperties.h"

#include "administrace/adm_u_classes.h"

#include "administrace/objects/ao_Books.h"
#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/ui/ac_Dialogs.h"

#include "fb/Error.h"

#include <QTabWidget>

TAdmDlgBookProperties::TAdmDlgBookProperties(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TrpsPropertiesForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TAdmDlgBookProperties>())
{
    m_ui->setupUi(tabMain());
    pcMain()->setTabText(0, QStringLiteral("Kniha"));
    setWindowTitle(QStringLiteral("Vlastnosti knihy"));
    resize(360, 200);
    AdmMarkRequired(m_ui->edKod);
    // Qt emits textEdited for the user's typing but not for setText, so filling the fields from
    // the book doesn't mark the form as modified.
    for (QLineEdit* edit : {m_ui->edKod, m_ui->edPopis})
        connect(edit, &QLineEdit::textEdited, this, [this] { m_modified = true; });
    OnAfterInit = [this](QObject*) { acFormAfterInit(); };
}

TAdmDlgBookProperties::~TAdmDlgBookProperties() = default;

void TAdmDlgBookProperties::acFormAfterInit()
{
    try {
        const QString internalError = AdmMessage(QStringLiteral("errors.InternalError"));
        m_bookTypes = AdmObjectParameter<TaoBookTypes>(ParamValue(Parameters(), QStringLiteral("Books")));
        if (!m_bookTypes)
            throw EAdmDlgBookProperties(internalError);
        const TacBooks* books = m_bookTypes->Books();
        const kis::Variant typeID = ParamValue(Parameters(), QStringLiteral("BookTypeID"));
        // A missing type ID becomes -1 and goes through the same lookup, so one null check below
        // covers both a missing and an unknown type.
        m_bookTypeID = typeID.IsEmptyOrNull() ? -1 : typeID.AsInt();
        const TacBookType* type = books->BookTypes().BookTypeByID(m_bookTypeID);
        if (!type)
            throw EAdmDlgBookProperties(internalError);
        m_ui->edTypKnihy->setText(type->Name());
        m_new = AdmIsNew(Parameters());
        if (m_new) {
            m_ui->edKod->clear();
            m_ui->edPopis->clear();
        } else {
            const kis::Variant bookID = ParamValue(Parameters(), QStringLiteral("BookID"));
            const TacBook* book = bookID.IsEmptyOrNull() ? nullptr : books->BookByID(bookID.AsInt());
            // The book must also belong to the type passed in: Save writes m_bookTypeID back, so a
            // mismatch would move the book to another type.
            if (!book || book->BookTypeID() != m_bookTypeID)
                throw EAdmDlgBookProperties(internalError);
            m_bookID = book->ID();
            m_ui->edKod->setText(book->Code());
            m_ui->edPopis->setText(book->Description());
        }
        m_modified = false;
        m_ui->edKod->setFocus();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
        SetCloseForm(true);
    }
}

bool TAdmDlgBookProperties::Save()
{
    // Both texts are trimmed before use, so a code of spaces alone counts as empty and is refused.
    const QString code = m_ui->edKod->text().trimmed();
    if (code.isEmpty()) {
        Focus(m_ui->edKod);
        acWarningMessage(AdmMessage(QStringLiteral("errors.BookCodeEmpty")));
        return false;
    }
    const QString description = m_ui->edPopis->text().trimmed();
    try {
        TacBooks* books = m_bookTypes ? m_bookTypes->Books() : nullptr;
        if (!books)
            return false;
        // A negative result means that no book was added; an ID of 0 still counts as success.
        if (m_new)
            return books->AddBook(m_bookTypeID, code, description) >= 0;
        // The book is looked up again by its ID, as the form keeps no pointer to it; if it has
        // gone meanwhile, the save fails.
        TacBook* book = books->BookByID(m_bookID);
        return book && book->Update(m_bookTypeID, code, description);
    } catch (const kis::fb::Error& error) {
        // Only the duplicate name gets its own message and leaves the user at the code field.
        // Other database errors go on to actOKExecute, which shows them.
        if (error.ExceptionName() != QLatin1String("E_SYS$BOOK_NAME_NOT_UNIQUE"))
            throw;
        acMessageDlg(AdmMessage(QStringLiteral("errors.BookNameNotUnique")), mtError, {mbOK}, 0);
        Focus(m_ui->edKod);
        return false;
    }
}

void TAdmDlgBookProperties::actOKExecute()
{
    try {
        // A new book is saved even when nothing was typed, so the empty-code check still applies.
        // An existing book that wasn't touched is closed without a write.
        if ((m_new || m_modified) && !Save())
            return;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
        return;
    }
    TrpsPropertiesForm::actOKExecute();
}
