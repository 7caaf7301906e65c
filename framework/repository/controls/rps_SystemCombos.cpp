/*
 * Provides combo box widgets that choose a period, a segment of it or a document book from shared
 * models. A new choice in the period list refills the segment lists linked to it before its own
 * Change signal goes out. Item 0 is "all" with ID -1, and the other items carry the model's ID as
 * user data. The period and book lists fill themselves with their own signals blocked, which
 * silences Change too, as it is a signal of the same object. The segment list instead counts
 * nested updates and emits one Change at the end.
 */
#include "rps_SystemCombos.h"

#include "rps_SelectorItems.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_CentreLink.h"
#include "appframe/models/ac_Books.h"
#include "appframe/models/ac_Periods.h"

#include <QSignalBlocker>

using namespace rps::selectors;

namespace {

// A function and not a constant, so the text is looked up again at each refill.
QString AllItemsText()
{
    return CentreMessage(QStringLiteral("messages.captions.all_items"));
}

} // namespace

// --- TrpsPeriodsComboBox ---

TrpsPeriodsComboBox::TrpsPeriodsComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { DoChange(); });
}

TrpsPeriodsComboBox::~TrpsPeriodsComboBox()
{
    // Set first, so that SetActive and DoChange do nothing from here on.
    m_destroying = true;
    if (TacPeriods* periods = Periods())
        periods->UnregisterForMsg(this);
    // Walks a copy, because SetPeriodsCombo(nullptr) calls back into SegmentsComboRemove and
    // alters the member list.
    for (const QPointer<TrpsPeriodSegmentsComboBox>& combo : QList(m_segmentCombos))
        if (combo)
            combo->SetPeriodsCombo(nullptr);
}

TacPeriods* TrpsPeriodsComboBox::Periods() const
{
    if (m_periods)
        return m_periods;
    const TacAppCentre* centre = Centre();
    return centre ? centre->GetPeriods() : nullptr;
}

void TrpsPeriodsComboBox::SetPeriods(TacPeriods* periods)
{
    m_periods = periods;
}

// Switching on needs a model but not an active one: over an inactive model the list holds just
// "all", and OnPeriodsChange can fill it later. Switching off leaves the items in place, since
// Refresh and SetID return at once while m_active is false.
void TrpsPeriodsComboBox::SetActive(bool active)
{
    if (m_destroying || active == m_active)
        return;
    TacPeriods* periods = Periods();
    const QSignalBlocker blocker(this);
    try {
        m_active = active && periods;
        if (periods) {
            if (m_active)
                periods->RegisterForMsg(this);
            else
                periods->UnregisterForMsg(this);
        }
        Refresh();
        SetID(m_defaultID);
    } catch (const std::exception&) {
        m_active = false;
    }
    // Runs after a failure as well. The blocker above covers just this list, so the segment lists
    // can still emit their own Change.
    for (const QPointer<TrpsPeriodSegmentsComboBox>& combo : m_segmentCombos)
        if (combo)
            combo->PeriodsComboChange();
}

int TrpsPeriodsComboBox::GetID() const
{
    return ItemID(*this, currentIndex());
}

void TrpsPeriodsComboBox::SetID(int id)
{
    if (!m_active)
        return;
    try {
        const TacPeriods* periods = Periods();
        if (id > 0 && periods && periods->Active() && periods->PeriodExist(id)) {
            // A period that exists in the model but is not listed gives -1 and leaves the choice
            // as it is.
            const int index = findData(id);
            if (index > 0)
                setCurrentIndex(index);
        } else {
            SelectAll(*this);
        }
    } catch (const std::exception& error) {
        ShowError(error, this);
        SelectAll(*this);
    }
}

TacPeriod* TrpsPeriodsComboBox::GetPeriod() const
{
    const TacPeriods* periods = Periods();
    const int id = GetID();
    return periods && periods->Active() && id != -1 ? periods->PeriodByID(id) : nullptr;
}

QDate TrpsPeriodsComboBox::GetDateFrom() const
{
    // m_active is checked because GetID still gives the last choice after the list has been
    // switched off.
    const TacPeriod* period = m_active ? GetPeriod() : nullptr;
    return period ? period->DateFrom() : QDate();
}

