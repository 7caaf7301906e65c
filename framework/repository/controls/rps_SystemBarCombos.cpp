/*
 * Fills and drives the tool-bar drop-down lists that offer periods, the segments of a period and
 * document books, read from shared models. The common base builds the caption and the list and
 * turns an index change into a call of Change. A period item passes a new choice on to the segment
 * items linked to it, which then list that period's segments. Item 0 means "all" and carries ID
 * -1, so a real choice has an index above 0. Refills run under a signal blocker or the
 * m_refreshing flag, so they are not taken for a choice. SetActive does the first fill, so the
 * model or link has to be set before it.
 */
#include "rps_SystemBarCombos.h"

#include "rps_SelectorItems.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_CentreLink.h"
#include "appframe/models/ac_Books.h"
#include "appframe/models/ac_Periods.h"

#include "ui/Mnemonics.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QSignalBlocker>

using namespace rps::selectors;

namespace {

// The tool bars say "all" in a word of their own, whatever the message texts say.
const QString AllText = QStringLiteral("Vše");

} // namespace

// --- TrpsSystemBarComboBox ---

TrpsSystemBarComboBox::TrpsSystemBarComboBox(QObject* parent) : TrpsCustomBarItem(parent)
{
    auto* box = new QWidget; // owned by the action as its default widget
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 0, 4, 0);
    auto* caption = new QLabel(box);
    auto* combo = new QComboBox(box);
    // As the caption's buddy, the list gets the focus when the caption's Alt letter is pressed.
    caption->setBuddy(combo);
    caption->hide();
    layout->addWidget(caption);
    layout->addWidget(combo);
    combo->setEditable(false);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Keeps room for 12 characters, so the box does not shrink to the width of "Vše" while that is
    // its only item.
    combo->setMinimumContentsLength(12);
    m_combo = combo;
    setDefaultWidget(box);
    // The item's caption, when it has one, stands before its list; the Alt letter the window gave
    // it stays while the caption does.
    connect(this, &QAction::changed, caption, [this, caption] {
        // QAction::changed also fires for enabling and other properties, so the texts are compared
        // before copying; otherwise a mere SetEnabledState would overwrite the label.
        if (kis::ui::PlainCaption(caption->text()) != kis::ui::PlainCaption(text()))
            caption->setText(text());
        caption->setVisible(!text().isEmpty());
    });
    // Change is virtual, so a derived class can put its own steps ahead of OnChange. An index set
    // in code comes this way too, unless the combo's signals are blocked.
    connect(combo, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_destroying)
            Change();
    });
    SetEnabledState(false);
}

TrpsSystemBarComboBox::~TrpsSystemBarComboBox() = default;

int TrpsSystemBarComboBox::ItemIndex() const
{
    // m_combo is a guarded pointer that turns null when the widget is deleted, hence this check
    // here and in the other methods. Qt gives the same -1 for a list with nothing chosen.
    return m_combo ? m_combo->currentIndex() : -1;
}

// A new index ends in Change through the combo's signal, so a caller that wants no report blocks
// the combo first. Setting the index already chosen reports nothing.
void TrpsSystemBarComboBox::SetItemIndex(int index)
{
    if (m_combo)
        m_combo->setCurrentIndex(index);
}

int TrpsSystemBarComboBox::GetID() const
{
    return m_combo ? ItemID(*m_combo, m_combo->currentIndex()) : -1;
}

void TrpsSystemBarComboBox::Change()
{
    DoChange();
}

void TrpsSystemBarComboBox::DoChange()
{
    if (OnChange)
        OnChange(this);
}

void TrpsSystemBarComboBox::DoItemsChange()
{
    if (OnItemsChange)
        OnItemsChange(this);
}

// clear() takes the index to -1 and the first item added becomes current, two index changes that
// the blocker hides. Afterwards "all" is chosen at index 0.
void TrpsSystemBarComboBox::ClearToAll()
{
    if (!m_combo)
        return;
    const QSignalBlocker blocker(m_combo);
    m_combo->clear();
    m_combo->addItem(AllText, -1);
}

// The ID is stored as the item's user data, where IndexOfID finds it again.
void TrpsSystemBarComboBox::AddItem(const QString& text, int id)
{
    const QSignalBlocker blocker(m_combo);
    m_combo->addItem(text, id);
}

// With "Vše" and the periods 7 and 9 listed, 9 gives 2, -1 gives 0 and an unlisted 5 gives -1.
// Callers test for an index above 0, which rules out both "not found" and "all".
int TrpsSystemBarComboBox::IndexOfID(int id) const
{
    return m_combo ? m_combo->findData(id) : -1;
}

