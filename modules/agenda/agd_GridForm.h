#pragma once

#include "agd_Register.h"

#include "repository/lists/rps_DocGridForm.h"
#include "repository/lists/rps_GridForm.h"

#include <QPointer>

class QComboBox;

// The list of an agenda register: its procedure, columns, sorting, editor and tag from the
// register's description, and a tool bar combo for each of its filters.
class TAgdGridForm : public TrpsGridForm
{
    Q_OBJECT
public:
    TAgdGridForm(const TAgdRegister& description, QObject* owner, const TVarList* parameters,
                 const TVarList* internalParameters);

    const TAgdRegister& Description() const { return m_description; }
    // The filter's combo (by its name); none when the list has no such filter.
    QComboBox* FilterCombo(const QString& name) const;

protected:
    void BuildToolbars() override;
    void FilterDataset() override;

private:
    void FillFilter(QComboBox& combo, const TAgdListFilter& filter);
    kis::Variant FilterKey(int index) const;

    const TAgdRegister& m_description;
    std::vector<QPointer<QComboBox>> m_filterCombos;
};

// Sets a list up from a register's description: caption, tag, procedure, columns, table, delete
// procedure, editor and sorting.
void AgdSetUpList(TrpsGridForm& form, const TAgdRegister& description);
// Sets the list procedure's parameters nothing set to null; false when the list reads another data
// set.
bool AgdClearUnsetParameters(TrpsGridForm& form);
// A list opened with "EDITEDRECORDS" (one ID, IDs joined by "," or ";", or an array of them) shows
// exactly those records: they are stored as a server-side selection whose number goes to the
// procedure's AID_SELECTION; true then. Without them AID_SELECTION stays null.
bool AgdApplyEditedRecords(TrpsGridForm& form);

// The list of a register's documents numbered in books, with periods and record states.
class TAgdDocGridForm : public TrpsDocGridForm
{
    Q_OBJECT
public:
    TAgdDocGridForm(const TAgdRegister& description, QObject* owner, const TVarList* parameters,
                    const TVarList* internalParameters);

    const TAgdRegister& Description() const { return m_description; }

protected:
    void FilterDataset() override;

private:
    const TAgdRegister& m_description;
};
