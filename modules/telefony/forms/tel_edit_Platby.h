#pragma once

#include "repository/editors/rps_DocEditForm.h"

class QAction;
class TGloLookupList;
class TrpsDBGridLookup;

// A payment of a payer for his calls in a date range: a document numbered in a book and period,
// with record states. Its amounts are the database's; the user has them computed again here
// while the payment is open, and opens the calls it counts in the call overview.
class TTelEditPlatby : public TrpsDocEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelEditPlatby(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr);

    QAction* actOpenPrehled() const { return m_actOpenPrehled; }
    QAction* actPrepocetPlatby() const { return m_actPrepocetPlatby; }

    // Opens the call overview on the payer and date range of the payment (and the payment itself
    // once it is saved).
    void OpenPrehled();
    // Computes the saved payment's counts and amounts again and shows them.
    void PrepocetPlatby();

protected:
    void BuildMenu() override;
    void BuildToolbars() override;
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;
    void DoOnStateFieldChange(kis::data::Field& field) override;
    void DoMainDataSourceDataChange() override;
    void DoMainDataSourceStateChange() override;

private:
    void BuildControls();
    void FormAfterInit();
    void UpdateFunctionActions();
    // From the first state on a payment needs its date range.
    void RequireDateRange(kis::data::DataSet& dataSet) const;
    bool CanRecalculate() const;

    TGloLookupList* m_payers;
    TrpsDBGridLookup* m_payerLookup = nullptr;
    QAction* m_actOpenPrehled;
    QAction* m_actPrepocetPlatby;
    bool m_canOpenPrehled = false;
};