void TrpsSystemBarComboBox::SelectAll()
{
    // The qualified name is needed: a plain SelectAll would find this member, which takes no
    // argument.
    if (m_combo)
        rps::selectors::SelectAll(*m_combo);
}

// Leaves m_active alone; the caller has to keep the two in step.
void TrpsSystemBarComboBox::SetEnabledState(bool enabled)
{
    setEnabled(enabled);
    if (m_combo)
        m_combo->setEnabled(enabled);
}

// --- TrpsPeriodsBarComboBox ---

TrpsPeriodsBarComboBox::TrpsPeriodsBarComboBox(QObject* parent) : TrpsSystemBarComboBox(parent) {}

// SetPeriodsBarCombo(nullptr) calls back into SegmentsComboRemove, so the loop walks the copy made
// by LiveSegments and not the member that is being altered.
TrpsPeriodsBarComboBox::~TrpsPeriodsBarComboBox()
{
    m_destroying = true;
    if (m_periods)
        m_periods->UnregisterForMsg(this);
    for (TrpsPeriodSegmentsBarComboBox* combo : LiveSegments())
        combo->SetPeriodsBarCombo(nullptr);
}

TacPeriods* TrpsPeriodsBarComboBox::Periods() const
{
    return m_periods;
}

void TrpsPeriodsBarComboBox::SetPeriods(TacPeriods* periods)
{
    m_periods = periods;
}

// Leaves out linked items that have been deleted, whose guarded pointers are null. Because the
// result is a copy, callers can loop over it while links are added or removed.
QList<TrpsPeriodSegmentsBarComboBox*> TrpsPeriodsBarComboBox::LiveSegments() const
{
    QList<TrpsPeriodSegmentsBarComboBox*> live;
    for (const QPointer<TrpsPeriodSegmentsBarComboBox>& combo : m_segmentCombos)
        if (combo)
            live << combo.data();
    return live;
}

// Without an active model the item ends up inactive whatever was asked for. Otherwise m_active is
// set before Refresh and SetID, because both return at once while it is false. Switching off
// therefore leaves the old list in place, only disabled.
void TrpsPeriodsBarComboBox::SetActive(bool active)
{
    if (m_destroying || active == m_active)
        return;
    {
        // Holds Change back while the default is chosen, so switching on causes no OnChange. The
        // rollback inside Refresh nests in this one: it restores true, and the flag gets its old
        // value back only at the end of this block.
        const QScopedValueRollback refreshing(m_refreshing, true);
        try {
            if (!m_periods || !m_periods->Active()) {
                m_active = false;
            } else {
                m_active = active;
                Refresh();
                SetID(m_defaultID);
                if (active)
                    m_periods->RegisterForMsg(this);
                else
                    m_periods->UnregisterForMsg(this);
            }
        } catch (const std::exception& error) {
            ShowError(error, this);
        }
    }
    SetEnabledState(m_active);
    // The segment items come last because they read this item's chosen period while filling their
    // own lists.
    for (TrpsPeriodSegmentsBarComboBox* combo : LiveSegments()) {
        combo->SetActive(m_active);
        combo->SetEnabledState(m_active && GetID() != -1);
    }
}

void TrpsPeriodsBarComboBox::SetID(int id)
{
    if (!m_active || !Combo())
        return;
    try {
        if (id > 0 && m_periods && m_periods->Active() && m_periods->PeriodExist(id)) {
            // A period the model knows but the list lacks gives -1 here, and the current choice
            // stays as it is.
            const int index = IndexOfID(id);
            if (index > 0)
                SetItemIndex(index);
        } else {
            SelectAll();
        }
    } catch (const std::exception& error) {
        ShowError(error, this);
        SelectAll();
    }
}

TacPeriod* TrpsPeriodsBarComboBox::GetPeriod() const
{
    const int id = GetID();
    return m_periods && m_periods->Active() && id != -1 ? m_periods->PeriodByID(id) : nullptr;
}

QDate TrpsPeriodsBarComboBox::GetDateFrom() const
{
    const TacPeriod* period = m_active ? GetPeriod() : nullptr;
    return period ? period->DateFrom() : QDate();
}

QDate TrpsPeriodsBarComboBox::GetDateTo() const
{
    const TacPeriod* period = GetPeriod();
    return period ? period->DateTo() : QDate();
}

