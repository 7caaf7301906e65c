#pragma once

#include "glo_u_detail.h"

#include <QObject>

#include <memory>

class TGloLookupList;
class TrpsEditForm;
class TrpsMDEditForm;

namespace Ui {
class TGloEditCustomPrirazeniTelefonSubjekt;
}
namespace kis::data {
class DataSet;
}

// The lists an assignment of a phone number to a subject chooses from: the subjects, the company's
// numbers and the phone types, shown in the assignment's controls.
class TGloPhoneAssignmentLists : public QObject
{
    Q_OBJECT
public:
    TGloPhoneAssignmentLists(TrpsEditForm& form, Ui::TGloEditCustomPrirazeniTelefonSubjekt& controls);

    TGloLookupList& Subjects() const { return *m_subjects; }
    TGloLookupList& Numbers() const { return *m_numbers; }
    TGloLookupList& Types() const { return *m_types; }
    // Reads the three lists; throws when the database refuses.
    void Open();
    // A new assignment is of the type "firemní" unless it has a type already; primary when asked.
    void PresetNewRow(kis::data::DataSet& row, bool primary);

private:
    TGloLookupList* m_subjects;
    TGloLookupList* m_numbers;
    TGloLookupList* m_types;
};

// The phone numbers of a person or a firm as a detail of its editor: edited in place beside their
// grid (the subject is the editor's own) or each in the assignment editor. A new number is primary
// and of the type "firemní"; the list that opened the editor is told when an assignment changes.
class TGloSubjectPhones : public QObject
{
    Q_OBJECT
public:
    // owner: "FIRMY" or "OSOBY".
    TGloSubjectPhones(TrpsMDEditForm& form, const QString& owner, const QString& name);
    ~TGloSubjectPhones() override;

    const TGloDetailParts& Parts() const { return m_parts; }
    TGloPhoneAssignmentLists& Lists() const { return *m_lists; }
    void Open() { m_lists->Open(); }

private:
    TrpsMDEditForm& m_form;
    std::unique_ptr<Ui::TGloEditCustomPrirazeniTelefonSubjekt> m_panel;
    TGloPhoneAssignmentLists* m_lists = nullptr;
    TGloDetailParts m_parts;
};
