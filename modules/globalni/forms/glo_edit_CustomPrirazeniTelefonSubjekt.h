#pragma once

#include "repository/editors/rps_EditForm.h"

#include <memory>

namespace Ui {
class TGloEditCustomPrirazeniTelefonSubjekt;
}

class TGloPhoneAssignmentLists;

// One assignment of a phone number to a subject (a person or a firm) with its type, validity and
// primary flag. Opened for a person or a firm it chooses only the number, opened for a number only
// the subject.
class TGloEditCustomPrirazeniTelefonSubjekt : public TrpsEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditCustomPrirazeniTelefonSubjekt(QObject* owner = nullptr,
                                                               const TVarList* parameters = nullptr,
                                                               const TVarList* internalParameters = nullptr);
    ~TGloEditCustomPrirazeniTelefonSubjekt() override;

    Ui::TGloEditCustomPrirazeniTelefonSubjekt& Form() const { return *m_ui; }
    TGloPhoneAssignmentLists& Lists() const { return *m_lists; }

protected:
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;

private:
    void AfterInit();
    QString Identification() const;

    std::unique_ptr<Ui::TGloEditCustomPrirazeniTelefonSubjekt> m_ui;
    TGloPhoneAssignmentLists* m_lists = nullptr;
};