// Puts the earlier choice back by ID, since positions can shift: if period 7 stood at index 1 and
// another now precedes it, SetID finds it at 2. A period gone from the model falls back to "all".
// OnChange is called in neither case; OnItemsChange is the only report.
void TrpsPeriodsBarComboBox::Refresh()
{
    if (!m_active || !Combo())
        return;
    const int id = GetID();
    {
        const QScopedValueRollback refreshing(m_refreshing, true);
        {
            const QSignalBlocker blocker(Combo());
            Combo()->clear();
        }
        if (m_periods && m_periods->Active()) {
            ClearToAll();
            for (int i = 0; i < m_periods->GetCount(); ++i)
                AddItem(m_periods->GetItems(i)->Name(), m_periods->GetItems(i)->ID());
        }
        try {
            // If SetID had to fall back to "all", GetPeriod gives null and the active segment
            // lists shrink to "all" as well. When "all" was chosen before the refill, they are not
            // touched.
            if (id != -1) {
                SetID(id);
                for (TrpsPeriodSegmentsBarComboBox* combo : LiveSegments())
                    combo->Refresh();
            }
        } catch (const std::exception& error) {
            ShowError(error, this);
        }
    }
    // Runs after the inner guard has ended, so a handler that picks another period during a refill
    // sent by the model is reported as a choice. During SetActive the outer guard still holds that
    // back.
    DoItemsChange();
}

void TrpsPeriodsBarComboBox::OnPeriodsChange(QObject*)
{
    if (m_periods && m_periods->Active())
        Refresh();
    else
        SetActive(false);
}

void TrpsPeriodsBarComboBox::PeriodsDeactivate(QObject*)
{
    SetActive(false);
}

// The segment lists are refilled before DoChange, so an OnChange handler of the period item
// already finds the new period's segments. Each segment item's own OnChange follows, called
// directly because its refill ran with signals blocked. An exception that gets here from the
// refill stops both.
void TrpsPeriodsBarComboBox::Change()
{
    if (m_destroying || m_refreshing)
        return;
    const QList<TrpsPeriodSegmentsBarComboBox*> segments = LiveSegments();
    try {
        for (TrpsPeriodSegmentsBarComboBox* combo : segments)
            combo->PeriodsComboChange();
    } catch (const std::exception& error) {
        ShowError(error, this);
        return;
    }
    DoChange();
    const bool periodChosen = GetID() != -1;
    for (TrpsPeriodSegmentsBarComboBox* combo : segments) {
        // Without a period the segment goes back to "all" silently; the DoChange below then
        // reports it once.
        if (!periodChosen) {
            const QSignalBlocker blocker(combo->Combo());
            combo->SetItemIndex(0);
        }
        combo->SetEnabledState(combo->Active() && periodChosen);
        combo->DoChange();
    }
}

// Linking twice keeps one entry, so a segment item is not told twice of the same choice.
void TrpsPeriodsBarComboBox::SegmentsComboAdd(TrpsPeriodSegmentsBarComboBox* combo)
{
    if (!m_segmentCombos.contains(combo))
        m_segmentCombos.append(combo);
}

void TrpsPeriodsBarComboBox::SegmentsComboRemove(TrpsPeriodSegmentsBarComboBox* combo)
{
    m_segmentCombos.removeAll(combo);
}

// --- TrpsPeriodSegmentsBarComboBox ---

TrpsPeriodSegmentsBarComboBox::TrpsPeriodSegmentsBarComboBox(QObject* parent) : TrpsSystemBarComboBox(parent)
{}

TrpsPeriodSegmentsBarComboBox::~TrpsPeriodSegmentsBarComboBox()
{
    // With the flag set first, unlinking skips the refill and just takes this item out of the
    // period item's list.
    m_destroying = true;
    SetPeriodsBarCombo(nullptr);
}

TacPeriods* TrpsPeriodSegmentsBarComboBox::Periods() const
{
    if (m_periods)
        return m_periods;
    return m_periodsCombo ? m_periodsCombo->Periods() : nullptr;
}

void TrpsPeriodSegmentsBarComboBox::SetPeriods(TacPeriods* periods)
{
    m_periods = periods;
}

// The old link is taken back before the new one is stored, so the item stands in one period item's
// list at a time. SetEnabledState comes last because SetActive here does not touch the enabled
// state.
void TrpsPeriodSegmentsBarComboBox::SetPeriodsBarCombo(TrpsPeriodsBarComboBox* combo)
{
    if (combo == m_periodsCombo)
        return;
    if (m_periodsCombo)
        m_periodsCombo->SegmentsComboRemove(this);
    m_periodsCombo = combo;
    if (!combo) {
        m_active = false;
        if (!m_destroying) {
            ClearToAll();
            SetEnabledState(false);
        }
        return;
    }
    combo->SegmentsComboAdd(this);
    SetActive(combo->Active());
    SetEnabledState(m_active && combo->GetID() != -1);
}

