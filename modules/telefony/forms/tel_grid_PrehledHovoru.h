#pragma once

#include "repository/lists/rps_ExtGridForm.h"

#include "ui/Grid.h"

#include <QPointer>

#include <vector>

class QCheckBox;
class QPushButton;
class QTabBar;
class TacQuery;

namespace kis::data {
class DataSetModel;
}

namespace kis::ui {
class DateEdit;
class LookupCombo;
} // namespace kis::ui

// The recalculated calls: filtered by period, payment, payer, subject, operator and time interval;
// the billing corrected by hand (paid by the firm or by the worker), PBX calls paired with the
// same calls of an operator's statement. An ordinary user sees his own calls and those of the
// subjects he pays for; the administrator view ("AdminMode" 1, by default bit 32 of the module's
// rights) shows every call.
class TTelGridPrehledHovoru : public TrpsExtGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelGridPrehledHovoru(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
    ~TTelGridPrehledHovoru() override;

    kis::ui::DateEdit* dedDAtumOd() const { return m_datumOd; }
    kis::ui::DateEdit* dedDatumDo() const { return m_datumDo; }
    kis::ui::LookupCombo* lcbxPlatba() const { return m_platba; }
    kis::ui::LookupCombo* lcbxPlatce() const { return m_platce; }
    kis::ui::LookupCombo* lcbxSubjekt() const { return m_subjekt; }
    kis::ui::LookupCombo* lcbxOperator() const { return m_operator; }
    kis::ui::LookupCombo* lcbxCasovyInterval() const { return m_interval; }
    QCheckBox* chbxSoukrome() const { return m_soukrome; }
    bool AdminMode() const { return m_adminMode; }
    // The grid's views: 0 the table (GridTV), 1 the bands by calling and called number (GridTVBanded).
    QTabBar* tabGridViews() const { return m_views; }
    void ShowView(int view);

    void FilterDataset() override;
    bool OnNewRecordUpdate() override { return false; }
    bool OnOpenRecordUpdate() override { return false; }
    bool OnEditRecordUpdate() override { return false; }
    bool OnDeleteRecordUpdate() override { return false; }

    // Payment type 0 (the firm pays) or 1 (the worker pays) on the selected calls: all or none.
    void SetTypUhrady(int type);
    // Pairs the two selected calls: one of an operator's statement, one of a PBX.
    void Sparovat();
    void ZrusitParovani();
    void PrejdiNaSparovanyHovor();
    // Re-reads the list and the filter's lists.
    void PrenacistData();

    QAction *actSetTypUhradyFirma, *actSetTypUhradySubjekt, *actSparovat, *actZrusitParovani,
        *actPrejdiNaSparovanyHovor, *actPrenacistData;

protected:
    void AfterBuildUserInterface() override;
    void AfterLoadFormSettings() override;
    void LoadFormSettings() override;
    void SaveFormSettings() override;
    void BuildMenu() override;
    void BuildToolbars() override;
    using TrpsExtGridForm::SaveItemsToDefaultTemplate;
    void SaveItemsToDefaultTemplate() override;

private:
    void CreateFilterPanel();
    void CreateLookups();
    void CreateActions();
    void HighlightChangedCalls();
    static std::vector<kis::ui::Grid::Band> GridTVBanded();
    void ApplyOpenParameters();
    void DecideAdminMode();
    void RestrictToUser();
    void OpenLookups();
    // The filters' lists read again, the failure told.
    void ReopenLookups();
    void PayerChanged();
    void UpdateFunctionActions();
    // The keys of the selected calls in the order of the current view.
    std::vector<int> SelectedCallKeys() const;
    void RunForCalls(const QString& sql,
                     const std::vector<std::vector<std::pair<QString, kis::Variant>>>& calls);
    TacQuery* NewLookupQuery(const QString& name, const QString& sql);

    kis::ui::DateEdit* m_datumOd = nullptr;
    kis::ui::DateEdit* m_datumDo = nullptr;
    kis::ui::LookupCombo* m_platba = nullptr;
    kis::ui::LookupCombo* m_platce = nullptr;
    kis::ui::LookupCombo* m_subjekt = nullptr;
    kis::ui::LookupCombo* m_operator = nullptr;
    kis::ui::LookupCombo* m_interval = nullptr;
    QCheckBox* m_soukrome = nullptr;
    QPushButton* m_prenacist = nullptr;
    QTabBar* m_views = nullptr;
    QByteArray m_tableLayout;
    TacQuery *m_qPlatby = nullptr, *m_qPlatci = nullptr, *m_qSubjekty = nullptr, *m_qOperatori = nullptr,
             *m_qCasoveIntervaly = nullptr, *m_qOmezeniOstHovoru = nullptr;
    std::vector<TacQuery*> m_lookupOrder;
    std::vector<QAction*> m_functions;
    std::vector<QAction*> m_reports;
    bool m_adminMode = false;
    bool m_initialising = true;
};
