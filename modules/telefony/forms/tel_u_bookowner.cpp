/*
 * Works out whose phone book a list shows: the user picked in the combo, the person the window was
 * opened for, or the connected user. BuildCombo fills the combo, and a change of it refreshes the
 * form. OwnerRow turns the choice into a row of the users query, from which PersonId, UserName and
 * PassOwner take their values. The query is read in full on first need, in a transaction of this
 * object's own, and stays open for later calls.
 */
#include "tel_u_bookowner.h"

#include "tel_u_actsforothers.h"

#include "repository/controls/rps_Utils.h"
#include "repository/lists/rps_GridForm.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"
#include "appframe/runtime/ac_VarList.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/Field.h"

#include <QComboBox>
#include <QLabel>
#include <QToolBar>

using kis::Variant;

namespace {

constexpr int ComboWidth = 160;
const QString OwnerParameter = QStringLiteral("ID_OSOBY");

// The company's users (persons with a user name that are no private contacts), the connected one
// marked OWN.
const QString UsersSQL =
    QStringLiteral("select O.ID, F.PLNE_JMENO_TITUL_ZA, "
                   "iif(upper(O.USER_NAME) = upper(CURRENT_USER), 1, 0) as OWN, O.USER_NAME "
                   "from P_GLO_OSOBY_READ(NULL, NULL, NULL, NULL, NULL) O "
                   "left join P_GLO_OSOBY_READ_FULLNAME_ONLY(O.ID) F on 1 = 1 "
                   "where O.USER_NAME is not null and O.VLASTNI = 0 "
                   "order by F.PLNE_JMENO_TITUL_ZA, O.ID");

} // namespace

// The form becomes the QObject parent, so this object ends with it and may keep a plain reference.
// The query is a member and the transaction a child object, so the query is destroyed before the
// transaction it reads in. Nothing is read yet.
TTelBookOwner::TTelBookOwner(TrpsGridForm& form)
    : QObject(&form), m_form(form), m_transaction(new TacTransaction(this)),
      m_users(std::make_unique<TacQuery>())
{
    m_transaction->setObjectName(QStringLiteral("traUsers"));
    // Under read_committed with rec_version Firebird reads the last committed version of a row, so
    // another user's uncommitted change does not hold up the list.
    m_transaction->SetParams({QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("nowait"),
                              QStringLiteral("read_committed"), QStringLiteral("rec_version")});
    m_users->setObjectName(QStringLiteral("qUsers"));
    m_users->SetReadOnly(true);
    m_users->SetSQL(UsersSQL);
}

TTelBookOwner::~TTelBookOwner() = default;

QComboBox* TTelBookOwner::Combo() const
{
    return m_combo;
}

// Logically const although it opens the query, since the const getters come here through OwnerRow.
// An open query returns at once, so users added later do not appear.
void TTelBookOwner::OpenUsers() const
{
    if (m_users->Active())
        return;
    m_users->SetDatabase(m_transaction->DefaultDatabase());
    m_users->SetTransaction(m_transaction);
    if (!m_transaction->InTransaction())
        m_transaction->StartTransaction();
    m_users->Open();
    // The callers walk the rows by index up to RecordCount, so all of them have to be fetched
    // first.
    m_users->FetchAll();
}

