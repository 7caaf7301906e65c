#pragma once

#include <QObject>

class TacSelectProc;
class TacTransaction;

namespace kis::data {
class DataSetModel;
}

// All units of measure read once more, beside a unit window's own data: the source of the
// "unit of the multiple" lookup and choice.
class TGloUnitsRead : public QObject
{
    Q_OBJECT
public:
    explicit TGloUnitsRead(QObject* owner);

    TacSelectProc* spJednotky() const { return m_units; }
    kis::data::DataSetModel* Model() const { return m_model; }
    // Reads the units anew in the transaction (the wait cursor shown); throws what the read throws.
    void Reopen(TacTransaction* transaction);
    // Some unit (a base unit itself included) is a multiple of this one.
    bool HasMultiplesOf(int id) const;

private:
    TacSelectProc* m_units;
    kis::data::DataSetModel* m_model;
};