void TrpsPeriodSegmentsBarComboBox::SetActive(bool active)
{
    if (m_destroying || active == m_active)
        return;
    const TacPeriods* periods = Periods();
    // Switched off first, so that the return below leaves the item inactive.
    m_active = false;
    if (!periods || !periods->Active())
        return;
    try {
        m_active = active;
        const QSignalBlocker blocker(Combo());
        Refresh();
        SetID(m_defaultID);
    } catch (const std::exception& error) {
        m_active = false;
        ShowError(error, this);
    }
}

int TrpsPeriodSegmentsBarComboBox::GetID() const
{
    return m_active ? TrpsSystemBarComboBox::GetID() : -1;
}

void TrpsPeriodSegmentsBarComboBox::SetID(int id)
{
    if (!m_active)
        return;
    try {
        const TacPeriods* periods = Periods();
        if (id > 0 && periods && periods->Active() && periods->GetPeriodsSegments()->SegmentExist(id)) {
            // Existence is checked over the segments of the whole model, but the list holds those
            // of the chosen period. A segment of another period gives -1 here and leaves the
            // choice alone.
            const int index = IndexOfID(id);
            if (index > 0)
                SetItemIndex(index);
        } else {
            SelectAll();
        }
    } catch (const std::exception& error) {
        ShowError(error, this);
        SelectAll();
    }
}

TacPeriodSegment* TrpsPeriodSegmentsBarComboBox::GetPeriodSegment() const
{
    const TacPeriods* periods = Periods();
    const int id = GetID();
    return periods && periods->Active() && id != -1 ? periods->GetPeriodsSegments()->GetItemsByID(id)
                                                    : nullptr;
}

QDate TrpsPeriodSegmentsBarComboBox::GetDateFrom() const
{
    const TacPeriodSegment* segment = GetPeriodSegment();
    return segment ? segment->DateFrom() : QDate();
}

QDate TrpsPeriodSegmentsBarComboBox::GetDateTo() const
{
    const TacPeriodSegment* segment = GetPeriodSegment();
    return segment ? segment->DateTo() : QDate();
}

QString TrpsPeriodSegmentsBarComboBox::GetGroup() const
{
    const TacPeriodSegment* segment = GetPeriodSegment();
    return segment ? segment->Group() : QString();
}

// Unlike the period item, this one drops the earlier choice and ends on "all". OnItemsChange
// follows even when the fill failed partway.
void TrpsPeriodSegmentsBarComboBox::Refresh()
{
    if (!m_active || !Combo())
        return;
    try {
        {
            const QSignalBlocker blocker(Combo());
            Combo()->clear();
        }
        if (!m_periodsCombo) {
            // SetActive clears m_active before it calls Refresh again, so the nested call returns
            // at once.
            SetActive(false);
            return;
        }
        if (const TacPeriods* periods = Periods(); periods && periods->Active())
            ClearToAll();
        const TacPeriod* period = m_periodsCombo->GetPeriod();
        for (int i = 0; period && i < period->GetSegmentsCount(); ++i)
            AddItem(period->GetSegments(i)->Name(), period->GetSegments(i)->ID());
        const QSignalBlocker blocker(Combo());
        SelectAll();
    } catch (const std::exception& error) {
        ShowError(error, this);
    }
    DoItemsChange();
}

void TrpsPeriodSegmentsBarComboBox::PeriodsComboChange()
{
    const TacPeriods* periods = Periods();
    if (!periods || !m_periodsCombo)
        return;
    // The state is taken from the model and the linked item directly and not through SetActive, so
    // DefaultID is not applied: a newly chosen period starts on "all".
    m_active = periods->Active() && m_periodsCombo->Active();
    if (!m_active)
        return;
    Refresh();
    // An OnItemsChange handler may have picked a segment during Refresh; this puts "all" back
    // without a report.
    if (m_periodsCombo->GetID() != -1) {
        const QSignalBlocker blocker(Combo());
        SelectAll();
    }
}

// --- TrpsBooksBarComboBox ---

TrpsBooksBarComboBox::TrpsBooksBarComboBox(QObject* parent) : TrpsSystemBarComboBox(parent) {}

TrpsBooksBarComboBox::~TrpsBooksBarComboBox()
{
    // Has to come before the flag: SetActive returns at once when m_destroying is set, and the
    // item would stay registered with the model.
    SetActive(false);
    m_destroying = true;
}

