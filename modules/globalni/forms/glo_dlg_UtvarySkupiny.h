#pragma once

#include "repository/forms/rps_DialogForm.h"

#include <memory>

namespace Ui {
class TGloUtvarySkupiny;
}

class QAction;
class QTreeWidgetItem;
class TGloUnitsWork;

// Puts the selected units into unit groups or takes them out: a ticked group gets every unit, a
// cleared one loses them, a greyed one (some of the units in it) is left alone.
class TGloUtvarySkupiny : public TrpsDialogForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloUtvarySkupiny(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                           const TVarList* internalParameters = nullptr);
    ~TGloUtvarySkupiny() override;

    Ui::TGloUtvarySkupiny& Form() const { return *m_ui; }
    QAction* actOk() const { return m_actOk; }
    // "(4,9)" of the units the dialog works on.
    const QString& UnitsText() const { return m_units; }
    // The row of the group; none for an unknown group.
    QTreeWidgetItem* GroupRow(int groupID) const;
    // Writes the memberships and closes with OK whatever came of it.
    void Apply();

private:
    void ReadGroups();

    std::unique_ptr<Ui::TGloUtvarySkupiny> m_ui;
    std::unique_ptr<TGloUnitsWork> m_work;
    QAction* m_actOk;
    QString m_units;
};
