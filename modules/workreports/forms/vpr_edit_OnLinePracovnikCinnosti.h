#pragma once

#include "vpr_Registers.h"

#include <memory>

namespace Ui {
class TVprEditOnLinePracovnikCinnosti;
}

// One timed activity of the worker the on-line window hands over ("AID_PRACOVNIKA"): its day,
// description and unit, which a chosen favourite fills in.
class TVprEditOnLinePracovnikCinnosti : public TVprEditRegister
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprEditOnLinePracovnikCinnosti(QObject* owner = nullptr,
                                                         const TVarList* parameters = nullptr,
                                                         const TVarList* internalParameters = nullptr);
    ~TVprEditOnLinePracovnikCinnosti() override;
    Ui::TVprEditOnLinePracovnikCinnosti& Form() const { return *m_ui; }

protected:
    bool MainDataOpen(const QStringList& records) override;
    void OpenLookups() override;
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;

private:
    // Copies the favourite's description and unit into the activity being written.
    void FavouriteChosen(const QVariant& id);
    kis::Variant Worker();

    std::unique_ptr<Ui::TVprEditOnLinePracovnikCinnosti> m_ui;
    TGloLookupList* m_favourites;
};
