/*
 * Ties a document editor to a book and decides from the book's settings whether the user may type
 * the document number. AfterLoadFormSettings takes the book ID from the internal parameters, and
 * SetBookID leads through SetBook and SetBookDetail to SetBookNumbering, which keeps the mode and
 * opens or locks the number controls. The start of an insert or an edit and a change of the state
 * field apply the kept mode again. No number is worked out here; an insert only clears the number
 * fields.
 */
#include "rps_DocEditForm.h"

#include "repository/controls/rps_Properties.h"
#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_Query.h"
#include "appframe/models/ac_Books.h"

#include "data/Field.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>

namespace {

const TacClassRegistrar registrar(TrpsDocEditForm::staticMetaObject);

const QString NumberField = QStringLiteral("CISLO_DOKLADU");
const QString FullNumberField = QStringLiteral("PLNE_CISLO_DOKLADU");
const QString BookField = QStringLiteral("ID_KNIHY");
const QString StateField = QStringLiteral("STAV_ZAZNAMU");
// The colour an open number control had before it was locked.
constexpr char OpenBaseColour[] = "rpsOpenBaseColour";

TacBooks* Books()
{
    return AppCentre ? AppCentre->GetBooks() : nullptr;
}

} // namespace

TrpsDocEditForm::TrpsDocEditForm(QObject* owner, const TVarList* parameters,
                                 const TVarList* internalParameters)
    : TrpsExtEditForm(owner, parameters, internalParameters)
{}

// The handler set by HookStateField captures this, so it is taken off before the editor goes. The
// data set is held by a QPointer, which is null if the data set was deleted first.
TrpsDocEditForm::~TrpsDocEditForm()
{
    if (m_stateFieldDataSet)
        if (kis::data::Field* field = m_stateFieldDataSet->FindField(StateField))
            field->OnChange = nullptr;
}

void TrpsDocEditForm::FormThread()
{
    TrpsExtEditForm::FormThread();
    if (!CloseForm())
        HookStateField();
}

bool TrpsDocEditForm::MainDataOpen(const QStringList& records)
{
    const bool opened = TrpsExtEditForm::MainDataOpen(records);
    // The fields of a select without persistent fields exist from its opening on.
    HookStateField();
    return opened;
}

// Called from FormThread and again after each opening. Repeating it does no harm, because OnChange
// is assigned and not added to; it also replaces a handler set there before. Without both books
// and states allowed nothing is hooked.
void TrpsDocEditForm::HookStateField()
{
    if (!EditProperties()->AllowBooks || !EditProperties()->AllowStates)
        return;
    TacQuery* query = GetMainQuery();
    kis::data::Field* field = query ? query->FindField(StateField) : nullptr;
    if (!field)
        return;
    m_stateFieldDataSet = query;
    field->OnChange = [this](kis::data::Field& changed) { DoOnStateFieldChange(changed); };
}

// The book is set before the inherited step, so that a record inserted from then on finds m_bookID
// and the numbering mode ready in DoMainQueryAfterInsert. When the parameter is missing, the
// inherited step is left out.
void TrpsDocEditForm::AfterLoadFormSettings()
{
    if (EditProperties()->AllowBooks) {
        if (!InternalParameters().Exists(QLatin1String(csBookID))) {
            ExpectedParamNotExist(QLatin1String(csBookID));
            return;
        }
        SetBookID(InternalParameters().GetValue(QLatin1String(csBookID)).AsInt());
    }
    TrpsExtEditForm::AfterLoadFormSettings();
}

// The book.

void TrpsDocEditForm::SetBookID(int bookID)
{
    // The ID is kept even when the books model is absent or inactive; the book, the label and the
    // numbering mode then stay as they were.
    m_bookID = bookID;
    TacBooks* books = Books();
    if (!books || !books->Active())
        return;
    SetBook(books->BookByID(bookID));
    if (m_bookLabel)
        m_bookLabel->setText(
            GetMessage(QStringLiteral("messages.captions.book")).arg(books->BookNameByID(bookID)));
    // Without a book the numbering mode stays as it is.
    if (TacBook* book = Book())
        SetBookDetail(book->DetailByPeriod(PeriodID()));
}

// Only the ID is kept and the book is looked up on each call, so no TacBook pointer is held while
// the model may change.
TacBook* TrpsDocEditForm::Book() const
{
    TacBooks* books = Books();
    return books && m_book ? books->BookByID(*m_book) : nullptr;
}

void TrpsDocEditForm::SetBook(TacBook* book)
{
    m_book = book ? std::optional<int>(book->ID()) : std::nullopt;
}

// A period without a detail means manual numbering. AutoNumbering is asked before NextNumberType,
// so it wins even when the latter is nnNotNumbering.
void TrpsDocEditForm::SetBookDetail(std::shared_ptr<TacBookDetail> detail)
{
    m_bookDetail = std::move(detail);
    if (!m_bookDetail)
        SetBookNumbering(bnManual);
    else if (m_bookDetail->AutoNumbering())
        SetBookNumbering(bnAutomatic);
    else if (m_bookDetail->NextNumberType() == nnNotNumbering)
        SetBookNumbering(bnManual);
    else
        SetBookNumbering(bnGenerateAppropriate);
}

// The mode is stored first, also for an editor without books. Manual mode opens the controls even
// while browsing; the other two modes touch them only outside browsing, where bnAutomatic locks
// and bnGenerateAppropriate opens.
void TrpsDocEditForm::SetBookNumbering(TBookNumbering numbering)
{
    m_bookNumbering = numbering;
    if (!EditProperties()->AllowBooks)
        return;
    if (numbering == bnManual)
        UpdateDocNumberControls(pcEdit(), true);
    else if (!BrowsingMode())
        UpdateDocNumberControls(pcEdit(), numbering == bnGenerateAppropriate);
}

