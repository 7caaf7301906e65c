/*
 * Adds a book choice to the extended grid list. The chosen ID lives in m_bookID and reaches the
 * data as a query parameter or a row filter, and the editors as an internal parameter. The ID
 * saved with the layout is first only remembered, then applied through SetBook once the form
 * settings are loaded. Combo and window update each other, and comparing IDs on both sides ends
 * the loop.
 */
#include "rps_DocGridForm.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SystemBarCombos.h"
#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_CentreLink.h"
#include "appframe/models/ac_Books.h"
#include "appframe/runtime/ac_Logger.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"

#include <QComboBox>
#include <QDataStream>
#include <QToolBar>

namespace {

const TacClassRegistrar registrar(TrpsDocGridForm::staticMetaObject);

const QString BookParam = QStringLiteral("AID_KNIHY");
const QString BookField = QStringLiteral("ID_KNIHY");

TacBooks* Books()
{
    return AppCentre ? AppCentre->GetBooks() : nullptr;
}

} // namespace

TrpsDocGridForm::TrpsDocGridForm(QObject* owner, const TVarList* parameters,
                                 const TVarList* internalParameters)
    : TrpsExtGridForm(owner, parameters, internalParameters)
{
    setWindowTitle(QStringLiteral("rpsDocGridForm"));
    GridProperties()->ConfigurationClassName = QStringLiteral("TrpsDocGridConfigForm");
}

TrpsDocGridForm::~TrpsDocGridForm()
{
    // The callback captures this window, and the combo may outlive this part of it; it must not
    // call back into a half-destroyed object.
    if (m_booksCombo)
        m_booksCombo->OnChange = nullptr;
}

TrpsBooksBarComboBox* TrpsDocGridForm::BooksComboBox() const
{
    return m_booksCombo;
}

void TrpsDocGridForm::SetBooksComboBox(TrpsBooksBarComboBox* combo)
{
    m_booksCombo = combo;
}

void TrpsDocGridForm::FormThread()
{
    // Every start begins with all books; the stored one is applied later, in
    // AfterLoadFormSettings.
    m_bookID = -1;
    TrpsExtGridForm::FormThread();
}

void TrpsDocGridForm::BuildToolbars()
{
    TrpsExtGridForm::BuildToolbars();
    // The ampersand marks a menu shortcut and would be out of place in a bar title.
    const QString caption = GetCaption(QStringLiteral("books")).remove(u'&');
    QToolBar* bar = CreateToolBar(caption, dsTop, 1, 3, false, true);
    if (!bar)
        return;
    auto* combo = qobject_cast<TrpsBooksBarComboBox*>(
        CreateCustomItem(TrpsBooksBarComboBox::staticMetaObject, GetCategory(QStringLiteral("books")),
                         caption, GetCaption(QStringLiteral("book")), -1));
    if (!combo)
        return;
    combo->setObjectName(QStringLiteral("cbBooks"));
    combo->OnChange = [this](QObject*) { BooksComboChange(); };
    m_booksCombo = combo;
}

void TrpsDocGridForm::AfterBuildUserInterface()
{
    TrpsExtGridForm::AfterBuildUserInterface();
    if (!m_booksCombo)
        return;
    if (TacBooks* books = Books())
        m_booksCombo->SetBookType(books->BookTypeByTableName(GridProperties()->TableName));
    m_booksCombo->SetIDPeriod(PeriodID());
    // Active only after type and period are set; until then SetBook leaves the combo alone.
    m_booksCombo->SetActive(true);
}

void TrpsDocGridForm::AfterLoadFormSettings()
{
    SetBook(m_storedBookID);
    TrpsExtGridForm::AfterLoadFormSettings();
}

