#pragma once

#include "core/Variant.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TVprEditStopky;
}

class QAction;
class TacTransaction;

// What the time clock window asks of the editor before each showing.
struct TVprEditStopkySettings
{
    // 0: a new activity, 1: edit the activity, 2: look at it read-only.
    int EditMode = 0;
    kis::Variant ID;
};

// "Činnost": a timed activity of the logged-in worker, new or one that does not run, with its
// description, unit and unit item, or one taken from the worker's favourites. It never deletes;
// the time clock window hears of a save through STOPKY_REFRESH.
class TVprEditStopky : public QDialog
{
    Q_OBJECT
public:
    explicit TVprEditStopky(QWidget* parent = nullptr);
    ~TVprEditStopky() override;

    Ui::TVprEditStopky& Form() const { return *m_ui; }
    TVprEditStopkySettings recSettings;
    QAction *actNewRecord, *actSaveRecord, *actDeleteRecord, *actRefresh;

    // Saves a new or changed row; true when nothing is left to save.
    bool Save();
    bool Modified() const { return m_modified; }

    int exec() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Load();
    void NewRecord();
    void FavouriteChosen(int index);
    void UnitChosen();
    void FillItems(const kis::Variant& unit);
    // The row's unit and item, shown in their combos when these offer them.
    void ShowUnitAndItem(const kis::Variant& unit, const kis::Variant& item);
    void SetModified();
    void UpdateActions();
    void ReadPosition();
    void WritePosition() const;
    static kis::Variant ComboValue(const class QComboBox* combo);
    static void SelectValue(class QComboBox* combo, const kis::Variant& value);

    std::unique_ptr<Ui::TVprEditStopky> m_ui;
    std::unique_ptr<TacTransaction> m_traMain;
    kis::Variant m_id;
    kis::Variant m_date;
    kis::Variant m_status;
    kis::Variant m_unit;
    kis::Variant m_item;
    kis::Variant m_itemsUnit;
    bool m_inserting = false;
    bool m_modified = false;
    bool m_loading = false;
    bool m_open = false;
};