QDate TrpsPeriodsComboBox::GetDateTo() const
{
    const TacPeriod* period = GetPeriod();
    return period ? period->DateTo() : QDate();
}

// Ends on "all" and forgets the earlier choice; a caller that wants to keep it reads GetID first,
// as OnPeriodsChange does.
void TrpsPeriodsComboBox::Refresh()
{
    if (!m_active)
        return;
    const QSignalBlocker blocker(this);
    clear();
    addItem(AllItemsText(), -1);
    if (const TacPeriods* periods = Periods(); periods && periods->Active())
        for (int i = 0; i < periods->GetCount(); ++i)
            addItem(periods->GetItems(i)->Name(), periods->GetItems(i)->ID());
    setCurrentIndex(0);
}

void TrpsPeriodsComboBox::OnPeriodsChange(QObject*)
{
    // The choice is put back by ID, as its position may have shifted. For a period gone from the
    // model findData gives -1, which leaves no item chosen. The segment lists are refilled after
    // that, when GetPeriod reflects the restored choice.
    const int id = GetID();
    {
        const QSignalBlocker blocker(this);
        Refresh();
        if (id != -1)
            setCurrentIndex(findData(id));
    }
    for (const QPointer<TrpsPeriodSegmentsComboBox>& combo : m_segmentCombos)
        if (combo && combo->Active())
            combo->Refresh();
}

void TrpsPeriodsComboBox::PeriodsDeactivate(QObject*)
{
    SetActive(false);
}

void TrpsPeriodsComboBox::SegmentsComboAdd(TrpsPeriodSegmentsComboBox* combo)
{
    // Keeps one entry for each list, so a choice does not refill the same list twice.
    if (!m_segmentCombos.contains(combo))
        m_segmentCombos.append(combo);
}

void TrpsPeriodsComboBox::SegmentsComboRemove(TrpsPeriodSegmentsComboBox* combo)
{
    m_segmentCombos.removeAll(combo);
}

void TrpsPeriodsComboBox::DoChange()
{
    if (m_destroying)
        return;
    const bool periodChosen = GetID() != -1;
    // Refilling a segment list can emit its Change, and a handler may link or unlink lists, so a
    // copy is walked. The guarded pointers show which lists have been deleted.
    for (const QPointer<TrpsPeriodSegmentsComboBox>& combo : QList(m_segmentCombos)) {
        if (!combo)
            continue;
        combo->PeriodsComboChange();
        combo->setEnabled(periodChosen);
    }
    // Goes out last, so a handler already finds the segment lists refilled and enabled or disabled
    // to match.
    emit Change(this);
}

// --- TrpsPeriodSegmentsComboBox ---

TrpsPeriodSegmentsComboBox::TrpsPeriodSegmentsComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { DoChange(); });
}

TrpsPeriodSegmentsComboBox::~TrpsPeriodSegmentsComboBox()
{
    const QSignalBlocker blocker(this);
    SetPeriodsCombo(nullptr);
}

TacPeriods* TrpsPeriodSegmentsComboBox::Periods() const
{
    return m_periodsCombo ? m_periodsCombo->Periods() : nullptr;
}

void TrpsPeriodSegmentsComboBox::SetPeriodsCombo(TrpsPeriodsComboBox* combo)
{
    if (combo == m_periodsCombo)
        return;
    if (m_periodsCombo)
        m_periodsCombo->SegmentsComboRemove(this);
    m_periodsCombo = combo;
    // Unlinking keeps the items on display, but GetID gives -1 from then on because m_active is
    // false.
    if (!combo) {
        m_active = false;
        return;
    }
    combo->SegmentsComboAdd(this);
    SetActive(combo->Active());
    // Needed after SetActive, which leaves the enabled state alone.
    setEnabled(combo->GetID() != -1);
}

void TrpsPeriodSegmentsComboBox::SetActive(bool active)
{
    if (active == m_active)
        return;
    // Returns before BeginUpdate, so the update count stays balanced.
    if (!m_periodsCombo) {
        m_active = false;
        return;
    }
    // Refresh and SetID can move the index several times, for example to -1, to 0 and then to 3.
    // Between BeginUpdate and EndUpdate these are only noted, and a single Change follows.
    BeginUpdate();
    m_active = active;
    if (active) {
        try {
            Refresh();
            SetID(m_defaultID);
        } catch (const std::exception& error) {
            m_active = false;
            ShowError(error, this);
        }
    }
    EndUpdate();
}

