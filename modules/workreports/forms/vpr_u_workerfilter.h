#pragma once

#include "repository/forms/rps_BarManager.h"

#include "core/Variant.h"

#include <QComboBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class TacTransaction;
class TrpsGridForm;
class TrpsMenuForm;
class TVarList;

namespace kis::data {
class Param;
}

// A tool-bar item of a caption and a combo box the user only picks from.
class TVprBarComboBox : public TrpsCustomBarItem
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprBarComboBox(QObject* parent = nullptr);

    QComboBox* Combo() const { return m_combo; }
    QLabel* Label() const { return m_label; }

private:
    QLabel* m_label;
    QComboBox* m_combo;
};

// The worker filter of the work reports' windows: a tool bar of its own (captioned by
// "messages.modules.workreports.menus.captions.cmb_pracovnik") with the combo "cmb_pracovnik" of the
// workers' full names, the first item "[Vše]" when every worker can be chosen.
class TVprWorkerFilter : public QObject
{
    Q_OBJECT
public:
    struct TOptions
    {
        QString Caption;     // shown before the combo
        bool WithAll = true; // the item "[Vše]" first
        bool Sorted = false;
        kis::Variant OwnEmployees = 1; // AVLASTNI of P_GLO_OSOBY_PRACOVNICI_R
        // Without the right to work for all nothing is chosen, which the list reads as the user's
        // own rows (AID_PRACOVNIKA -1); otherwise the user is chosen.
        bool NothingForOwn = false;
    };

    // Builds the bar and the combo on the form (call it from the form's BuildToolbars).
    TVprWorkerFilter(TrpsMenuForm& form, TOptions options);

    QComboBox* Combo() const { return m_combo; }
    // Reads the workers into the combo; a failure shows the error and leaves "[Vše]" alone.
    void Fill(TacTransaction* transaction);
    // With the right to work for all, "[Vše]"; without it, the user's own rows (see NothingForOwn)
    // and the combo disabled.
    void ApplyRight(bool editAllWorkers);
    // Chooses the worker of the ID; false when he is not listed.
    bool SelectWorker(int id);
    // The worker chosen: his ID; -1 for no text; NULL for "[Vše]".
    kis::Variant Filter() const;
    // The ID of the worker whose full name is the combo's text; -1 when none.
    int SelectedWorkerID() const;

    // The user chose another item.
    std::function<void()> OnChange;

private:
    void Changed();

    TrpsMenuForm& m_form;
    TOptions m_options;
    QPointer<QComboBox> m_combo;
    std::vector<std::pair<int, QString>> m_workers;
    kis::Variant m_lastFilter = kis::Variant::Null();
    bool m_filling = false;
};

// The worker's parameter of a list as the filter has it (unset without a filter).
void VprSetWorkerParam(kis::data::Param* worker, const TVprWorkerFilter* filter);
// The worker of a row of the list's data; -1 without one.
int VprWorkerOfRow(const TrpsGridForm& list, int sourceRow);
// What a list of workers' rows hands to the editor of a record: "ID_PRACOVNIKA", the worker the
// list is opened for or else the focused row's, and "ZPracovniku", 1 when the list is his alone.
void VprPutEditedWorker(const TrpsGridForm& list, std::optional<int> listWorker, TVarList& parameters);
// Leaves selected only the rows of the user's own person.
void VprKeepOwnRowsSelected(TrpsGridForm& list);
// The records a caller handed to the list as "EDITEDRECORDS" (IDs separated by "," or ";"), stored
// as a selection whose number goes to the list's AID_SELECTION; without them AID_SELECTION is unset.
void VprApplyPresetSelection(TrpsGridForm& list);