TacBooks* TrpsBooksBarComboBox::Books() const
{
    if (m_books)
        return m_books;
    const TacAppCentre* centre = Centre();
    return centre ? centre->GetBooks() : nullptr;
}

void TrpsBooksBarComboBox::SetBooks(TacBooks* books)
{
    m_books = books;
}

void TrpsBooksBarComboBox::SetActive(bool active)
{
    if (m_destroying || active == m_active)
        return;
    TacBooks* books = Books();
    if (!books) {
        m_active = false;
        SetEnabledState(false);
        return;
    }
    // A DefaultID that is not listed makes SetID throw. The item then ends up switched off, and as
    // registering comes last, it has not been registered.
    try {
        m_active = active;
        SetEnabledState(active);
        const QSignalBlocker blocker(Combo());
        Refresh();
        // Two items are "all" and a single book at index 1, which is chosen whatever DefaultID
        // says. With three or more, DefaultID decides.
        if (Combo()->count() == 2)
            SetItemIndex(1);
        else
            SetID(m_defaultID);
        if (!active)
            books->UnregisterForMsg(this);
        else if (books->Active())
            books->RegisterForMsg(this);
    } catch (const std::exception& error) {
        ShowError(error, this);
        m_active = false;
        SetEnabledState(false);
    }
}

void TrpsBooksBarComboBox::SetBookType(int type)
{
    if (type == m_bookType)
        return;
    const TacBooks* books = Books();
    // -1 needs no model. Any other type has to be known to one, so without a model the old type
    // stays.
    if (type != -1 && (!books || !books->BookTypeExist(type)))
        return;
    m_bookType = type;
    Refresh();
}

void TrpsBooksBarComboBox::SetIDPeriod(int id)
{
    if (id == m_idPeriod)
        return;
    const TacBooks* books = Books();
    const TacPeriods* periods = books ? books->Periods() : nullptr;
    if (id != -1 && (!periods || !periods->PeriodExist(id)))
        return;
    m_idPeriod = id;
    Refresh();
}

void TrpsBooksBarComboBox::SetID(int id)
{
    if (!m_active)
        return;
    if (id <= 0) {
        SelectAll();
        return;
    }
    const int index = IndexOfID(id);
    // Both -1 (not found) and 0 ("all") count as failure. The period and segment items keep their
    // choice in such a case instead of throwing.
    if (index <= 0)
        throw ESystemBarComboBoxError(CannotSetBookText(id));
    SetItemIndex(index);
}

TacBook* TrpsBooksBarComboBox::GetBook() const
{
    return ChosenBook(Books(), GetID());
}

QString TrpsBooksBarComboBox::GetCode() const
{
    return BookCode(GetBook());
}

QString TrpsBooksBarComboBox::GetDescription() const
{
    return BookDescription(ItemIndex(), GetBook());
}

QString TrpsBooksBarComboBox::GetFilterID() const
{
    return FilterID(GetID());
}

void TrpsBooksBarComboBox::Refresh()
{
    if (!Combo())
        return;
    // An inactive list is emptied completely, "all" included, and OnItemsChange is not called.
    if (!m_active) {
        const QSignalBlocker blocker(Combo());
        Combo()->clear();
        return;
    }
    const int id = GetID();
    ClearToAll();
    TacBooks* books = Books();
    const TacPeriods* periods = books ? books->Periods() : nullptr;
    const TacPeriod* period = periods ? periods->PeriodByID(m_idPeriod) : nullptr;
    if (period && books->Active()) {
        for (int i = 0; i < books->GetCount(); ++i) {
            TacBook* book = books->GetItem(i);
            // A book without settings for the period is not offered in the tool bar.
            if (BookListed(*book, m_bookType, period->ID(), false))
                AddItem(book->Code(), book->ID());
        }
    }
    // This blocker lasts to the end of the method and so covers OnItemsChange too. Neither a fall
    // back to "all" nor a book picked by that handler is reported through OnChange.
    const QSignalBlocker blocker(Combo());
    SelectAll();
    // The list is checked first because SetID throws for an unlisted book. If book 12 drops out
    // after a change of type, "all" stays chosen.
    if (id != -1 && IndexOfID(id) > 0) {
        try {
            SetID(id);
        } catch (const std::exception& error) {
            ShowError(error, this);
        }
    }
    DoItemsChange();
}

void TrpsBooksBarComboBox::BooksChange(QObject*)
{
    // Read first, because SetActive and Refresh both replace the list it comes from.
    const int id = GetID();
    if (const TacBooks* books = Books(); books && !books->Active())
        SetActive(false);
    Refresh();
    SetID(id);
}