void TTelBookOwner::BuildCombo()
{
    try {
        if (!TelActsForOthers(m_form) || m_form.Parameters().Exists(OwnerParameter))
            return;
        try {
            OpenUsers();
        } catch (const std::exception&) {
            // The list goes on without a combo. With no "ID_OSOBY" either, OwnerRow then gives -1
            // and PersonId null, which means the connected user's book.
            acMessageDlg(
                m_form.GetMessage(QStringLiteral("messages.modules.telefony.errors.error_reading_cars")),
                mtError, {mbOK}, 0);
            return;
        }
        const QString caption =
            m_form.GetMessage(QStringLiteral("messages.modules.telefony.menus.captions.users")).remove(u'&');
        QToolBar* bar = m_form.CreateToolBar(caption, dsTop, 1, 7, false, true);
        if (!bar)
            return;
        m_building = true;
        m_combo = new QComboBox(bar);
        m_combo->setObjectName(QStringLiteral("fbcUsers"));
        m_combo->setProperty("category", m_form.GetCategory(QStringLiteral("view")));
        m_combo->setEditable(false);
        m_combo->setFixedWidth(ComboWidth);
        // The first item stands for the connected user and carries 0 instead of a person ID;
        // OwnerRow looks for the row marked OWN when it meets 0.
        m_combo->addItem(
            QStringLiteral("[%1]").arg(m_form.GetMessage(QStringLiteral("messages.captions.own_items"))), 0);
        const kis::data::Field* own = m_users->FindField(QStringLiteral("OWN"));
        // The connected user is skipped because the first item covers him. With rows 7 (OWN 1) and
        // 12 (OWN 0) the combo holds the values 0 and 12.
        for (int row = 0; row < m_users->RecordCount(); ++row)
            if (own && m_users->ValueAt(row, own->FieldNo()).AsInt() != 1)
                m_combo->addItem(ValueAt(row, QStringLiteral("PLNE_JMENO_TITUL_ZA")).AsString(),
                                 ValueAt(row, QStringLiteral("ID")).AsInt());
        m_combo->setCurrentIndex(0);
        AdjustComboBoxWidth(m_combo, ComboWidth);
        auto* label = new QLabel(QStringLiteral("Uživatel: "), bar);
        label->setBuddy(m_combo);
        bar->addWidget(label);
        bar->addWidget(m_combo);
        // Connected after the items and the first choice are set, so filling the combo does not
        // refresh the form.
        connect(m_combo, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_building)
                m_form.RefreshData();
        });
        m_building = false;
    } catch (const std::exception& error) {
        m_building = false;
        acShowDatabaseException(error, m_form.GetMessage(QStringLiteral("messages.errors.cannot_open_data")),
                                &m_form);
    }
}

// Gives null for an unknown field or a row out of range, so a caller may pass the -1 of OwnerRow
// straight in.
Variant TTelBookOwner::ValueAt(int row, const QString& field) const
{
    const kis::data::Field* column = m_users->FindField(field);
    return column && row >= 0 && row < m_users->RecordCount() ? m_users->ValueAt(row, column->FieldNo())
                                                              : Variant::Null();
}

// The combo goes before the "ID_OSOBY" parameter; with neither the answer is -1. A positive value
// is matched with ID, 0 or less with the OWN mark. May throw when the users have to be read first.
int TTelBookOwner::OwnerRow() const
{
    int wanted = 0;
    if (m_combo && m_combo->currentIndex() >= 0)
        wanted = m_combo->currentData().toInt();
    else if (m_form.Parameters().Exists(OwnerParameter))
        wanted = m_form.Parameters().GetValue(OwnerParameter).AsInt();
    else
        return -1;
    if (!m_users->Active()) {
        // Without a person ID it is not worth reading the users: null already means the connected
        // user's book.
        if (wanted <= 0)
            return -1;
        OpenUsers();
    }
    for (int row = 0; row < m_users->RecordCount(); ++row) {
        const bool match = wanted > 0 ? ValueAt(row, QStringLiteral("ID")).AsInt() == wanted
                                      : ValueAt(row, QStringLiteral("OWN")).AsInt() == 1;
        if (match)
            return row;
    }
    return -1;
}

Variant TTelBookOwner::PersonId() const
{
    const int row = OwnerRow();
    if (row >= 0)
        return ValueAt(row, QStringLiteral("ID"));
    // A person who is no user still names his book for the editors.
    if (!m_combo && m_form.Parameters().Exists(OwnerParameter))
        return m_form.Parameters().GetValue(OwnerParameter);
    return Variant::Null();
}

// Unlike PersonId this has no fallback to the parameter: a person who is not among the users has
// an ID here but a null name.
Variant TTelBookOwner::UserName() const
{
    return ValueAt(OwnerRow(), QStringLiteral("USER_NAME"));
}

// Leaves the parameters as they are when no person is known or the users cannot be read; the error
// is shown here and does not reach the caller.
void TTelBookOwner::PassOwner(TVarList& parameters) const
{
    try {
        const Variant person = PersonId();
        if (!person.IsEmptyOrNull())
            parameters.PutValue(OwnerParameter, person);
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), &m_form);
    }
}