void TrpsDocGridForm::SetBook(int id)
{
    // A stored 0 is what a window without a saved book has: every book.
    const int book = id <= 0 ? -1 : id;
    TacBooks* books = Books();
    // Without the centre's books no single book can be verified, so only the choice of every book
    // passes.
    if (book != -1 && !(books && books->BookExist(book) && books->BookActive(book, PeriodID()))) {
        if (AppCentre && AppCentre->DefaultLogger())
            AppCentre->DefaultLogger()->Writeln(
                GetMessage(QStringLiteral("messages.errors.invalid_book")).arg(id), lfTimeStamp);
        return;
    }
    // Set before the combo is touched: if SetID fires OnChange, BooksComboChange finds equal IDs
    // and stops there.
    m_bookID = book;
    if (m_booksCombo && m_booksCombo->Active() && m_booksCombo->GetID() != book)
        m_booksCombo->SetID(book);
    // During initialization only the choice is recorded; no data is opened from here.
    if (Initializing())
        return;
    OpenData();
    // New follows the book at once, not only once the window next looks at its actions.
    UpdateActions();
}

void TrpsDocGridForm::BooksComboChange()
{
    if (m_booksCombo && m_booksCombo->GetID() != m_bookID)
        SetBook(m_booksCombo->GetID());
}

void TrpsDocGridForm::SetPeriod(int id)
{
    TrpsExtGridForm::SetPeriod(id);
    // The combo follows after the base has handled the change, as PeriodID() is read anew here.
    if (m_booksCombo)
        m_booksCombo->SetIDPeriod(PeriodID());
}

void TrpsDocGridForm::FilterDataset()
{
    TrpsExtGridForm::FilterDataset();
    kis::data::DataSet* dataSet = GetCurrentDataSet();
    if (!dataSet)
        return;
    if (kis::data::Param* book = FindCurrentDatasetParam(BookParam)) {
        // With every book chosen the parameter is -1, which the query has to understand; no row
        // filter is set here.
        book->SetValue(m_bookID);
        return;
    }
    // A list without the parameter but with the book column is narrowed as it is read; every
    // book lists every row.
    dataSet->OnFilterRecord = [this](kis::data::DataSet& rows) {
        // With book 7 chosen, rows of book 7 stay while other books and null are dropped. The
        // lambda reads m_bookID as each row is tested, not when it is assigned.
        const kis::data::Field* book = rows.FindField(BookField);
        return !book || m_bookID < 0 || (!book->IsNull() && book->Value().AsInt() == m_bookID);
    };
    dataSet->SetFiltered(m_bookID >= 0);
}

bool TrpsDocGridForm::OnNewRecordUpdate()
{
    // With every book chosen there is no single book to number a new document in, so New stays
    // off.
    return TrpsExtGridForm::OnNewRecordUpdate() && m_bookID >= 0;
}

void TrpsDocGridForm::PutBookParameter()
{
    // Has to run before the base opens the editor, which would otherwise find the book of an
    // earlier call. For every book the value is -1.
    ClassCreator().InternalParameters().PutValue(QLatin1String(csBookID), m_bookID);
}

void TrpsDocGridForm::NewRecord()
{
    PutBookParameter();
    TrpsExtGridForm::NewRecord();
}

void TrpsDocGridForm::OpenRecord()
{
    PutBookParameter();
    TrpsExtGridForm::OpenRecord();
}

void TrpsDocGridForm::EditRecord()
{
    PutBookParameter();
    TrpsExtGridForm::EditRecord();
}

void TrpsDocGridForm::SaveItemsToStream(QIODevice& stream)
{
    TrpsExtGridForm::SaveItemsToStream(stream);
    QDataStream out(&stream);
    out.setByteOrder(QDataStream::LittleEndian);
    // Four little-endian bytes after the base's data; LoadItemsFromStream must read in the same
    // order, width and byte order.
    out << qint32(m_bookID);
}

bool TrpsDocGridForm::LoadItemsFromStream(QIODevice& stream, bool loadPrintSettings, bool withFilter)
{
    if (!TrpsExtGridForm::LoadItemsFromStream(stream, loadPrintSettings, withFilter))
        return false;
    // Without print settings the book is left unread and the stored ID unchanged.
    if (!loadPrintSettings)
        return true;
    QDataStream in(&stream);
    in.setByteOrder(QDataStream::LittleEndian);
    qint32 book = 0;
    in >> book;
    // A stream that ends before the book still counts as loaded; the former stored ID remains.
    if (in.status() == QDataStream::Ok)
        m_storedBookID = book;
    return true;
}