void TrpsDocEditForm::ApplyNumberingToControls()
{
    UpdateDocNumberControls(pcEdit(), m_bookNumbering != bnAutomatic);
}

// An inactive query and a null field give -1 as well.
int TrpsDocEditForm::GetEditedRecordBookID() const
{
    const TacQuery* query = GetCurrentQuery();
    const kis::data::Field* field = query && query->Active() ? query->FindField(BookField) : nullptr;
    return field && !field->IsNull() ? field->AsInteger() : -1;
}

void TrpsDocEditForm::UpdateDocNumberControls(QWidget* container, bool enable)
{
    if (!container)
        return;
    // The list grows while it is walked, level by level, hence the index instead of an iterator.
    // Child windows, such as dialogs owned by a control, are left out with all they contain.
    QList<QWidget*> tree{container};
    for (int i = 0; i < tree.size(); ++i)
        for (QObject* child : tree.at(i)->children())
            if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
                tree << widget;
    for (QWidget* control : tree) {
        if (GetDataFieldName(control).compare(NumberField, Qt::CaseInsensitive) != 0)
            continue;
        control->setEnabled(enable);
        // Only for controls that declare the property; otherwise setProperty would just add a
        // dynamic one of that name.
        if (control->metaObject()->indexOfProperty("readOnly") >= 0)
            control->setProperty("readOnly", !enable);
        // A locked control looks inactive; an opened one gets its own colour back.
        QPalette palette = control->palette();
        if (!enable) {
            // Stored on the first lock only. Locking twice in a row would otherwise save the grey
            // of the locked state as the open colour.
            if (!control->property(OpenBaseColour).isValid())
                control->setProperty(OpenBaseColour, palette.color(QPalette::Base));
            palette.setColor(QPalette::Base,
                             QApplication::palette().color(QPalette::Inactive, QPalette::Window));
        } else if (const QVariant open = control->property(OpenBaseColour); open.isValid()) {
            palette.setColor(QPalette::Base, open.value<QColor>());
            // An invalid QVariant removes the property, so the next lock records the colour
            // afresh.
            control->setProperty(OpenBaseColour, QVariant());
        }
        control->setPalette(palette);
    }
}

// Numbering: the database gives a document of a book its number as the document is stored, in the
// same transaction; a document the user cancels takes none.

void TrpsDocEditForm::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TrpsExtEditForm::DoMainQueryAfterInsert(dataSet);
    if (!EditProperties()->AllowBooks || !GetMainQuery())
        return;
    if (!BrowsingMode()) {
        // The new document belongs to the editor's book, so m_bookID must be set before the insert
        // starts.
        if (kis::data::Field* field = dataSet.FindField(BookField))
            field->SetValue(m_bookID);
        // Empty until the store numbers it; a number typed by hand is kept.
        for (const QString& name : {NumberField, FullNumberField})
            if (kis::data::Field* field = dataSet.FindField(name))
                field->Clear();
    }
    ApplyNumberingToControls();
}

// The inherited handling may end the edit again, as TrpsEditForm does when the record cannot be
// locked, so the state is tested after it and the controls are left alone in that case.
void TrpsDocEditForm::DoMainQueryAfterEdit(kis::data::DataSet& dataSet)
{
    TrpsExtEditForm::DoMainQueryAfterEdit(dataSet);
    if (EditProperties()->AllowBooks && dataSet.State() == kis::data::DataSetState::Edit)
        ApplyNumberingToControls();
}

// During an insert nothing is done, because DoMainQueryAfterInsert applies the numbering itself
// once the fields are filled.
void TrpsDocEditForm::DoOnStateFieldChange(kis::data::Field&)
{
    if (MainDataInInsert() || !EditProperties()->AllowBooks)
        return;
    ApplyNumberingToControls();
}

void TrpsDocEditForm::DoMainQueryPostError(const std::exception& error, bool& handled)
{
    TrpsExtEditForm::DoMainQueryPostError(error, handled);
}

// Actions and bars.

bool TrpsDocEditForm::OnNewRecordUpdate() const
{
    // A new document needs one particular book, so -1, which stands for all books, turns the
    // action off.
    return TrpsExtEditForm::OnNewRecordUpdate() && m_bookID >= 0;
}

bool TrpsDocEditForm::OnDuplicateRecordUpdate() const
{
    return TrpsExtEditForm::OnDuplicateRecordUpdate() && m_bookID >= 0;
}

void TrpsDocEditForm::BuildToolbars()
{
    TrpsExtEditForm::BuildToolbars();
    if (!EditProperties()->AllowBooks)
        return;
    QToolBar* bar = CreateToolBar(GetCaption(QStringLiteral("books")).remove(u'&'), dsTop, 1, 4, false, true);
    if (!bar)
        return;
    // The caption's placeholder is filled with nothing until SetBookID puts the book's name there;
    // a SetBookID call made before this point finds no label and skips it.
    auto* label = new QLabel(GetMessage(QStringLiteral("messages.captions.book")).arg(QString()), bar);
    label->setObjectName(QStringLiteral("bsiBook"));
    label->setProperty("category", GetCategory(QStringLiteral("books")));
    label->setContentsMargins(6, 0, 6, 0);
    bar->addWidget(label);
    m_bookLabel = label;
}