int TrpsPeriodSegmentsComboBox::GetID() const
{
    return m_active ? ItemID(*this, currentIndex()) : -1;
}

void TrpsPeriodSegmentsComboBox::SetID(int id)
{
    if (!m_active)
        return;
    const TacPeriods* periods = Periods();
    if (id > 0 && periods && periods->Active() && periods->GetPeriodsSegments()->SegmentExist(id)) {
        // The check above covers the segments of the whole model, the list just those of the
        // chosen period. A segment of another period is not found, and the choice stays.
        const int index = findData(id);
        if (index > 0)
            setCurrentIndex(index);
    } else {
        SelectAll(*this);
    }
}

TacPeriodSegment* TrpsPeriodSegmentsComboBox::GetPeriodSegment() const
{
    const TacPeriods* periods = Periods();
    const int id = GetID();
    return periods && periods->Active() && id != -1 ? periods->GetPeriodsSegments()->GetItemsByID(id)
                                                    : nullptr;
}

QDate TrpsPeriodSegmentsComboBox::GetDateFrom() const
{
    const TacPeriodSegment* segment = GetPeriodSegment();
    return segment ? segment->DateFrom() : QDate();
}

QDate TrpsPeriodSegmentsComboBox::GetDateTo() const
{
    const TacPeriodSegment* segment = GetPeriodSegment();
    return segment ? segment->DateTo() : QDate();
}

QString TrpsPeriodSegmentsComboBox::GetGroup() const
{
    const TacPeriodSegment* segment = GetPeriodSegment();
    return segment ? segment->Group() : QString();
}

// A refill counts as a change even if "all" was chosen before, because clear() takes the index to
// -1 and the first addItem takes it back to 0.
void TrpsPeriodSegmentsComboBox::Refresh()
{
    if (!m_active)
        return;
    BeginUpdate();
    clear();
    addItem(AllItemsText(), -1);
    const TacPeriod* period = m_periodsCombo ? m_periodsCombo->GetPeriod() : nullptr;
    for (int i = 0; period && i < period->GetSegmentsCount(); ++i)
        addItem(period->GetSegments(i)->Name(), period->GetSegments(i)->ID());
    setCurrentIndex(0);
    EndUpdate();
}

void TrpsPeriodSegmentsComboBox::PeriodsComboChange()
{
    const TacPeriods* periods = Periods();
    if (!periods || !m_periodsCombo)
        return;
    BeginUpdate();
    // Set directly and not through SetActive, so the default ID is not applied and a new period
    // starts on "all". When inactive, the list is emptied completely, "all" included.
    m_active = periods->Active() && m_periodsCombo->Active();
    if (m_active)
        Refresh();
    else
        clear();
    EndUpdate();
}

// Only the outermost call reports. When SetActive calls Refresh, the inner EndUpdate lowers the
// count from 2 to 1 and stays silent; the outer one reaches 0 and emits.
void TrpsPeriodSegmentsComboBox::EndUpdate()
{
    m_updateCount = std::max(0, m_updateCount - 1);
    // The exchange clears the flag before the signal goes out, so a handler that starts another
    // update begins with a fresh flag.
    if (m_updateCount == 0 && std::exchange(m_changed, false))
        DoChange();
}

void TrpsPeriodSegmentsComboBox::DoChange()
{
    if (m_updateCount > 0) {
        m_changed = true;
        return;
    }
    emit Change(this);
}

// --- TrpsBooksComboBox ---

TrpsBooksComboBox::TrpsBooksComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setEnabled(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit Change(this); });
}

TrpsBooksComboBox::~TrpsBooksComboBox()
{
    // The blocker keeps the refill done by SetActive(false) from emitting Change. m_destroying is
    // set afterwards, since SetActive would otherwise return without unregistering from the model.
    const QSignalBlocker blocker(this);
    SetActive(false);
    m_destroying = true;
}

TacBooks* TrpsBooksComboBox::Books() const
{
    if (m_books)
        return m_books;
    const TacAppCentre* centre = Centre();
    return centre ? centre->GetBooks() : nullptr;
}

void TrpsBooksComboBox::SetBooks(TacBooks* books)
{
    m_books = books;
}

void TrpsBooksComboBox::SetActive(bool active)
{
    if (m_destroying || active == m_active)
        return;
    TacBooks* books = Books();
    // Covers the whole method, so neither the refill nor the choice of the default emits Change.
    const QSignalBlocker blocker(this);
    try {
        m_active = active;
        setEnabled(active);
        if (active) {
            if (books && !books->Active())
                return;
            if (books)
                books->RegisterForMsg(this);
        } else if (books) {
            books->UnregisterForMsg(this);
        }
        // Needed when switching off too: with m_active false it leaves "all" as the only item, and
        // SetID then returns at once.
        Refresh();
        SetID(m_defaultID);
    } catch (const std::exception&) {
        m_active = false;
        setEnabled(false);
    }
}

void TrpsBooksComboBox::SetBookType(int type)
{
    if (type == m_bookType)
        return;
    const TacBooks* books = Books();
    // A type the model does not know turns into -1, and the list stays as it is until the next
    // refill. Without a model any type is accepted.
    if (type != -1 && books && !books->BookTypeExist(type)) {
        m_bookType = -1;
        return;
    }
    m_bookType = type;
    Refresh();
}

void TrpsBooksComboBox::SetIDPeriod(int id)
{
    if (id == m_idPeriod)
        return;
    const TacBooks* books = Books();
    const TacPeriods* periods = books ? books->Periods() : nullptr;
    // -1 passes without a check; any other period has to exist in the model, or the old one stays.
    if (id != -1 && (!periods || !periods->PeriodExist(id)))
        return;
    m_idPeriod = id;
    Refresh();
}

int TrpsBooksComboBox::GetID() const
{
    return ItemID(*this, currentIndex());
}

void TrpsBooksComboBox::SetID(int id)
{
    if (!m_active)
        return;
    if (id <= 0) {
        SelectAll(*this);
        return;
    }
    const int index = findData(id);
    // 0 is the "all" item and -1 means not found; neither is the book asked for.
    if (index <= 0)
        throw ESystemComboBoxError(CannotSetBookText(id));
    setCurrentIndex(index);
}

TacBook* TrpsBooksComboBox::GetBook() const
{
    return ChosenBook(Books(), GetID());
}

QString TrpsBooksComboBox::GetCode() const
{
    return BookCode(GetBook());
}

QString TrpsBooksComboBox::GetDescription() const
{
    return BookDescription(currentIndex(), GetBook());
}

QString TrpsBooksComboBox::GetFilterID() const
{
    return FilterID(GetID());
}

// Resets the choice to "all" without emitting Change, so a new type or period drops the chosen
// book.
void TrpsBooksComboBox::Refresh()
{
    const QSignalBlocker blocker(this);
    clear();
    addItem(AllItemsText(), -1);
    TacBooks* books = Books();
    const TacPeriods* periods = books ? books->Periods() : nullptr;
    const TacPeriod* period = periods ? periods->PeriodByID(m_idPeriod) : nullptr;
    // If one of these conditions fails, "all" remains the only item.
    if (m_active && period && books && books->Active()) {
        for (int i = 0; i < books->GetCount(); ++i) {
            TacBook* book = books->GetItem(i);
            // A book without settings for the period is offered; one switched off there is not.
            if (BookListed(*book, m_bookType, period->ID(), true))
                addItem(book->Code(), book->ID());
        }
    }
    setCurrentIndex(0);
}

void TrpsBooksComboBox::BooksChange(QObject*)
{
    // Taken before the list is rebuilt. If the book is no longer listed, findData gives -1 and no
    // item is chosen. An inactive model needs no more than SetActive(false), which does its own
    // refill.
    const int id = GetID();
    const TacBooks* books = Books();
    if (books && !books->Active()) {
        SetActive(false);
        return;
    }
    const QSignalBlocker blocker(this);
    Refresh();
    if (id != -1)
        setCurrentIndex(findData(id));
}
